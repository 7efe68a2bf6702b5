#pragma once
// The tavern's parameters, set before it is pushed; the screen itself comes with
// the growth of generals.
#include <cstdint>

struct JiangLingJiuGuanMediator {
    static inline int32_t tuid = 0; // 0: the player's own tavern
    static inline int32_t tulv = 0; // the tavern owner's level
    static inline int32_t tugx = 0; // the relation, sent as gx
};
