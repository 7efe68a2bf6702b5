#pragma once
// The card draw, as far as the battle screen reaches it: which draw to open (0 the
// one just won in a campaign battle).
#include <cstdint>
#include <string>

class RollMediator {
  public:
    static inline const std::string NAME = "RollMediator";
    static inline int32_t rollId = 0;
};
