#pragma once
// Texts of the shop and its trade dialog.
#include "Lang.h"

struct StoreMediatorLang {
    ZANTOR_LANG(gmcg, "购买成功");
    ZANTOR_LANG(djxq, "等级需求：");
    ZANTOR_LANG(zftq, "需支付铜钱");
    ZANTOR_LANG(zfyb, "需支付元宝");
    ZANTOR_TABLE(gmcg, djxq, zftq, zfyb)
};
