#pragma once
// What a player can read of a screen drawn with the stand-in art. Every visible
// text of the screen (where its characters stand; an input field's whole box)
// - is not covered by another object drawn over it, unless a Part lays that
//   object over the text (an overlay);
// - stays on the stage and inside the screen's pop-up panel;
// - is not cut by its own box;
// - stands out from what is drawn under it by a contrast of at least kMinContrast;
// and no object of the screen shows a class or instance name where its art
// would be.
#include <cstdint>
#include <string>
#include <vector>

#include "rt/Display.h"

namespace legibility {

inline constexpr double kMinContrast = 4.5;

// The contrast ratio of two colours (0xRRGGBB), from 1 to 21.
double contrast(uint32_t a, uint32_t b);

// An object a Part lays over a text (a badge): the ends of their display paths.
struct Overlay {
    std::string over, text;
};

struct Offence {
    enum class Kind { Covered, Outside, Cut, Contrast, Name };
    Kind kind;
    std::string path;   // from the game root
    std::string text;   // what the text shows, or the name drawn
    std::string detail; // what is wrong, in numbers and names
};

struct Scope {
    const rt::DisplayObject* shown = nullptr; // the screen or pop-up checked
    rt::Rect panel;                           // on the stage; empty: the stage itself
    std::vector<Overlay> overlays;
};

// The offences of what scope.shown holds, as the stage is drawn now. Paths are
// taken from root.
std::vector<Offence> offences(const rt::DisplayObject& root, const Scope& scope);

// The offences one per line, each with what to do about it.
std::string report(const std::string& screen, const std::vector<Offence>& found);

} // namespace legibility
