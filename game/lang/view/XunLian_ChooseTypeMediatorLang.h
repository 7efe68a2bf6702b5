#pragma once
// Texts of the training's offer chooser: the top level, the bonus, an offer's
// hours and the copper check.
#include <string>

#include "Lang.h"

struct XunLian_ChooseTypeMediatorLang {
    ZANTOR_LANG(lang1, "$<1>武将最高等级为$<2>级");
    ZANTOR_LANG(lang2, "额外$<1>%经验");
    ZANTOR_LANG(lang3, "$<1>小时训练");
    ZANTOR_LANG(lang4, "铜钱不够了");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4)
};
