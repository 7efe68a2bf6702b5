#pragma once
// The parameter of another player's generals list, set before it is pushed; the
// screen itself comes with the generals.
#include <cstdint>

struct JiangLingAllListMediator {
    static inline int64_t tuid = 0;
};
