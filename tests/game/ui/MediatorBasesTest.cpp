#include <gtest/gtest.h>

#include "mvc/Mvc.h"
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

} // namespace
