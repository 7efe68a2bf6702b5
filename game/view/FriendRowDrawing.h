#pragma once
// The drawing shared by the rows of the social screen and of the search results:
// the VIP badge (frame VIP level + 1, frame 1 none), the name, the level with its
// icon and the sex mark.
#include <string>

#include "rt/Display.h"
#include "rt/Value.h"

namespace friendrow {

// A player's row: badge, name and level shown, the sex mark hidden.
void drawPlayer(rt::DisplayObjectContainer& row, const rt::Json& record);
// No player: badge frame 1, empty texts, level icon and sex mark hidden.
void drawEmpty(rt::DisplayObjectContainer& row);
// The sex mark at frame sex + 1, shown.
void showSex(rt::DisplayObjectContainer& row, const rt::Json& record);
// The badge before the name on one line, or above it, the name moving down under
// a badge that shows.
void placeBadge(rt::DisplayObjectContainer& row, bool oneLine, bool vip);

void show(rt::DisplayObjectContainer& row, const char* child, bool visible);
void setText(rt::DisplayObjectContainer& row, const char* child, const std::string& text);

} // namespace friendrow
