#pragma once
// Texts of the noble title pop-up: the current bonus, the highest title's mark and
// the notices of an unmet requirement.
#include <string>

#include "Lang.h"

struct LeitaiUpgradeJueweiMediatorLang {
    ZANTOR_LANG(lang1, "所有属性+$<1>%");
    ZANTOR_LANG(lang2, "已满");
    ZANTOR_LANG(lang4, "您的玩家等级需达到$<1>级!");
    ZANTOR_LANG(lang5, "您的声望值未达到条件!");
    ZANTOR_LANG(lang6, "$<1>不足!");
    ZANTOR_TABLE(lang1, lang2, lang4, lang5, lang6)
};
