/*
 * Display texts in which $<1> and $<2> mark the values to fill in, by number; lang3 takes none.
 */
#pragma once
// Texts of a contested site's detail.
#include "Lang.h"

struct ZhuLuInfoMediatorLang {
    ZANTOR_LANG(lang1, "$<1>级及以下玩家");
    ZANTOR_LANG(lang2, "$<1>派遣的$<2>");
    ZANTOR_LANG(lang3, "活动尚未开始");
    ZANTOR_LANG(lang4, "本活动限$<1>级别以下的玩家");
    ZANTOR_LANG(lang5, "$<1>后活动结束");
    ZANTOR_LANG(lang6, "$<1>后活动开始");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6)
};
