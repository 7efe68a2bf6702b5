#pragma once
// Texts of the general picker. The exclusive weapons and their owners are the
// equipment screen's pairs (JiangLingZhuangBeiMediatorLang::zswq): one list for both.
#include "Lang.h"

struct Occupy_ChooseWuJiangMediatorLang {
    ZANTOR_LANG(lang2, "当前您没有可以出战的武将，请招募一名武将！");
    ZANTOR_LANG(lang3, "您的武将$<1>已前去占领.");
    ZANTOR_LANG(lang6, "该装备只能$<1>使用");
    ZANTOR_LANG(lang15, "您的武将等级不够");
    ZANTOR_LANG(lang16, "您的武将职业不符");
    ZANTOR_LANG(lang17, "您的武将$<1>已前去掠夺.");
    ZANTOR_LANG(lang18, "您的武将$<1>已前去强掠.");
    ZANTOR_LANG(lang19, "占领8小时内是保护期，不能掠夺！");
    ZANTOR_LANG(lang20, "此处资源已经被掠夺过很多次，暂且放他一马吧！");
    ZANTOR_LANG(lang21, "您的强掠令牌不足！商城可以购买！");
    ZANTOR_TABLE(lang2, lang3, lang6, lang15, lang16, lang17, lang18, lang19, lang20, lang21)
};
