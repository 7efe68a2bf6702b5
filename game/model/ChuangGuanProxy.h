#pragma once
// The stage campaign's model. For now it holds what the login sets: the campaign
// battles' skip and fast-fight permission.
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
};
