// The screen stack and switching: entries and their saved states, when the left
// screen goes, the splash and the mask, the hand-over into the game.
#include "StageFixture.h"
#include "event/ExternalEvent.h"

using StageStack = StageFixture;
using Json = rt::Json;
using Names = std::vector<std::string>;

TEST_F(StageStack, StartUpPushesTheLoginScreenOntoTheEmptyStack) {
    auto log = listen({GameFacade::DISABLE_ALL_FOCUS});
    boot();
    EXPECT_EQ(stack(), Names{"AdLoginMediator"});
    EXPECT_FALSE(log->heard(GameFacade::DISABLE_ALL_FOCUS));
    EXPECT_EQ(stageMediator()->leavingCount(), 0u);
    EXPECT_EQ(layer("r"), (Names{"splashMc", "AdLoginMediator"}));

    // The screens layer is seen through the mask; the layers above are not masked.
    auto mask = root->getChildByName("mainMask");
    ASSERT_TRUE(mask);
    EXPECT_EQ(game()->rootMC->mask(), mask);
    EXPECT_EQ(game()->alertMc->mask(), nullptr);

    ready();
    EXPECT_EQ(layer("r"), Names{"AdLoginMediator"});
    EXPECT_TRUE(facade().hasMediator("AdLoginMediator"));
    EXPECT_FALSE(stageMediator()->splashShown());
}

// Server choice to role choice: one entry before and after.
class StageReplace : public StageFixture {
  protected:
    void replaceOnOneEntry(const Json& status) {
        start();
        screen("AdLoginMediator")->status = status;
        auto log = listen({GameFacade::DISABLE_ALL_FOCUS});
        switchTo("ChooseRoleMediator", 1);
        EXPECT_EQ(log->count(GameFacade::DISABLE_ALL_FOCUS), 1u);
        EXPECT_EQ(stack(), Names{"ChooseRoleMediator"});
        EXPECT_EQ(statuses(), std::vector<Json>{status});
        EXPECT_EQ(screen("ChooseRoleMediator")->statusAtRegister, status);
        // The replaced screen stays, under the new one, until the new one is ready.
        EXPECT_EQ(layer("r"), (Names{"AdLoginMediator", "ChooseRoleMediator"}));
        ready();
        EXPECT_EQ(layer("r"), Names{"ChooseRoleMediator"});
        EXPECT_FALSE(facade().hasMediator("AdLoginMediator"));
    }
};

TEST_F(StageReplace, OnAOneEntryStackTheStatusIsHandedOn) {
    replaceOnOneEntry(Json{{"tab", 1}});
}

TEST_F(StageReplace, OnAOneEntryStackWithoutStatusTheNewEntryHasNone) {
    replaceOnOneEntry(Json());
}

TEST_F(StageStack, PushAndBackRestoreTheSavedStatusBeforeRegistration) {
    start();
    switchTo("A", 2);
    ready();
    screen("A")->status = Json{{"page", 2}};
    switchTo("B", 2);
    ready();
    EXPECT_EQ(statuses(), (std::vector<Json>{Json(), Json{{"page", 2}}, Json()}));

    auto oldA = screen("A");
    EXPECT_EQ(oldA, nullptr) << "A was removed when B was ready";
    back();
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "A"}));
    EXPECT_EQ(screen("A")->statusAtRegister, (Json{{"page", 2}}));
    EXPECT_TRUE(facade().hasMediator("B")) << "B stays until the new A is ready";
    ready();
    EXPECT_FALSE(facade().hasMediator("B"));
    EXPECT_EQ(layer("r"), Names{"A"});
}

TEST_F(StageStack, AnUndefinedStatusKeepsTheOlderOne) {
    start();
    switchTo("A", 2);
    ready();
    screen("A")->status = Json{{"tab", 3}};
    switchTo("B", 2);
    ready();
    back();
    ready();
    // The new A got {tab 3} and forgets it; pushing again keeps the saved one.
    screen("A")->status = Json();
    switchTo("C", 2);
    ready();
    EXPECT_EQ(statuses()[1], (Json{{"tab", 3}}));
    back();
    EXPECT_EQ(screen("A")->statusAtRegister, (Json{{"tab", 3}}));
}

TEST_F(StageStack, SwitchToRootFromADeepStack) {
    start();
    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    ready();
    for (const char* s : {"A", "B", "C"}) {
        switchTo(s, 2);
        ready();
    }
    auto log = listen({GameFacade::DISABLE_ALL_FOCUS});
    send(GameFacade::SWITCH_TO_ROOT);
    EXPECT_FALSE(log->heard(GameFacade::DISABLE_ALL_FOCUS));
    EXPECT_EQ(stack(), Names{"UserMapMediator"});
    EXPECT_EQ(statuses(), std::vector<Json>{Json()});
    EXPECT_TRUE(facade().hasMediator("C")) << "the left screen goes at the home screen's UPDATE_CLIP";
    ready();
    EXPECT_EQ(registered({"AdLoginMediator", "UserMapMediator", "A", "B", "C"}), Names{"UserMapMediator"});

    switchTo("D", 2);
    ready();
    back();
    ready();
    EXPECT_EQ(stack(), Names{"UserMapMediator"});
    EXPECT_EQ(layer("r"), Names{"UserMapMediator"});
}

TEST_F(StageStack, AfterTheLoginABackSwitchReturnsToTheHomeScreen) {
    start();
    switchTo("AdSrvMediator", 2);
    ready();
    auto log = listen({GameFacade::SWITCH_WINDOW});
    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    ASSERT_EQ(log->log.size(), 1u);
    EXPECT_EQ(log->log[0].body, (Json{{"targetMediator", "UserMapMediator"}, {"showLevel", 2}}));
    EXPECT_TRUE(game()->timerRunning());
    EXPECT_EQ(TestPopUp::registered()["TiShiMediator"], 1);
    ready();
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "AdSrvMediator", "UserMapMediator"}));

    switchTo("StoreMediator", 2);
    ready();
    back();
    ready();
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "AdSrvMediator", "UserMapMediator"}));
    EXPECT_EQ(registered({"AdLoginMediator", "AdSrvMediator", "UserMapMediator", "StoreMediator"}),
              Names{"UserMapMediator"});
}

TEST_F(StageStack, ASecondLoginKeepsTheTipRunnerAndItsGuide) {
    start();
    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    ready();
    auto runner = facade().retrieveMediator("TiShiMediator");
    ASSERT_TRUE(runner);
    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    ready();
    EXPECT_EQ(facade().retrieveMediator("TiShiMediator"), runner);
    EXPECT_EQ(TestPopUp::registered()["TiShiMediator"], 1);
    EXPECT_EQ(TestPopUp::removed()["TiShiMediator"], 0);
}

TEST_F(StageStack, AfterTheIntroductionTheHomeScreenReplacesIt) {
    start();
    switchTo("A", 1); // the introduction, in place of the login screen
    ready();
    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN, 1);
    ready();
    EXPECT_EQ(stack(), Names{"UserMapMediator"});
    EXPECT_EQ(layer("r"), Names{"UserMapMediator"});
}

TEST_F(StageStack, TwoSwitchesBeforeTheFirstNewScreenIsReadyLeakNothing) {
    start();
    switchTo("A", 2);
    ready();
    switchTo("B", 2); // B waits for its data...
    switchTo("C", 2); // ...and the player is already elsewhere
    EXPECT_EQ(stageMediator()->leavingCount(), 2u);
    ready();
    EXPECT_EQ(registered({"AdLoginMediator", "A", "B", "C"}), Names{"C"});
    EXPECT_EQ(layer("r"), Names{"C"});
    EXPECT_EQ(stageMediator()->leavingCount(), 0u);
    // A second UPDATE_CLIP of the same screen does nothing.
    ready();
    EXPECT_TRUE(facade().hasMediator("C"));
}

TEST_F(StageStack, ALeftScreenReportingLateClearsTheWayForNothing) {
    start();
    switchTo("A", 2);
    screen("A")->report();
    switchTo("B", 2); // B waits for its data...
    auto b = screen("B");
    switchTo("C", 2); // ...and the player is already elsewhere
    b->report();      // B's data comes now
    EXPECT_EQ(registered({"A", "B", "C"}), (Names{"A", "B", "C"})) << "C is not ready yet";
    EXPECT_EQ(layer("r"), (Names{"A", "B", "C"}));
    screen("C")->report();
    EXPECT_EQ(registered({"A", "B", "C"}), Names{"C"});
    EXPECT_EQ(layer("r"), Names{"C"});
    EXPECT_EQ(stageMediator()->leavingCount(), 0u);
}

TEST_F(StageStack, AScreenWhoseNameIsTakenReplacesTheOldInstanceAtOnce) {
    start();
    switchTo("A", 2);
    ready();
    auto first = screen("A");
    TestScreen::events().clear();
    switchTo("A", 1);
    EXPECT_EQ(TestScreen::events(), (Names{"-A", "+A"}));
    EXPECT_NE(screen("A"), first);
    EXPECT_EQ(layer("r"), Names{"A"});
    ready();
    EXPECT_TRUE(facade().hasMediator("A")) << "the old instance's note must not remove the new one";

    send(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    ready();
    send(GameFacade::SWITCH_TO_ROOT);
    ready();
    EXPECT_TRUE(facade().hasMediator("UserMapMediator"));
    EXPECT_EQ(layer("r"), Names{"UserMapMediator"});
}

TEST_F(StageStack, SwitchesThatCannotShowAScreenChangeNothing) {
    start();
    allowMissingScreen("NoSuchMediator");
    auto log = listen({GameFacade::DISABLE_ALL_FOCUS});
    back(); // one entry: nothing below to go back to
    switchTo("NoSuchMediator", 2);
    switchTo("A", 7);
    EXPECT_EQ(stack(), Names{"AdLoginMediator"});
    EXPECT_FALSE(log->heard(GameFacade::DISABLE_ALL_FOCUS));
    EXPECT_TRUE(facade().hasMediator("AdLoginMediator"));
    EXPECT_EQ(stageMediator()->leavingCount(), 0u);
    EXPECT_EQ(missingScreens, Names{"NoSuchMediator"}) << "the push is reported";
}

TEST_F(StageStack, AReplaceByAScreenNotBuiltGoesBackToTheScreenBelow) {
    start();
    allowMissingScreen("NoSuchMediator");
    switchTo("A", 2);
    ready();
    switchTo("NoSuchMediator", 1); // "A" is done with: its player is not left on it
    EXPECT_EQ(stack(), Names{"AdLoginMediator"});
    ready();
    EXPECT_EQ(layer("r"), Names{"AdLoginMediator"});
    EXPECT_FALSE(facade().hasMediator("A"));
    EXPECT_EQ(missingScreens, Names{"NoSuchMediator"});
}

TEST_F(StageStack, ALeftScreenGoesWithTheSplashWhenTheFirstScreenWasNeverReady) {
    boot(); // the login screen never sends UPDATE_CLIP
    switchTo("AdSrvMediator", 1);
    ready();
    EXPECT_EQ(layer("r"), Names{"AdSrvMediator"});
    EXPECT_FALSE(facade().hasMediator("AdLoginMediator"));
}

TEST_F(StageStack, AChannelLoginOpensNoScreen) {
    boot({.haslogin = true});
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(layer("r"), Names{"splashMc"});
}

// A pushed screen that never draws leaves the screen below it in view: the back key
// goes back to that screen as it is. It asks to quit as before once the top screen
// drew, and while a request is still out.
TEST_F(StageStack, TheBackKeyLeavesAPushedScreenThatNeverDrew) {
    auto backKey = [] {
        rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_BACK_KEY_DOWN));
        settle();
    };
    start();
    switchTo("A", 2);
    ready();
    auto a = screen("A");
    switchTo("B", 2);
    send(GameFacade::SHOW_LOADING, Json(1));
    backKey();
    ASSERT_TRUE(alert()) << "a request is still out";
    EXPECT_EQ(alert()->tag(), "extBackKeyDown");
    tapAlert("close_btn");
    send(GameFacade::HIDE_LOADING);

    backKey();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "A"}));
    EXPECT_EQ(screen("A"), a) << "the screen in view is not made anew";
    EXPECT_FALSE(facade().hasMediator("B"));
    EXPECT_EQ(layer("r"), Names{"A"});
    EXPECT_EQ(stageMediator()->leavingCount(), 0u);

    // A switch from there works on the stack as it is now.
    switchTo("C", 2);
    ready();
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "A", "C"}));
    EXPECT_FALSE(facade().hasMediator("A"));
    backKey();
    ASSERT_TRUE(alert()) << "C drew: the key asks to quit";
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "A", "C"}));
}
