#pragma once
// Texts of the global state: recharge and feedback notices, the rating reward
// answers, troop type and equipment slot names.
#include <string>
#include <vector>

#include "Lang.h"

struct GameProxyLang {
    ZANTOR_LANG(fkwkf, "反馈功能暂未开放");
    ZANTOR_LANG(zwkf, "暂未开放");
    ZANTOR_LANG(pfjlcg, "非常感谢您的支持！");
    ZANTOR_LANG(pfjlsb, "您的背包已满，请到系统探报中领取评分奖励！");
    ZANTOR_TABLE(fkwkf, zwkf, pfjlcg, pfjlsb)

    // Troop type names by type id (0 none).
    static inline const std::vector<std::string> zy{"",     "重甲", "长枪", "弓箭",
                                                    "轻骑", "连弩", "通用", "专属"};
    // Equipment slots 1 to 4: the slot's name and the attribute it raises (0 none).
    static inline const std::vector<std::string> zbmc{"", "头盔", "胸甲", "武器", "战靴"};
    static inline const std::vector<std::string> zbsx{"", "体力", "防御", "攻击", "敏捷"};
    // Rank names, entry rank - 1 for ranks 1 to 5.
    static inline const std::vector<std::string> jj{"一阶", "二阶", "三阶", "四阶", "五阶"};
};
