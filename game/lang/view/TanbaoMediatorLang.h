/*
 * Words the treasure hunt's full-bag refusals, its diamond count and the offer to visit the shop
 * for a pickaxe.
 */
#pragma once
// Texts of the treasure hunt.
#include <string>

#include "Lang.h"

struct TanbaoMediatorLang {
    ZANTOR_LANG(lang1, "不能探宝！背包已满，请先整理或扩容");
    ZANTOR_LANG(lang2, "金刚石x$<1>");
    ZANTOR_LANG(lang3, "不能领取！背包已满，请先整理或扩容！");
    ZANTOR_LANG(lang4, "您没有矿工锄了，商城可购买，去商城？");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4)
};
