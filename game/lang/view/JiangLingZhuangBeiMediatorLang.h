#pragma once
// Texts of a general's equipment screen: the exclusive weapons with the one general
// each is made for, and the refusals.
#include <array>
#include <string>
#include <utility>

#include "Lang.h"

struct JiangLingZhuangBeiMediatorLang {
    // Exclusive weapon and the name of the only general who may wear it. The
    // blacksmith refuses to enhance or forge them.
    static inline const std::array<std::pair<std::string, std::string>, 5> zswq{{
        {"丈八蛇矛", "林冲"},
        {"水磨禅杖", "鲁智深"},
        {"雪花镔铁刀", "武松"},
        {"青龙偃月刀", "关胜"},
        {"浑铁点钢枪", "卢俊义"},
    }};

    ZANTOR_LANG(zssy, "该装备只能$<1>使用");
    ZANTOR_LANG(djbg, "您的武将等级不够");
    ZANTOR_LANG(zybf, "您的武将职业不符");
    ZANTOR_LANG(bbym, "不能卸下装备！背包已满，请先整理或扩容！");
    ZANTOR_TABLE(zssy, djbg, zybf, bbym)
};
