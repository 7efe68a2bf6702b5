#pragma once
// The battle screen's parameters, set before it is pushed. The screen itself comes
// with the battles; until then the registry lacks it and only these are here.
#include <cstdint>
#include <string>

#include "rt/Value.h"

class ZhanDouMediator {
  public:
    static inline const std::string NAME = "ZhanDouMediator";
    // 10: the replay of an arena battle.
    static inline int32_t fightMode = 0;
    // The battle record to play.
    static inline rt::Json attackTarget;
};
