#pragma once
// The rewards of a goal drawn into a holder of the goals screen: per reward a
// label, an item slot above it with the amount in digits, and in the main goal's
// strip a frame behind each; the holder is then centred on its column.
#include "rt/Display.h"
#include "rt/Value.h"

class GoalRewardStrip {
  public:
    GoalRewardStrip() = delete;

    enum class Kind { Main, Sub };

    static constexpr double LABEL_WIDTH = 80;
    static constexpr double LABEL_HEIGHT = 20;
    static constexpr double LABEL_Y = 50;
    static constexpr double MAIN_STEP = 90;
    static constexpr double MAIN_FIRST_X = 5;
    static constexpr double SUB_STEP = 65;
    static constexpr double MAIN_SLOT_MIDDLE = 27;
    static constexpr double SUB_SLOT_MIDDLE = 25;
    static constexpr double MAIN_CENTRE = 156;
    static constexpr double SUB_CENTRE = 200;
    static constexpr size_t MAIN_NAME_LENGTH = 5;

    // Empties the holder and draws the rewards {mc, sl, iid, xyd}; entries with no
    // amount, and others that are neither items nor experience, keep their place.
    static void draw(rt::DisplayObjectContainer& holder, const rt::Json& rewards, Kind kind);
    // The first characters of a name.
    static std::string cut(const std::string& name, size_t length);
};
