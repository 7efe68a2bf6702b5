#pragma once
// Texts of the campaign screen, its seat-ladder tab and the difficulty pop-up.
#include <string>

#include "Lang.h"
#include "lang/ui/chuangguan/DaGuanLang.h"

struct ChuangGuanMediatorLang {
    ZANTOR_LANG(lang1, "您有新任务");
    ZANTOR_LANG(lang2,
                "您今天的免费闯关次数已用完了，花费$<1>元宝可增加4次闯关次数，本次购买可以获得$<2>点军粮，"
                "确定使用？");
    ZANTOR_LANG(lang3,
                "您今天购买的闯关次数已用完了，花费$<1>元宝可增加4次闯关次数，本次购买可以获得$<2>点军粮，"
                "确定使用？");
    ZANTOR_LANG(lang4, "您花$<1>元宝获得4次闯关次数！");
    ZANTOR_LANG(lang5, "增加$<1>点军粮");
    ZANTOR_LANG(lang6, "今日免费闯关次数:$<1>/$<2>");
    ZANTOR_LANG(lang7, "当前购买闯关次数:$<1>/$<2>");
    ZANTOR_LANG(lang8, "今天闯关次数已用完");
    // The difficulties' names, 1 to 5.
    ZANTOR_LANG(lang9, "普通");
    ZANTOR_LANG(lang10, "英雄");
    ZANTOR_LANG(lang11, "烈焰");
    ZANTOR_LANG(lang12, "地狱");
    ZANTOR_LANG(lang24, "炼狱");
    // A closed difficulty: the boss of the last chapter of the one before opens it.
    static inline const std::string lang13 =
        "完美击杀$<1>模式下" + DaGuanLang::dgk[7].get<std::string>() + "的BOSS才可开启本难度!";
    ZANTOR_LANG(lang14, "每天最多只能使用元宝增加闯关2次！");
    ZANTOR_LANG(lang15, "您确定要进入“$<1>”开始闯关吗？");
    ZANTOR_LANG(lang16, "您确定要结束此次闯关吗？");
    // The seat-ladder tab.
    ZANTOR_LANG(lang18, "无名星");
    ZANTOR_LANG(lang19, "第$<1>位  $<2>");
    ZANTOR_LANG(lang20, "需要战功  $<1>");
    ZANTOR_LANG(lang21, "您已经通关座次，无需挑战！");
    ZANTOR_LANG(lang22, "该功能18级开放！");
    ZANTOR_LANG(lang23, "敬请期待");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6, lang7, lang8, lang9, lang10, lang11, lang12,
                 lang13, lang14, lang15, lang16, lang18, lang19, lang20, lang21, lang22, lang23, lang24)

    // The name of difficulty d (1 to 5), else "".
    static std::string difficultyName(int d) {
        switch (d) {
        case 1:
            return lang9;
        case 2:
            return lang10;
        case 3:
            return lang11;
        case 4:
            return lang12;
        case 5:
            return lang24;
        default:
            return {};
        }
    }
};
