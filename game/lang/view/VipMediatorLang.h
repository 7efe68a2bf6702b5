/*
 * None of these texts has a placeholder, so levels, dates and points are joined on outside; ptyh
 * is already complete.
 */
#pragma once
// Texts of the VIP screen.
#include <string>

#include "Lang.h"

struct VipMediatorLang {
    ZANTOR_LANG(ptyh, "您当前的用户级别:普通用户");
    ZANTOR_LANG(dqjb, "您当前的用户级别:");
    ZANTOR_LANG(yxqz, "有效期至");
    ZANTOR_LANG(zcz, "您再充值");
    ZANTOR_LANG(hxy, "您还需要");
    ZANTOR_LANG(vipjf, "VIP积分");
    ZANTOR_LANG(kycw, "可以成为");
    ZANTOR_TABLE(ptyh, dqjb, yxqz, zcz, hxy, vipjf, kycw)
};
