// What the visitor does in another player's city and how the city answers: mining
// and levying, gifts, friends, robbing, attacking and rescuing, withdrawing, the
// holder's profit and the defence strategy.
#include "game/home/OtherCitySteps.h"
#include "view/GiftOperationMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"

using rt::Json;

namespace {

// Drives the actions a visitor can take in another player's city and checks the request sent, the
// alert or toast shown and the change in the city's record and buttons. A test usually opens the
// visit with a record shaped for one case, taps a button or sends the notification behind it, then
// feeds in the server's reply with reply(). Player 500123 stands for the visitor, so held(500123)
// is a city the visitor's own general occupies, while held(700001) belongs to a third player. The
// order matters: a request is inspected with task() and param() before its reply is given.
class OtherActions : public OtherCitySteps {
  protected:
    // Counts direct children of the city's clip by class name; an effect nested deeper would not
    // be found.
    size_t effectsOf(const std::string& cls) const {
        size_t n = 0;
        for (const auto& c : other()->thisMc->children())
            if (c->className() == cls) ++n;
        return n;
    }
};

TEST_F(OtherActions, MiningAReadyMineDigsUntilTheReplyAndMarksTheHomeForReloading) {
    openVisit(held(500123, {{"jzzt", "2,3,0,0,0,0"}}));
    tap(in("btnKS"));
    EXPECT_EQ(task(), "zlck");
    EXPECT_EQ(param("tuid"), "600123");
    ASSERT_TRUE(other()->miningEffect());
    EXPECT_EQ(other()->miningEffect()->className(), "ovra_tx_ck");
    // 123 is just a non-zero marker: the 0 checked below can then come from nothing but the
    // handling of the reply.
    cityRecord->getCityInfoTimeInterval = 123;
    reply({{"status", 0}, {"jllx", 2}, {"hqtq", 700}});
    EXPECT_FALSE(other()->miningEffect());
    // Entry 0 of jzzt belongs to the mine. The record opened with 2 there (ready), and the dig
    // sets it to 0, which takes the bubble away as well.
    EXPECT_EQ(other()->buildingStates()[0], "0");
    EXPECT_FALSE(other()->bubble(0));
    EXPECT_EQ(effectsOf("ovra_tx_q"), 1u);
    EXPECT_EQ(cityRecord->getCityInfoTimeInterval, 0);
    // The coins land on their 42nd frame.
    auto landed = listen({"tx_tqevent"}, "CopperLog");
    // The listener is set after the reply but before time moves on. The landing must fall after 3
    // seconds and no later than 4.
    advance(3000);
    EXPECT_FALSE(landed->heard("tx_tqevent"));
    advance(1000);
    EXPECT_TRUE(landed->heard("tx_tqevent"));
}

TEST_F(OtherActions, AMineAlreadyEmptiedSaysSoAndStillMarksTheHome) {
    // The city still shows the mine as ready (2) although the server answers that it is empty, the
    // case where someone else dug first.
    openVisit(held(500123, {{"jzzt", "2,0,0,0,0,0"}}));
    tap(in("btnKS"));
    cityRecord->getCityInfoTimeInterval = 123;
    reply({{"status", 1003}});
    EXPECT_EQ(lastAlertMsg(), "你下手太慢，已被挖没了！");
    EXPECT_EQ(cityRecord->getCityInfoTimeInterval, 0);
}

TEST_F(OtherActions, TheMineAndTheMarketDoNothingUnlessReady) {
    openVisit(visited({{"jzzt", "0,0,0,0,0,0"}}));
    const size_t sent = http().requests().size();
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(in("btnKS"));
    tap(in("btnZS"));
    EXPECT_EQ(http().requests().size(), sent);
    // A tap on a building that is not ready sends no request but still reports RENDER_OK once,
    // hence two more for the two taps.
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 2);
}

// Entry 1 of jzzt is the market, and 3 marks it ready. With the visitor's own general in the city,
// the tap sends the levy with the owner's id, not the holder's.
TEST_F(OtherActions, TheHoldersLevy) {
    openVisit(held(500123, {{"jzzt", "0,3,0,0,0,0"}}));
    tap(in("btnZS"));
    EXPECT_EQ(task(), "zlzs");
    EXPECT_EQ(param("tuid"), "600123");
}

TEST_F(OtherActions, AGiftTheDayAFriendshipStartsIsRefusedHere) {
    standIns({"GiftOperationMediator"});
    // is_sl 2 brings the refusal, while 1 in the next test lets the gift screen open.
    openVisit(visited({{"gx", 1}, {"is_sl", 2}}));
    tap(in("btnGift"));
    EXPECT_EQ(lastAlertMsg(), "新添加的好友当天无法进行送礼");
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
}

TEST_F(OtherActions, AGiftOpensTheGiftScreenWithTheFlags) {
    standIns({"GiftOperationMediator"});
    openVisit(visited({{"gx", 1}, {"is_sl", 1}, {"is_sy", 0}}));
    tap(in("btnGift"));
    EXPECT_EQ(stack().back(), "GiftOperationMediator");
    EXPECT_EQ(GiftOperationMediator::role, (Json{{"tuid", 600123}, {"is_sl", 1}, {"is_sy", 0}}));
}

TEST_F(OtherActions, AFriendRequestRendersOnItsReplyAndTakesItsButtonAway) {
    openVisit(visited({{"gx", 2}, {"is_jhy", 1}}));
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(in("btnJia"));
    EXPECT_EQ(task(), "jhysq");
    EXPECT_EQ(param("option"), "social");
    // No RENDER_OK may come while the request is on its way; it is checked again after the reply,
    // when the count must have grown.
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders);
    reply({{"status", 0}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), Json("邀请已发出，请等待好友的回应"));
    EXPECT_FALSE(shown(in("btnJia")));
    EXPECT_EQ(other()->row(), (std::vector<std::string>{"btnLY", "btnExit"}));
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders);
}

TEST_F(OtherActions, AFullFriendListOffersTheNextVipLevel) {
    openVisit(visited({{"gx", 2}, {"is_jhy", 1}}));
    tap(in("btnJia"));
    reply({{"status", 1021}});
    EXPECT_EQ(lastAlertMsg(), "您的好友数量已经达到上限，请充值VIP3增加好友上限！");
    EXPECT_EQ(lastTag(), "sjvip");
    // Unlike a request that went through, a refused one leaves the button in place.
    EXPECT_TRUE(shown(in("btnJia")));
}

TEST_F(OtherActions, RemovingAFriendAsksThenGoesBackWithAToast) {
    openVisit(visited({{"gx", 1}}));
    tap(in("btnDel"));
    EXPECT_EQ(lastAlertMsg(), "确定要删除好友 林冲 吗?");
    // The tag ties the answer to this question: it is the mediator's name with deleteFriend
    // appended, and the request goes out after answerOk().
    EXPECT_EQ(lastTag(), "UserMapOtherMediatordeleteFriend");
    answerOk();
    EXPECT_EQ(task(), "deleteFriends");
    EXPECT_EQ(param("toplayersid"), "600123");
    reply({{"status", 0}, {"list", Json::array()}});
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), Json("删除好友成功!"));
    // openVisit left the depth at 1. Going back through btnExit lowers it to 0, but going back
    // after a removal does not touch it.
    EXPECT_EQ(UserMapOtherMediator::depth, 1) << "the depth stays";
}

TEST_F(OtherActions, ARobberyTakesTheRobButtonAway) {
    // Visit kind 6 matters here: with kind 7 the same is_dj 1 puts no rob button in the row.
    openVisit(visited({{"gx", 3}, {"is_dj", 1}}), 6);
    tap(in("btnJie"));
    EXPECT_EQ(task(), "setRobbery");
    reply({{"status", 0}, {"sl", 2}, {"mc", "铁矿"}, {"list", Json::array()}});
    EXPECT_EQ(lastAlertMsg(), "恭喜您打劫到2个铁矿");
    EXPECT_FALSE(shown(in("btnJie")));
}

TEST_F(OtherActions, ARobberyRefusedForAFullBagKeepsTheButton) {
    openVisit(visited({{"gx", 3}, {"is_dj", 1}}), 6);
    tap(in("btnJie"));
    reply({{"status", 1002}});
    EXPECT_EQ(lastAlertMsg(), "不能打劫！背包已满，请先整理或扩容！");
    EXPECT_TRUE(shown(in("btnJie")));
}

struct AttackCase {
    int ownerLevel;
    uint32_t playerLevel;
    std::string alert; // "": the picker
};
class OtherAttack : public OtherCitySteps, public ::testing::WithParamInterface<AttackCase> {};

// With the limit zljbxz at 5 the owner must be at least level 5 and the attacker at least 6. An
// owner of 4 is refused even for a level 12 player, 5 against 5 fails on the player's side, and 5
// against 6 opens the picker.
TEST_P(OtherAttack, ChecksBothLevelsAgainstTheLimit) {
    const AttackCase c = GetParam();
    standIns({"Occupy_ChooseWuJiangMediator"});
    bootHome();
    game->zljbxz = 5;
    user->level = c.playerLevel;
    enterHome();
    UserMapOtherMediator::depth = 0;
    visit(visited({{"level", c.ownerLevel}}));
    tap(in("btnZhan"));
    if (c.alert.empty()) {
        EXPECT_EQ(stack().back(), "Occupy_ChooseWuJiangMediator");
        EXPECT_EQ(Occupy_ChooseWuJiangMediator::target, (Json{{"mode", 1}, {"tuid", 600123}, {"cr", 1}}));
    } else {
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(stack().back(), "UserMapOtherMediator");
    }
}
INSTANTIATE_TEST_SUITE_P(Levels, OtherAttack,
                         ::testing::Values(AttackCase{4, 12, "不能攻击低于5级的玩家！"},
                                           AttackCase{5, 5, "玩家等级小于6级时不能攻击别人！"},
                                           AttackCase{5, 6, ""}));

TEST_F(OtherActions, ARescueChecksOnlyThePlayersLevel) {
    standIns({"Occupy_ChooseWuJiangMediator"});
    bootHome();
    game->zljbxz = 5;
    enterHome();
    // The owner's level 1 is below the limit of 5, which would stop an attack, and the rescue must
    // open the picker all the same. Its target carries mode 3 and no cr.
    visit(held(700001, {{"level", 1}}));
    facade().sendNotification(GameFacade::JIE_JIE);
    EXPECT_EQ(stack().back(), "Occupy_ChooseWuJiangMediator");
    EXPECT_EQ(Occupy_ChooseWuJiangMediator::target, (Json{{"mode", 3}, {"tuid", 600123}}));
}

// The first request leaves hyp empty. The server answers 1002 with a price in xyyp, and a second
// confirmation, under its own tag che1, repeats the request with hyp "1".
TEST_F(OtherActions, WithdrawingTakesTwoStepsWhenTheHalfHourIsNotOver) {
    openVisit(held(500123, {{"time", 600}}));
    facade().sendNotification(GameFacade::CHE_FANG);
    EXPECT_EQ(lastAlertMsg(), "撤防只能获得当前收益的一半，确定撤防？");
    EXPECT_EQ(lastTag(), "che");
    answerOk();
    EXPECT_EQ(task(), "qxzl");
    EXPECT_EQ(param("gid"), "9");
    EXPECT_EQ(param("tuid"), "600123");
    EXPECT_EQ(param("hyp"), "");
    reply({{"status", 1002}, {"xyyp", 20}});
    EXPECT_EQ(lastAlertMsg(), "占领的时间必须超过30分钟才能撤退！花费20银票可立即撤退，确定立即撤退？");
    EXPECT_EQ(lastTag(), "che1");
    answerOk();
    EXPECT_EQ(task(), "qxzl");
    EXPECT_EQ(param("hyp"), "1");
    // The empty uid means that nobody holds the city now, so the record falls back to status 1002
    // and the garrison box disappears, while zscl is taken over from the reply.
    reply({{"status", 0}, {"uid", ""}, {"pid", 600123}, {"hqtq", 150}, {"zscl", 1}});
    EXPECT_EQ(lastAlertMsg(), "您已从 林冲 城池撤防！您获得收益 150 铜钱");
    EXPECT_EQ((*other()->nowRole())["status"], 1002);
    EXPECT_EQ((*other()->nowRole())["zscl"], 1);
    EXPECT_FALSE(shown(in("mcHead.mcZLB")));
}

TEST_F(OtherActions, AWithdrawalWithoutGainSaysOnlyThatItIsDone) {
    openVisit(held(500123));
    facade().sendNotification(GameFacade::CHE_FANG);
    answerOk();
    // Without hqtq in the reply the alert must end after its first sentence.
    reply({{"status", 0}, {"uid", 600123}, {"pid", 600123}, {"gid", 4}});
    EXPECT_EQ(lastAlertMsg(), "您已从 林冲 城池撤防！");
}

struct HoldingCase {
    Json uid;
    int status;
};
class OtherOccupationUpdate : public OtherCitySteps, public ::testing::WithParamInterface<HoldingCase> {};

TEST_P(OtherOccupationUpdate, TheStateFollowsWhoHoldsTheCity) {
    const HoldingCase c = GetParam();
    openVisit(held(500123, {{"jzzt", "0,3,0,0,4,0"}}));
    facade().sendNotification(GameFacade::CHE_FANG);
    answerOk();
    Json reply{{"status", 0}, {"pid", 600123}, {"gid", 4}, {"zlxy", ""}};
    // A null uid in the case leaves the key out of the reply, so a missing uid is tested apart
    // from an empty one. Both give 1002; the owner's own id gives 0, and another player's id gives
    // 1001, even when sent as a string.
    if (!c.uid.is_null()) reply["uid"] = c.uid;
    this->reply(reply);
    const Json& record = *other()->nowRole();
    EXPECT_EQ(record["status"], c.status);
    // An empty declaration is replaced by "..." in the record.
    EXPECT_EQ(record["zlxy"], "...");
    // The reply has no gxj, so the 3 from held() must survive: the reply is merged into the record
    // and does not replace it.
    EXPECT_EQ(record["gxj"], 3) << "the stars stay";
    // The withdrawal resets the market (entry 1, was 3) and the tavern (entry 4, was 4).
    EXPECT_EQ(other()->buildingStates()[1], "0");
    EXPECT_EQ(other()->buildingStates()[4], "0");
}
INSTANTIATE_TEST_SUITE_P(Holders, OtherOccupationUpdate,
                         ::testing::Values(HoldingCase{Json(), 1002}, HoldingCase{Json(""), 1002},
                                           HoldingCase{Json(600123), 0}, HoldingCase{Json("700001"), 1001}));

TEST_F(OtherActions, ThePortraitWithTheReadyMarkCollectsAndShowsTheFoundItem) {
    // Time 0 puts the ready mark on the portrait at once, and with the mark showing a tap collects
    // the profit.
    openVisit(held(500123, {{"time", 0}}));
    tap(in("mcHead.mcZLB.mcTX"));
    EXPECT_EQ(task(), "sqsy");
    EXPECT_EQ(param("gid"), "9");
    EXPECT_EQ(param("pid"), "600123");
    reply(
        {{"status", 0}, {"time", 3600}, {"dzljtq", 0}, {"hqtq", 260}, {"dlmc", "铁矿"}, {"dliid", "TX064"}});
    EXPECT_EQ(textOf(in("ovra_cc_syts.txtTQ")), "260");
    EXPECT_TRUE(shown(in("ovra_cc_syts.mcJNS")));
    EXPECT_EQ(textOf(in("ovra_cc_syts.mcJNS.txtJNS")), "铁矿");
    auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(need(in("ovra_cc_syts.mcJNS.iconJNS")));
    ASSERT_EQ(icon->numChildren(), 1);
    EXPECT_EQ(icon->getChildAt(0)->className(), "TX064");
    // The new waiting time goes into the record and hides the mark again until it has run out.
    EXPECT_EQ((*other()->nowRole())["time"], 3600);
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcTX.mcSY")));
    tap(in("ovra_cc_syts.btnOk"));
    EXPECT_FALSE(find(in("ovra_cc_syts")));
}

TEST_F(OtherActions, AProfitNoticeWithAnUnknownPictureShowsTheNameAlone) {
    openVisit(held(500123, {{"time", 0}}));
    tap(in("mcHead.mcZLB.mcTX"));
    // mcHead is a part of the city's header and no item picture, so the holder must stay empty
    // instead of drawing it.
    reply({{"status", 0}, {"time", 3600}, {"hqtq", 260}, {"dlmc", "铁矿"}, {"dliid", "mcHead"}});
    EXPECT_TRUE(shown(in("ovra_cc_syts.mcJNS")));
    auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(need(in("ovra_cc_syts.mcJNS.iconJNS")));
    EXPECT_EQ(icon->numChildren(), 0);
}

TEST_F(OtherActions, ProfitNotDueCorrectsTheTimeAndADrivenOutGeneralIsSaid) {
    openVisit(held(500123, {{"time", 0}}));
    tap(in("mcHead.mcZLB.mcTX"));
    // The status comes as a string here and must be understood like the number 1002. The record's
    // time becomes 30 from ltt, with no profit notice.
    reply({{"status", "1002"}, {"ltt", 30}});
    EXPECT_EQ((*other()->nowRole())["time"], 30);
    EXPECT_TRUE(noticeTexts().empty());
    // 31 seconds outlast the corrected 30, so the mark is back and the next tap collects again.
    advance(31000);
    tap(in("mcHead.mcZLB.mcTX"));
    reply({{"status", 1021}, {"uid", 700001}, {"pid", 600123}, {"gid", 5}, {"un", "高俅"}});
    EXPECT_EQ(lastAlertMsg(), "您已被驱逐出此城！");
    EXPECT_EQ((*other()->nowRole())["status"], 1001);
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcTX.mcSY")));
}

TEST_F(OtherActions, AStrategyRefusedBecauseTheCityChangedHandsRedrawsItsHolder) {
    openVisit(held(500123));
    cityRecord->szgfcl(3, 600123);
    // The refusal brings the new holder's data along, and the header must show it without another
    // load of the city.
    reply({{"status", 1021}, {"uid", 700001}, {"pid", 600123}, {"gid", 5}, {"zscl", 1}, {"zlxy", "换人了"}});
    EXPECT_EQ(lastAlertMsg(), "您的城池已被其它人占领！");
    EXPECT_EQ((*other()->nowRole())["zscl"], 1);
    EXPECT_EQ(textOf(in("mcHead.mcZLB.txtZhanXY")), "换人了");
}

TEST_F(OtherActions, ThePortraitWithoutTheMarkOpensTheGarrisonPopUpOnTheSameRecord) {
    // The record's time is 0, but the general is not the visitor's own, so there is no ready mark
    // and the tap opens the garrison pop-up instead of collecting.
    openVisit(held(700001));
    tap(in("mcHead.mcZLB.mcTX"));
    EXPECT_TRUE(facade().hasMediator("ZhuShouMediator"));
    EXPECT_EQ(presses.back(), "mcTX");
}

} // namespace
