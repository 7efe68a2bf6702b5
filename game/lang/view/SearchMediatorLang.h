#pragma once
// Texts of the player search pop-up of the recharge.
#include <string>

#include "Lang.h"

struct SearchMediatorLang {
    ZANTOR_LANG(tsid, "需要充值的角色ID：");
    ZANTOR_LANG(tsnc, "需要充值的角色昵称：");
    ZANTOR_LANG(ji, "级");
    ZANTOR_LANG(srid, "请输入角色ID！");
    ZANTOR_LANG(srnc, "请输入角色昵称！");
    ZANTOR_TABLE(tsid, tsnc, ji, srid, srnc)
};
