#pragma once
// The strategies of cities and battles: the two kinds and the random choice a
// city gets after a garrison or a won battle, or a battle gets for its attack.
#include <cstdint>
#include <string>

class CelueMediator {
  public:
    static constexpr int32_t FS = 1; // a city's defence
    static constexpr int32_t JG = 2; // a battle's attack

    // Strategy 1 to 3 from a draw r in [0, 1): below 0.33 gives 3, strictly
    // between 0.33 and 0.67 gives 1, anything else 2.
    static int32_t strategyOf(double r);
    // Draws a strategy of the kind: a defence goes to the city record for the city
    // of tuid (-1: the player's own); an attack is answered as ALERT_OK of type
    // "jingong" to the general picker.
    static int32_t judgeCelue(int32_t kind, int32_t tuid = -1);
    // The strategy's name, or "无" for none.
    static std::string name(int32_t kind, int32_t strategy);
};
