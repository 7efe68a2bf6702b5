// The building upgrade pop-up: its needs against what the player has, the order
// of the shortages, buying materials, asking friends and how it closes.
#include "game/home/HomeSteps.h"
#include "model/BackageProxy.h"
#include "view/UpgradeMediator.h"

using rt::Json;

namespace {

// Fixture for the building upgrade pop-up. Most tests open it on the market through
// openMarketUpgrade(), choosing what the player holds so that a chosen need is met or short, while
// others register the mediator directly for another building.
class UpgradePopUp : public HomeSteps {
  protected:
    // The player holds `held` of the market's material (silk, subtype 12).
    void openMarketUpgrade(int held, int needed, double copper = 50000, uint32_t level = 12) {
        bootHome();
        user->tq = static_cast<uint32_t>(copper);
        user->level = level;
        // The price of one missing item, by kind of material. It must be known before the pop-up
        // offers to fill up a shortage.
        game->sjclhl = Json::array({{{"jb", 20}, {"mc", 2.5}, {"tk", 25}, {"sc", 15}, {"tt", 20}}});
        facade().retrieve<BackageProxy>()->setList(
            Json::array({{{"wid", 1}, {"djid", 601}, {"lx", 1}, {"st", 12}, {"num", held}}}));
        // The qualified name is needed: the new variable already hides the inherited function
        // inside its own initializer.
        Json buildings = HomeSteps::buildings();
        // Entry 1 is the market. Its upgrade asks for the given number of items, 9000 copper and
        // player level 13, and the building stands at level 8.
        buildings[1]["zysl"] = needed;
        buildings[1]["sjtq"] = 9000;
        buildings[1]["wjjb"] = 13;
        buildings[1]["jzdj"] = 8;
        enterHome(city({{"binfo", buildings}}));
        tap(at("btnZS"));
        tap(at("btnZSm.btnSJ"));
    }
    // Null once the pop-up has closed, so the tests use it as a check for being open. It hides the
    // HomeSteps function of the same name, which has to be called with its class name.
    std::shared_ptr<UpgradeMediator> popUp() const {
        return facade().retrieveMediatorAs<UpgradeMediator>(UpgradeMediator::NAME);
    }
    // One of two buttons is shown, depending on the material: the plain one when there is enough,
    // the one with the underscore when items are missing.
    void upgrade() {
        const std::string button =
            shown("p.UpgradeMediator.funBtn") ? "p.UpgradeMediator.funBtn" : "p.UpgradeMediator.funBtn_";
        tap(button);
    }
};

TEST_F(UpgradePopUp, ShowsTheNeedsAgainstWhatThePlayerHas) {
    // Material and copper are exactly enough and the level is one short, so the checks cover
    // equality as well as failure.
    openMarketUpgrade(5, 5, 9000, 12);
    ASSERT_TRUE(popUp());
    EXPECT_EQ(layer("p"), std::vector<std::string>{"UpgradeMediator"});
    EXPECT_EQ(textOf("p.UpgradeMediator._tipTxt"), "市场等级影响收获铜钱数量");
    EXPECT_EQ(textOf("p.UpgradeMediator._lvlTxt"), "当前等级: 8");
    EXPECT_EQ(textOf("p.UpgradeMediator._pLvTxt0"), "玩家等级:");
    EXPECT_EQ(textOf("p.UpgradeMediator._tqTxt0"), "铜钱:");
    EXPECT_EQ(textOf("p.UpgradeMediator._matTxt0"), "绢布:");
    EXPECT_EQ(textOf("p.UpgradeMediator._pLvTxt1"), "12/13");
    EXPECT_EQ(textOf("p.UpgradeMediator._tqTxt1"), "9000/9000");
    EXPECT_EQ(textOf("p.UpgradeMediator._matTxt1"), "5/5");
    // Frame 2 marks a need that is not met, here level 12 of 13, and frame 1 one that is.
    EXPECT_EQ(frameOf("p.UpgradeMediator._plvStatuIcon"), 2);
    EXPECT_EQ(frameOf("p.UpgradeMediator._tqStatuIcon"), 1);
    // Material exactly enough: the plain upgrade button.
    EXPECT_TRUE(shown("p.UpgradeMediator._matStatuIcon"));
    EXPECT_TRUE(shown("p.UpgradeMediator.funBtn"));
    EXPECT_FALSE(shown("p.UpgradeMediator.funBtn_"));
    EXPECT_FALSE(shown("p.UpgradeMediator.askforBtn"));
    EXPECT_TRUE(tappable("p.UpgradeMediator.funBtn")) << "the guide's path";
}

TEST_F(UpgradePopUp, ShortMaterialAsksToBuyTheMissingItemsFirst) {
    // All three needs are short. Material is said before copper and level.
    openMarketUpgrade(3, 5, 0, 1);
    EXPECT_FALSE(shown("p.UpgradeMediator._matStatuIcon"));
    EXPECT_EQ(frameOf("p.UpgradeMediator._matStatuIcon"), 2);
    EXPECT_TRUE(shown("p.UpgradeMediator.funBtn_"));
    EXPECT_TRUE(shown("p.UpgradeMediator.askforBtn"));
    EXPECT_FALSE(shown("p.UpgradeMediator.funBtn"));
    upgrade();
    // Two items are missing at 20 each, which makes 40.
    EXPECT_EQ(lastAlertMsg(), "补齐材料需要40元宝,您确定补齐吗?");
    EXPECT_EQ(lastTag(), "clbuzu");
    answerOk();
    EXPECT_EQ(task(), "bqsjcl");
    EXPECT_EQ(param("buildId"), "1");
    // Confirming only sends the request. The pop-up stays until the server has answered, so a
    // refusal would not leave the player without it.
    EXPECT_TRUE(popUp());
    reply({{"status", 0}, {"yb", 180}});
    EXPECT_EQ(user->yb, 180u);
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), Json("材料已补齐"));
    EXPECT_FALSE(popUp()) << "the purchase closes it";
    EXPECT_TRUE(layer("p").empty());
}

TEST_F(UpgradePopUp, TheRateLosesItsFractionBeforeItIsMultiplied) {
    bootHome();
    game->sjclhl = Json::array({{{"mc", 2.5}}});
    Json buildings = HomeSteps::buildings();
    // With none held, three are missing. The rate 2.5 is cut to 2 first and gives 3 * 2 = 6, where
    // multiplying first would give 7.5.
    buildings[2]["zysl"] = 3;
    enterHome(city({{"binfo", buildings}}));
    auto upgrade = std::make_shared<UpgradeMediator>(2);
    facade().registerMediator(upgrade);
    EXPECT_EQ(upgrade->materialHeld(), 0);
    EXPECT_EQ(upgrade->materialCost(), 6);
}

TEST_F(UpgradePopUp, OnlyTheFirstShortageIsSaidAndDismissingItCloses) {
    // Material is enough, while copper and level are both short. Copper comes before level, and
    // the log size proves that the second shortage was not said as well.
    openMarketUpgrade(5, 5, 100, 1);
    upgrade();
    EXPECT_EQ(lastAlertMsg(), "您的铜钱不够了！");
    EXPECT_EQ(lastTag(), "tqbuzu");
    EXPECT_EQ(alerts->log.size(), 1u);
    closeAlert();
    EXPECT_FALSE(popUp());
}

TEST_F(UpgradePopUp, ALevelTooLowIsSaidLast) {
    // Material and copper are met, so the level, 12 against 13, is the one thing left to report.
    openMarketUpgrade(5, 5, 50000, 12);
    upgrade();
    EXPECT_EQ(lastAlertMsg(), "您的等级未达到条件!");
    EXPECT_EQ(lastTag(), "djbuzu");
}

TEST_F(UpgradePopUp, WithEverythingAtHandItUpgradesAndClosesOnTheReply) {
    openMarketUpgrade(5, 5, 50000, 13);
    upgrade();
    EXPECT_EQ(task(), "upgradeBuild");
    EXPECT_EQ(param("buildId"), "1");
    EXPECT_TRUE(popUp()) << "it waits for the reply";
    reply({{"status", 0}, {"jzid", 1}, {"jzdj", 9}, {"sfmj", 0}});
    EXPECT_FALSE(popUp());
    // This counts the digits drawn and does not read them: level 9 takes one.
    EXPECT_EQ(digits(at("btnZS.mcDJ.mcNum")), 1);
}

TEST_F(UpgradePopUp, ABuildingAtItsTopLevelGivesOnlyTheNotice) {
    bootHome();
    Json buildings = HomeSteps::buildings();
    // The flag marks a building that cannot go higher. The mediator then shows the notice and
    // removes itself while it is being registered, leaving nothing on the pop-up layer.
    buildings[4]["sfmj"] = 1;
    enterHome(city({{"binfo", buildings}}));
    facade().registerMediator(std::make_shared<UpgradeMediator>(4));
    EXPECT_EQ(lastAlertMsg(), "该建筑等级已达上限");
    EXPECT_FALSE(popUp());
    EXPECT_TRUE(layer("p").empty());
}

// Each pair is a building's index and the id of the material that its request to friends must
// name.
class UpgradeAskFriends : public UpgradePopUp, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(UpgradeAskFriends, NamesTheBuildingsMaterialAndCloses) {
    const auto [building, material] = GetParam();
    popUpStandIn("AskforGiftMediator");
    bootHome();
    Json buildings = HomeSteps::buildings();
    // Nine items are needed and the player is short of them, which is what brings up the button
    // for asking friends.
    buildings[building]["zysl"] = 9;
    enterHome(city({{"binfo", buildings}}));
    facade().registerMediator(std::make_shared<UpgradeMediator>(building));
    tap("p.UpgradeMediator.askforBtn");
    // The inherited lookup by name is meant here, not the fixture's own popUp(), which takes no
    // argument.
    auto ask = HomeSteps::popUp("AskforGiftMediator");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->args.params, (Json{{"clid", material}}));
    EXPECT_EQ(ask->args.view, game->popUpMc);
    EXPECT_FALSE(popUp());
}
// The tavern asks for material 2, the territory for 5.
INSTANTIATE_TEST_SUITE_P(Buildings, UpgradeAskFriends, ::testing::Values(std::pair{4, 2}, std::pair{2, 5}));

TEST_F(UpgradePopUp, ItClosesByItsButtonAnyDismissedAlertOrARechargeConfirmed) {
    openMarketUpgrade(5, 5);
    tap("p.UpgradeMediator.closeBtn");
    EXPECT_FALSE(popUp());
    EXPECT_EQ(presses.back(), "closeBtn");

    facade().registerMediator(std::make_shared<UpgradeMediator>(1));
    // The tag does not matter for a dismissal: any cancelled alert closes the pop-up.
    facade().sendNotification(GameFacade::ALERT_CANCEL, Json("whatever"));
    EXPECT_FALSE(popUp());

    facade().registerMediator(std::make_shared<UpgradeMediator>(1));
    // A confirmation is judged by its tag. An unknown one leaves the pop-up open, and the recharge
    // tag closes it.
    facade().sendNotification(GameFacade::ALERT_OK, Json("other"));
    EXPECT_TRUE(popUp());
    facade().sendNotification(GameFacade::ALERT_OK, Json("chongYuanBao"));
    EXPECT_FALSE(popUp());
}

} // namespace
