#pragma once
// Texts of the player's own armies marching to a contested site.
#include "Lang.h"

struct ZhuLuJglbMediatorLang {
    ZANTOR_LANG(lang1, "我军派遣的$<1>正在回城");
    ZANTOR_LANG(lang2, "我军派遣的$<1>已经回城");
    ZANTOR_LANG(lang3, "您花费了$<1>元宝缩短了一半行军时间!");
    ZANTOR_LANG(lang4, "确定要花费$<1>元宝召回$<2>吗?");
    ZANTOR_LANG(lang5, "确定要花费$<1>元宝缩短一半行军路程吗?");
    ZANTOR_LANG(lang6, "我军的$<1>正在前往$<2>进行占领");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6)
};
