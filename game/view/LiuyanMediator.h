#pragma once
// The message board's parameter, set before it is pushed; the screen itself comes
// with the social features.
#include <cstdint>

struct LiuyanMediator {
    static inline int64_t tuid = 0; // the board's owner; 0 or below: the player's own
};
