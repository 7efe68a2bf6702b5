#pragma once
// The stage campaign's model. For now it holds what the login sets (the campaign
// battles' skip and fast-fight permission) and what an item's use changes: the open
// difficulty and chapter and today's runs.
#include <cstdint>
#include <string>

#include "mvc/Mvc.h"

class ChuangGuanProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ChuangGuanProxy";

    ChuangGuanProxy();

    // Non-zero: the battle screen and the stage's ready pop-up always offer the skip
    // and fast-fight buttons; 0: the campaign's own rules decide.
    static inline int32_t tgzd = 0;

    uint32_t kqnd = 1;  // highest open difficulty
    uint32_t kqdgk = 0; // highest open chapter at that difficulty
    int32_t cgsx = 0;   // today's run limit
    int32_t cgcs = 0;   // runs used today
    int32_t t = 0;      // 1 free runs, 2 bought runs, 3 none left
};
