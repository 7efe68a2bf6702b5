/*
 * Holds the upgrade pop-up's requirement labels, its refusals and the offer to make up missing
 * materials for ingots, with two lookup arrays that share one building index.
 */
#pragma once
// Texts of the building upgrade pop-up.
#include <string>

#include "Lang.h"

struct UpgradeMediatorLang {
    ZANTOR_LANG(lang1, "该建筑等级已达上限");
    ZANTOR_LANG(lang2, "<font color='#5a2410'>当前等级: <font color='#9c0000'>$<1>");
    ZANTOR_LANG(lang3, "玩家等级:");
    ZANTOR_LANG(lang4, "铜钱:");
    ZANTOR_LANG(lang5, "补齐材料需要$<1>元宝,您确定补齐吗?");
    ZANTOR_LANG(lang6, "您的铜钱不够了！");
    ZANTOR_LANG(lang7, "您的等级未达到条件!");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6, lang7)

    // Building materials by building id (the mine, 0, has none) and the tips.
    static inline const std::string requiredMatNameArr[6] = {"", "绢布", "木材", "铁矿", "石材", "陶土"};
    // Indexed by the same building id as requiredMatNameArr, so keep both in step: id 3 gives iron
    // ore there and the blacksmith's tip here. Valid indexes are 0 to 5, and 0 is empty.
    static inline const std::string tipStringArr[6] = {"",
                                                       "市场等级影响收获铜钱数量",
                                                       "领地等级影响领地数量",
                                                       "铁匠铺等级影响装备强化",
                                                       "酒馆等级影响获得名将的机率",
                                                       "点将台等级影响武将数量"};
};
