#pragma once
// The two scripted battles of the first game, as battle records in the object
// form: record 1 is played first (the player alone against five soldiers), record
// 0 second (three heroes come to help).
#include <string>

#include "rt/Value.h"

class OpeningBattles {
  public:
    // {"begin": [...], "round": [...]} of record 1, or of record 0 for any other
    // number; the player's unit carries the nickname.
    static rt::Json record(int number, const std::string& nickname);
};
