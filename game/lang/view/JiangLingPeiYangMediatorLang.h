#pragma once
// Texts of the cultivation screen: the soul kinds, the shortage panel, the toast of
// a kept roll, the seat and the general's level.
#include "Lang.h"

struct JiangLingPeiYangMediatorLang {
    ZANTOR_LANG(wh1, "绿武魂");
    ZANTOR_LANG(wh2, "蓝武魂");
    ZANTOR_LANG(wh3, "紫武魂");
    ZANTOR_LANG(wh4, "橙武魂");
    ZANTOR_LANG(msg1, "$<1>不足，请选择以下方式");
    ZANTOR_LANG(msg2, "属性已生效");
    ZANTOR_LANG(msg3, "第$<1>位");
    ZANTOR_LANG(msg4, "$<1>级");
    ZANTOR_TABLE(wh1, wh2, wh3, wh4, msg1, msg2, msg3, msg4)
};
