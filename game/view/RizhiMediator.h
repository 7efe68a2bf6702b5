#pragma once
// The letters screen's parameters, set before it is pushed; the screen itself
// comes with the social features.
#include <cstdint>

struct RizhiMediator {
    static inline int32_t initPage = 1;
    static inline int32_t initType = 4; // 4: the tab the reply names, with the new counts
};
