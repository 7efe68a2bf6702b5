// The home city: its first load and returns, the background slice, the level
// gating, the garrison button, the bubbles and the screen's removal.
#include "game/home/HomeSteps.h"
#include "rt/Tween.h"
#include "view/GongGaoMediator.h"
#include "view/UserInfoTitleMediator.h"

using rt::Json;

namespace {

// Each test fills the player and city records, opens the home screen through the HomeSteps fixture
// with a prepared city reply, and then reads the display tree, the mediator stack and the logged
// notifications. Values set before enterHome shape the first draw, while values changed later are
// followed by freshView, which redraws from the same records. The clock is moved by advance, so
// timed effects are checked without waiting. The parameterised suites run one body over player
// ids, levels and garrison states.
class HomeLayout : public HomeSteps {};

TEST_F(HomeLayout, FirstLoadAsksForMoreAndDrawsOnlyOnTheReply) {
    bootHome();
    facade().sendNotification(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    EXPECT_EQ(task(), "getCityInfo");
    // The first load sends more as "1"; the later reload in the throttle test sends it empty.
    EXPECT_EQ(param("more"), "1");
    // Until the city comes the login screen stays and nothing of the city shows.
    ASSERT_TRUE(home());
    EXPECT_FALSE(home()->built());
    EXPECT_EQ(layer("r"), std::vector<std::string>{"loginUI"});

    reply(city());
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"});
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(guide->calls, 1);
    EXPECT_EQ(lastBody(GameFacade::RENDER_OK), Json(0));
    EXPECT_EQ(textOf(at("mcJYB.txtJY")), "3150 / 4200");
    EXPECT_TRUE(facade().hasMediator(UserInfoTitleMediator::NAME));
    EXPECT_TRUE(facade().hasMediator(GongGaoMediator::NAME));
}

TEST_F(HomeLayout, AReturnWithinTheThrottleDrawsAtOnceAndLaterOnesAskWithoutMore) {
    openHome();
    standIns({"RenwuListMediator"});
    tap(at("btnRW"));
    ASSERT_EQ(stack().back(), "RenwuListMediator");
    EXPECT_FALSE(home());

    // Counted after the city has been left, so an equal count on the return proves that the screen
    // was drawn from data already held, with no request.
    const size_t sent = http().requests().size();
    // An empty screen name with ShowLevel::Back returns to the screen below on the stack, here the
    // city.
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    ASSERT_TRUE(home() && home()->built());
    EXPECT_EQ(http().requests().size(), sent);
    // The guide runs once for each draw of the city: once at the opening and once at this return.
    EXPECT_EQ(guide->calls, 2);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"});

    tap(at("btnRW"));
    // 61 seconds away is past the throttle, so this return asks the server again.
    advance(61000);
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    EXPECT_EQ(task(), "getCityInfo");
    EXPECT_EQ(param("more"), "");
}

TEST_F(HomeLayout, AGoalRewardThatWaitsKeepsTheGuideQuiet) {
    bootHome();
    // The part after the underscore is the goal: "2_5" puts 5 into dlqMbId. With 2 in front the
    // reward waits, and both the guide call and the RENDER_OK with body 0 are held back.
    enterHome(city({{"rwid", "2_5"}}));
    EXPECT_EQ(quests->dlqMbId, 5u);
    EXPECT_EQ(guide->calls, 0);
    EXPECT_FALSE(heardRenderOkZero());
}

TEST_F(HomeLayout, AQuestMarkerWithoutAWaitingRewardLetsTheGuideRun) {
    bootHome();
    // With 0 in front no reward waits: "0_7" puts 7 into the city's rw instead, and the guide
    // runs.
    enterHome(city({{"rwid", "0_7"}}));
    EXPECT_EQ(cityRecord->rw, 7u);
    // The home screen calls the guide, and so does the header for the claim mark.
    EXPECT_TRUE(shown(at("mcHead.mcMB.mc.mcLJ")));
    EXPECT_EQ(guide->calls, 2);
    EXPECT_TRUE(heardRenderOkZero());
}

// The parameter pairs a player id with the x at which the slice must start in main_bg.
class HomeBackground : public HomeSteps, public ::testing::WithParamInterface<std::pair<uint32_t, double>> {};

// Each step of the last digit moves the slice 35 pixels to the right: id 500129 ends in 9 and
// starts at 9 * 35 = 315, id 3 starts at 3 * 35 = 105, and id 500120 starts at 0. The y stays 50.
TEST_P(HomeBackground, IsTheSliceOfTheLastDigitOfThePlayersId) {
    const auto [id, x] = GetParam();
    bootHome();
    user->playerId = id;
    enterHome();
    auto bg = home()->background();
    ASSERT_TRUE(bg && bg->bitmapData());
    // Child index 0 keeps the background beneath everything else in the city's clip.
    EXPECT_EQ(home()->thisMc->getChildIndex(bg.get()), 0);
    EXPECT_EQ(bg->bitmapData()->width(), 320);
    EXPECT_EQ(bg->bitmapData()->height(), 480);
    // The bitmap is screen sized and filled by a single draw, so only the source offset tells one
    // player's background from another's.
    ASSERT_EQ(bg->bitmapData()->draws().size(), 1u);
    EXPECT_EQ(bg->bitmapData()->draws()[0].className, "main_bg");
    EXPECT_EQ(bg->bitmapData()->draws()[0].source.x, x);
    EXPECT_EQ(bg->bitmapData()->draws()[0].source.y, 50);
}
INSTANTIATE_TEST_SUITE_P(Ids, HomeBackground,
                         ::testing::Values(std::pair<uint32_t, double>{500120, 0},
                                           std::pair<uint32_t, double>{500129, 315},
                                           std::pair<uint32_t, double>{3, 105}));

// Which of the gated buttons show at each level, the bubbles of hidden buildings
// with them.
class HomeGating : public HomeSteps, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(HomeGating, ShowsTheGroupsUpToTheLevel) {
    // The order matters: a button's place in this list is compared with the level's entry in
    // lastShown. At level 3 that entry is 6, so btnRW to btnZhanzheng show and btnKS, at place 7,
    // does not. A button added in the middle shifts the entries after it.
    const std::vector<std::string> gated{"btnRW",    "btnMore",      "btnZS", "btnJL",  "btnBeibao",
                                         "btnRizhi", "btnZhanzheng", "btnKS", "btnTJP", "btnZM",
                                         "btnShou",  "btnJunqing",   "btnLY", "btnLD",  "btnLT"};
    // The last of them shown at levels 1 to 8.
    const int lastShown[] = {2, 3, 6, 8, 9, 13, 14, 14};
    const uint32_t level = GetParam();
    const int last = lastShown[level - 1];
    bootHome();
    user->level = level;
    // State 1 gives all six buildings a bubble, and the two counts give the log and board badges
    // something to show, so whatever is hidden here is hidden by the level.
    enterHome(city({{"jzzt", "1,1,1,1,1,1"}, {"xrzsl", 2}, {"xlysl", 4}}));
    for (int i = 0; i < static_cast<int>(gated.size()); ++i)
        EXPECT_EQ(shown(at(gated[i])), i <= last) << gated[i];
    EXPECT_TRUE(shown(at("btnChat")));
    // A badge follows its button: btnRizhi arrives at level 3 and btnLY at level 6, whatever the
    // counts say.
    EXPECT_EQ(shown(at("mcRizhi")), level >= 3);
    EXPECT_EQ(shown(at("mcLiuyan")), level >= 6);
    for (int b = 0; b < 6; ++b) {
        const auto& button = UserMapMediator::mapData[b].button;
        // The bubble exists even while its building is hidden; only its visibility follows the
        // button.
        ASSERT_TRUE(home()->bubble(b)) << button;
        EXPECT_EQ(home()->bubble(b)->visible(), find(at(button))->visible()) << "bubble of " << button;
    }
}
// The end of Range is exclusive, so this runs levels 1 to 8, one for each entry of lastShown. A
// wider range needs more entries there, because the level is used as an index.
INSTANTIATE_TEST_SUITE_P(Levels, HomeGating, ::testing::Range(1u, 9u));

// Going from 2 to 6 and then to 9 skips the levels at which some groups open, so a redraw has to
// show all groups up to the new level and not just the group of that exact level.
TEST_F(HomeLayout, ALevelUpOfSeveralLevelsShowsEveryGroupUpToTheNewLevel) {
    bootHome();
    user->level = 2;
    enterHome();
    EXPECT_FALSE(shown(at("btnLD")));
    EXPECT_FALSE(shown(at("btnLT")));
    user->level = 6;
    home()->freshView();
    EXPECT_TRUE(shown(at("btnLD")));
    EXPECT_TRUE(shown(at("btnZM")));
    EXPECT_FALSE(shown(at("btnLT")));
    // Straight past level 7: the arena shows too.
    user->level = 9;
    home()->freshView();
    EXPECT_TRUE(shown(at("btnLT")));
}

struct GarrisonCase {
    uint32_t level;
    int oct;
    bool shou, panel;
};
class HomeGarrisonButton : public HomeSteps, public ::testing::WithParamInterface<GarrisonCase> {};

TEST_P(HomeGarrisonButton, ShowsFromLevelSixWhenNoGeneralHoldsTheCity) {
    const GarrisonCase c = GetParam();
    bootHome();
    user->level = c.level;
    enterHome(city({{"oct", c.oct}}));
    EXPECT_EQ(shown(at("btnShou")), c.shou);
    EXPECT_EQ(shown(at("mcHead.mcZLB")), c.panel);
}
// With oct 2 the button waits for level 6 and the panel stays hidden. With oct 0 or 1 the panel
// shows even at level 3, and the button stays hidden even at level 12.
INSTANTIATE_TEST_SUITE_P(Cases, HomeGarrisonButton,
                         ::testing::Values(GarrisonCase{5, 2, false, false}, GarrisonCase{6, 2, true, false},
                                           GarrisonCase{12, 2, true, false}, GarrisonCase{12, 0, false, true},
                                           GarrisonCase{12, 1, false, true},
                                           GarrisonCase{3, 0, false, true}));

TEST_F(HomeLayout, BubblesByStateCode) {
    // One state code per building, in the order of mapData: 2, 3 and 1 each have their own class,
    // 4 and 5 share ovra_bstj, and 0 gives no bubble.
    openHome(city({{"jzzt", "2,3,1,4,5,0"}}));
    const std::vector<std::string> classes{"ovra_bsck", "ovra_bszs", "ovra_bssj",
                                           "ovra_bstj", "ovra_bstj", ""};
    for (int b = 0; b < 6; ++b) {
        auto bubble = home()->bubble(b);
        if (classes[b].empty()) {
            EXPECT_FALSE(bubble);
            continue;
        }
        ASSERT_TRUE(bubble) << b;
        EXPECT_EQ(bubble->className(), classes[b]);
        EXPECT_EQ(bubble->name(), UserMapMediator::mapData[b].button);
        EXPECT_EQ(bubble->parent(), find(at("mcBS")));
        auto* button = find(at(UserMapMediator::mapData[b].button));
        // The bubble is centred on its button by half the difference in width, and its top lies 10
        // pixels above the button's.
        EXPECT_EQ(bubble->x(), button->x() + (button->width() - bubble->width()) / 2);
        EXPECT_EQ(bubble->y(), button->y() - 10);
        EXPECT_TRUE(bubble->cacheAsBitmap());
        // A new bubble stands still; the turn timer is what starts its animation.
        EXPECT_FALSE(bubble->child<rt::MovieClip>("animation")->isPlaying());
    }
    // Bubbles take no taps: a tap on one reaches its building.
    EXPECT_TRUE(tappable(at("btnZM")));

    // A state that stays keeps its bubble; one that changes gets a new one.
    auto mine = home()->bubble(0);
    auto market = home()->bubble(1);
    // Building 0 keeps state 2, building 1 goes from 3 to 1, and building 5 goes from 0 to 3 and
    // gains a bubble. The empty state and the unknown code 9 both take the bubble away.
    cityRecord->jzzt = {"2", "1", "", "4", "9", "3"};
    home()->freshView();
    // Comparing the objects themselves shows that an unchanged state does not rebuild its bubble.
    EXPECT_EQ(home()->bubble(0), mine);
    EXPECT_NE(home()->bubble(1), market);
    EXPECT_EQ(home()->bubble(1)->className(), "ovra_bssj");
    EXPECT_FALSE(home()->bubble(2));
    EXPECT_FALSE(home()->bubble(4));
    EXPECT_EQ(home()->bubble(5)->className(), "ovra_bszs");
}

TEST_F(HomeLayout, BubblesTakeTurnsToPlayEveryTwoSeconds) {
    // All six states give a bubble, which the counting below relies on because it uses each one
    // without a null check.
    openHome(city({{"jzzt", "2,3,1,4,5,1"}}));
    ASSERT_TRUE(home()->bubblesRunning());
    auto playing = [&] {
        int n = 0;
        for (int b = 0; b < 6; ++b)
            if (home()->bubble(b)->child<rt::MovieClip>("animation")->isPlaying()) ++n;
        return n;
    };
    EXPECT_EQ(playing(), 0);
    advance(2000);
    EXPECT_EQ(playing(), 1);
    // Ten more turns after the first go past a full round of six, so the count of one also holds
    // when the turn wraps around.
    for (int i = 0; i < 10; ++i) {
        advance(2000);
        EXPECT_EQ(playing(), 1);
    }
}

TEST_F(HomeLayout, AFullTreasuryWithTheLevyDueBindsTheMarketToTheLevy) {
    // State 3 on the market means the levy is due, and 366 is already enough to count as full.
    // Together they make the tap send the levy at once in place of opening the menu.
    openHome(city({{"jzzt", "0,3,0,0,0,0"}, {"scljtq", 366}}));
    tap(at("btnZS"));
    EXPECT_EQ(task(), "sczs");
    EXPECT_FALSE(find(at("btnZSm")));
}

TEST_F(HomeLayout, ATreasuryNotYetFullOpensTheMarketsMenu) {
    // Just under the limit: 365.9 must not be rounded up to 366.
    openHome(city({{"jzzt", "0,3,0,0,0,0"}, {"scljtq", 365.9}}));
    tap(at("btnZS"));
    EXPECT_TRUE(find(at("btnZSm")));
}

TEST_F(HomeLayout, AFullTreasuryWithoutTheLevyDueOpensTheMarketsMenu) {
    // Even well above the limit, state 1 in place of 3 leaves the tap to the menu.
    openHome(city({{"jzzt", "0,1,0,0,0,0"}, {"scljtq", 400}}));
    tap(at("btnZS"));
    EXPECT_TRUE(find(at("btnZSm")));
}

TEST_F(HomeLayout, BadgesCountLettersBoardMessagesLeviesAndHunts) {
    bootHome();
    cityRecord->qzcs = 4;
    user->tbycs = 2;
    enterHome(city({{"xrzsl", 12}, {"xlysl", 3}}));
    EXPECT_TRUE(shown(at("mcRizhi")));
    // digits counts the figures drawn, not the value: 12 gives 2, while 3 gives 1.
    EXPECT_EQ(digits(at("mcRizhi")), 2);
    EXPECT_EQ(digits(at("mcLiuyan")), 1);
    EXPECT_TRUE(shown(at("btnZS.mcQz")));
    EXPECT_EQ(digits(at("btnZS.mcQz")), 1);
    EXPECT_TRUE(shown(at("btnKS.mcTb")));
    EXPECT_FALSE(shown(at("mcRenwu")));
    EXPECT_FALSE(shown(at("btnExit")));
    EXPECT_FALSE(shown(at("btnPrevF")));
}

TEST_F(HomeLayout, BelowLevelSevenNoForcedLevyIsCounted) {
    bootHome();
    user->level = 6;
    // Four forced levies are there to count, so the hidden badge comes from the level alone.
    cityRecord->qzcs = 4;
    enterHome();
    EXPECT_FALSE(shown(at("btnZS.mcQz")));
    EXPECT_FALSE(shown(at("mcRizhi")));
    EXPECT_FALSE(shown(at("btnKS.mcTb")));
}

TEST_F(HomeLayout, BuildingLevelsAreReplacedOnEveryRedraw) {
    openHome();
    auto levelOf = [&](const std::string& button) { return numberIn(at(button + ".mcDJ.mcNum")); };
    EXPECT_EQ(levelOf("btnZS"), "8");
    EXPECT_EQ(levelOf("btnJL"), "9");
    // Entry 1 of binfo is the market. Reading exactly "10" after the redraw also shows that no
    // figure of the old 8 was left beside the new ones.
    cityRecord->binfo[1]["jzdj"] = 10;
    home()->freshView();
    EXPECT_EQ(levelOf("btnZS"), "10");
}

TEST_F(HomeLayout, NewIntelligenceAnimatesItsButtonAndToastsOnEveryRedraw) {
    openHome(city({{"jq", 1}}));
    // Looked up anew on each call, so that a redraw may replace the icon.
    auto icon = [&] { return dynamic_cast<rt::MovieClip*>(need(at("btnJunqing.icon"))); };
    EXPECT_TRUE(icon()->isPlaying());
    EXPECT_EQ(heardCount(GameFacade::CAOZUO_OK), 1u);
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), Json("您有新军情"));
    home()->freshView();
    EXPECT_EQ(heardCount(GameFacade::CAOZUO_OK), 2u);
    // Clearing jq stops the icon on frame 1 and posts no further toast, so the count stays at 2.
    cityRecord->jq = 0;
    home()->freshView();
    EXPECT_FALSE(icon()->isPlaying());
    EXPECT_EQ(icon()->currentFrame(), 1);
    EXPECT_EQ(heardCount(GameFacade::CAOZUO_OK), 2u);
}

TEST_F(HomeLayout, LeavingStopsTimersTweensAndEffectsAndTakesTheWidgetsAlong) {
    openHome(city({{"gbnr", "公告"}, {"jzzt", "2,3,1,4,5,1"}}));
    standIns({"RenwuListMediator"});
    // The screen and its clip are kept here because home() no longer gives them once the city is
    // left.
    auto screen = home();
    auto clip = screen->thisMc;
    // This effect is due after 500 ms and the tween below takes 5 seconds, so both are still
    // pending when the city is left.
    auto effect = TimeFormater::playTX(clip, "ovra_bssj", 0, 0, true, 500);
    auto moving = std::make_shared<rt::Sprite>();
    clip->addChild(moving);
    rt::Tween::to(moving, {.to = {{rt::Prop::X, 100}}, .durationMs = 5000});
    // The listener has to be in place before the tap, since the notification goes out while the
    // screen is being removed.
    auto removed = listen({GameFacade::REMOVE_ALL_TWEEN}, "TweenLog");

    // Taken before leaving and compared after ten more seconds, which a tween still running would
    // have used to reach 100.
    const double x = moving->x();
    tap(at("btnRW"));
    EXPECT_FALSE(screen->bubblesRunning());
    EXPECT_EQ(rt::Tween::running(), 0u);
    EXPECT_TRUE(removed->heard(GameFacade::REMOVE_ALL_TWEEN));
    EXPECT_FALSE(facade().hasMediator(UserInfoTitleMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(GongGaoMediator::NAME));
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_FALSE(screen->background());
    // Nothing of the old city runs on: no delayed effect, no ticker, no bubble.
    advance(10000);
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_EQ(moving->x(), x);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"RenwuListMediator"});
}

// The guide's scripts point at these controls by their paths.
TEST_F(HomeLayout, EveryGuidePathLeadsToAControl) {
    openHome();
    const std::vector<std::string> direct{
        "r.userHome.btnZS",        "r.userHome.btnKS", "r.userHome.btnLD",     "r.userHome.btnTJP",
        "r.userHome.btnZM",        "r.userHome.btnJL", "r.userHome.btnBeibao", "r.userHome.btnShou",
        "r.userHome.btnZhanzheng", "r.userHome.btnLT", "r.userHome.btnMore",   "r.userHome.mcHead.mcMB.mc"};
    // These paths only have to exist; a control may be hidden at the player's level.
    for (const auto& path : direct)
        EXPECT_TRUE(find(path)) << path;
    const std::vector<std::pair<std::string, std::vector<std::string>>> menus{
        {"btnZS", {"r.userHome.btnZSm.btnSJ", "r.userHome.btnZSm.btnDH"}},
        {"btnKS", {"r.userHome.btnKSm.btnKC"}},
        {"btnLD", {"r.userHome.btnLDm.btnZL"}},
        {"btnTJP", {"r.userHome.btnTJPm.btnQH"}},
        {"btnZM", {"r.userHome.btnZMm.btnZM"}},
        {"btnJL", {"r.userHome.btnJLm.btnWJ", "r.userHome.btnJLm.btnXL", "r.userHome.btnJLm.btnPY"}},
        {"btnMore", {"r.userHome.menuMc.btnSC", "r.userHome.menuMc.btnShejiao"}},
    };
    // Each round has to end with the menu closed, otherwise its mask would lie over the next
    // building's button.
    for (const auto& [button, paths] : menus) {
        tap(at(button));
        for (const auto& path : paths)
            EXPECT_TRUE(tappable(path)) << path;
        // Beside the menu its mask takes the tap and closes it.
        tapAt({316, 470});
        EXPECT_FALSE(home()->openMenu()) << button;
    }
}

} // namespace
