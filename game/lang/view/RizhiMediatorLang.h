#pragma once
// Texts of the letters screen: the toasts and alerts of the letter commands.
#include "Lang.h"

struct RizhiMediatorLang {
    ZANTOR_LANG(lang1, "已同意帮助历练");
    ZANTOR_LANG(lang2, "已取消");
    ZANTOR_LANG(lang3, "已向对方回礼");
    ZANTOR_LANG(lang4, "您今天已经给该好友送过一次了！");
    ZANTOR_LANG(lang5, "该礼物已被打劫！");
    ZANTOR_LANG(lang6, "已同意加对方为好友");
    ZANTOR_LANG(lang7, "对方好友已达上限");
    ZANTOR_LANG(lang8, "已领取礼物");
    ZANTOR_LANG(lang9, "不能领取！背包已满，请先整理或扩容！");
    ZANTOR_LANG(lang10, "向对方送礼成功");
    ZANTOR_LANG(lang11, "等您到了6级再来拜访好友吧!");
    ZANTOR_LANG(lang12, "VIP积分 + $<1>");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6, lang7, lang8, lang9, lang10, lang11, lang12)
};
