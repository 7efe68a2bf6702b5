#pragma once
// The resource-point list's parameters, set before it is pushed; the screen itself
// comes with the territory.
#include <cstdint>

#include "rt/Value.h"

struct ResListMediator {
    static inline int32_t tab = 1;   // 1: the free points
    static inline int32_t tuid = 0;  // whose points; 0 the player's own
    static inline rt::Json userInfo; // {name, level, sex, lddj} of that player
};
