#pragma once
// Texts of the recharge screen: the checks of a card's inputs.
#include <string>

#include "Lang.h"

struct ChongzhiMediatorLang {
    ZANTOR_LANG(ts1, "请选择充值金额！");
    ZANTOR_LANG(ts2, "输入有误，请核对后重新输入！");
    ZANTOR_LANG(ts3, "请输入充值卡号和密码！");
    ZANTOR_LANG(ts4, "卡号不能为空！");
    ZANTOR_LANG(ts5, "密码不能为空！");
    ZANTOR_TABLE(ts1, ts2, ts3, ts4, ts5)
};
