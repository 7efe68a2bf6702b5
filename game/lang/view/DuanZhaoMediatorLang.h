/*
 * Words the outcome of a forging attempt, from no piece chosen, through pieces that cannot be
 * forged and shortages of drawings, iron or copper, to success or failure.
 */
#pragma once
// Texts of the blacksmith's forge screen.
#include <string>

#include "Lang.h"

struct DuanZhaoMediatorLang {
    ZANTOR_LANG(qxz, "请先选择要锻造的装备.");
    ZANTOR_LANG(zswq, "专属武器无法锻造.");
    ZANTOR_LANG(sdzb, "圣诞装备无法锻造.");
    ZANTOR_LANG(hdzb, "活动套装无法锻造.");
    ZANTOR_LANG(djzb, "所选装备为顶级装备，无需锻造！");
    ZANTOR_LANG(tjpsj, "铁匠铺需要提升等级！");
    ZANTOR_LANG(dzsx, "装备已到锻造上限，无法再锻造！");
    // $<1> takes the enhancement the piece must reach first.
    ZANTOR_LANG(wqh, "所选装备未强化到$<1>，无法锻造！！");
    ZANTOR_LANG(tzbz, "图纸不足，闯关可掉落!");
    ZANTOR_LANG(xtbg, "玄铁不够！打擂台可兑换!");
    ZANTOR_LANG(tqbz, "铜钱不足!");
    ZANTOR_LANG(dzcg, "锻造成功！");
    ZANTOR_LANG(dzsb, "锻造失败！");
    ZANTOR_TABLE(qxz, zswq, sdzb, hdzb, djzb, tjpsj, dzsx, wqh, tzbz, xtbg, tqbz, dzcg, dzsb)
};
