#pragma once
// Texts of the battle screen: the strategies and their advantage, the city taken,
// the boss counted, and the outcome of healing.
#include <string>

#include "Lang.h"

struct ZhanDouMediatorLang {
    // The attacker's strategies 1 to 3, then the defender's.
    ZANTOR_LANG(gcl1, "声东击西");
    ZANTOR_LANG(gcl2, "长驱直入");
    ZANTOR_LANG(gcl3, "引蛇出洞");
    ZANTOR_LANG(fcl1, "偷营劫寨");
    ZANTOR_LANG(fcl2, "固守城池");
    ZANTOR_LANG(fcl3, "空城之计");
    ZANTOR_LANG(fsjc, "防守+15%");
    ZANTOR_LANG(gjjc, "攻击+15%");
    // A city without a garrison taken; a city won: leave a declaration.
    ZANTOR_LANG(wzf, "恭喜您，对方没有驻防武将，您不费吹灰之力就占领了这座城，留下占领宣言吧！");
    ZANTOR_LANG(xuanyan, "抢你的地，占你的城，还要撂下我的狠话！");
    // A boss that took more than the perfect count: fights, the defender's name.
    ZANTOR_LANG(mwm, "您战斗了$<1>次，终于击败了$<2>！3次内击杀成功才是完美击杀！");
    ZANTOR_LANG(lscg, "疗伤成功!");
    ZANTOR_LANG(tqbz, "铜钱不足，无法疗伤！");
    ZANTOR_TABLE(gcl1, gcl2, gcl3, fcl1, fcl2, fcl3, fsjc, gjjc, wzf, xuanyan, mwm, lscg, tqbz)
};
