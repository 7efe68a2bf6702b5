#pragma once
// The screens and pop-ups a player meets, each with the steps that open it from
// the one it comes after, through the local game server's fixtures. The
// legibility check looks at every sight; the tour (scripts/run --tour) takes a
// picture of each sight marked for it, in table order.
//
// Adding a screen: add a line to the table in Sights.cpp with the sight it is
// opened from, the display path of what it shows (and of a pop-up's panel), and
// its steps, written as a player's taps. Mark it for the tour when it is on the
// main road.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Legibility.h"
#include "support/LocalServerGame.h"

struct Sight {
    std::string name;  // letters, digits and _ (it names a test case and a picture)
    std::string after; // the sight it is opened from; "" for a fresh start
    std::string shows; // the display path of what it shows
    std::string panel; // the display path of a pop-up's panel; "" for a whole screen
    // From `after` to this sight; a failed step fails the test.
    std::function<void(LocalServerGame&)> open;
    bool tour = false;
    // Objects a Part lays over a text of this sight.
    std::vector<legibility::Overlay> overlays{};
};

const std::vector<Sight>& sights();
const Sight* sight(std::string_view name);
// Walks from a fresh start to the sight, through the sights it comes after.
void reach(LocalServerGame& game, const Sight& sight);
