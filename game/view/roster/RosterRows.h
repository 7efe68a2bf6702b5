#pragma once
// Drawing the rows of the roster's lists from a general record.
#include <cstdint>

#include "rt/Display.h"
#include "rt/Value.h"
#include "view/roster/DigitFraction.h"

namespace roster {

// The state frame of a row: 1 idle, 2 garrisoning the own city, 3 at another
// player's city, 4 in the campaign team, 5 at a resource point.
int stateFrame(const rt::Json& general, uint32_t playerId);

// A row of the all-generals and garrison list: portrait, life and experience as
// digit fractions and bars, troop type, talent, defender mark and state (relative
// to the player whose city playerId is).
void drawGeneralRow(rt::MovieClip& row, const rt::Json& general, uint32_t playerId,
                    const FractionDigits& digits = {});

// A row of the equipment list: portrait and the four worn items.
void drawEquipmentRow(rt::MovieClip& row, const rt::Json& general);

// The talent as coloured runs: base talent and seasonings when there are any.
std::string talentHtml(const rt::Json& general);

} // namespace roster
