#pragma once
// Texts of the item grid.
#include "Lang.h"

struct GridViewMediatorLang {
    // An icon the catalogue does not have.
    ZANTOR_LANG(wdy, "图标$<1>未定义");
    ZANTOR_TABLE(wdy)
};
