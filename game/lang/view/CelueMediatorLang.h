#pragma once
// Texts of the strategies: their names by kind and number, and "none".
#include <array>
#include <string>

#include "Lang.h"

struct CelueMediatorLang {
    // By kind (1 defence, 2 attack), then by strategy 1 to 3; index 0 unused.
    static inline const std::array<std::array<std::string, 4>, 3> celue{{
        {"", "", "", ""},
        {"", "偷营劫寨", "固守城池", "空城之计"},
        {"", "声东击西", "长驱直入", "引蛇出洞"},
    }};
    ZANTOR_LANG(wu, "无");
    ZANTOR_TABLE(wu)
};
