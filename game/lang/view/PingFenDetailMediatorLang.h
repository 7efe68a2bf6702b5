#pragma once
// Texts of the combat-rating breakdown: what the player's power is set beside.
#include <string>

#include "Lang.h"

struct PingFenDetailMediatorLang {
    ZANTOR_LANG(tj, "推荐战斗力");
    ZANTOR_LANG(ds, "对手战斗力");
    ZANTOR_TABLE(tj, ds)
};
