#pragma once
// Texts of the battle model: the refusals of the fight requests and the names of
// the two opening battles' units.
#include <string>

#include "Lang.h"

struct AttackMonsterProxyLang {
    // Army food short: silver notes can force the stage.
    ZANTOR_LANG(qianggong, "军粮不足！花$<1>银票可以强攻，确定强攻？");
    // A general has no life left: copper coins heal.
    ZANTOR_LANG(liaoshang, "您的武将生命值为零，无法战斗，是否花$<1>铜钱疗伤？");
    // The rescue must wait: silver notes rescue at once.
    ZANTOR_LANG(jiejiu, "30分钟后可解救！花$<1>银票可立即解救，确定解救？");
    // An arena challenge decided without a playback: streak, points, extra points.
    ZANTOR_LANG(leitaiEw, "您获得$<1>连胜！正在大杀四方！获得积分$<2>，系统额外附送积分$<3>");
    ZANTOR_LANG(leitai, "您获得$<1>连胜！获得积分$<2>");

    // The opening battles: the defenders and the three heroes who come to help.
    ZANTOR_LANG(guanbing, "官兵");
    ZANTOR_LANG(bing1, "官兵甲");
    ZANTOR_LANG(bing2, "官兵乙");
    ZANTOR_LANG(bing3, "官兵丙");
    ZANTOR_LANG(bing4, "官兵丁");
    ZANTOR_LANG(bing5, "官兵戊");
    ZANTOR_LANG(xm1, "林冲");
    ZANTOR_LANG(xm2, "鲁智深");
    ZANTOR_LANG(xm3, "武松");
    ZANTOR_TABLE(qianggong, liaoshang, jiejiu, leitaiEw, leitai, guanbing, bing1, bing2, bing3, bing4, bing5,
                 xm1, xm2, xm3)
};
