#pragma once
// Texts of the arena's rankings tab: a place nobody holds.
#include <string>

#include "Lang.h"

struct LeitaiPaihangMediatorLang {
    ZANTOR_LANG(nobody, "无人入榜");
    ZANTOR_LANG(none, "-");
    ZANTOR_TABLE(nobody, none)
};
