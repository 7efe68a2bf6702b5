#pragma once
// The social screen's parameter, set before the push; the screen itself comes
// later.
#include <cstdint>

struct FriendsListMediator {
    static inline int32_t defTab = 0; // the tab to open; 1 the neighbours
};
