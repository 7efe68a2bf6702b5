#pragma once
// The quest board's parameter, set before it is shown; the board itself comes with
// the quests. The contested-site list, one of its tabs, sets it when the player
// goes back to the quests or the events.
#include <cstdint>

struct RenwuListMediator {
    // 0 the quests tab, 1 the events tab, 2 the contest tab.
    static inline uint32_t type = 0;
};
