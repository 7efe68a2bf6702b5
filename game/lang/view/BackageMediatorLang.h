#pragma once
// Texts of the bag screen: an item's details, the expansion and sale notices, and
// the level the equip button needs.
#include <string>
#include <vector>

#include "Lang.h"

struct BackageMediatorLang {
    ZANTOR_LANG(jbsx, "基本属性：");
    ZANTOR_LANG(djxq, "等级需求：LV");
    ZANTOR_LANG(zy, "职业：");
    ZANTOR_LANG(zj, "重甲");
    ZANTOR_LANG(cq, "长枪");
    ZANTOR_LANG(gj, "弓箭");
    ZANTOR_LANG(qq, "轻骑");
    ZANTOR_LANG(ln, "连弩");
    ZANTOR_LANG(ty, "通用");
    ZANTOR_LANG(zs, "专属");
    ZANTOR_LANG(ybkr, "您花费了3个元宝扩充了一个背包格");
    ZANTOR_LANG(bnkr, "您使用一个扩包道具扩充了一个背包格");
    ZANTOR_LANG(wkf, "该功能$<1>级开放");
    // Count, name, copper received.
    ZANTOR_LANG(mcts, "您卖出$<1>个$<2>，获得$<3>铜钱");
    ZANTOR_TABLE(jbsx, djxq, zy, zj, cq, gj, qq, ln, ty, zs, ybkr, bnkr, wkf, mcts)

    // The troop label of an item's `zy`: 1 to 7; anything else is "通用".
    static const std::string& troop(int zy) {
        static const std::vector<const std::string*> labels{&ty, &zj, &cq, &gj, &qq, &ln, &ty, &zs};
        return zy >= 1 && zy <= 7 ? *labels[static_cast<size_t>(zy)] : ty;
    }
};
