#pragma once
// The home city, as far as the battle screen reaches it: the flag a won
// counter-attack sets, on which the city gets a random defence strategy at its
// next load.
#include <string>

class UserMapMediator {
  public:
    static inline const std::string NAME = "UserMapMediator";
    static inline bool isCL = false;
};
