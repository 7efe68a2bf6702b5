#pragma once
// A reward list drawn as one row into a view: per reward a name (or, for experience,
// the amount) on the text line and above it an item slot with the reward's icon,
// quality and amount. The completion pop-up and the box pop-up draw their rewards
// this way, each at its own line.
#include "rt/Display.h"
#include "rt/Value.h"

class BaseEquipItem;

class RewardRow {
  public:
    RewardRow() = delete;

    static constexpr double CELL_WIDTH = 90;
    static constexpr double TEXT_HEIGHT = 20;

    // The x of cell i of a row of n entries (skipped entries keep their cells).
    static double cellX(size_t n, size_t i);
    // Draws the rewards {mc, sl, iid, xyd} with the text line at lineY; entries with
    // no amount, and others that are neither items nor experience, leave their cell
    // empty.
    static void draw(rt::DisplayObjectContainer& view, const rt::Json& rewards, double lineY);
    // An item reward's icon, quality and amount in digits on a slot, or the
    // experience icon; the other rows of rewards draw their slots the same way.
    static void fillSlot(BaseEquipItem& slot, const rt::Json& reward, int32_t amount);
};
