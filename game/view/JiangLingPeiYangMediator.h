#pragma once
// The cultivation screen's state, kept across its visits; the screen itself comes
// with the growth of generals.
#include <cstdint>

struct JiangLingPeiYangMediator {
    // 1 no general chosen, 2 a general chosen with no roll pending, 3 a roll pending.
    static inline int32_t st = 1;
};
