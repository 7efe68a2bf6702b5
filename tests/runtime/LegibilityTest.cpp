// The legibility check on small screens built from catalogue entries: each kind
// of offence it must find, and the look-alikes it must let pass.
#include <gtest/gtest.h>

#include "rt/Assets.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "rt/TextField.h"
#include "support/Legibility.h"

using legibility::Offence;

namespace {

class LegibilityTest : public ::testing::Test {
  protected:
    // The stage has the size of the Screen class in build(), so a text past x 320 leaves both.
    void SetUp() override {
        rt::Loop::instance().useVirtualClock();
        rt::Stage::instance().setSize(320, 480);
        rt::Painter::useRealText();
    }
    void TearDown() override {
        rt::Stage::instance().reset();
        rt::Assets::instance().clear();
    }

    // A screen with these children under a root on the stage, and its offences.
    std::vector<Offence> check(const std::string& children, std::vector<legibility::Overlay> overlays = {},
                               rt::Rect panel = {}) {
        // The pointer is held until the check returns, since offences() gets the screen as a raw
        // pointer.
        auto screen = build(children);
        return legibility::offences(*root_, {screen.get(), panel, std::move(overlays)});
    }

    // Loads a catalogue whose Screen class holds the given children and puts one instance on the
    // stage. The instance is named "s", which is why the expected paths begin with "s.".
    std::shared_ptr<rt::DisplayObjectContainer> build(const std::string& children) {
        // One test may build many screens in a loop, so the stage and the catalogue of the screen
        // before are cleared first.
        TearDown();
        // Blank and Drawn differ only in the frames of their art. Blank's art is on frame 2 alone,
        // so a new instance, standing on frame 1, shows nothing; Drawn's art is there from the
        // start.
        const std::string doc =
            R"({"classes": {"Screen": {"width": 320, "height": 480, "children": [)" + children + R"(]},
            "Blank": {"width": 20, "height": 20, "frames": 2, "children": [
              {"name": "art", "kind": "shape", "width": 20, "height": 20, "color": "#808080", "frames": [2, 2]}]},
            "Drawn": {"width": 20, "height": 20, "frames": 2, "children": [
              {"name": "art", "kind": "shape", "width": 20, "height": 20, "color": "#808080"}]}}})";
        EXPECT_TRUE(rt::Assets::instance().loadJson(rt::Json::parse(doc)).empty());
        root_ = std::make_shared<rt::Sprite>();
        rt::Stage::instance().addChild(root_);
        auto screen = rt::Assets::instance().createAs<rt::DisplayObjectContainer>("Screen");
        screen->setName("s");
        root_->addChild(screen);
        return screen;
    }

    std::shared_ptr<rt::Sprite> root_;
};

// A dark panel and a light text on it.
const std::string kPanel =
    R"({"name": "panel", "kind": "shape", "width": 320, "height": 480, "color": "#241C14"})";
// Name, colour and text go into the JSON unescaped, so they must hold no quote or backslash. The
// box is 20 high whatever its width.
std::string text(const std::string& name, int x, int y, const std::string& shows, const std::string& colour,
                 int width = 120, double alpha = 1) {
    return R"({"name": ")" + name + R"(", "kind": "text", "alpha": )" + std::to_string(alpha) + R"(, "x": )" +
           std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "width": )" + std::to_string(width) +
           R"(, "height": 20, "text": {"size": 12, "color": ")" + colour + R"(", "text": ")" + shows +
           R"("}})";
}
// The colour is fixed. A shape written after a text in the children list lies over it, so the
// order of joining decides what covers what.
std::string shape(const std::string& name, int x, int y, int w, int h, double alpha = 1) {
    return R"({"name": ")" + name + R"(", "kind": "shape", "x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
           R"(, "color": "#C0392B", "alpha": )" + std::to_string(alpha) + "}";
}

TEST(Contrast, RatiosOfKnownPairs) {
    EXPECT_NEAR(legibility::contrast(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(legibility::contrast(0xFFFFFF, 0x000000), 21, 1e-9);
    EXPECT_NEAR(legibility::contrast(0x3A2C20, 0x3A2C20), 1, 1e-9);
    EXPECT_NEAR(legibility::contrast(0x777777, 0xFFFFFF), 4.48, 0.01) << "just under the line";
}

TEST_F(LegibilityTest, ALightTextAloneOnADarkPanelPasses) {
    EXPECT_TRUE(check(kPanel + "," + text("t", 20, 20, "推荐战斗力", "#FFFFFF")).empty());
}

TEST_F(LegibilityTest, EachOffenceIsFoundWithItsPathAndText) {
    // The kind, path and text must match exactly, while detail need only occur somewhere in the
    // message.
    struct Case {
        const char* what;
        std::string children;
        Offence::Kind kind;
        std::string path, shows, detail;
    };
    // The positions are chosen by size 12 text, where a Chinese character is about 12 wide. The
    // second character of the name spans roughly 32 to 44 and the mark 36 to 54, so they meet. The
    // "lv" box runs from 280 to 360, past the screen's 320, and ten characters need about 120
    // where the box gives 40. Messages show alpha to one decimal, so 0.25 is expected as 0.2.
    const Case cases[] = {
        {"a badge over the second character",
         kPanel + "," + text("name", 20, 20, "林冲", "#FFFFFF") + "," + shape("mark", 36, 22, 18, 16),
         Offence::Kind::Covered, "s.name", "林冲", "covered by s.mark"},
        {"a text over a text",
         kPanel + "," + text("a", 20, 20, "探宝", "#FFFFFF") + "," + text("b", 30, 24, "3", "#FFFFFF"),
         Offence::Kind::Covered, "s.a", "探宝", "covered by s.b"},
        // A plate under a faded text fades with it.
        {"a faded name", kPanel + "," + text("q1", 20, 20, "小还丹", "#000000", 120, 0.3),
         Offence::Kind::Contrast, "s.q1", "小还丹", "#000000 at alpha 0.3 on #"},
        {"a faded power", kPanel + "," + text("tj", 20, 20, "推荐战斗力", "#FFE060", 120, 0.25),
         Offence::Kind::Contrast, "s.tj", "推荐战斗力", "#FFE060 at alpha 0.2 on #"},
        {"off the screen", kPanel + "," + text("lv", 280, 20, "等级 30", "#FFFFFF", 80),
         Offence::Kind::Outside, "s.lv", "等级 30", "off the screen"},
        {"cut by its box", kPanel + "," + text("long", 20, 20, "一二三四五六七八九十", "#FFFFFF", 40),
         Offence::Kind::Cut, "s.long", "一二三四五六七八九十", "inside a box of 40 by 20"},
        {"a frame without art", kPanel + R"(,{"name": "sel", "class": "Blank", "x": 10, "y": 10})",
         Offence::Kind::Name, "s.sel", "Blank", "where its art would be"},
        {"a caption under a count",
         kPanel + R"(,{"name": "btn", "kind": "button", "label": "探宝", "x": 20,
            "y": 20, "width": 46, "height": 18},)" +
             shape("count", 48, 20, 12, 12),
         Offence::Kind::Covered, "s.btn", "探宝", "covered by s.count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = check(c.children);
        // Exactly one offence is wanted, so a check that also flags the panel or the covering
        // shape fails here. It is an ASSERT because found[0] is read next.
        ASSERT_EQ(found.size(), 1u) << legibility::report(c.what, found);
        EXPECT_EQ(found[0].kind, c.kind);
        EXPECT_EQ(found[0].path, c.path);
        EXPECT_EQ(found[0].text, c.shows);
        EXPECT_NE(found[0].detail.find(c.detail), std::string::npos) << found[0].detail;
    }
}

TEST_F(LegibilityTest, LookAlikesPass) {
    // An overlay pair names the covering child first, then the text it may cover.
    struct Case {
        const char* what;
        std::string children;
        std::vector<legibility::Overlay> overlays;
    };
    // Several rows are near twins of the offences above. The first has the very children of the
    // badge case and passes only through its overlay pair; the tint covers the text but at alpha
    // 0.2; the black text is like the faded name but opaque. The close shape starts at x 120, just
    // where the title's box ends (20 + 100).
    const Case cases[] = {
        {"a badge a Part lays over the text",
         kPanel + "," + text("name", 20, 20, "林冲", "#FFFFFF") + "," + shape("mark", 36, 22, 18, 16),
         {{"mark", "name"}}},
        {"a faint tint over the text",
         kPanel + "," + text("name", 20, 20, "林冲", "#FFFFFF") + "," + shape("tint", 20, 20, 60, 20, 0.2),
         {}},
        {"black on dark brown, on the plate the painter lays under it",
         kPanel + "," + text("q1", 20, 20, "绢布", "#000000"),
         {}},
        {"a shadow under its text",
         kPanel + "," + text("shadow", 21, 21, "操作成功", "#000000") + "," +
             text("txt", 20, 20, "操作成功", "#FFE060"),
         {}},
        {"art beside the box",
         kPanel + "," + text("title", 20, 20, "使用", "#FFFFFF", 100) + "," + shape("close", 120, 20, 30, 20),
         {}},
        {"a frame with art", kPanel + R"(,{"name": "sel", "class": "Drawn", "x": 10, "y": 10})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = check(c.children, c.overlays);
        EXPECT_TRUE(found.empty()) << legibility::report(c.what, found);
    }
}

// Red cannot stand out from a light panel, black not from a dark one: a count in
// both colours is read one run at a time, each against what lies under it (the
// painter's plate under the red run, the panel under the black one).
TEST_F(LegibilityTest, EachRunOfATextIsReadAgainstWhatLiesUnderIt) {
    const std::string light =
        R"({"name": "panel", "kind": "shape", "width": 320, "height": 480, "color": "#F8F2E4"})";
    // Uses build() and not check(), because the text must be recoloured between building the
    // screen and reading its offences.
    auto screen = build(light + "," + text("hy", 20, 20, "3/5", "#000000"));
    auto count = std::dynamic_pointer_cast<rt::TextField>(screen->getChildByName("hy"));
    ASSERT_TRUE(count);
    rt::TextFormat red;
    red.color = 0xFF0000;
    // Turns "3/" red and leaves the "5" black, which gives the text its two runs.
    count->setTextFormat(red, 0, 2);
    const auto found = legibility::offences(*root_, {screen.get(), {}, {}});
    EXPECT_TRUE(found.empty()) << legibility::report("two colours", found);
}

TEST_F(LegibilityTest, APopUpTextPastItsPanelSticksOut) {
    // The text's box runs from 262 to 302 and the panel ends at 40 + 240 = 280. The text is still
    // inside the 320 wide screen, so only the panel rectangle passed to check() can make it an
    // offence.
    const auto found =
        check(R"({"name": "bg", "kind": "shape", "x": 40, "y": 100, "width": 240, "height": 200,
                                 "color": "#241C14"},)" +
                  text("dj", 262, 120, "等级", "#FFFFFF", 40),
              {}, {40, 100, 240, 200});
    ASSERT_EQ(found.size(), 1u) << legibility::report("pop-up", found);
    EXPECT_EQ(found[0].kind, Offence::Kind::Outside);
    EXPECT_NE(found[0].detail.find("past the panel"), std::string::npos) << found[0].detail;
}

TEST_F(LegibilityTest, TheReportSaysWhereWhatAndHowToFix) {
    const auto found = check(kPanel + "," + text("q1", 20, 20, "小还丹", "#000000", 120, 0.3));
    const std::string said = legibility::report("shop", found);
    // Looks for fragments only, so the wording between them can change without breaking the test.
    for (const char* part : {"\"shop\"", "s.q1", "小还丹", "low contrast", "How to fix", "assets/"})
        EXPECT_NE(said.find(part), std::string::npos) << part << " in\n" << said;
}

} // namespace
