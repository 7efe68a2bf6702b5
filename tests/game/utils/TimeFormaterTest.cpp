/*
 * Checks number, date and text formatting, then the clips and effects that TimeFormater builds for
 * the stage. The formatting tests compare returned strings or the colour runs of a text field; the
 * date tests also set the zone offset of the shared loop and clear it before they end.
 * TimeFormaterClips reads positions and frames off the built display objects. TimeFormaterEffects
 * puts a parent on the stage and a counting mediator in the facade, then moves frames or
 * milliseconds forward by hand to see effects start, notify and leave.
 */
#include <gtest/gtest.h>

#include "game/ui/LocalStage.h"
#include "mvc/Mvc.h"
#include "rt/TextField.h"
#include "rt/testing/VirtualClock.h"
#include "utils/TimeFormater.h"

namespace {

using rt::Json;

TEST(TimeFormaterTest, SecondsToSFormate) {
    // Fractions are dropped, and negative or NaN input reads as zero. Hours have at least two
    // digits and no day rollover: 360000 / 3600 gives 100. For 2147483647 the hours are 596523,
    // leaving 847 seconds, which is 14:07. Beyond 999999999 hours the text stays at
    // 999999999:59:59.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},
                 {-5, "00:00:00"},
                 {3661, "01:01:01"},
                 {59.9, "00:00:59"},
                 {59, "00:00:59"},
                 {3600, "01:00:00"},
                 {86399, "23:59:59"},
                 {360000, "100:00:00"},
                 {NAN, "00:00:00"},
                 {0.5, "00:00:00"},
                 // Range-end numbers from the server.
                 {2147483647, "596523:14:07"},
                 {4294967295, "1193046:28:15"},
                 {9007199254740993.0, "999999999:59:59"},
                 {1e300, "999999999:59:59"},
                 {-1e300, "00:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormater::SecondsToSFormate(c.seconds), c.text) << c.seconds;
}

TEST(TimeFormaterTest, DateStringInTheLocalZone) {
    rt::VirtualClockScope clock;
    auto& loop = rt::Loop::instance();
    // 2013-04-30 16:05:09 UTC.
    const double t = 1367337909;
    // The offset is in minutes east of UTC, so 480 carries 16:05 over midnight into the next day
    // and month. Month and day are not padded, the time is.
    loop.setTimeZoneOffset(8 * 60);
    EXPECT_EQ(TimeFormater::seconds2DateString(t, 2), "2013-5-1 00:05:09");
    loop.setTimeZoneOffset(0);
    EXPECT_EQ(TimeFormater::seconds2DateString(t, 2), "2013-4-30 16:05:09");
    loop.setTimeZoneOffset(-5 * 60);
    // The extra 0.9 second is dropped, not rounded up to :10.
    EXPECT_EQ(TimeFormater::seconds2DateString(t + 0.9, 2), "2013-4-30 11:05:09");
    // The loop is a shared instance, so an offset left set could reach later tests.
    loop.setTimeZoneOffset(std::nullopt);
}

TEST(TimeFormaterTest, DateStringHoldsWithinItsYears) {
    rt::VirtualClockScope clock;
    auto& loop = rt::Loop::instance();
    // Seconds are held one day inside the years 1 to 9999 before the zone is applied, so the shift
    // cannot leave that range: the upper end 9999-12-30 23:59:59 plus 8 hours is still in 9999,
    // and the lower end 1-1-2 00:00:00 minus 12 hours is still in year 1.
    struct Case {
        double seconds;
        int zoneMinutes;
        const char* text;
    } cases[] = {{1e300, 0, "9999-12-30 23:59:59"},
                 {1e300, 8 * 60, "9999-12-31 07:59:59"},
                 {-1e300, 0, "1-1-2 00:00:00"},
                 {-1e300, -12 * 60, "1-1-1 12:00:00"},
                 {9007199254740993.0, 0, "9999-12-30 23:59:59"},
                 {4294967295, 0, "2106-2-7 06:28:15"}};
    for (const auto& c : cases) {
        loop.setTimeZoneOffset(c.zoneMinutes);
        EXPECT_EQ(TimeFormater::seconds2DateString(c.seconds, 2), c.text)
            << c.seconds << " " << c.zoneMinutes;
    }
    loop.setTimeZoneOffset(std::nullopt);
}

TEST(TimeFormaterTest, CombinTextIsTheColouredRunsWithOutsideTextEscaped) {
    rt::TextField field;
    TimeFormater::showCombinText(field, {{Json(12), 0xFF0000}, {Json("<b>&"), 0x00FF00}, {Json("x"), 0}});
    // Colours are written in hex without leading zeros, so 0x00FF00 becomes #ff00; the field must
    // still read that as green, which the run check below confirms.
    EXPECT_EQ(field.htmlText(), "<font color=\"#ff0000\">12</font><font color=\"#ff00\">&lt;b&gt;&amp;</font>"
                                "<font color=\"#0\">x</font>");
    EXPECT_EQ(field.text(), "12<b>&x");
    // Run positions count in the plain text "12<b>&x", not in the markup, so index 2 is the "<"
    // that opens the second run.
    EXPECT_EQ(field.runAt(0).color, 0xFF0000u);
    EXPECT_EQ(field.runAt(2).color, 0x00FF00u);
}

TEST(TimeFormaterTest, CompareTextColoursTheHavePart) {
    // From 10000 on, an amount is written in 万 with one decimal, cut and not rounded: 19999 gives
    // 1.9万, and a zero decimal is left out. The comparison takes text as numbers: "20" covers "3",
    // though as strings "20" would sort first. Equal amounts are enough.
    struct Case {
        Json have, need;
        const char* text;
        bool enough;
    } cases[] = {
        {9999, 10000, "9999/1万", false},    {12345, 100, "1.2万/100", true},
        {150000, 150000, "15万/15万", true}, {10000, 19999, "1万/1.9万", false},
        {"20", "3", "20/3", true},           {0, 0, "0/0", true},
    };
    for (const auto& c : cases) {
        rt::TextField field;
        // A base colour that is neither the green nor the red shows which characters were left
        // uncoloured.
        field.setTextColor(0x123456);
        EXPECT_EQ(TimeFormater::setCompareText(field, c.have, c.need), c.enough) << c.text;
        EXPECT_EQ(field.text(), c.text);
        const std::string text = c.text;
        // Run indexes count UTF-16 units, not bytes: "1.2万" is 6 bytes long but 4 units, so a byte
        // length would point past the slash.
        const size_t haveLength = rt::utf16Length(text.substr(0, text.find('/')));
        const uint32_t colour = c.enough ? 0x00FF00 : 0xFF0000;
        EXPECT_EQ(field.runAt(0).color, colour) << c.text;
        EXPECT_EQ(field.runAt(haveLength - 1).color, colour) << c.text;
        // Index haveLength is the slash itself, which already keeps the field's own colour.
        EXPECT_EQ(field.runAt(haveLength).color, 0x123456u) << c.text;
        EXPECT_EQ(field.runAt(field.length() - 1).color, 0x123456u) << c.text;
    }
}

TEST(TimeFormaterTest, TrimRemovesLineBreaksAndSpacesEverywhere) {
    EXPECT_EQ(TimeFormater::trim(" a b\r\n"), "ab");
    EXPECT_EQ(TimeFormater::trim("\r\n  \n"), "");
    EXPECT_EQ(TimeFormater::trim("a\tb\xe3\x80\x80"), "a\tb\xe3\x80\x80"); // tab and ideographic space stay
    EXPECT_EQ(TimeFormater::trim("张 三"), "张三");
}

TEST(TimeFormaterTest, TextChecks) {
    // An account passes with 4 to 10 ASCII letters, digits or underscores. "用户名字" has four
    // characters and still fails, so the character set is checked as well as the length.
    struct Case {
        const char* text;
        bool ok;
    } accounts[] = {{"abc", false},       {"abcd", true},         {"user_01", true},
                    {"abcdefghij", true}, {"abcdefghijk", false}, {"用户名字", false},
                    {"ab中cd", false},    {"ab cd", false},       {"", false},
                    {"ABCD_1234_", true}};
    for (const auto& c : accounts)
        EXPECT_EQ(TimeFormater::ckChinese(c.text), c.ok) << c.text;

    // Only the first eleven characters decide: they must be digits with an accepted prefix, and
    // whatever follows is ignored, so "18912345678abc" passes. "1380013800a" fails on its eleventh
    // character, and 128 and 177 are refused as prefixes.
    Case phones[] = {{"13800138000", true}, {"1380013800012", true}, {"12800138000", false},
                     {"1380013800", false}, {"23800138000", false},  {"1380013800a", false},
                     {"14700000000", true}, {"17700000000", false},  {"18912345678abc", true}};
    for (const auto& c : phones)
        EXPECT_EQ(TimeFormater::ckMPhone(c.text), c.ok) << c.text;
}

TEST(TimeFormaterTest, LengthCountsWideCodeUnitsTwice) {
    // The border lies between U+00FF and U+0100: é (233) counts one, Ā (256) counts two. The emoji
    // is two code units, both above 255, hence 4.
    struct Case {
        const char* text;
        int length;
    } cases[] = {{"ab中", 4}, {"", 0}, {"\xc3\xa9", 1}, {"\xc4\x80", 2}, {"\xf0\x9f\x98\x80", 4},
                 {"中文", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormater::getLength(c.text), c.length) << c.text;
}

TEST(TimeFormaterTest, Utc8Hour) {
    // Eight is added and the hour wraps at 24: 16 gives 0, and 23 gives 31 - 24 = 7.
    int cases[][2] = {{15, 23}, {16, 0}, {23, 7}, {0, 8}, {12, 20}};
    for (auto [utc, local] : cases)
        EXPECT_EQ(TimeFormater::getUTC8Hour(utc), local) << utc;
}

TEST(TimeFormaterTest, ColourNamesAndStarClasses) {
    EXPECT_EQ(TimeFormater::colorName.size(), 6u);
    // Slot 0 holds the number 0 and no name, so the names begin at index 1 and callers index
    // without subtracting one.
    EXPECT_EQ(TimeFormater::colorName[0], 0);
    EXPECT_EQ(TimeFormater::colorName[1], "白色");
    EXPECT_EQ(TimeFormater::colorName[5], "橙色");
    EXPECT_EQ(TimeFormater::startColor[4], "Star4");
}

// Reads the built boxes back through their children: xs gives positions in child order, and
// expectShows checks one glyph's class, frame and stopped state.
class TimeFormaterClips : public LocalStage {
  protected:
    static std::vector<double> xs(const rt::DisplayObjectContainer& box) {
        std::vector<double> out;
        for (const auto& c : box.children())
            out.push_back(c->x());
        return out;
    }
    static std::shared_ptr<rt::MovieClip> glyphAt(const rt::DisplayObjectContainer& box, int i) {
        return std::dynamic_pointer_cast<rt::MovieClip>(box.getChildAt(i));
    }
    static void expectShows(const rt::DisplayObjectContainer& box, int i, const char* cls,
                            const std::string& c) {
        auto g = glyphAt(box, i);
        // Leaves this helper only, not the calling test; it guards the dereferences below when the
        // child is no MovieClip.
        ASSERT_TRUE(g);
        EXPECT_EQ(g->className(), cls);
        // Glyph frames are labelled "_" plus the character. If the class has no such label, -1
        // stands in, which no real frame equals, so the check fails instead of passing by chance.
        EXPECT_EQ(g->currentFrame(), g->frameOf("_" + c).value_or(-1)) << c;
        EXPECT_FALSE(g->isPlaying());
    }
};

TEST_F(TimeFormaterClips, NumberByMcPlacesGlyphsByAlignment) {
    auto parent = std::make_shared<rt::Sprite>();
    // With no alignment given the row is centred on the box's origin: three glyphs of width 10
    // start at -30 / 2 = -15. The x and y move the box, not the glyphs.
    auto centred = TimeFormater::addNumberByMc(123, "bai_number", *parent, {.x = 50, .y = 7, .width = 10});
    EXPECT_EQ(centred->name(), "zljb");
    EXPECT_EQ(centred->parent(), parent.get());
    EXPECT_EQ(centred->x(), 50);
    EXPECT_EQ(centred->y(), 7);
    EXPECT_EQ(xs(*centred), (std::vector<double>{-15, -5, 5}));
    for (int i = 0; i < 3; ++i)
        expectShows(*centred, i, "bai_number", std::string(1, "123"[i]));

    // Alignment 1 starts the row at the origin and steps by the width.
    auto left = TimeFormater::addNumberByMc("12/30", "cheng_number", *parent, {.width = 8}, 1, false, "cap");
    EXPECT_EQ(xs(*left), (std::vector<double>{0, 8, 16, 24, 32}));
    expectShows(*left, 2, "cheng_number", "/");
    // Alignment 2 ends the row at the origin. The minus sign is a glyph of its own, so -7 takes
    // two places and starts at -20.
    auto right = TimeFormater::addNumberByMc(-7, "hong_number", *parent, {.width = 10}, 2, false, "r");
    EXPECT_EQ(xs(*right), (std::vector<double>{-20, -10}));
    expectShows(*right, 0, "hong_number", "-");
}

// Both boxes get the default name, and a shared name alone does not replace anything: a second
// call adds another child. With the last flag set the earlier box goes and the returned one is the
// only child.
TEST_F(TimeFormaterClips, NumberByMcReplacesOnlyWhenAsked) {
    auto parent = std::make_shared<rt::Sprite>();
    TimeFormater::addNumberByMc(1, "lu_number", *parent, {.width = 10});
    TimeFormater::addNumberByMc(2, "lu_number", *parent, {.width = 10});
    ASSERT_EQ(parent->numChildren(), 2);
    EXPECT_EQ(parent->getChildAt(0)->name(), "zljb");
    EXPECT_EQ(parent->getChildAt(1)->name(), "zljb");

    auto other = std::make_shared<rt::Sprite>();
    TimeFormater::addNumberByMc(1, "lu_number", *other, {.width = 10});
    auto now = TimeFormater::addNumberByMc(2, "lu_number", *other, {.width = 10}, 0, true);
    ASSERT_EQ(other->numChildren(), 1);
    EXPECT_EQ(other->getChildAt(0), now);
}

TEST_F(TimeFormaterClips, NumberByMcScalesWhenGivenAndNotZero) {
    auto parent = std::make_shared<rt::Sprite>();
    auto scaled =
        TimeFormater::addNumberByMc(5, "ovra_09", *parent, {.width = 10, .scaleX = 0.5, .scaleY = 2});
    EXPECT_EQ(scaled->scaleX(), 0.5);
    EXPECT_EQ(scaled->scaleY(), 2);
    // A scale of 0 counts as not given and leaves 1, so the number does not vanish.
    auto zero = TimeFormater::addNumberByMc(5, "ovra_09", *parent, {.width = 10, .scaleX = 0, .scaleY = 0}, 0,
                                            false, "z");
    EXPECT_EQ(zero->scaleX(), 1);
    EXPECT_EQ(zero->scaleY(), 1);
}

TEST_F(TimeFormaterClips, GlyphWithoutItsLabelStaysStoppedWhereItIs) {
    auto parent = std::make_shared<rt::Sprite>();
    // The "x" has no label in this class, yet it still takes a place in the row. It is checked by
    // hand below because expectShows would look for its missing label.
    auto box = TimeFormater::addNumberByMc(rt::Json("1x5"), "bai_number", *parent, {.width = 10}, 1);
    ASSERT_EQ(box->numChildren(), 3);
    expectShows(*box, 0, "bai_number", "1");
    auto unknown = glyphAt(*box, 1);
    EXPECT_EQ(unknown->currentFrame(), 1);
    EXPECT_FALSE(unknown->isPlaying());
    expectShows(*box, 2, "bai_number", "5");
}

TEST_F(TimeFormaterClips, NumMcEndsAtItsOrigin) {
    auto white = TimeFormater::getNumMc("50%");
    ASSERT_EQ(white->numChildren(), 3);
    // Built from the last character backwards.
    expectShows(*white, 0, "bai_number", "%");
    expectShows(*white, 2, "bai_number", "5");
    // Child k sits at -(k + 1) * 10.6, so the text's first character is the last child and stands
    // furthest left. The values are compared with a tolerance because 10.6 has no exact binary
    // form.
    EXPECT_DOUBLE_EQ(white->getChildAt(0)->x(), -10.6);
    EXPECT_DOUBLE_EQ(white->getChildAt(1)->x(), -21.2);
    EXPECT_DOUBLE_EQ(white->getChildAt(2)->x(), -31.8);

    auto green = TimeFormater::getNumMcByColor("+3", "lu_number");
    ASSERT_EQ(green->numChildren(), 2);
    expectShows(*green, 0, "lu_number", "3");
    expectShows(*green, 1, "lu_number", "+");
}

TEST_F(TimeFormaterClips, StarsRowByQuality) {
    // The first argument picks the class, the second is the number of stars, set 20 apart.
    auto row = TimeFormater::getStars(3, 4);
    ASSERT_EQ(row->numChildren(), 4);
    EXPECT_EQ(xs(*row), (std::vector<double>{0, 20, 40, 60}));
    for (const auto& s : row->children())
        EXPECT_EQ(s->className(), "Star3");
    // Quality 0 gives an empty row even when three stars are asked for; the row itself is still
    // returned.
    EXPECT_EQ(TimeFormater::getStars(0, 3)->numChildren(), 0);
    EXPECT_EQ(TimeFormater::getStars(5, 0)->numChildren(), 0);
}

TEST_F(TimeFormaterClips, CutBitmapDrawsTheArtShifted) {
    // Without a size the bitmap is 320 by 480. The art is drawn at (-30, -40), which brings its
    // point (30, 40) to the bitmap's top left corner.
    auto bitmap = TimeFormater::cutBitmap("Page", 30, 40);
    ASSERT_TRUE(bitmap->bitmapData());
    EXPECT_EQ(bitmap->bitmapData()->width(), 320);
    EXPECT_EQ(bitmap->bitmapData()->height(), 480);
    ASSERT_EQ(bitmap->bitmapData()->draws().size(), 1u);
    const auto& d = bitmap->bitmapData()->draws()[0];
    EXPECT_EQ(d.className, "Page");
    EXPECT_EQ(d.offset, (rt::Point{-30, -40}));
    EXPECT_EQ(TimeFormater::cutBitmap("Page", 0, 0, 100, 50)->bitmapData()->width(), 100);
}

class TimeFormaterEffects : public LocalStage {
  protected:
    // Counts the effect notifications and keeps whether the latest one had a body.
    struct Hearer : mvc::Mediator {
        Hearer() : mvc::Mediator("EffectHearer") {}
        std::vector<std::string> listNotificationInterests() const override { return {"tx_tqevent"}; }
        void handleNotification(const mvc::Notification& n) override {
            ++heard;
            hadBody = n.hasBody();
        }
        int heard = 0;
        bool hadBody = false;
    };

    void SetUp() override {
        LocalStage::SetUp();
        // Five frames: the frame counts in the tests below depend on this number.
        addClasses({{"TestEffect", {{"width", 40}, {"height", 40}, {"frames", 5}}}});
        parent = std::make_shared<rt::Sprite>();
        stage().addChild(parent);
        listener = std::make_shared<Hearer>();
        mvc::Facade::instance().registerMediator(listener);
    }
    void TearDown() override {
        // The facade is shared, so without this the hearer would stay registered into the next
        // test.
        mvc::Facade::instance().clear();
        LocalStage::TearDown();
    }

    // The fixture holds the parent as well as the stage does, so a test that wants it gone must
    // drop both references.
    std::shared_ptr<rt::Sprite> parent;
    std::shared_ptr<Hearer> listener;
};

TEST_F(TimeFormaterEffects, OnceEffectNotifiesOnItsFrameAndLeavesAtItsEnd) {
    // The arguments after the position are play once, delay in milliseconds, notification name and
    // the frame that sends it.
    auto fx = TimeFormater::playTX(parent, "TestEffect", 12, 34, true, 0, "tx_tqevent", 2);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->parent(), parent.get());
    EXPECT_EQ(fx->x(), 12);
    EXPECT_EQ(fx->y(), 34);
    EXPECT_TRUE(fx->cacheAsBitmap());
    EXPECT_TRUE(fx->isPlaying());
    frames(1);
    EXPECT_EQ(fx->currentFrame(), 2);
    EXPECT_EQ(listener->heard, 1);
    EXPECT_FALSE(listener->hadBody);
    // Two more steps reach frame 4, one short of the end, so the effect must still be attached.
    frames(2);
    EXPECT_EQ(fx->parent(), parent.get());
    frames(1); // frame 5, the last
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->currentFrame(), 5);
    // More frames show that the removed effect neither restarts nor notifies again.
    frames(10);
    EXPECT_EQ(listener->heard, 1);
}

TEST_F(TimeFormaterEffects, FrameZeroSendsNothingAndLoopingEffectStays) {
    auto once = TimeFormater::playTX(parent, "TestEffect", 0, 0, true, 0, "tx_tqevent", 0);
    auto loop = TimeFormater::playTX(parent, "TestEffect");
    // Twelve steps take a five-frame clip past its end twice: the looping effect has to survive
    // that, the other leaves on its first pass.
    frames(12);
    EXPECT_EQ(listener->heard, 0);
    EXPECT_EQ(once->parent(), nullptr);
    EXPECT_EQ(loop->parent(), parent.get());
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(TimeFormaterEffects, DelayedStartWaitsForItsTime) {
    // The clip is returned at once but is attached and started when the delay runs out: not at 499
    // ms, but at 500.
    auto fx = TimeFormater::playTX(parent, "TestEffect", 0, 0, false, 500);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_FALSE(fx->isPlaying());
    rt::Loop::instance().advance(499);
    EXPECT_EQ(fx->parent(), nullptr);
    rt::Loop::instance().advance(1);
    EXPECT_EQ(fx->parent(), parent.get());
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(TimeFormaterEffects, RemoveAllCancelsDelayedStartsAndUnhooksEffects) {
    auto delayed = TimeFormater::playTX(parent, "TestEffect", 0, 0, true, 300, "tx_tqevent", 2);
    auto running = TimeFormater::playTX(parent, "TestEffect", 0, 0, true, 0, "tx_tqevent", 3);
    // Brings the running effect to frame 2, one before the frame on which it would notify, so
    // silence afterwards is due to removeAll.
    frames(1);
    TimeFormater::removeAll();
    rt::Loop::instance().advance(2000);
    EXPECT_EQ(delayed->parent(), nullptr);
    EXPECT_EQ(listener->heard, 0);
    // Unhooked, it no longer takes itself away.
    EXPECT_EQ(running->parent(), parent.get());
}

TEST_F(TimeFormaterEffects, EffectWhoseParentIsGoneBeforeItsStartIsNotShown) {
    auto fx = TimeFormater::playTX(parent, "TestEffect", 0, 0, false, 100);
    // With the stage's and the fixture's references both dropped, the pending start must neither
    // rely on the parent nor bring it back; 200 ms is well past the delay of 100.
    stage().removeChild(parent);
    parent.reset();
    rt::Loop::instance().advance(200);
    EXPECT_EQ(fx->parent(), nullptr);
}

} // namespace
