#pragma once
// Texts of the profile screen.
#include <string>

#include "Lang.h"

struct UserInfoMediatorLang {
    ZANTOR_LANG(dj, "$<1>级");
    ZANTOR_LANG(zc, "第$<1>位");
    ZANTOR_LANG(wmx, "无名星");
    ZANTOR_TABLE(dj, zc, wmx)
};
