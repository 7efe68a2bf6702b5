#pragma once
// Texts of the formatting helpers.
#include "Lang.h"

struct TimeFormaterLang {
    // Quality colour names by quality 1 to 5; element 0 names nothing.
    static inline const Json colorName = Json::array({0, "白色", "绿色", "蓝色", "紫色", "橙色"});
    // Ten-thousands.
    ZANTOR_LANG(lang5, "$<1>万");

    ZANTOR_TABLE(lang5)
};
