#pragma once
// Texts of the level-up pop-up: what each level opens, and the two words its
// colouring looks for.
#include <string>

#include "Lang.h"

struct RoleLevelUpInfoMediatorLang {
    ZANTOR_LANG(kq, "开启");
    ZANTOR_LANG(sj, "升级");
    ZANTOR_LANG(lv2, "开启点将台");
    ZANTOR_LANG(lv3, "开启闯关");
    ZANTOR_LANG(lv4, "开启矿山\n开启铁匠铺");
    ZANTOR_LANG(lv5, "开启酒馆");
    ZANTOR_LANG(lv6, "开启领地");
    ZANTOR_LANG(lv7, "开启擂台");
    ZANTOR_LANG(lv18, "开启座次和武将培养");
    ZANTOR_LANG(lv32, "开启武将合成");
    ZANTOR_TABLE(kq, sj, lv2, lv3, lv4, lv5, lv6, lv7, lv18, lv32)
};
