#pragma once
// Texts of the recharge records: the state of a recharge.
#include <string>

#include "Lang.h"

struct ChonezhiJLMediatorLang {
    ZANTOR_LANG(zt1, "正在处理");
    ZANTOR_LANG(zt2, "充值成功");
    ZANTOR_LANG(zt3, "充值失败");
    ZANTOR_TABLE(zt1, zt2, zt3)
};
