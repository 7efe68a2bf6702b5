#pragma once
// The home screen's parameters that other features set. The screen itself comes
// with the city; until then the registry lacks it and only these are here.
#include <string>

class UserMapMediator {
  public:
    static inline const std::string NAME = "UserMapMediator";
    // Set when the own city got a new garrison: the next city load gives it a
    // defence strategy.
    static inline bool isCL = false;
};
