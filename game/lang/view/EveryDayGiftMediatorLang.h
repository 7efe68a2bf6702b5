#pragma once
// Texts of the VIP daily gift.
#include <string>

#include "Lang.h"

struct EveryDayGiftMediatorLang {
    ZANTOR_LANG(lqcg, "领取成功！");
    ZANTOR_TABLE(lqcg)
};
