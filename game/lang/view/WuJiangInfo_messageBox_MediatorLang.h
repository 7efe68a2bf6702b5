#pragma once
// Texts of the general info pop-up.
#include <string>

#include "Lang.h"

struct WuJiangInfo_messageBox_MediatorLang {
    ZANTOR_LANG(bcz, "该武将不存在");
    ZANTOR_TABLE(bcz)
};
