#pragma once
// Texts of the blacksmith's enhance screen, and the sets of pieces the blacksmith
// neither enhances nor forges.
#include <array>
#include <string>

#include "Lang.h"

struct TieJiangPuMediatorLang {
    // The festival set and the event set.
    static inline const std::array<std::string, 4> sdtz{"圣诞战盔", "圣诞战甲", "圣诞战靴", "圣诞战剑"};
    static inline const std::array<std::string, 4> hdtz{"金蛇战盔", "金蛇战甲", "金蛇战靴", "金蛇战剑"};

    ZANTOR_LANG(qxz, "请先选择要强化的装备.");
    ZANTOR_LANG(zswq, "专属武器无法强化.");
    ZANTOR_LANG(sdzb, "圣诞装备无法强化.");
    ZANTOR_LANG(hdzb, "活动套装无法强化.");
    ZANTOR_LANG(djqh, "该装备已强化到顶级，无法再强化!");
    ZANTOR_LANG(tjpdj, "该装备已强化到当前最大级别，提升铁匠铺等级可提升装备强化等级！");
    ZANTOR_LANG(zdjb, "该装备已强化到最大级别！");
    ZANTOR_LANG(dzpj, "该装备已强化到当前最大级别，锻造装备提升品级后可以继续强化！");
    ZANTOR_LANG(tqbz, "铜钱不足!");
    ZANTOR_LANG(jgsbg, "金刚石不够，可通过探宝获得或商店购买！");
    // The wearer of the piece shown.
    ZANTOR_LANG(zb, "$<1>装备");
    ZANTOR_LANG(wbrzb, "未被人装备");
    ZANTOR_TABLE(qxz, zswq, sdzb, hdzb, djqh, tjpdj, zdjb, dzpj, tqbz, jgsbg, zb, wbrzb)
};
