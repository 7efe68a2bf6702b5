#pragma once
// The equipment screen's parameters, set before it is pushed. The screen itself
// comes with the equipment; until then the registry lacks it and only these are here.
#include <cstdint>
#include <string>

class JiangLingZhuangBeiMediator {
  public:
    static inline const std::string NAME = "JiangLingZhuangBeiMediator";
    // The body slot (1 to 4) the screen opens on.
    static inline int32_t needSelect = 0;
};
