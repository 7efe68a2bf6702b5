#pragma once
// Texts of the war-merit log: one template per kind of entry. In the kinds with
// two placeholders "$<1>" is the other player's name and "$<2>" the merit; in
// kinds 5 and 6 "$<1>" is the merit.
#include <string>

#include "Lang.h"

// clang-format off
struct ZhangGongRizhiMediatorLang {
    ZANTOR_LANG(lang1, "我军占领$<1>的城池成功，获得$<2>点战功");
    ZANTOR_LANG(lang2, "我军占领$<1>的城池失败，损失$<2>点战功");
    ZANTOR_LANG(lang3, "我军占领$<1>的资源成功，获得$<2>点战功");
    ZANTOR_LANG(lang4, "我军占领$<1>的资源失败，损失$<2>点战功");
    ZANTOR_LANG(lang5, "我军占领城外资源点成功，获得$<1>点战功");
    ZANTOR_LANG(lang6, "我军占领城外资源点失败，损失$<1>点战功");
    ZANTOR_LANG(lang7, "我军掠夺$<1>的资源成功，获得$<2>点战功");
    ZANTOR_LANG(lang8, "我军掠夺$<1>的资源失败，损失$<2>点战功");
    ZANTOR_LANG(lang9, "$<1>占领我军城池成功，我军损失$<2>点战功");
    ZANTOR_LANG(lang10, "$<1>占领我军资源成功，我军损失$<2>点战功");
    ZANTOR_LANG(lang11, "$<1>掠夺我军资源成功，我军损失$<2>点战功");
    ZANTOR_LANG(lang12, "我军解救$<1>成功，获得$<2>点战功");
    ZANTOR_LANG(lang13, "我军解救$<1>失败，损失$<2>点战功");
    ZANTOR_LANG(lang14, "$<1>占领我军领地成功，我军损失$<2>点战功");
    ZANTOR_LANG(lang15, "$<1>攻击我领地守军成功，我军损失$<2>点战功");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6, lang7, lang8, lang9, lang10, lang11, lang12, lang13,
                 lang14, lang15)
};
// clang-format on
