#pragma once
// The territory list's parameter, set before the switch to it; the screen itself
// comes later.
#include <cstdint>

struct LingdiListMediator {
    static inline int32_t tuid = 0; // whose territory; 0 the player's own
};
