#pragma once
// Texts of the quest model: refused claims, the reward toast's parts, the events'
// answers and the boxes.
#include <string>

#include "Lang.h"

struct RenwuProxyLang {
    ZANTOR_LANG(lang1, "不能领取！背包已满，请先整理或扩容！");
    ZANTOR_LANG(lang2, " 经验+$<1>");
    ZANTOR_LANG(lang3, " 铜钱+$<1>");
    ZANTOR_LANG(lang4, "领取成功");
    ZANTOR_LANG(lang5, "状态码异常：$<1>");
    ZANTOR_LANG(lang6, "不能领取！背包已满，请先整理或扩容！");
    ZANTOR_LANG(lang7, "已领奖");
    ZANTOR_LANG(lang8, "不满足兑换条件，无法兑换");
    ZANTOR_LANG(lang9, "兑换成功");
    ZANTOR_LANG(lang10, "活跃度 + $<1>");
    ZANTOR_LANG(lang11, "您已经领过了！");
    ZANTOR_LANG(lang12, "您有新目标了！");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6, lang7, lang8, lang9, lang10, lang11, lang12)
};
