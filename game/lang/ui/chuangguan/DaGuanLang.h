#pragma once
// Texts of the chapter markers: the eight chapters' names.
#include <string>

#include "Lang.h"

struct DaGuanLang {
    // Chapter c at c - 1.
    static inline const Json dgk = Json::array({
        "桃花村",
        "清风寨",
        "黑松林",
        "卧牛冈",
        "芦花荡",
        "青石关",
        "金沙渡",
        "紫宸殿",
    });
};
