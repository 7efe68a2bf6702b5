#pragma once
// Texts of the battle declaration pop-up.
#include <string>

#include "Lang.h"

struct XuanYanMediatorLang {
    ZANTOR_LANG(cg, "宣言发表成功!");
    ZANTOR_TABLE(cg)
};
