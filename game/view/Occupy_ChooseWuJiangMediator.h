#pragma once
// The general picker's parameters, set before it is pushed; the screen itself
// comes with the territory: {mode, tuid} (4 garrison the own city, 2 counter-attack
// its occupier, 1 attack that player's city with cr 1, 3 rescue it).
#include <cstdint>
#include <string>

#include "rt/Value.h"

struct Occupy_ChooseWuJiangMediator {
    static inline const std::string NAME = "Occupy_ChooseWuJiangMediator";
    static inline rt::Json target;
    // 1: equip the item chosen in the bag (`cid` of the bag model).
    static inline int32_t type = 0;
};
