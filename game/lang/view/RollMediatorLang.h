#pragma once
// Texts of the card lottery.
#include <string>

#include "Lang.h"

struct RollMediatorLang {
    ZANTOR_LANG(lang1, "再弃牌就不能抽奖了哦~");
    ZANTOR_LANG(lang2, "暂不能抽奖，在探报中可继续抽奖！背包已满，请先整理或扩容！");
    ZANTOR_TABLE(lang1, lang2)
};
