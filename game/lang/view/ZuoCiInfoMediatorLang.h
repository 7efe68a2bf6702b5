#pragma once
// Texts of the seat detail: the seat's number, the top seat's text, the instant
// challenge's toast and question, and the verdict's tips.
#include <string>

#include "Lang.h"

struct ZuoCiInfoMediatorLang {
    ZANTOR_LANG(lang2, "第$<1>位");
    ZANTOR_LANG(lang3, "通关");
    ZANTOR_LANG(lang4, "花费$<1>银票立即挑战！");
    ZANTOR_LANG(lang5, "立即挑战需要消耗5银票，确定立即挑战？");
    ZANTOR_LANG(lang6, "暂不能挑战，请提升座次之后再来。");
    ZANTOR_LANG(lang7, "当前战功不足，占领领地和资源可以获得战功。");
    ZANTOR_LANG(lang8, "挑战等待时间：$<1>");
    ZANTOR_LANG(lang9, "已挑战");
    ZANTOR_TABLE(lang2, lang3, lang4, lang5, lang6, lang7, lang8, lang9)
};
