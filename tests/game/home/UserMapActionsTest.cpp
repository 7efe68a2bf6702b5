// The home city's mine and levy: the refusals before sending, the per-second
// countdowns, the effects of the replies and the redraws after changes elsewhere.
#include "game/home/HomeSteps.h"
#include "model/StatusProxy.h"

using rt::Json;

namespace {

// Fixture for what the home city does while it is open: mining, levying, the ticking countdowns
// and the redraws. The tests tap or send a notification, feed a server reply where one is due, and
// then compare the city record, the alerts and the effect clips lying on the city.
class HomeActions : public HomeSteps {
  protected:
    // The body says how many seconds have passed, so one notification can stand for several
    // seconds at once.
    void second(int seconds) { facade().sendNotification(GameFacade::SECOND_TIMER, Json(seconds)); }
    // The effect clips of a class lying on the city.
    std::vector<std::shared_ptr<rt::MovieClip>> effects(const std::string& cls) const {
        std::vector<std::shared_ptr<rt::MovieClip>> out;
        // Only direct children of the city's clip are looked at. Effects that have finished are
        // gone from the list, so an empty result also proves the clean-up.
        for (const auto& c : home()->thisMc->children())
            if (c->className() == cls) out.push_back(std::static_pointer_cast<rt::MovieClip>(c));
        return out;
    }
    // The digits drawn in the flying label's inner clip.
    static std::string labelAmount(const rt::MovieClip& label) {
        // A label without its inner clip gives an empty string, which fails the comparison instead
        // of dereferencing null.
        auto inner = label.child<rt::MovieClip>("mc");
        return inner ? glyphsOf(inner->getChildByName("zljb").get()) : "";
    }
};

TEST_F(HomeActions, MiningIsRefusedWhenTheDaysMiningsAreUsedEvenWithTheMineReady) {
    // The mine is ready in every other way: no countdown, and state 2 in the first place of the
    // list. Three of three minings used is the one reason left to refuse.
    openHome(city({{"kscd", 0}, {"ykccs", 3}, {"kczcs", 3}, {"jzzt", "2,0,0,0,0,0"}}));
    // Taken after the city is open, because opening it has requests of its own. An unchanged count
    // then shows that the refusal came before anything was sent.
    const size_t sent = http().requests().size();
    tap(at("btnKS"));
    tap(at("btnKSm.btnKC"));
    EXPECT_EQ(lastAlertMsg(), "您的矿山今天开采次数已用完了!");
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_EQ(presses.back(), "btnKC");
}

TEST_F(HomeActions, MiningWaitsForTheCountdown) {
    openHome(city({{"kscd", 30}, {"ykccs", 0}}));
    const size_t sent = http().requests().size();
    tap(at("btnKS"));
    tap(at("btnKSm.btnKC"));
    EXPECT_EQ(lastAlertMsg(), "未到开采时间");
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_TRUE(home()->openMenu()) << "the menu stays";
}

TEST_F(HomeActions, MiningClosesTheMenuPlaysTheDiggingUntilTheReplyAndSends) {
    Json record = city({{"ykccs", 0}, {"jzzt", "2,0,0,0,0,0"}});
    // A countdown that is absent reads as -1, which counts as run out and does not hold the mining
    // back.
    record.erase("kscd"); // no countdown given: the mine can be worked at once
    openHome(record);
    EXPECT_EQ(home()->mineCountdown(), -1);
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(at("btnKS"));
    tap(at("btnKSm.btnKC"));
    // The menu closes and the digging starts as soon as the request goes out. Neither waits for
    // the server.
    EXPECT_FALSE(home()->openMenu());
    EXPECT_EQ(task(), "ksck");
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(25), 1);
    ASSERT_TRUE(home()->miningEffect());
    EXPECT_EQ(home()->miningEffect()->className(), "ovra_tx_ck");
    EXPECT_EQ(home()->miningEffect()->x(), 21);
    EXPECT_EQ(home()->miningEffect()->y(), 158);
    EXPECT_GE(heardCount(GameFacade::RENDER_OK), renders + 2); // the menu's and the mining's
    // Three seconds pass without a reply, so a clip that played only once would already have gone.
    // The reply is what ends the digging.
    advance(3000);
    EXPECT_TRUE(home()->miningEffect()->parent()) << "it loops";
    reply({{"status", 0}, {"kscd", 300}, {"hqtq", 800}, {"jllx", 2}});
    EXPECT_FALSE(home()->miningEffect());
    EXPECT_TRUE(effects("ovra_tx_ck").empty());
}

TEST_F(HomeActions, ASecondTimerOfFiveLowersBothCountdownsByFiveAndGrowsTheTreasuryOnce) {
    bootHome();
    // One timer adds a sixtieth of this, 90 / 60 = 1.5, whatever number of seconds it carries.
    // After a timer of five the treasury holds 10 + 1.5 = 11.5, not 17.5, while both countdowns
    // drop by the full five.
    cityRecord->dwsszl = 90;
    enterHome(city({{"kscd", 30}, {"sccd", 600}, {"scljtq", 10}}));
    second(5);
    EXPECT_EQ(home()->mineCountdown(), 25);
    EXPECT_EQ(cityRecord->sccd, 595);
    EXPECT_DOUBLE_EQ(cityRecord->scljtq, 11.5);
    // Full: it stands.
    cityRecord->scljtq = 366;
    second(1);
    EXPECT_DOUBLE_EQ(cityRecord->scljtq, 366);
}

TEST_F(HomeActions, TheMineMenuCountsDownAndGoesWhenTheMineIsReady) {
    bootHome();
    // Gives the mine's button a hunt badge, so that the test can see what opening the menu does to
    // it.
    user->tbycs = 2;
    enterHome(city({{"kscd", 3}, {"jzzt", "0,0,0,0,0,0"}}));
    tap(at("btnKS"));
    second(2);
    EXPECT_TRUE(shown(at("btnKSm.mcSJ")));
    EXPECT_EQ(textOf(at("btnKSm.mcSJ.txtSJ")), "00:00:01\n后开采");
    // The countdown goes from 1 to -1, past zero without touching it, so readiness cannot depend
    // on meeting zero exactly.
    second(2);
    EXPECT_FALSE(home()->openMenu());
    EXPECT_FALSE(find(at("menuMask")));
    // Running out changes the mine's state from 0 to 2 in the record, and the bubble over the mine
    // follows that state.
    EXPECT_EQ(cityRecord->jzzt[0], "2");
    ASSERT_TRUE(home()->bubble(0));
    EXPECT_EQ(home()->bubble(0)->className(), "ovra_bsck");
    // The hunt badge the menu hid stays hidden until a menu closes again.
    EXPECT_FALSE(shown(at("btnKS.mcTb")));
    // Without the guard the value would fall to -6.
    second(5);
    EXPECT_EQ(home()->mineCountdown(), -1) << "a countdown that has run out is left alone";
}

TEST_F(HomeActions, AMineReadyBelowTheMinesLevelBringsNoBubbleToSee) {
    bootHome();
    user->level = 1; // the mine is hidden until level 6
    enterHome(city({{"kscd", 2}, {"jzzt", "0,0,0,0,0,0"}}));
    ASSERT_FALSE(shown(at("btnKS")));
    second(3);
    EXPECT_EQ(cityRecord->jzzt[0], "2");
    // State and bubble are brought up to date even for a building that is not shown. Only the
    // bubble's visibility follows the building.
    ASSERT_TRUE(home()->bubble(0));
    EXPECT_FALSE(home()->bubble(0)->visible()) << "no bubble over a hidden building";
}

TEST_F(HomeActions, TheLevyCountdownEndsInTheLevyBubbleAndClosesTheMarketsMenu) {
    openHome(city({{"sccd", 2}}));
    tap(at("btnZS"));
    // More seconds pass than were left. Unlike the mine's countdown, this one stops at 0 instead
    // of becoming -3.
    second(5);
    EXPECT_EQ(cityRecord->sccd, 0);
    // State 3 in the second place means that the levy is ready.
    EXPECT_EQ(cityRecord->jzzt[1], "3");
    EXPECT_FALSE(home()->openMenu());
    ASSERT_TRUE(home()->bubble(1));
    EXPECT_EQ(home()->bubble(1)->className(), "ovra_bszs");
}

TEST_F(HomeActions, NothingCountsBeforeTheCityIsDrawn) {
    bootHome();
    // The login alone has arrived and the city has not been entered. The countdown is set after
    // it, so the login cannot have overwritten the value being watched.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    cityRecord->sccd = 10;
    second(5);
    EXPECT_EQ(cityRecord->sccd, 10);
}

TEST_F(HomeActions, LevyingAnOccupiedCityAsksFirst) {
    openHome(city({{"jzzt", "0,3,0,0,0,0"}, {"scljtq", 400}, {"oct", 1}, {"uid", 600}, {"un", "高俅"}}));
    // With the levy ready, tapping the building starts it straight away without opening a menu.
    // The occupier makes it stop to ask first.
    tap(at("btnZS"));
    EXPECT_EQ(lastAlertMsg(), "现在征税将会上缴10%铜钱给占领者，确定继续收税？");
    EXPECT_EQ(lastTag(), "收税");
    EXPECT_NE(task(), "sczs");
    answerOk();
    EXPECT_EQ(task(), "sczs");
    // An ordinary levy leaves this parameter empty, while a forced one sends 1.
    EXPECT_EQ(param("hyb"), "");
}

// Groups the tests of the forced levy, which is paid for and is reached through the market's menu.
class HomeForcedLevy : public HomeActions {};

TEST_F(HomeForcedLevy, OpensAtLevelSeven) {
    bootHome();
    // One below the level that opens it.
    user->level = 6;
    cityRecord->qzcs = 3;
    enterHome();
    tap(at("btnZS"));
    // Read after the menu has opened, since that tap may count as a press itself. A refusal for
    // the level records no press, unlike the refusals of mining.
    const size_t pressesBefore = presses.size();
    tap(at("btnZSm.btnQZ"));
    EXPECT_EQ(lastAlertMsg(), "此功能7级开放");
    EXPECT_EQ(presses.size(), pressesBefore);
}

TEST_F(HomeForcedLevy, WithoutLimitItIsOfferedAndPaidFor) {
    bootHome();
    // -1 stands for no limit and must not be taken for none left. The two amounts below it are the
    // price and the gain that the question quotes.
    cityRecord->qzcs = -1;
    cityRecord->qzyb = 10;
    cityRecord->qztq = 2000;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnQZ"));
    EXPECT_EQ(lastAlertMsg(), "本次强征花费10元宝，可获得2000铜钱，是否强征？");
    EXPECT_EQ(lastTag(), "qiangzheng");
    answerOk();
    EXPECT_EQ(task(), "sczs");
    EXPECT_EQ(param("hyb"), "1");
}

TEST_F(HomeForcedLevy, NoneLeftSaysTheDailyLimit) {
    bootHome();
    // Zero is the used-up case. The player hears of the limit and is asked nothing.
    cityRecord->qzcs = 0;
    enterHome();
    tap(at("btnZS"));
    tap(at("btnZSm.btnQZ"));
    EXPECT_EQ(lastAlertMsg(), "每天最多可以强征5次！");
}

TEST_F(HomeActions, AMiningThatFindsAnItemPlaysTheFindAndTheLabelWithItsCount) {
    openHome(city({{"kscd", 0}, {"ykccs", 0}, {"jzzt", "2,0,0,0,0,0"}}));
    // The listener has to be in place before the reply, because the effects send this notification
    // while they play.
    auto landed = listen({"tx_tqevent"}, "CopperLog");
    tap(at("btnKS"));
    tap(at("btnKSm.btnKC"));
    // Kind 3 is a find. The label then shows the count of 2 and leaves out the 900 copper that
    // comes in the same reply.
    reply({{"status", 0},
           {"kscd", 300},
           {"jllx", 3},
           {"sl", 2},
           {"hqtq", 900},
           {"list", Json::array({{{"wid", 1}, {"djid", 7}, {"num", 2}}})}});
    // One more than the reply's 300, to make up for the next tick.
    EXPECT_EQ(home()->mineCountdown(), 301);
    EXPECT_EQ(cityRecord->jzzt[0], "0");
    EXPECT_FALSE(home()->bubble(0));
    ASSERT_EQ(effects("ovra_tx_wk2").size(), 1u);
    EXPECT_EQ(effects("ovra_tx_wk2")[0]->x(), 55);
    EXPECT_EQ(effects("ovra_tx_wk2")[0]->y(), 130);
    EXPECT_TRUE(effects("ovra_tx_feizi").empty()) << "the label waits 400 ms";
    advance(400);
    ASSERT_EQ(effects("ovra_tx_feizi").size(), 1u);
    auto label = effects("ovra_tx_feizi")[0];
    // The inner clip's frame tells what was gained: 3 for an item, 2 for copper from a levy.
    EXPECT_EQ(label->child<rt::MovieClip>("mc")->currentFrame(), 3);
    EXPECT_EQ(labelAmount(*label), "2");
    advance(200);
    EXPECT_TRUE(landed->heard("tx_tqevent")) << "the label sends it on its frame 2";
    // Effects played once take themselves away.
    advance(5000);
    EXPECT_TRUE(effects("ovra_tx_wk2").empty());
    EXPECT_TRUE(effects("ovra_tx_feizi").empty());
}

TEST_F(HomeActions, AMiningOfCopperPlaysTheCoinsThenTheLabelWithTheCopper) {
    openHome(city({{"kscd", 0}, {"ykccs", 0}, {"jzzt", "2,0,0,0,0,0"}}));
    auto landed = listen({"tx_tqevent"}, "CopperLog");
    tap(at("btnKS"));
    tap(at("btnKSm.btnKC"));
    reply({{"status", 0}, {"jllx", 2}, {"hqtq", 900}});
    // The absent value counts as -1, and the usual extra second brings it to 0.
    EXPECT_EQ(home()->mineCountdown(), 0) << "no countdown given: -1 + 1";
    EXPECT_EQ(cityRecord->jzzt[0], "2") << "the state as the reply left it";
    ASSERT_EQ(effects("ovra_tx_q").size(), 1u);
    EXPECT_EQ(effects("ovra_tx_q")[0]->x(), 30);
    EXPECT_EQ(effects("ovra_tx_q")[0]->y(), 210);
    EXPECT_FALSE(landed->heard("tx_tqevent"));
    advance(100);
    EXPECT_TRUE(landed->heard("tx_tqevent")) << "the coins send it on their frame 2";
    // The clock now stands at 1100 ms after the reply and the label is not there yet. It has to
    // appear within the next 100 ms, once the coins have had their time.
    advance(1000);
    EXPECT_TRUE(effects("ovra_tx_feizi").empty());
    advance(100);
    ASSERT_EQ(effects("ovra_tx_feizi").size(), 1u);
    EXPECT_EQ(labelAmount(*effects("ovra_tx_feizi")[0]), "900");
}

// Each pair is a status the server may answer with and the message the player should then see.
class HomeMiningRefused : public HomeActions,
                          public ::testing::WithParamInterface<std::pair<int, std::string>> {};

TEST_P(HomeMiningRefused, ByTheServerSaysWhy) {
    const auto& [code, text] = GetParam();
    openHome(city({{"kscd", 0}, {"ykccs", 0}}));
    tap(at("btnKS"));
    tap(at("btnKSm.btnKC"));
    // The city let the request out, so this refusal can come only from the reply. It must bring
    // the message and no coins.
    reply({{"status", code}});
    EXPECT_EQ(lastAlertMsg(), text);
    EXPECT_TRUE(effects("ovra_tx_q").empty());
}
// The text for 1003 ends in a full-width exclamation mark, while the city's own refusal before
// sending ends in an ASCII one, so the two strings are not interchangeable.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HomeMiningRefused,
    ::testing::Values(std::pair<int, std::string>{1001, "不能开采！背包已满，请先整理或扩容！"},
                      std::pair<int, std::string>{1003, "您的矿山今天开采次数已用完了！"}));

TEST_F(HomeActions, ALevyReplyCountsAgainAndPlaysTheCoinsAndTheLabel) {
    bootHome();
    cityRecord->qzcs = 2;
    enterHome(city({{"jzzt", "0,3,0,0,0,0"}, {"scljtq", 400}}));
    // No occupier and a levy that is ready: the tap sends it at once, with no question between.
    tap(at("btnZS"));
    ASSERT_EQ(task(), "sczs");
    reply(
        {{"status", 0}, {"sccd", 3600}, {"scljtq", 0}, {"hqtq", 366}, {"qzcs", 1}, {"jzzt", "0,0,0,0,0,0"}});
    EXPECT_EQ(cityRecord->sccd, 3601);
    // The reply's list puts the second place back to 0, which takes the levy bubble away.
    EXPECT_FALSE(home()->bubble(1));
    EXPECT_EQ(digits(at("btnZS.mcQz")), 1);
    ASSERT_EQ(effects("ovra_tx_q").size(), 1u);
    EXPECT_EQ(effects("ovra_tx_q")[0]->x(), 45);
    EXPECT_EQ(effects("ovra_tx_q")[0]->y(), 275);
    // The label of a levy is out by 1000 ms, sooner than the one that follows mined copper.
    advance(1000);
    ASSERT_EQ(effects("ovra_tx_feizi").size(), 1u);
    auto label = effects("ovra_tx_feizi")[0];
    EXPECT_EQ(label->child<rt::MovieClip>("mc")->currentFrame(), 2);
    EXPECT_EQ(labelAmount(*label), "366");
    auto row = label->child<rt::MovieClip>("mc")->child<rt::Sprite>("zljb");
    EXPECT_EQ(row->x(), 180);
    EXPECT_EQ(row->scaleX(), 1.5);
}

TEST_F(HomeActions, AnUpgradeShowsItsEffectOnlyForABuilding) {
    openHome();
    tap(at("btnTJP"));
    // The id is no building's. The open menu still closes, but there is no button to lay an effect
    // on.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_OBJ_UPGRADE, Json(1001));
    EXPECT_FALSE(home()->openMenu());
    EXPECT_TRUE(effects("ovra_tx_sjcg").empty());

    tap(at("btnTJP"));
    // The notification carries the building's index alone, so the new level must already be in the
    // record when the button is redrawn.
    cityRecord->binfo[3]["jzdj"] = 7;
    facade().sendNotification(ReceiveServerEvent::RECEIVE_OBJ_UPGRADE, Json(3));
    EXPECT_FALSE(home()->openMenu());
    ASSERT_EQ(effects("ovra_tx_sjcg").size(), 1u);
    auto* button = find(at("btnTJP"));
    // Centres the effect on the button, taking it as 101 by 96. A button 121 wide would put it 10
    // to the right of the button's own edge.
    EXPECT_EQ(effects("ovra_tx_sjcg")[0]->x(), button->x() + (button->width() - 101) / 2);
    EXPECT_EQ(effects("ovra_tx_sjcg")[0]->y(), button->y() + (button->height() - 96) / 2);
    EXPECT_EQ(digits(at("btnTJP.mcDJ.mcNum")), 1);
}

TEST_F(HomeActions, ALevelUpOpensTheBlacksmithsRecordAndRedraws) {
    bootHome();
    user->level = 2;
    Json buildings = HomeSteps::buildings();
    // A locked building holds this text in place of a number. Reaching level 3 turns it into level
    // 1, in the record as well as on the button.
    buildings[3]["jzdj"] = "锁";
    enterHome(city({{"binfo", buildings}}));
    user->level = 3;
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    EXPECT_EQ(cityRecord->binfo[3]["jzdj"], 1);
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(need(at("btnTJP.mcDJ.mcNum")));
    // The holder's first child is the row of digits, and the row's first child is the leading
    // digit, whose frame label names the figure.
    auto row = std::static_pointer_cast<rt::DisplayObjectContainer>(holder->getChildAt(0));
    EXPECT_EQ(static_cast<rt::MovieClip&>(*row->getChildAt(0)).currentFrameLabel(), "_1");
    EXPECT_TRUE(shown(at("btnZhanzheng"))) << "the gating follows the new level";
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders);
}

TEST_F(HomeActions, ChangesElsewhereRedrawTheHeaderAndTheExperience) {
    openHome();
    for (const std::string& name :
         {std::string("tx_tqevent"), ReceiveServerEvent::RECEIVE_EXCHANGE,
          ReceiveServerEvent::RECEIVE_LINGQULIBAO, ReceiveServerEvent::BUQI_CAILIAO}) {
        // The level rises before each notification, so a value drawn in an earlier round cannot
        // pass for a redraw in this one.
        user->level = user->level + 1;
        facade().sendNotification(name);
        EXPECT_EQ(numberIn(at("mcHead.mcRWTX.mcDJ.mcNum")), std::to_string(user->level)) << name;
    }
    user->jingyan = 4000;
    // The experience line is checked with a notification of its own, after the four that are
    // tested on the header.
    facade().sendNotification(RenwuProxy::REWU_REFRESH_USERINFO);
    EXPECT_EQ(textOf(at("mcJYB.txtJY")), "4000 / 4200");
}

} // namespace
