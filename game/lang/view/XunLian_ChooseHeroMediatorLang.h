#pragma once
// Texts of the training's general chooser: the generals that are not trained.
#include <string>

#include "Lang.h"

struct XunLian_ChooseHeroMediatorLang {
    ZANTOR_LANG(lang1, "该武将已达到最高等级，无须训练");
    ZANTOR_LANG(lang2, "武将等级不能高于玩家等级8级");
    ZANTOR_TABLE(lang1, lang2)
};
