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

TEST(MediatorBasesTest, SprintfHandsItsValuesOnAsOneList) {
    const std::string format = "$<1>|$<2>";
    EXPECT_EQ(FullScreenMediator::sprintf(format, 3, "x"), "3|x");
    EXPECT_EQ(PopUpMediator::sprintf(format, 3, "x"), "3|x");
    // One list value is not spread: its elements fill "$<1>", joined by commas.
    EXPECT_EQ(FullScreenMediator::sprintf(format, rt::Json::array({3, "x"})), "3,x|$<2>");
    EXPECT_EQ(PopUpMediator::sprintf(format, rt::Json::array({20, 5, 1})), "20,5,1|$<2>");
    EXPECT_EQ(FullScreenMediator::sprintf(format), format);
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
        button = onTap("btn_ok", &TapScreen::onOk);
    }
    void onShow() override { events.push_back(thisMc->parent() ? "shown on the view" : "shown alone"); }
    void onHide() override { events.push_back(thisMc->parent() ? "hidden, still on the view" : "hidden"); }
    void onOk() { ++taps; }

    std::shared_ptr<rt::DisplayObject> button;
    std::vector<std::string> events;
    int taps = 0;
};

class MediatorLifeCycle : public LocalStage {
  protected:
    void SetUp() override {
        LocalStage::SetUp();
        addClasses(
            {{"TapUi",
              {{"width", 100},
               {"height", 100},
               {"children",
                Json::array({{{"name", "btn_ok"}, {"kind", "button"}, {"width", 40}, {"height", 20}}})}}}});
    }
    static void tap(rt::DisplayObject& control) {
        rt::MouseEvent click(rt::ev::CLICK, 0, 0);
        control.dispatch(click);
    }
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
    tap(*screen->button);
    EXPECT_EQ(screen->taps, 1) << "no listener outlives the removal";
    EXPECT_EQ(screen->events, (std::vector<std::string>{"shown on the view", "hidden, still on the view"}));
}

TEST_F(MediatorLifeCycle, AMissingClassIsReportedAndLeavesAnEmptyClip) {
    std::vector<std::string> missing;
    rt::Assets::instance().setMissingHandler(
        [&](const std::string& where, const std::string& what) { missing.push_back(where + ":" + what); });
    auto screen = std::make_shared<TapScreen>(layer, "NoSuchUi");
    EXPECT_EQ(missing, (std::vector<std::string>{"assets:NoSuchUi", "tapUi:btn_ok"}));
    ASSERT_TRUE(screen->thisMc);
    EXPECT_EQ(screen->thisMc->name(), "tapUi");
    EXPECT_EQ(screen->thisMc->numChildren(), 0);
    EXPECT_EQ(screen->button, nullptr);
}

} // namespace
