#pragma once
// Texts of the training result: the warnings about the levels reached.
#include <string>

#include "Lang.h"

struct XunLian_getExpMediatorLang {
    ZANTOR_LANG(lang1, "该武将已达到最高等级!");
    ZANTOR_LANG(lang2, "因为武将不能高于玩家8级，本次训练有$<1>经验流失!");
    ZANTOR_TABLE(lang1, lang2)
};
