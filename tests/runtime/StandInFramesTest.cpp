// Every frame of every clip class in the shipped catalogue has its stand-in
// drawing: whichever frame a screen shows, no class name is drawn in place of art.
#include <gtest/gtest.h>

#include <set>

#include "rt/Assets.h"
#include "rt/Painter.h"

// The fraction widget, which no screen shows, is drawn by its code alone and
// shows nothing without a text.
const std::set<std::string> kDrawnByCode = {"Ppage"};

TEST(AsShippedCatalogue, EveryFrameOfAClipHasItsStandInDrawing) {
    auto& assets = rt::Assets::instance();
    ASSERT_TRUE(assets.loadDirectory(ZANTOR_SOURCE_DIR "/assets").empty());
    std::string blank;
    for (const auto& name : assets.classNames()) {
        auto clip = assets.createAs<rt::MovieClip>(name);
        if (!clip || kDrawnByCode.count(name)) continue;
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
            if (!rt::Painter::nameInPlaceOfArt(*clip).empty())
                blank += "  " + name + " on frame " + std::to_string(frame) + "\n";
        }
    }
    EXPECT_TRUE(blank.empty())
        << "These frames show their class name in place of art; give each a shape or a "
           "text on it (assets/*.json):\n"
        << blank;
}
