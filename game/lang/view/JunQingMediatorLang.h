/*
 * Builds the report lines for troops marching, arriving, garrisoning and returning, for both the
 * player's own generals and those sent against the player, along with the prompts for recalling a
 * general or shortening a march.
 */
#pragma once
// Texts of the military intelligence.
#include "Lang.h"

struct JunQingMediatorLang {
    // Kind names of the points by kind 0 to 5.
    static inline const Json zylx = Json::array({"城池", "草原", "农田", "森林", "山丘", "沼泽"});
    ZANTOR_LANG(lang1, "我军派遣的$<1>正在回城");
    ZANTOR_LANG(lang2, "我军派遣的$<1>已经回城");
    ZANTOR_LANG(lang3, "您花费了$<1>元宝缩短了一半行军时间!");
    ZANTOR_LANG(lang4, "确定要花费$<1>元宝召回$<2>吗?");
    ZANTOR_LANG(lang5, "确定要花费$<1>元宝缩短一半行军路程吗?");
    ZANTOR_LANG(lang7, "我军派去占领$<1>的$<2>的$<3>已经到达，开始进入战斗");
    ZANTOR_LANG(lang8, "我军派去掠夺$<1>的$<2>的$<3>已经到达，开始进入战斗");
    // For an incoming attack $<1> is the attacker, $<2> the player's place, $<3> its level and
    // $<4> the general; lang7 and lang8 carry no level.
    ZANTOR_LANG(lang9, "$<1>派来占领我方的$<2>($<3>级)的$<4>已经到达，开始进入战斗");
    ZANTOR_LANG(lang10, "$<1>派来掠夺我方的$<2>($<3>级)的$<4>已经到达，开始进入战斗");
    ZANTOR_LANG(lang11, "今天");
    ZANTOR_LANG(lang12, "$<1>天前");
    ZANTOR_LANG(lang13, "我军的$<1>正在驻守$<2>级$<3>\n已持续 $<4>");
    ZANTOR_LANG(lang14, "我军的$<1>正在前往$<2>级$<3>进行占领\n将于 $<4> 后到达");
    ZANTOR_LANG(lang15, "我军的$<1>正在前往$<2>级$<3>进行掠夺\n将于 $<4> 后到达");
    ZANTOR_LANG(lang16, "我军派遣的$<1>正在回城中\n将于 $<2> 后到达");
    // The opponent's name comes first, so each later argument moves up one from lang14: general
    // $<2>, level $<3>, place $<4>, time $<5>.
    ZANTOR_LANG(lang17, "$<1>的$<2>正在前往$<3>级$<4>进行占领\n将于 $<5> 后到达");
    ZANTOR_LANG(lang18, "$<1>的$<2>正在前往$<3>级$<4>进行掠夺\n将于 $<5> 后到达");
    ZANTOR_LANG(lang19, "确定要召回$<1>吗?");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang7, lang8, lang9, lang10, lang11, lang12, lang13, lang14,
                 lang15, lang16, lang17, lang18, lang19)
};
