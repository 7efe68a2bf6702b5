#pragma once
// The general picker's parameters, set before it is pushed. The screen itself comes
// with the territory; until then the registry lacks it and only these are here.
#include <cstdint>
#include <string>

class Occupy_ChooseWuJiangMediator {
  public:
    static inline const std::string NAME = "Occupy_ChooseWuJiangMediator";
    // 1: equip the item chosen in the bag (`cid` of the bag model).
    static inline int32_t type = 0;
};
