#pragma once
// The general picker's parameter, set before it is pushed; the screen itself
// comes with the territory: {mode, tuid} (4 garrison the own city, 2 counter-attack
// its occupier, 1 attack that player's city with cr 1, 3 rescue it).
#include "rt/Value.h"

struct Occupy_ChooseWuJiangMediator {
    static inline rt::Json target;
};
