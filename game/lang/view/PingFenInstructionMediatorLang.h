#pragma once
// Texts of the rating instructions, by sub-score: how to raise it, the go button's
// label, and the level notice.
#include <string>

#include "Lang.h"

struct PingFenInstructionMediatorLang {
    ZANTOR_LANG(info0, "      现在我们将前往点将台训练武将，通过训练武将可以提高出战武将的等级。");
    ZANTOR_LANG(
        info1,
        "      在铁匠铺中可以通过金刚石强化装备，或者通过装备图纸和玄铁锻造出高级装备，可以使出战的武将"
        "提高战斗力。金刚石在闯关和矿山中有掉落。");
    ZANTOR_LANG(
        info2,
        "      现在我们将前往点将台武将列表，在查看武将的信息界面中可以历练武将，通过武将历练可以提高武将"
        "的天赋，增加出战武将的战斗力。");
    ZANTOR_LANG(
        info3,
        "      技能的搭配和技能的等级可以提高出战武将的战斗，影响战斗的结果，可以通过技能书学习技能，技能"
        "书在占领、解救的战斗中有几率掉落。");
    ZANTOR_LANG(
        info4,
        "      擂台中升级爵位需要足够的声望，打擂可以提高您的声望，在擂台中排名越高获得的声望也越高，获得"
        "爵位可以增加出战武将的战斗力。");
    ZANTOR_LANG(go0, "前往点将台训练武将");
    ZANTOR_LANG(go1, "前往铁匠铺强化装备");
    ZANTOR_LANG(go2, "前往点将台历练武将");
    ZANTOR_LANG(go3, "前往点将台升级技能");
    ZANTOR_LANG(go4, "前往擂台提升爵位");
    ZANTOR_LANG(level, "您的玩家等级达$<1>级后才能开启");
    ZANTOR_TABLE(info0, info1, info2, info3, info4, go0, go1, go2, go3, go4, level)
};
