#pragma once
// Another player's city, as far as the battle screen reaches it: the visited
// player's name, which a battle clears, and the flag a won attack sets, on which
// that city gets a random defence strategy at its next load.
#include <string>

class UserMapOtherMediator {
  public:
    static inline const std::string NAME = "UserMapOtherMediator";
    static inline std::string tuname;
    static inline bool isCL = false;
};
