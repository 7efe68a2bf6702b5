// What the painter writes where art is missing, and a picture of what lies
// under the texts.
#include <gtest/gtest.h>

#include "rt/Assets.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "rt/TextField.h"

namespace {

// Stage, catalogue, clock and text metrics are process-wide, so each test starts from an empty 100
// by 60 stage and the same small catalogue, whatever ran before it.
class PainterStandIn : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Loop::instance().useVirtualClock();
        rt::Stage::instance().reset();
        rt::Stage::instance().setSize(100, 60);
        rt::Painter::useRealText();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // catalogue that did not load. Each class in it is one situation: Sel has art on frame 1
        // of 2, Tap has neither art nor a label, and Row's text is as large as the button under
        // it.
        ASSERT_TRUE(rt::Assets::instance()
                        .loadJson(rt::Json::parse(R"({"classes": {
          "Sel": {"width": 20, "height": 20, "frames": 2, "children": [
            {"name": "glow", "kind": "shape", "width": 20, "height": 20, "color": "#FFE060", "frames": [1, 1]}]},
          "Digit": {"width": 10, "height": 14, "frames": 2, "labels": {"_1": 1, "_-": 2}, "children": [
            {"name": "face", "kind": "shape", "width": 10, "height": 14, "color": "#FF3030"}]},
          "Row": {"width": 100, "height": 30, "children": [
            {"name": "btn_row", "kind": "button", "width": 100, "height": 30},
            {"name": "txt", "kind": "text", "width": 100, "height": 30, "text": {"text": "林冲", "color": "#FFFFFF"}}]},
          "Panel": {"width": 100, "height": 60, "children": [
            {"name": "bg", "kind": "shape", "width": 100, "height": 60, "color": "#3A2C20"},
            {"name": "name", "kind": "text", "x": 10, "y": 10, "width": 80, "height": 20, "text": {"text": "绢布"}}]},
          "Sky": {"width": 100, "height": 60, "children": [
            {"name": "top", "kind": "shape", "width": 100, "height": 30, "color": "#2B3A4A"},
            {"name": "land", "kind": "shape", "y": 30, "width": 100, "height": 30, "color": "#3D4A2E"}]},
          "Tap": {"kind": "button", "width": 40, "height": 20},
          "Ok": {"kind": "button", "width": 40, "height": 20, "label": "确定"}}})"))
                        .empty());
    }
    // The catalogue is emptied too, as it outlives the fixture and its class names would still be
    // known to whatever runs next.
    void TearDown() override {
        rt::Stage::instance().reset();
        rt::Assets::instance().clear();
    }
};

// An empty answer means the object shows something of its own. The cases go through art on the
// current frame, a digit label, a text lying over the object and a button's label before they come
// to the bare names.
TEST_F(PainterStandIn, NamesStandInOnlyWhereNothingElseShows) {
    auto sel = rt::Assets::instance().createAs<rt::MovieClip>("Sel");
    auto digit = rt::Assets::instance().createAs<rt::MovieClip>("Digit");
    auto row = rt::Assets::instance().createAs<rt::DisplayObjectContainer>("Row");
    auto tap = rt::Assets::instance().create("Tap");
    tap->setName("btn_go");
    auto unnamed = rt::Assets::instance().create("Tap");
    auto ok = rt::Assets::instance().create("Ok");
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*sel), "") << "its glow shows";
    // The glow is limited to frames 1 to 1, so frame 2 of the same clip has nothing to draw and
    // the answer must follow the current frame.
    sel->gotoAndStop(2);
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*sel), "Sel") << "a frame without art";
    digit->gotoAndStop(2);
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*digit), "") << "a digit clip shows its glyph";
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*row->getChildByName("btn_row")), "")
        << "its row's text is over it";
    // Both buttons are of class Tap. The instance name wins where one is set, and the class name
    // is the fallback.
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*tap), "btn_go");
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*unnamed), "Tap");
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*ok), "") << "a labelled button shows its label";
}

TEST_F(PainterStandIn, ABitmapShowsTheShapesOfWhatWasDrawnIntoIt) {
    auto sky = rt::Assets::instance().create("Sky");
    auto data = std::make_shared<rt::BitmapData>(100, 60);
    // The lower half of the art, moved to the top of the bitmap.
    data->draw(*sky, {0, 30, 100, 30}, {0, 0});
    auto picture = std::make_shared<rt::Bitmap>(data);
    rt::Stage::instance().addChild(picture);
    const rt::Image shot = rt::Painter::renderStage(rt::Stage::instance());
    // Row 15 of the bitmap is row 45 of the art, as the copied part starts at row 30, and the land
    // covers rows 30 to 59.
    EXPECT_EQ(shot.at(50, 15) & 0xFFFFFF, 0x3D4A2Eu) << "the land, where it was put";
    EXPECT_NE(shot.at(50, 45) & 0xFFFFFF, 0x2B3A4Au) << "nothing drawn below it";
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(*picture), "");
    auto blank = std::make_shared<rt::BitmapData>(20, 20);
    blank->draw(*rt::Assets::instance().create("Tap"));
    // The bitmap is asked without ever being on the stage, so the name has to come from what its
    // data recorded when Tap was drawn into it.
    EXPECT_EQ(rt::Painter::nameInPlaceOfArt(rt::Bitmap(blank)), "Tap") << "no shapes to show";
}

// With the characters left out, the picture shows the plate that would lie behind them. Black and
// mid-blue text on the dark panel get a white and a black plate. White and bright green stand out
// already, so the panel's own 0x3A2C20 remains.
TEST_F(PainterStandIn, ATextThatWouldNotStandOutGetsAPlate) {
    auto panel = rt::Assets::instance().createAs<rt::DisplayObjectContainer>("Panel");
    rt::Stage::instance().addChild(panel);
    auto name = panel->child<rt::TextField>("name");
    auto plain = rt::Painter::defaultStyle();
    plain.drawText = false;
    struct Case {
        uint32_t colour, under;
    };
    for (const Case c : {Case{0x000000, 0xFFFFFF}, Case{0x0286FD, 0x000000}, Case{0xFFFFFF, 0x3A2C20},
                         Case{0x65FF00, 0x3A2C20}}) {
        name->setTextColor(c.colour);
        const rt::Image under = rt::Painter::renderStage(rt::Stage::instance(), plain);
        // The field covers x 10 to 90. Its two characters start at the left, so x 14 is under them
        // and x 60 is still in the field but beyond them, which shows that a plate is as wide as
        // the text and not as the field.
        EXPECT_EQ(under.at(14, 20) & 0xFFFFFF, c.under) << std::hex << c.colour;
        EXPECT_EQ(under.at(60, 20) & 0xFFFFFF, 0x3A2C20u) << "past the characters";
    }
}

TEST_F(PainterStandIn, WithoutTextOnlyWhatLiesUnderTheTextsIsDrawn) {
    auto row = rt::Assets::instance().create("Row");
    rt::Stage::instance().addChild(row);
    auto plain = rt::Painter::defaultStyle();
    plain.drawText = false;
    const rt::Image with = rt::Painter::renderStage(rt::Stage::instance());
    const rt::Image without = rt::Painter::renderStage(rt::Stage::instance(), plain);
    // The loops below read both pictures at the same coordinates, so unequal sizes have to end the
    // test here.
    ASSERT_EQ(with.pixels.size(), without.pixels.size());
    // The row's button (under the text) is in both; the characters only in one.
    const uint32_t under = without.at(50, 15) & 0xFFFFFF;
    size_t differ = 0, away = 0;
    for (int y = 0; y < without.height; ++y)
        for (int x = 0; x < without.width; ++x) {
            // The limits leave out a margin of three pixels on each side of the 100 by 30 row,
            // where the button's frame may differ from its fill.
            if ((without.at(x, y) & 0xFFFFFF) != under && y > 2 && y < 27 && x > 2 && x < 97) ++away;
            if (with.at(x, y) != without.at(x, y)) ++differ;
        }
    EXPECT_GT(differ, 20u) << "the characters";
    EXPECT_EQ(away, 0u) << "nothing but the button's fill inside it";
}

} // namespace
