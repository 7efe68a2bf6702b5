#pragma once
// Texts of the commands the player record carries: the arena's notices and toast.
#include <string>

#include "Lang.h"

struct UserInfoProxyLang {
    ZANTOR_LANG(ltxxsb, "获取挑战信息失败");
    ZANTOR_LANG(zjcsyw, "您今天增加次数的机会已用完，每天最多有4次补充机会！");
    // Gold ingots spent, challenges added.
    ZANTOR_LANG(zjcscg, "您花了$<1>元宝补充了$<2>次挑战次数！");
    ZANTOR_LANG(xxgq, "此条信息已过期！");
    ZANTOR_LANG(bbym, "不能领取！背包已满，请先整理或扩容！");
    // Prestige gained, dark iron gained.
    ZANTOR_LANG(lqcg, "声望+$<1>，玄铁+$<2>");
    ZANTOR_TABLE(ltxxsb, zjcsyw, zjcscg, xxgq, bbym, lqcg)
};
