#pragma once
// The seat ladder's rules, with today's war merit won and lost and their caps.
#include <string>

#include "Lang.h"

struct ZuoCiGuiZeMediatorLang {
    ZANTOR_LANG(lang1, "1.今日战斗获得战功$<1>（上限$<2>），失败损失战功$<3>（上限$<4>）\n"
                       "2.只有获得足够的战功才能获得提升座次的机会。\n"
                       "3.战功可以通过在领地战斗和在资源点战斗中获得，但战斗失败会损失战功。\n"
                       "4.和实力相当的对手战斗能获得较多的战功，当然，等级不代表实力。\n"
                       "5.和资源点NPC战斗，虽然胜利几率更大，但获得的战功较少。");
    ZANTOR_TABLE(lang1)
};
