#pragma once
// The seat detail screen. Its parameter is set by the opener before the push.
#include <cstdint>
#include <string>

#include "view/FullScreenMediator.h"

class ZuoCiInfoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZuoCiInfoMediator";

    // The seat to show, 1 to 108.
    static inline int32_t zc = 1;
};
