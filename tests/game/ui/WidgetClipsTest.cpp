/*
 * Checks small widgets built from catalogue clips: the pager, two kinds of glyph text, the success
 * effect and a timeline clip. The widgets are created through Assets, directly or as a child of a
 * screen clip, then driven by setters, taps or frame ticks, and read back through their children,
 * frames and positions. WidgetClipsTest gives the pager helpers, and the glyph and effect fixtures
 * derive from it and add catalogue classes of their own. Ticks are run by frames(), so exact frame
 * numbers can be expected.
 */
#include <gtest/gtest.h>

#include "game/ui/LocalStage.h"
#include "rt/TextField.h"
#include "ui/GlyphText.h"
#include "ui/Page.h"
#include "ui/Ppage.h"
#include "ui/SuccessEffect.h"
#include "ui/timeline/Timeline_1360.h"

namespace {

using rt::Json;

class WidgetClipsTest : public LocalStage {
  protected:
    // Each call adds one more page to the stage; they stay there until TearDown() resets it.
    std::shared_ptr<Page> makePage() {
        auto page = rt::Assets::instance().createAs<Page>("Page");
        EXPECT_TRUE(page);
        stage().addChild(page);
        return page;
    }
    static std::string text(const Page& p) { return p.child<rt::TextField>("_txt")->text(); }
    static bool shows(const Page& p, const char* button) { return p.getChildByName(button)->visible(); }
    // Goes through the stage's hit test, so the object must be on the stage and visible to be hit.
    static void tapCentre(const rt::DisplayObject& obj) {
        auto b = obj.getBounds(nullptr);
        stage().tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Dispatches at the button itself, which also reaches a hidden button or a page that is not on
    // the stage.
    static void click(const Page& p, const char* button) {
        rt::MouseEvent e(rt::ev::CLICK, 0, 0);
        p.getChildByName(button)->dispatch(e);
    }
};

TEST_F(WidgetClipsTest, PagerHidesForOnePageOrNone) {
    struct Case {
        uint32_t pageMax;
        bool visible;
    } cases[] = {{0, false}, {1, false}, {2, true}, {5, true}};
    for (const auto& c : cases) {
        auto page = makePage();
        page->setPageMax(c.pageMax);
        EXPECT_EQ(page->visible(), c.visible) << c.pageMax;
    }
}

TEST_F(WidgetClipsTest, PagerShowsTheButtonsThatLeadSomewhere) {
    struct Case {
        uint32_t page;
        bool pre, next;
    } cases[] = {{1, false, true}, {2, true, true}, {3, true, false}};
    for (const auto& c : cases) {
        auto page = makePage();
        page->setPageMax(3);
        page->setPage(c.page);
        EXPECT_EQ(text(*page), std::to_string(c.page) + "/3");
        EXPECT_EQ(shows(*page, "_pre"), c.pre) << c.page;
        EXPECT_EQ(shows(*page, "_next"), c.next) << c.page;
    }
}

TEST_F(WidgetClipsTest, PagerTextFollowsEachSetting) {
    auto page = makePage();
    EXPECT_EQ(page->page(), 1u);
    EXPECT_EQ(page->pageMax(), 0u);
    page->setPageMax(4);
    EXPECT_EQ(text(*page), "1/4");
    page->setPage(3);
    EXPECT_EQ(text(*page), "3/4");
    // A new count alone shows the old page over it.
    page->setPageMax(6);
    EXPECT_EQ(text(*page), "3/6");
    EXPECT_TRUE(shows(*page, "_next"));
    // Page 3 is now the last one, so the button that showed at 3/6 hides.
    page->setPageMax(3);
    EXPECT_FALSE(shows(*page, "_next"));
}

TEST_F(WidgetClipsTest, PagerStepsAndDispatchesOnTaps) {
    auto page = makePage();
    std::vector<std::string> events;
    // The handles must stay in scope or the listening ends. Moving to a higher page reports
    // PAGE_DOWN and to a lower one PAGE_UP.
    auto up = page->listen(Page::PAGE_UP, [&](rt::Event& e) { events.push_back(e.type()); });
    auto down = page->listen(Page::PAGE_DOWN, [&](rt::Event& e) { events.push_back(e.type()); });
    page->setPageMax(3);
    page->setPage(1);

    tapCentre(*page->getChildByName("_next"));
    EXPECT_EQ(page->page(), 2u);
    EXPECT_EQ(text(*page), "2/3");
    tapCentre(*page->getChildByName("_next"));
    EXPECT_EQ(page->page(), 3u);
    EXPECT_FALSE(shows(*page, "_next"));
    tapCentre(*page->getChildByName("_pre"));
    EXPECT_EQ(page->page(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"PAGE_DOWN", "PAGE_DOWN", "PAGE_UP"}));
}

TEST_F(WidgetClipsTest, PagerAtItsEndsIgnoresTheButtons) {
    auto page = makePage();
    int events = 0;
    auto up = page->listen(Page::PAGE_UP, [&](rt::Event&) { ++events; });
    auto down = page->listen(Page::PAGE_DOWN, [&](rt::Event&) { ++events; });
    page->setPageMax(3);
    page->setPage(3);
    // At page 3 of 3 _next is hidden and a real tap would miss it; the direct click shows that the
    // handler checks the range itself.
    click(*page, "_next");
    EXPECT_EQ(page->page(), 3u);
    page->setPage(1);
    click(*page, "_pre");
    EXPECT_EQ(page->page(), 1u);
    EXPECT_EQ(text(*page), "1/3");
    EXPECT_EQ(events, 0);
}

TEST_F(WidgetClipsTest, PagerPlacedInAScreenClipIsAPage) {
    addClasses({{"ListScreenUI",
                 {{"width", 320},
                  {"height", 480},
                  {"children", Json::array({{{"name", "page"}, {"class", "Page"}}})}}}});
    // The child entry's class makes it a Page, so child<Page>() finds it with its behaviour in
    // place. The screen is not on the stage, hence the direct click below.
    auto screen = rt::Assets::instance().createAs<rt::MovieClip>("ListScreenUI");
    ASSERT_TRUE(screen);
    auto page = screen->child<Page>("page");
    ASSERT_TRUE(page);
    page->setPageMax(2);
    click(*page, "_next");
    EXPECT_EQ(text(*page), "2/2");
}

TEST_F(WidgetClipsTest, FractionShowsNothingForNoText) {
    auto fraction = rt::Assets::instance().createAs<Ppage>("Ppage");
    ASSERT_TRUE(fraction);
    fraction->setText("");
    EXPECT_EQ(fraction->numChildren(), 0);
    fraction->setText("1/2");
    fraction->setText("");
    EXPECT_EQ(fraction->numChildren(), 0);
    EXPECT_EQ(fraction->text(), "");
}

TEST_F(WidgetClipsTest, FractionDrawsWhiteLeftAndOrangeRightOfTheMiddle) {
    auto fraction = rt::Assets::instance().createAs<Ppage>("Ppage");
    ASSERT_TRUE(fraction);
    fraction->setText("5/7");
    fraction->setText("3/10");
    EXPECT_EQ(fraction->text(), "3/10");
    ASSERT_EQ(fraction->numChildren(), 1);
    auto row = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(fraction->getChildAt(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->x(), fraction->box().width / 2);
    struct Glyph {
        const char* cls;
        const char* c;
        double x;
    } expected[] = {{"bai_number", "3", -14.6},
                    {"cheng_number", "/", -4},
                    {"cheng_number", "1", 4},
                    {"cheng_number", "0", 16}};
    // Positions are relative to the middle of the box. The slash starts at -4 and takes 8, so the
    // next digit starts at 4, and the digits right of it step by 12, which gives 16.
    ASSERT_EQ(row->numChildren(), 4);
    for (int i = 0; i < 4; ++i) {
        auto g = std::dynamic_pointer_cast<rt::MovieClip>(row->getChildAt(i));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->className(), expected[i].cls);
        // An absent label gives -1, which is no frame number, so the check fails rather than
        // passing by accident.
        EXPECT_EQ(g->currentFrame(), g->frameOf(std::string("_") + expected[i].c).value_or(-1));
        EXPECT_DOUBLE_EQ(g->x(), expected[i].x);
    }
}

class GlyphTextTest : public WidgetClipsTest {
  protected:
    // Places a GlyphText in a 10 by 14 box, which becomes the size of one glyph. holder_ keeps the
    // parent clip alive after this returns.
    std::shared_ptr<GlyphText> placed() {
        addClasses(
            {{"LevelUI",
              {{"width", 100},
               {"height", 40},
               {"children",
                Json::array({{{"name", "lv"}, {"class", "GlyphText"}, {"width", 10}, {"height", 14}}})}}}});
        auto holder = rt::Assets::instance().createAs<rt::MovieClip>("LevelUI");
        EXPECT_TRUE(holder);
        holder_ = holder;
        return holder->child<GlyphText>("lv");
    }
    std::shared_ptr<rt::MovieClip> holder_;
};

TEST_F(GlyphTextTest, RowIsAlignedByItsWidth) {
    auto lv = placed();
    ASSERT_TRUE(lv);
    EXPECT_EQ(lv->numChildren(), 0); // the placeholder art is gone
    lv->setFontClass("lu_number");
    lv->setAlign("right");
    lv->setText("123");
    ASSERT_TRUE(lv->row());
    EXPECT_EQ(lv->numChildren(), 1);
    // Three glyphs of 10 make a row of 30: "right" puts its start at -30, "center" at -15 and
    // "left" at 0.
    EXPECT_DOUBLE_EQ(lv->row()->x(), -30);
    ASSERT_EQ(lv->row()->numChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        auto g = std::dynamic_pointer_cast<rt::MovieClip>(lv->row()->getChildAt(i));
        EXPECT_DOUBLE_EQ(g->x(), 10.0 * i);
        EXPECT_DOUBLE_EQ(g->width(), 10);
        EXPECT_DOUBLE_EQ(g->height(), 14);
        EXPECT_EQ(g->currentFrame(), g->frameOf("_" + std::to_string(i + 1)).value_or(-1));
    }
    // Moves the row already shown; the text need not be set again.
    lv->setAlign("center");
    EXPECT_DOUBLE_EQ(lv->row()->x(), -15);
    lv->setAlign("left");
    EXPECT_DOUBLE_EQ(lv->row()->x(), 0);
}

TEST_F(GlyphTextTest, NewTextReplacesTheRowAndClearTakesItAway) {
    auto lv = placed();
    ASSERT_TRUE(lv);
    lv->setFontClass("bai_number");
    lv->setText("45");
    lv->setText("6");
    EXPECT_EQ(lv->numChildren(), 1);
    EXPECT_EQ(lv->row()->numChildren(), 1);
    lv->clear();
    EXPECT_EQ(lv->numChildren(), 0);
    EXPECT_FALSE(lv->row());
    lv->setAlign("right"); // nothing shown, nothing to move
}

TEST_F(GlyphTextTest, UnplacedGlyphTextUsesItsOwnSize) {
    auto glyphs = rt::Assets::instance().createAs<GlyphText>("GlyphText");
    ASSERT_TRUE(glyphs);
    glyphs->setFontClass("bai_number");
    glyphs->setText("77");
    auto second = glyphs->row()->getChildAt(1);
    // With no placement box the step between glyphs is the catalogue width of GlyphText, so the
    // second glyph starts one such width in.
    EXPECT_DOUBLE_EQ(second->x(), rt::Assets::instance().entry("GlyphText")->at("width").get<double>());
}

class SuccessEffectTest : public WidgetClipsTest {
  protected:
    void SetUp() override {
        WidgetClipsTest::SetUp();
        addClasses({{"TestIcon", {{"width", 80}, {"height", 340}}}});
    }
    std::shared_ptr<SuccessEffect> start(bool withBackground) {
        auto fx = rt::Assets::instance().createAs<SuccessEffect>("SuccessEffect");
        EXPECT_TRUE(fx);
        // init() runs before the effect is on the stage; the effect hooks its frames once it is
        // added to a holder that is already there.
        fx->init("TestIcon", 3, 4, "林冲", withBackground);
        holder = std::make_shared<rt::Sprite>();
        stage().addChild(holder);
        holder->addChild(fx);
        return fx;
    }
    // Runs ticks until the effect shows frame n.
    static void toFrame(const std::shared_ptr<SuccessEffect>& fx, int n) {
        // No tick is run when the frame is already n. The ticks have no limit, so n must be a
        // frame the clip will still reach.
        while (fx->currentFrame() != n)
            frames(1);
    }
    std::shared_ptr<rt::Sprite> holder;
};

TEST_F(SuccessEffectTest, FramesFillTheChildrenAndTheEndRemovesIt) {
    auto fx = start(false);
    ASSERT_TRUE(fx->isPlaying());
    toFrame(fx, 7);
    EXPECT_FALSE(fx->child<rt::MovieClip>("bgeff")->isPlaying());

    toFrame(fx, 15);
    auto iconBox = fx->child<rt::DisplayObjectContainer>("icon");
    ASSERT_TRUE(iconBox);
    ASSERT_EQ(iconBox->numChildren(), 1);
    auto icon = iconBox->getChildAt(0);
    EXPECT_EQ(icon->className(), "TestIcon");
    // The icon is fitted into 160 by 170: the smaller of 160 / 80 = 2 and 170 / 340 = 0.5 wins,
    // and the resulting 40 by 170 is centred, so x = (160 - 40) / 2 = 60.
    EXPECT_DOUBLE_EQ(icon->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(icon->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(icon->x(), 60);
    EXPECT_DOUBLE_EQ(icon->y(), 0);
    EXPECT_TRUE(fx->isPlaying());

    toFrame(fx, 27);
    auto info = fx->child<rt::DisplayObjectContainer>("info");
    // The numbers 3 and 4 given to init() are used as frame numbers as they stand.
    EXPECT_EQ(info->child<rt::MovieClip>("xin")->currentFrame(), 3);
    EXPECT_EQ(info->child<rt::MovieClip>("xyd")->currentFrame(), 4);

    toFrame(fx, 31);
    auto txt = fx->child<rt::DisplayObjectContainer>("mc")->child<rt::TextField>("txt");
    EXPECT_EQ(txt->text(), "林冲");
    EXPECT_EQ(txt->autoSize(), rt::AutoSize::Center);

    toFrame(fx, 119);
    // Still attached on frame 119; the next tick takes it off, and the test's own pointer keeps it
    // alive to be read.
    EXPECT_EQ(fx->parent(), holder.get());
    frames(1);
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(SuccessEffectTest, BackgroundPlaysOnlyWhenAskedFor) {
    auto fx = start(true);
    toFrame(fx, 8);
    EXPECT_TRUE(fx->child<rt::MovieClip>("bgeff")->isPlaying());
}

TEST_F(SuccessEffectTest, SmallIconIsEnlarged) {
    addClasses({{"TinyIcon", {{"width", 16}, {"height", 10}}}});
    auto fx = rt::Assets::instance().createAs<SuccessEffect>("SuccessEffect");
    stage().addChild(fx);
    fx->init("TinyIcon"); // already on the stage: hooked at once
    toFrame(fx, 15);
    auto icon = fx->child<rt::DisplayObjectContainer>("icon")->getChildAt(0);
    // Here the width decides: the smaller of 160 / 16 = 10 and 170 / 10 = 17 gives 160 by 100, so
    // y = (170 - 100) / 2 = 35.
    EXPECT_DOUBLE_EQ(icon->scaleX(), 10);
    EXPECT_DOUBLE_EQ(icon->x(), 0);
    EXPECT_DOUBLE_EQ(icon->y(), 35);
}

TEST_F(SuccessEffectTest, NothingHappensBeforeItIsOnTheStage) {
    auto fx = rt::Assets::instance().createAs<SuccessEffect>("SuccessEffect");
    fx->init("TestIcon");
    // Frames advance off the stage too, or this wait would not end; frame 15 passes without
    // filling the icon.
    toFrame(fx, 16);
    EXPECT_EQ(fx->child<rt::DisplayObjectContainer>("icon")->numChildren(), 0);
}

TEST_F(WidgetClipsTest, TimelineClipStandsOnItsFirstFrameAndIgnoresTaps) {
    auto clip = rt::Assets::instance().createAs<Timeline_1360>("Timeline_1360");
    ASSERT_TRUE(clip);
    stage().addChild(clip);
    auto button = std::make_shared<rt::SimpleButton>();
    button->setBox({0, 0, 100, 100});
    clip->addChild(button);
    frames(3);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    // The button covers this point, yet neither it nor the clip may be hit.
    auto* hit = stage().objectUnderPoint(50, 50);
    EXPECT_TRUE(hit == nullptr || hit == &stage());

    clip->gotoAndPlay(8);
    frames(3); // 9, 10, then 1
    EXPECT_EQ(clip->currentFrame(), 1);
    // After the wrap to frame 1 the clip has to stop by itself, although gotoAndPlay() had set it
    // playing.
    EXPECT_FALSE(clip->isPlaying());
}

} // namespace
