/*
 * Tests what FullScreenMediator and PopUpMediator do for classes derived from them: build a clip,
 * put it on a view, wire taps on its parts and undo all of that on removal. Small mediators
 * declared between the tests cover the ways to come by a clip: built in the constructor, built
 * late, placed late, or borrowed from a host. The fixture holds one layer as the view and one
 * facade. Registering a mediator attaches a clip built in the constructor and then runs onShow;
 * removal runs onHide and then detaches.
 */
#include <gtest/gtest.h>

#include "game/ui/LocalStage.h"
#include "mvc/Mvc.h"
#include "rt/Assets.h"
#include "rt/Display.h"
#include "view/FullScreenMediator.h"
#include "view/PopUpMediator.h"

namespace {

struct SampleScreen : FullScreenMediator {
    SampleScreen(std::shared_ptr<rt::DisplayObjectContainer> view)
        : FullScreenMediator("SampleScreen", view) {}
};

struct SamplePopUp : PopUpMediator {
    SamplePopUp() : PopUpMediator("SamplePopUp") {}
};

// Placeholders count from 1 and each takes one argument: 3 goes into "$<1>" and "x" into "$<2>".
TEST(MediatorBasesTest, SprintfHandsItsValuesOnAsOneList) {
    const std::string format = "$<1>|$<2>";
    EXPECT_EQ(FullScreenMediator::sprintf(format, 3, "x"), "3|x");
    EXPECT_EQ(PopUpMediator::sprintf(format, 3, "x"), "3|x");
    // One list value is not spread: its elements fill "$<1>", joined by commas.
    EXPECT_EQ(FullScreenMediator::sprintf(format, rt::Json::array({3, "x"})), "3,x|$<2>");
    EXPECT_EQ(PopUpMediator::sprintf(format, rt::Json::array({20, 5, 1})), "20,5,1|$<2>");
    EXPECT_EQ(FullScreenMediator::sprintf(format), format);
    // An empty list still counts as a value: joined, it gives no characters, so the placeholder
    // disappears instead of staying as it does when no value is passed.
    EXPECT_EQ(PopUpMediator::sprintf("$<1>", rt::Json::array()), "");
}

TEST(MediatorBasesTest, ScreenStartsWithoutStatusAndKeepsItsView) {
    auto layer = std::make_shared<rt::Sprite>();
    auto screen = std::make_shared<SampleScreen>(layer);
    EXPECT_TRUE(screen->status.is_null());
    EXPECT_EQ(screen->myProxy, nullptr);
    EXPECT_EQ(screen->thisMc, nullptr);
    EXPECT_EQ(screen->getViewComponent(), layer);
    EXPECT_EQ(screen->getMediatorName(), "SampleScreen");

    mvc::Facade facade;
    facade.registerMediator(screen);
    EXPECT_TRUE(screen->status.is_null());
    EXPECT_EQ(facade.removeMediator("SampleScreen"), screen);
}

TEST(MediatorBasesTest, PopUpWithoutHolderHasNoView) {
    SamplePopUp popUp;
    EXPECT_EQ(popUp.getViewComponent(), nullptr);
    EXPECT_EQ(popUp.getMediatorName(), "SamplePopUp");
}

// A screen of a catalogue class that counts the taps of its button.
struct TapScreen : FullScreenMediator {
    TapScreen(View view, std::string className)
        : FullScreenMediator("TapScreen", std::move(view), {std::move(className), "tapUi"}) {
        // The base has already built the clip when this body runs, so the child can be found by
        // name. The result is the control that was wired, or null when the clip has no such child.
        button = onTap("btn_ok", &TapScreen::onOk);
    }
    // The clip's parent at this moment goes into the event, so the log proves that the clip is
    // attached before onShow runs.
    void onShow() override { events.push_back(thisMc->parent() ? "shown on the view" : "shown alone"); }
    // Likewise proves that onHide runs while the clip is still attached; detaching first would log
    // "hidden".
    void onHide() override { events.push_back(thisMc->parent() ? "hidden, still on the view" : "hidden"); }
    void onOk() { ++taps; }

    std::shared_ptr<rt::DisplayObject> button;
    std::vector<std::string> events;
    int taps = 0;
};

class MediatorLifeCycle : public LocalStage {
  protected:
    // The base step binds the widget classes and has to be called by name, since this override
    // replaces it.
    void SetUp() override {
        LocalStage::SetUp();
        addClasses(
            {{"TapUi",
              {{"width", 100},
               {"height", 100},
               {"children",
                Json::array({{{"name", "btn_ok"}, {"kind", "button"}, {"width", 40}, {"height", 20}}})}}}});
    }
    // Sends the click to the control itself, without a hit test, so it also reaches a button whose
    // clip has been taken off. The tests need that to show that a removed listener stays silent.
    static void tap(rt::DisplayObject& control) {
        rt::MouseEvent click(rt::ev::CLICK, 0, 0);
        control.dispatch(click);
    }
    // Not put on the stage itself; parent() is what tells the tests whether a clip is attached.
    std::shared_ptr<rt::Sprite> layer = std::make_shared<rt::Sprite>();
    mvc::Facade facade;
};

TEST_F(MediatorLifeCycle, TheBaseBuildsShowsWiresAndTakesAway) {
    auto screen = std::make_shared<TapScreen>(layer, "TapUi");
    ASSERT_TRUE(screen->thisMc);
    EXPECT_EQ(screen->thisMc->name(), "tapUi");
    ASSERT_TRUE(screen->button);
    EXPECT_EQ(screen->thisMc->parent(), nullptr);

    facade.registerMediator(screen);
    EXPECT_EQ(screen->thisMc->parent(), layer.get());
    tap(*screen->button);
    EXPECT_EQ(screen->taps, 1);

    facade.removeMediator(screen->getMediatorName());
    EXPECT_EQ(screen->thisMc->parent(), nullptr);
    // The test's own pointers keep the mediator and the button alive, so a surviving listener
    // would raise the count to 2.
    tap(*screen->button);
    EXPECT_EQ(screen->taps, 1) << "no listener outlives the removal";
    EXPECT_EQ(screen->events, (std::vector<std::string>{"shown on the view", "hidden, still on the view"}));
}

TEST_F(MediatorLifeCycle, AMissingClassIsReportedAndLeavesAnEmptyClip) {
    std::vector<std::string> missing;
    rt::Assets::instance().setMissingHandler(
        [&](const std::string& where, const std::string& what) { missing.push_back(where + ":" + what); });
    auto screen = std::make_shared<TapScreen>(layer, "NoSuchUi");
    // Two reports, in this order: the class fails while the base builds the clip, then onTap()
    // misses the button in the empty clip and reports it under the clip's name.
    EXPECT_EQ(missing, (std::vector<std::string>{"assets:NoSuchUi", "tapUi:btn_ok"}));
    ASSERT_TRUE(screen->thisMc);
    EXPECT_EQ(screen->thisMc->name(), "tapUi");
    EXPECT_EQ(screen->thisMc->numChildren(), 0);
    EXPECT_EQ(screen->button, nullptr);
}

// A screen whose clip waits for its data, wired anew at every build.
struct LateScreen : FullScreenMediator {
    // Gives the base no class, so thisMc is null until show() is called.
    explicit LateScreen(View view) : FullScreenMediator("LateScreen", std::move(view)) {}
    void show(const std::string& className, View holder = nullptr) {
        if (holder)
            showClip({className, "lateUi"}, holder);
        else
            showClip({className, "lateUi"});
        // Must follow each showClip(): the taps of the former clip are gone, and button would
        // still point into it.
        button = onTap("btn_ok", [this] { ++taps; });
    }
    using ClipMediator::addPart;
    using ClipMediator::dropClip;
    using ClipMediator::dropPart;
    using ClipMediator::listeners;
    using ClipMediator::onTap;
    std::shared_ptr<rt::DisplayObject> button;
    int taps = 0;
};

TEST_F(MediatorLifeCycle, ADeferredBuildShowsReplacesAndHidesWithItsTapsAndWhatLiesOverIt) {
    auto screen = std::make_shared<LateScreen>(layer);
    facade.registerMediator(screen);
    EXPECT_EQ(screen->thisMc, nullptr) << "nothing is built before the data";
    EXPECT_EQ(layer->numChildren(), 0);

    screen->show("TapUi");
    // These pointers keep the replaced clip and its button alive, so the old button can still be
    // tapped after the second build.
    auto first = screen->thisMc;
    auto firstButton = screen->button;
    ASSERT_TRUE(first && firstButton);
    EXPECT_EQ(first->name(), "lateUi");
    EXPECT_EQ(first->parent(), layer.get());
    tap(*firstButton);
    EXPECT_EQ(screen->taps, 1);

    // A new build takes the old clip's place; the old clip's taps go with it.
    auto other = std::make_shared<rt::Sprite>();
    screen->show("TapUi", other);
    EXPECT_NE(screen->thisMc, first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(screen->thisMc->parent(), other.get());
    tap(*firstButton);
    EXPECT_EQ(screen->taps, 1);
    tap(*screen->button);
    EXPECT_EQ(screen->taps, 2);

    // A clip over it in the view goes with it.
    auto second = screen->thisMc;
    auto secondButton = screen->button;
    // The clip lies in other while this part goes to layer, so dropClip() cannot reach it through
    // the clip's children and must know its parts apart from them.
    auto over = screen->addPart({"TapUi", "overUi"}, layer);
    EXPECT_EQ(over->parent(), layer.get());
    EXPECT_EQ(over->name(), "overUi");
    screen->dropClip();
    EXPECT_EQ(screen->thisMc, nullptr);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(over->parent(), nullptr);
    tap(*secondButton);
    EXPECT_EQ(screen->taps, 2);
    facade.removeMediator("LateScreen");
}

// A part that comes and goes inside the clip takes its own taps along; dropping
// the clip takes every part and every listener, listeners() included.
TEST_F(MediatorLifeCycle, APartGoesWithItsTapsAndTheClipWithEverything) {
    auto screen = std::make_shared<LateScreen>(layer);
    facade.registerMediator(screen);
    screen->show("TapUi");
    auto clip = screen->thisMc;
    auto menu = screen->addPart({"TapUi", "menu"});
    EXPECT_EQ(menu->parent(), clip.get());
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), menu) << "above the clip's children";
    int menuTaps = 0;
    auto menuButton = menu->getChildByName("btn_ok");
    ASSERT_TRUE(menuButton);
    // The control lies inside the part, which ties this listener to the part and not to the clip
    // as a whole.
    screen->onTap(menuButton, [&] { ++menuTaps; });
    int heard = 0;
    // The event comes from layer, outside the clip, so taking the clip away would not end it by
    // itself; keeping the handle in listeners() does.
    screen->listeners() += layer->listen("heard", [&](rt::Event&) { ++heard; });

    tap(*menuButton);
    EXPECT_EQ(menuTaps, 1);
    screen->dropPart(menu);
    EXPECT_EQ(menu->parent(), nullptr);
    tap(*menuButton);
    EXPECT_EQ(menuTaps, 1) << "the part's taps went with it";
    tap(*screen->button);
    EXPECT_EQ(screen->taps, 1) << "the clip's taps stay";

    // A part is in place again when the clip goes. Its own parent must become null too, so it is
    // taken out of the clip and not merely carried off with it.
    auto again = screen->addPart({"TapUi", "menu"});
    layer->dispatch(rt::Event("heard"));
    EXPECT_EQ(heard, 1);
    screen->dropClip();
    EXPECT_EQ(screen->thisMc, nullptr);
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_EQ(again->parent(), nullptr);
    layer->dispatch(rt::Event("heard"));
    EXPECT_EQ(heard, 1) << "dropClip drops listeners() too";
    tap(*screen->button);
    EXPECT_EQ(screen->taps, 1);
    facade.removeMediator("LateScreen");
}

// A pop-up built at once and placed when it says, in its view or elsewhere.
struct LatePopUp : PopUpMediator {
    // placeLater has the clip built at once but keeps registration from attaching it, so the tap
    // can be wired here and the place chosen later.
    explicit LatePopUp(View view)
        : PopUpMediator("LatePopUp", std::move(view), {"TapUi", "lateUi"}, placeLater) {
        onTap("btn_ok", [this] { ++taps; });
    }
    using ClipMediator::placeClip;
    int taps = 0;
};

TEST_F(MediatorLifeCycle, APopUpPlacedLaterWaitsForItsWord) {
    auto popUp = std::make_shared<LatePopUp>(layer);
    facade.registerMediator(popUp);
    ASSERT_TRUE(popUp->thisMc);
    EXPECT_EQ(popUp->thisMc->parent(), nullptr);
    popUp->placeClip();
    EXPECT_EQ(popUp->thisMc->parent(), layer.get());
    auto other = std::make_shared<rt::Sprite>();
    // A second call moves the clip: it leaves layer, as a display object has one parent.
    popUp->placeClip(other);
    EXPECT_EQ(popUp->thisMc->parent(), other.get());
    EXPECT_EQ(layer->numChildren(), 0);
    facade.removeMediator("LatePopUp");
    EXPECT_EQ(popUp->thisMc->parent(), nullptr);
}

// A widget of a part of its host's clip.
struct PartWidget : PopUpMediator {
    // PartOf makes thisMc an existing child of the host instead of building a clip.
    explicit PartWidget(View host) : PopUpMediator("PartWidget", std::move(host), PartOf{"btn_ok"}) {}
    void onShow() override {
        onTap(thisMc, [this] { ++taps; });
    }
    int taps = 0;
};

TEST_F(MediatorLifeCycle, AWidgetDrivesAPartOfItsHostAndLeavesItThere) {
    addClasses({{"PartUi",
                 {{"children",
                   Json::array({{{"name", "btn_ok"}, {"kind", "clip"}, {"width", 40}, {"height", 20}}})}}}});
    auto host = ClipMediator::createClip("PartUi");
    ASSERT_TRUE(host);
    auto widget = std::make_shared<PartWidget>(host);
    ASSERT_EQ(widget->thisMc, host->getChildByName("btn_ok"));
    facade.registerMediator(widget);
    tap(*widget->thisMc);
    EXPECT_EQ(widget->taps, 1);
    facade.removeMediator("PartWidget");
    EXPECT_EQ(widget->thisMc->parent(), host.get()) << "the part stays in its host";
    // The part outlives the widget's registration, so its listener has to be dropped separately;
    // the count stays at 1.
    tap(*widget->thisMc);
    EXPECT_EQ(widget->taps, 1);
}

TEST_F(MediatorLifeCycle, NoClassGivesAnEmptyHolderAndReportsNothing) {
    std::vector<std::string> missing;
    rt::Assets::instance().setMissingHandler(
        [&](const std::string& where, const std::string& what) { missing.push_back(where + ":" + what); });
    struct Holder : PopUpMediator {
        explicit Holder(View view) : PopUpMediator("Holder", std::move(view), {"", "grid"}) {}
    };
    auto holder = std::make_shared<Holder>(layer);
    facade.registerMediator(holder);
    EXPECT_TRUE(missing.empty());
    ASSERT_TRUE(holder->thisMc);
    EXPECT_EQ(holder->thisMc->name(), "grid");
    EXPECT_EQ(holder->thisMc->numChildren(), 0);
    EXPECT_EQ(holder->thisMc->parent(), layer.get());
}

} // namespace
