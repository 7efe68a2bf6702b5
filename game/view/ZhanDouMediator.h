#pragma once
// The battle screen: every battle of the game is shown here. Its parameters are
// set by the opener before the switch.
#include <cstdint>
#include <string>

#include "view/FullScreenMediator.h"

class ZhanDouMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZhanDouMediator";

    // The kind of battle, 1 to 10; 0 none.
    static inline int32_t fightMode = 0;
    // The opener's argument for the mode; null: nothing.
    static inline Json attackTarget;
    // 1: a campaign quick fight.
    static inline int32_t fastMode = 0;
    // A campaign battle may be skipped.
    static inline bool skipcg = false;
};
