// Every sight a player meets, opened through the local game server's fixtures,
// is legible with the stand-in art: no text covered, sticking out of its screen
// or panel, cut, or too faint on what lies under it, and no name in place of art.
// LEGIBILITY_PICTURES=DIR writes a picture of each sight checked there (twice its
// size).
#include <cstdlib>

#include "rt/Painter.h"
#include "support/Sights.h"

namespace {

// Objects a Part lays over a text wherever they show: the enhancement badge of
// an item slot over the item's icon.
const std::vector<legibility::Overlay> kOverlays = {{"mc_lv", "icon.txt"}};

class LegibilityCheck : public LocalServerGame, public ::testing::WithParamInterface<std::string> {
  protected:
    // What each layer holds, to find a sight's path.
    std::string layers() const {
        std::string out;
        for (const char* name : {"r", "p", "a", "e"}) {
            out += std::string(" ") + name + ":";
            for (const auto& child : layer(name))
                out += " " + child;
        }
        return out;
    }
};

TEST_P(LegibilityCheck, EverythingReadStandsClear) {
    const Sight* s = sight(GetParam());
    ASSERT_TRUE(s);
    reach(*this, *s);
    ASSERT_FALSE(HasFatalFailure());
    const rt::DisplayObject* shows = find(s->shows);
    ASSERT_TRUE(shows) << "the sight \"" << s->name << "\" shows nothing at " << s->shows
                       << "; the layers hold " << layers();
    legibility::Scope scope{shows, {}, kOverlays};
    if (!s->panel.empty()) {
        const rt::DisplayObject* panel = find(s->panel);
        ASSERT_TRUE(panel) << "the sight \"" << s->name << "\" has no panel at " << s->panel;
        scope.panel = panel->getBounds(nullptr);
    }
    scope.overlays.insert(scope.overlays.end(), s->overlays.begin(), s->overlays.end());
    // A picture of what was checked, twice its size, to look at while fixing it.
    if (const char* dir = std::getenv("LEGIBILITY_PICTURES"); dir && *dir)
        rt::Painter::writePng(rt::Painter::render(rt::Stage::instance(), 640, 960, {.scale = 2}),
                              std::string(dir) + "/" + s->name + ".png");
    const auto found = legibility::offences(*root, scope);
    EXPECT_TRUE(found.empty()) << legibility::report(s->name, found);
}

std::vector<std::string> sightNames() {
    std::vector<std::string> names;
    for (const Sight& s : sights())
        names.push_back(s.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Sights, LegibilityCheck, ::testing::ValuesIn(sightNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
