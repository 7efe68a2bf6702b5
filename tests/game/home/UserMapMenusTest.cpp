// The home city's building menus, feature bar and more menu.
#include <algorithm>

#include "game/home/HomeSteps.h"
#include "model/BackageProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "view/FriendsListMediator.h"
#include "view/JiangLingJiuGuanMediator.h"
#include "view/LiuyanMediator.h"
#include "view/ResListMediator.h"
#include "view/RizhiMediator.h"
#include "view/ScreenRegistry.h"
#include "zantor_main.h"

using rt::Json;

namespace {

// Taps on the city's buildings and bar lead to menus, pop-ups, pushed screens or notices, and the
// tests read the outcome from the fixture's logs of presses, alerts, RENDER_OK notifications and
// opened addresses. A building's menu is a clip named after its button with an "m" added, so btnZS
// opens btnZSm, and it lies on a mask that covers the city. A tap at (316, 470) lands on that mask
// and closes the menu, which has to happen before another building can be tapped in the normal
// way. Steps that reach a city button under an open menu use click.
class HomeMenus : public HomeSteps {
  protected:
    // Gives null when the menu is not open, so the result serves both as a check and as the clip
    // itself.
    rt::MovieClip* menu(const std::string& name) const {
        return dynamic_cast<rt::MovieClip*>(find(at(name)));
    }
    // Opens the more menu from the bar.
    void openMore() {
        // The bar must be free of an open menu here. The ASSERT below leaves only this helper, so
        // a failure does not end the calling test.
        tap(at("btnMore"));
        ASSERT_TRUE(find(at("menuMc")));
    }
};

TEST_F(HomeMenus, ABuildingsMenuOpensCentredOverItScaledAndHeldOpenByItsOwnTap) {
    openHome();
    tap(at("btnZS"));
    auto* market = menu("btnZSm");
    ASSERT_TRUE(market);
    EXPECT_EQ(home()->openMenuBuilding(), 1);
    EXPECT_EQ(market->width(), 156);
    EXPECT_EQ(market->height(), 111);
    EXPECT_EQ(market->x(), 82); // 118 + (84 - 156) / 2
    // The fraction is cut after the sum: 92 - 27.5 = 64.5 becomes 64. Halving in whole numbers
    // first would give 92 - 27 = 65.
    EXPECT_EQ(market->y(), 64); // 92 + (56 - 111) / 2, cut
    EXPECT_EQ(presses.back(), "btnZS");
    // The mask lies under the menu, both on top of the city.
    auto city = home()->thisMc;
    EXPECT_EQ(city->getChildIndex(market), city->numChildren() - 1);
    EXPECT_EQ(city->getChildByName("menuMask").get(), city->getChildAt(city->numChildren() - 2).get());

    const size_t renders = heardCount(GameFacade::RENDER_OK);
    // A second click on the same building keeps the very same menu object, yet still sends one
    // RENDER_OK.
    click(at("btnZS"));
    EXPECT_EQ(menu("btnZSm"), market);
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);

    // Another building's click replaces the open menu in one step, with no need to close it first.
    click(at("btnZM"));
    EXPECT_FALSE(find(at("btnZSm")));
    EXPECT_TRUE(find(at("btnZMm")));
    EXPECT_EQ(home()->openMenuBuilding(), 4);
}

TEST_F(HomeMenus, MenusStayOnTheScreensWidth) {
    openHome();
    tap(at("btnKS"));
    // The left limit is 3 pixels in from the edge, not 0.
    EXPECT_EQ(menu("btnKSm")->x(), 3); // would start at -6
    tapAt({316, 470});
    tap(at("btnLD"));
    // On the right the menu may touch the edge: ending at 326 it is moved 6 pixels left to end at
    // 320.
    EXPECT_EQ(menu("btnLDm")->x(), 320 - menu("btnLDm")->width()); // would end at 326
    EXPECT_TRUE(tappable(at("btnLDm.btnZL")));
}

// The parameter pairs a building's index in mapData with the level its notice must name.
class HomeLockedBuilding : public HomeMenus, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(HomeLockedBuilding, NamesTheLevelThatOpensIt) {
    const auto [building, level] = GetParam();
    bootHome();
    Json buildings = HomeSteps::buildings();
    // The lock is told by this text standing where the building's level number would be.
    buildings[building]["jzdj"] = "锁";
    // State 1 gives the building a bubble, so that there is one for the tap to take away.
    enterHome(city({{"binfo", buildings}, {"jzzt", "1,1,1,1,1,1"}}));
    const auto& button = UserMapMediator::mapData[building].button;
    tap(at(button));
    EXPECT_EQ(lastAlertMsg(), "您的玩家等级达" + std::to_string(level) + "级后才能开启");
    EXPECT_FALSE(home()->openMenu());
    EXPECT_FALSE(home()->bubble(building)) << "the tap takes the bubble away";
    EXPECT_EQ(presses.back(), button);
}
// The blacksmith opens at 3, the territory at 5; others name no level.
INSTANTIATE_TEST_SUITE_P(Buildings, HomeLockedBuilding,
                         ::testing::Values(std::pair{3, 3}, std::pair{2, 5}, std::pair{4, 0}));

TEST_F(HomeMenus, UpgradeOpensThePopUpWithTheBuildingOrSaysItIsAtTheTop) {
    popUpStandIn("UpgradeMediator");
    Json buildings = HomeSteps::buildings();
    // The flag sfmj marks building 5, the one behind btnJL, as being at its highest level; its
    // upgrade button then gives a notice in place of the pop-up.
    buildings[5]["sfmj"] = 1;
    openHome(city({{"binfo", buildings}}));
    tap(at("btnTJP"));
    tap(at("btnTJPm.btnSJ"));
    ASSERT_TRUE(popUp("UpgradeMediator"));
    // The pop-up is told the building by its index in mapData, which is 3 for btnTJP.
    EXPECT_EQ(popUp("UpgradeMediator")->args.params, (Json{{"buildId", 3}}));
    EXPECT_TRUE(find(at("btnTJPm"))) << "the menu stays open";
    EXPECT_EQ(presses.back(), "btnSJ");

    // Removed first, so that the last check can only find a pop-up opened by the second upgrade
    // tap. The menu was left open as well and has to be closed before btnJL can be tapped.
    facade().removeMediator("UpgradeMediator");
    tapAt({316, 470});
    tap(at("btnJL"));
    tap(at("btnJLm.btnSJ"));
    EXPECT_EQ(lastAlertMsg(), "该建筑已达最高等级!");
    EXPECT_FALSE(popUp("UpgradeMediator"));
}

TEST_F(HomeMenus, ExchangeAndTreasuryOpenFromLevelSeven) {
    popUpStandIn("MarketMediator");
    popUpStandIn("YinkuMediator");
    bootHome();
    user->level = 6;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnDH"));
    EXPECT_EQ(lastAlertMsg(), "此功能7级开放");
    // The notice has to go before the menu beneath it can be tapped again; the refused tap leaves
    // that menu open.
    closeAlert();
    tap(at("btnZSm.btnYK"));
    EXPECT_EQ(lastAlertMsg(), "此功能7级开放");
    closeAlert();
    EXPECT_FALSE(popUp("MarketMediator"));
    EXPECT_FALSE(popUp("YinkuMediator"));
    // These two buttons report their press only once the level is high enough, unlike btnPY, which
    // reports it even when refused.
    EXPECT_EQ(std::count(presses.begin(), presses.end(), "btnDH"), 0) << "no press before the gate";

    // Raised while the menu is open and without a redraw: the gate reads the level at the tap.
    user->level = 7;
    tap(at("btnZSm.btnDH"));
    ASSERT_TRUE(popUp("MarketMediator"));
    EXPECT_EQ(popUp("MarketMediator")->args.view, game->rootMC);
    // Opening the exchange closes the menu, so the market has to be tapped again for the treasury.
    // The upgrade pop-up leaves its menu open.
    EXPECT_FALSE(home()->openMenu());
    EXPECT_EQ(presses.back(), "btnDH");
    tap(at("btnZS"));
    tap(at("btnZSm.btnYK"));
    ASSERT_TRUE(popUp("YinkuMediator"));
    EXPECT_EQ(popUp("YinkuMediator")->args.view, game->rootMC);
}

using MenuCase = std::tuple<std::string, std::string, std::string>;
// The tuple holds the building's button, the button in its menu and the screen that must be
// pushed.
class HomeMenuButton : public HomeMenus, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(HomeMenuButton, PushesItsScreenWithItsParameters) {
    const auto& [building, button, screen] = GetParam();
    standIns({screen});
    bootHome();
    // Level 18 lets btnPY through its gate, the highest in these menus' cases, and is also the
    // number expected in tulv.
    user->level = 18;
    enterHome();
    // Both statics start from values other than the expected ones, so the checks prove that the
    // taps wrote them.
    ResListMediator::tab = 5;
    JiangLingJiuGuanMediator::tulv = 0;
    tap(at(building));
    // Checked between the two taps, because the tab is set when the building is tapped and not by
    // btnZL itself.
    if (button == "btnZL") {
        EXPECT_EQ(ResListMediator::tab, 1) << "set as the menu opens";
    }
    tap(at(building + "m." + button));
    EXPECT_EQ(stack().back(), screen);
    EXPECT_EQ(presses.back(), button);
    if (button == "btnZM") {
        EXPECT_EQ(JiangLingJiuGuanMediator::tulv, 18);
    }
}
INSTANTIATE_TEST_SUITE_P(Buttons, HomeMenuButton,
                         ::testing::Values(MenuCase{"btnTJP", "btnQH", "TieJiangPuMediator"},
                                           MenuCase{"btnJL", "btnWJ", "JiangLingMediator"},
                                           MenuCase{"btnJL", "btnXL", "XunLianWuJiangMediator"},
                                           MenuCase{"btnZM", "btnZM", "JiangLingJiuGuanMediator"},
                                           MenuCase{"btnLD", "btnZL", "ResListMediator"},
                                           MenuCase{"btnKS", "btnTB", "TanbaoMediator"},
                                           MenuCase{"btnJL", "btnPY", "JiangLingPeiYangMediator"}));

TEST_F(HomeMenus, CultivationWaitsForLevelEighteen) {
    standIns({"JiangLingPeiYangMediator"});
    bootHome();
    // One level short of the gate, so the notice appears and the city stays on top, but the press
    // is still reported.
    user->level = 17;
    enterHome();
    tap(at("btnJL"));
    tap(at("btnJLm.btnPY"));
    EXPECT_EQ(lastAlertMsg(), "此功能18级开放");
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(presses.back(), "btnPY");
}

TEST_F(HomeMenus, TheMineMenuCountsMiningsWhenTheMineIsReady) {
    bootHome();
    user->tbycs = 2;
    // State 2 makes the menu show the count of minings, written as ykccs over kczcs, here 1/3.
    enterHome(city({{"jzzt", "2,0,0,0,0,0"}, {"ykccs", 1}, {"kczcs", 3}}));
    EXPECT_TRUE(shown(at("btnKS.mcTb")));
    tap(at("btnKS"));
    EXPECT_TRUE(shown(at("btnKSm.mcSJ")));
    EXPECT_EQ(textOf(at("btnKSm.mcSJ.txtSJ")), "开采次数\n1/3");
    // The badge moves: while the menu is open the count shows inside it, and the one on the
    // building is hidden.
    EXPECT_FALSE(shown(at("btnKS.mcTb")));
    EXPECT_TRUE(shown(at("btnKSm.mcTbCs")));
    EXPECT_EQ(digits(at("btnKSm.mcTbCs")), 1);
    // Closing brings the badge back.
    tapAt({316, 470});
    EXPECT_TRUE(shown(at("btnKS.mcTb")));

    // No redraw is needed, since the menu reads the state when it opens. With state 0 the count is
    // hidden and its text emptied.
    cityRecord->jzzt[0] = "0";
    tap(at("btnKS"));
    EXPECT_FALSE(shown(at("btnKSm.mcSJ")));
    EXPECT_EQ(textOf(at("btnKSm.mcSJ.txtSJ")), "");
}

TEST_F(HomeMenus, TheMarketMenuShowsTheForcedLeviesAndTheNextTreasuryBonus) {
    bootHome();
    // Forced levies fill the badge in the menu, and a bonus above zero shows mcTS; with both at 0
    // neither appears.
    cityRecord->qzcs = 3;
    cityRecord->xjykjc = 5;
    enterHome();
    EXPECT_TRUE(shown(at("btnZS.mcQz")));
    tap(at("btnZS"));
    EXPECT_FALSE(shown(at("btnZS.mcQz")));
    EXPECT_TRUE(shown(at("btnZSm.mcQzCs")));
    EXPECT_TRUE(shown(at("btnZSm.mcTS")));
    EXPECT_FALSE(shown(at("btnZSm.mcSJ")));
    tapAt({316, 470});
    EXPECT_TRUE(shown(at("btnZS.mcQz")));

    // Changed while the menu is closed; the next opening picks up both values.
    cityRecord->qzcs = 0;
    cityRecord->xjykjc = 0;
    tap(at("btnZS"));
    EXPECT_FALSE(shown(at("btnZSm.mcQzCs")));
    EXPECT_FALSE(shown(at("btnZSm.mcTS")));
}

TEST_F(HomeMenus, TheCampaignNeedsGeneralsAndATeam) {
    standIns({"ChuangGuanMediator"});
    openHome();
    // With no generals at all the first notice wins, and the check for a team is not reached.
    tap(at("btnZhanzheng"));
    EXPECT_EQ(lastAlertMsg(), "您现在还米有武将，快去酒馆中招募一个吧!");
    closeAlert();
    auto general = std::make_shared<Json>(Json{{"gid", 71}});
    // A general at hand but none in fightGenerals gets past the first check and stops at the
    // second.
    generals->workingGenerals = {general};
    tap(at("btnZhanzheng"));
    EXPECT_EQ(lastAlertMsg(), "您没有出征武将，请到“点将台”选择武将设为出征！");
    closeAlert();
    generals->fightGenerals = {general};
    tap(at("btnZhanzheng"));
    EXPECT_EQ(stack().back(), "ChuangGuanMediator");
    // All three taps count, the two refused ones included, because the press is reported before
    // the checks.
    EXPECT_EQ(std::count(presses.begin(), presses.end(), "btnZhanzheng"), 3);
}

TEST_F(HomeMenus, TheArenaOpensFromLevelSeven) {
    standIns({"LeitaiMainMediator"});
    bootHome();
    user->level = 7;
    enterHome();
    user->level = 6; // the bar shows it; the gate reads the level at the tap
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(at("btnLT"));
    EXPECT_EQ(lastAlertMsg(), "您的玩家等级达7级后才能开启");
    // The notice's window renders, then the city.
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 2);
    closeAlert();
    user->level = 7;
    tap(at("btnLT"));
    EXPECT_EQ(stack().back(), "LeitaiMainMediator");
}

// The parameter pairs a bar button with the screen it must push.
class HomeBarButton : public HomeMenus,
                      public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(HomeBarButton, PushesItsScreenBetweenAPressAndARender) {
    const auto& [button, screen] = GetParam();
    standIns({screen});
    openHome();
    // This value and the three below differ from what the buttons must leave behind, so a button
    // that forgets to reset its screen's starting state is noticed.
    facade().retrieve<BackageProxy>()->cp = 4;
    RizhiMediator::initPage = 3;
    RizhiMediator::initType = 1;
    LiuyanMediator::tuid = 0;
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(at(button));
    EXPECT_EQ(stack().back(), screen);
    EXPECT_EQ(presses.back(), button);
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    if (button == "btnBeibao") {
        EXPECT_EQ(facade().retrieve<BackageProxy>()->cp, 1);
    }
    if (button == "btnRizhi") {
        // Page and type are checked as one number: page 1 and type 4 give 1 * 10 + 4 = 14.
        EXPECT_EQ(RizhiMediator::initPage * 10 + RizhiMediator::initType, 14);
    }
    if (button == "btnLY") {
        EXPECT_EQ(LiuyanMediator::tuid, 500123);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Bar, HomeBarButton,
    ::testing::Values(std::pair<std::string, std::string>{"btnRW", "RenwuListMediator"},
                      std::pair<std::string, std::string>{"btnBeibao", "BackageMediator"},
                      std::pair<std::string, std::string>{"btnJunqing", "JunQingMediator"},
                      std::pair<std::string, std::string>{"btnRizhi", "RizhiMediator"},
                      std::pair<std::string, std::string>{"btnLY", "LiuyanMediator"},
                      std::pair<std::string, std::string>{"btnChat", "ChatMediator"}));

TEST_F(HomeMenus, AScreenNotBuiltYetChangesNothing) {
    openHome();
    openMore();
    // With its registration gone the screen cannot be made, so the tap must leave the stack and
    // the layer as they are.
    ScreenRegistry::removeScreen(FriendsListMediator::NAME);
    // Tells the fixture that this one missing screen is expected; its name is then found in
    // missingScreens.
    allowMissingScreen("FriendsListMediator");
    tap(at("menuMc.btnShejiao"));
    // The registry is reached through static calls and outlives the test, so the screen is put
    // back for the tests that follow.
    ScreenRegistry::addScreen<FriendsListMediator>();
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"});
    EXPECT_EQ(missingScreens, std::vector<std::string>{"FriendsListMediator"});
}

TEST_F(HomeMenus, TheGarrisonButtonAsksFirst) {
    openHome();
    tap(at("btnShou"));
    EXPECT_EQ(lastAlertMsg(), "驻守本城能获得额外的驻守收益，确定驻守？");
    // The tag tells which question is open when the answer comes.
    EXPECT_EQ(lastTag(), "shou");
}

// The guide follows these bar buttons: each reports its press before it acts.
class HomeBarPresses : public HomeMenus, public ::testing::WithParamInterface<std::string> {};

TEST_P(HomeBarPresses, ReportTheButton) {
    openHome();
    // The old size is the index of the first press this tap adds. The button must be that first
    // one, and further presses may follow it.
    const size_t renders = heardCount(GameFacade::RENDER_OK), before = presses.size();
    tap(at(GetParam()));
    // Has to stop the test on failure, because the next line reads the entry at that index.
    ASSERT_GT(presses.size(), before);
    EXPECT_EQ(presses[before], GetParam());
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders) << "then what it opens redraws";
}

INSTANTIATE_TEST_SUITE_P(Bar, HomeBarPresses, ::testing::Values("btnBeibao", "btnShou", "btnMore"));

TEST_F(HomeMenus, TheMoreMenuReplacesABuildingMenuAndClosesByItsBackButton) {
    openHome();
    tap(at("btnJL"));
    // The open menu's mask covers the bar, so the button is clicked directly.
    click(at("btnMore"));
    EXPECT_FALSE(find(at("btnJLm")));
    ASSERT_TRUE(find(at("menuMc")));
    // -1 stands for no building, although the more menu itself is open.
    EXPECT_EQ(home()->openMenuBuilding(), -1);
    EXPECT_EQ(find(at("menuMc"))->x(), 0);
    // Opened again, nothing changes; a building's tap closes it.
    auto* more = find(at("menuMc"));
    // The clip compared is the same object, so the second click does not rebuild the menu.
    click(at("btnMore"));
    EXPECT_EQ(find(at("menuMc")), more);
    click(at("btnZM"));
    EXPECT_FALSE(find(at("menuMc")));
    EXPECT_TRUE(find(at("btnZMm")));

    tapAt({316, 470});
    openMore();
    tap(at("menuMc.btnFH"));
    EXPECT_FALSE(find(at("menuMc")));
    // The mask has to go with the menu, or it would keep taking the city's taps.
    EXPECT_FALSE(find(at("menuMask")));
}

TEST_F(HomeMenus, WithoutAUserCentreTheMoreMenuQuitsTheGame) {
    openHome();
    openMore();
    EXPECT_FALSE(shown(at("menuMc.qvc_btn")));
    EXPECT_FALSE(shown(at("menuMc.qvc_txt")));
    // The captions change by frame: frame 1 of quittxt goes with quitting, and frame 2 with
    // switching accounts.
    EXPECT_EQ(frameOf(at("menuMc.quittxt")), 1);
    EXPECT_EQ(frameOf(at("menuMc.fankui_txt")), 1);
    tap(at("menuMc.btnQuit"));
    EXPECT_EQ(lastAlertMsg(), "您确定要退出《Brindlemoor》吗？");
    EXPECT_EQ(lastTag(), "quit");
    EXPECT_EQ(lastAlert().value("top", 0), 1);
    EXPECT_EQ(presses.back(), "btnQuit");
    // Only the confirmed answer sends the logout.
    answerOk();
    EXPECT_EQ(task(), "logout");
}

TEST_F(HomeMenus, WithAUserCentreTheMoreMenuSwitchesAccounts) {
    bootHome();
    // The flag must be set before the more menu is opened, which decides there on its buttons and
    // captions.
    zantor_main::hascenter = true;
    enterHome();
    openMore();
    EXPECT_TRUE(shown(at("menuMc.qvc_btn")));
    EXPECT_TRUE(shown(at("menuMc.qvc_txt")));
    EXPECT_EQ(frameOf(at("menuMc.quittxt")), 2);
    auto centre = listen({GameFacade::GO_QV_CENTER}, "CentreLog");
    tap(at("menuMc.qvc_btn"));
    EXPECT_TRUE(centre->heard(GameFacade::GO_QV_CENTER));
    // Counted just before the tap, since the account switch asks under the same tag as quitting
    // but reports no press.
    const size_t pressesBefore = presses.size();
    tap(at("menuMc.btnQuit"));
    EXPECT_EQ(lastAlertMsg(), "您确定要切换账号吗？");
    EXPECT_EQ(lastTag(), "quit");
    EXPECT_EQ(presses.size(), pressesBefore) << "no press for the switch question";
}

TEST_F(HomeMenus, QuittingWithARatingAddressAsksForTheRatingFirst) {
    bootHome();
    // A rating address that is not empty puts a second question between the confirmed quit and the
    // logout.
    GameProxy::pfdz = "http://rate";
    // Each reward is written as its sl followed by its mc, and the rewards are joined by commas:
    // 20元宝,2小还丹.
    GameProxy::pfjl = Json::array({{{"sl", 20}, {"mc", "元宝"}}, {{"sl", 2}, {"mc", "小还丹"}}});
    enterHome();
    openMore();
    tap(at("menuMc.btnQuit"));
    answerOk();
    EXPECT_EQ(lastAlertMsg(),
              "好汉，请留步！我们的进步來自您的支持，留下您的5星评价，可获得20元宝,2小还丹的奖励！");
    EXPECT_EQ(lastTag(), "pf");
    // The first OK only leads to the rating question; the game has not logged out yet.
    EXPECT_NE(task(), "logout");
    // The second OK answers the rating question and sends sdkpf.
    answerOk();
    EXPECT_EQ(task(), "sdkpf");
}

class HomeFeedback : public HomeMenus, public ::testing::WithParamInterface<uint32_t> {};

// Channels 1 and 2 open the feedback page at once, 8 and 13 open a mail to the configured address,
// and the remaining case, 0, asks before it opens anything.
TEST_P(HomeFeedback, ByChannel) {
    const uint32_t channel = GetParam();
    GameProxy::feedBackURL = "http://fk";
    GameProxy::email = "kf@example.com";
    bootHome(channel);
    enterHome();
    openMore();
    EXPECT_EQ(frameOf(at("menuMc.fankui_txt")), channel == 1 || channel == 2 ? 2 : 1);
    tap(at("menuMc.btnFK"));
    if (channel == 1 || channel == 2) {
        // The client=1 added to the address is the same for channels 1 and 2, so it is not the
        // channel number.
        EXPECT_EQ(opened, std::vector<std::string>{"http://fk&client=1"});
        EXPECT_TRUE(alerts->log.empty());
    } else if (channel == 8 || channel == 13) {
        EXPECT_EQ(opened, std::vector<std::string>{"mailto:kf@example.com"});
        EXPECT_TRUE(alerts->log.empty());
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(lastAlertMsg(), "此操作会跳转至意见反馈界面，是否继续？");
        EXPECT_EQ(lastTag(), "fankui");
        answerOk();
        EXPECT_EQ(opened.size(), 1u);
    }
}
INSTANTIATE_TEST_SUITE_P(Channels, HomeFeedback, ::testing::Values(0u, 1u, 2u, 8u, 13u));

TEST_F(HomeMenus, HelpAsksThenOpensTheHelpPage) {
    GameProxy::helpDocumentUrl = "http://help";
    openHome();
    openMore();
    tap(at("menuMc.btnHelp"));
    EXPECT_EQ(lastAlertMsg(), "此操作会跳转至帮助界面，是否继续？");
    EXPECT_EQ(lastTag(), "help");
    // The address is opened by the answer, not by the tap on the help button.
    answerOk();
    EXPECT_EQ(opened, std::vector<std::string>{"http://help"});
}

TEST_F(HomeMenus, SocialOpensFromLevelSixWithTheListsAfresh) {
    standIns({"FriendsListMediator"});
    bootHome();
    user->level = 5;
    enterHome();
    openMore();
    tap(at("menuMc.btnShejiao"));
    EXPECT_EQ(lastAlertMsg(), "此功能6级开放");
    EXPECT_EQ(stack().back(), "UserMapMediator");
    closeAlert();

    auto social = std::make_shared<FriendAndEnemyListProxy>();
    // One friend, page 4 and xIndex 3 are left over from an earlier visit; opening the screen must
    // empty the list and set both numbers back to 1.
    social->friendList = Json::array({{{"jsid", 1}}});
    social->setNowPage(4);
    social->xIndex = 3;
    facade().registerProxy(social);
    user->level = 6;
    // The more menu is still open after the refused tap, so the button can be tapped again as soon
    // as the level is 6.
    tap(at("menuMc.btnShejiao"));
    EXPECT_EQ(stack().back(), "FriendsListMediator");
    EXPECT_TRUE(social->friendList.empty());
    EXPECT_EQ(social->xIndex, 1);
    EXPECT_EQ(social->nowPage(), 1);
}

TEST_F(HomeMenus, ShopVipAndRechargeFromTheMoreMenu) {
    standIns({"StoreMediator", "VipMediator"});
    openHome();
    openMore();
    tap(at("menuMc.btnSC"));
    EXPECT_EQ(stack().back(), "StoreMediator");
    EXPECT_EQ(presses.back(), "btnSC");
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    // Pushing the shop took the city and its menu down, so after the return the menu has to be
    // opened again.
    openMore();
    tap(at("menuMc.btnVIP"));
    EXPECT_EQ(stack().back(), "VipMediator");
}

} // namespace
