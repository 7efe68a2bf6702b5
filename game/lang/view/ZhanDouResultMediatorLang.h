#pragma once
// Texts of the battle result pop-up: the seat reached, the recommended power, the
// rewards, the lines of a city fight and of the arena, and the healing line.
#include <string>

#include "Lang.h"

struct ZhanDouResultMediatorLang {
    // The seat reached and its title; the next seat, its nickname, hero and merit.
    ZANTOR_LANG(zcUp, "恭喜！达到$<1>座次，获得$<2>的称号。");
    ZANTOR_LANG(zcTop, "挑战结束，您已经通关!");
    ZANTOR_LANG(zcNext, "下一次可以挑战的人物是第$<1>位$<2>$<3>需要战功$<4>点。");
    ZANTOR_LANG(xypf, "推荐战斗力：<font color='#9F0E0C'>$<1></font>");
    ZANTOR_LANG(jl, "军粮");
    ZANTOR_LANG(bbym, "不能领取！背包已满，请先整理或扩容！");
    ZANTOR_LANG(noReward, "东风吹，战鼓擂，这个世界谁怕谁!");
    ZANTOR_LANG(lose4, "人在江湖漂，哪有不挨刀");
    ZANTOR_LANG(lose5, "江湖险恶，不行就撤");
    ZANTOR_LANG(zgLost, "你损失了战功$<1>点。");
    // The arena: streak, points, extra points.
    ZANTOR_LANG(ltStreakEw, "您获得$<1>连胜！正在大杀四方！");
    ZANTOR_LANG(ltPointsEw, "获得积分$<1>，系统额外附送积分$<2>");
    ZANTOR_LANG(ltStreak, "您获得$<1>连胜！");
    ZANTOR_LANG(ltPoints, "获得积分$<1>");
    ZANTOR_LANG(ltLost, "您战败了，不要气馁！");
    // The healing cost: plain, and the HTML of the clips without the plain field.
    ZANTOR_LANG(fx, "您的武将受伤了，将花费$<1>铜钱疗伤");
    ZANTOR_LANG(fx1, "您的武将受伤了，将花费 <font color='#FF0000'>$<1>铜钱</font> 疗伤");
    ZANTOR_TABLE(zcUp, zcTop, zcNext, xypf, jl, bbym, noReward, lose4, lose5, zgLost, ltStreakEw, ltPointsEw,
                 ltStreak, ltPoints, ltLost, fx, fx1)
};
