#pragma once
// Texts of the arena's opponents pop-up: the rows, the menus' questions and the
// refusals of a tapped opponent.
#include <string>

#include "Lang.h"

struct LeitaiTiaoZhanMediatorLang {
    ZANTOR_LANG(lang1, "无");
    ZANTOR_LANG(lang2, "名字");
    ZANTOR_LANG(lang3, "加速需消耗$<1>银票，确定加速？");
    ZANTOR_LANG(lang4, "您的打擂场次已用完!");
    ZANTOR_LANG(lang5, "您的打擂场次已用完,花费$<1>元宝可增加10次打擂场次，确定增加？");
    ZANTOR_LANG(lang6, "您没有出征武将，请到“点将台”选择武将设为出征！");
    ZANTOR_LANG(lang7, "您现在还米有武将，快去酒馆中招募一个吧!");
    ZANTOR_LANG(lang9, "$<1>后可挑战");
    ZANTOR_LANG(lang10, "$<1>后刷新");
    ZANTOR_LANG(lang11, "查看阵容需消耗$<1>银票，确定查看？");
    ZANTOR_LANG(lang12, "刷新可以有机会遇到较弱的挑战对手，将花费$<1>元宝，您确定吗？");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6, lang7, lang9, lang10, lang11, lang12)
};
