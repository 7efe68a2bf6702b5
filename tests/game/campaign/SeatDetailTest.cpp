// The seat detail: the seat drawn from the seat table, the server's verdict with
// the waiting time counted down, the challenge (paid or not) handed to the battle
// screen, the way back on failures; and the ladder's rules pop-up.
#include "SeatSteps.h"
#include "rt/Assets.h"

namespace {

// Tests start from openSeat, which leaves the detail's request waiting for the test's own reply,
// or from showSeat, which ends with the detail drawn. The static members the tests read, such as
// ZhanDouMediator::fightMode, are shared state and not part of a screen.
class SeatDetail : public SeatSteps {
  protected:
    // Seats count from 1 and the table's rows from 0, so seat 97 is row 96. Seat 0 has no row, so
    // s must be at least 1.
    static std::string seat(int s, size_t f) { return rt::toText(ZuoCiProxy::zuociInfo[s - 1][f]); }
    // The catalogue without the class, as though it had never been drawn.
    static void dropClass(const std::string& name) {
        // The entries are copied into a Json of their own before clear(), since entry() hands out
        // pointers into the catalogue being emptied. The catalogue is a shared instance, so the
        // change outlasts this call and has to come before the screen that draws the class.
        auto& assets = rt::Assets::instance();
        Json classes = Json::object();
        for (const auto& c : assets.classNames())
            if (c != name) classes[c] = *assets.entry(c);
        assets.clear();
        assets.loadJson(Json{{"classes", classes}});
    }
    // Null when the clip is not a container, which is why the tests assert the result before they
    // count children.
    rt::DisplayObjectContainer* portraits() const {
        return dynamic_cast<rt::DisplayObjectContainer*>(need(std::string(DETAIL) + "icon.iconMc"));
    }
    // Back on a new ladder tab, which asks for the ladder and draws it.
    void expectBackOnTheLadder() {
        // The order matters: the new tab must be on the stack and have asked before there is a
        // request to answer, and the ladder is drawn only from that answer.
        EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", ChuangGuanMediator::NAME}));
        expectRequest({.option = "rank", .task = "qqzcxx"});
        reply({{"status", 0}});
        EXPECT_TRUE(find("r.zuociMain")) << "the ladder again";
        EXPECT_FALSE(find("r.zuociDetail"));
        EXPECT_FALSE(facade().hasMediator(ZuoCiInfoMediator::NAME));
    }
    // Sends the verdict as a notification instead of answering a request, so one drawn detail can
    // take many verdicts in a row without being opened again.
    void verdict(const Json& reply) {
        facade().sendNotification(ReceiveServerEvent::RECEIVE_ZUOCI_DETAIL, reply);
        settle();
    }
};

TEST_F(SeatDetail, AnOpenSeatFromTheTableAndNothingDrawnBeforeTheReply) {
    openSeat(97);
    EXPECT_FALSE(find("r.zuociDetail")) << "nothing before the reply";
    EXPECT_TRUE(find("r.zuociMain")) << "the ladder stays until then";
    // The player's merit is 80000 and the seat's is 76104; differing numbers show that zgTxt below
    // holds the seat's figure and not the player's.
    reply({{"status", 0}, {"zc", 98}, {"zg", 80000}});
    EXPECT_FALSE(find("r.zuociMain"));
    EXPECT_EQ(user->zg, 80000);
    EXPECT_EQ(at("xzTxt"), seat(97, 3));
    EXPECT_EQ(at("zcTxt"), "第97位");
    EXPECT_EQ(at("zgTxt"), "76104");
    EXPECT_EQ(at("mcTxt"), seat(97, 5));
    // Fields 4 and 5 of the row above, which the ladder's own rows join with a space.
    EXPECT_EQ(at("nextTxt"), seat(96, 4) + seat(96, 5)) << "the seat above, without a separator";
    EXPECT_EQ(at("infoTxt"), seat(97, 7));
    ASSERT_TRUE(portraits());
    ASSERT_EQ(portraits()->numChildren(), 1);
    EXPECT_EQ(portraits()->getChildAt(0)->className(), seat(97, 2));
    EXPECT_EQ(portraits()->getChildAt(0)->x(), 0);
    EXPECT_TRUE(showing("yxBtn"));
    EXPECT_TRUE(showing("back_btn"));
}

TEST_F(SeatDetail, TheTopSeatAndAClosedSeatWithoutItsPortrait) {
    // Before showSeat, because the portrait is created while the detail is drawn.
    dropClass("QuestIco");
    showSeat(1, {{"status", 1001}});
    // Seat 1 has no seat above it to name, so a fixed text stands in for the table's fields.
    EXPECT_EQ(at("nextTxt"), "通关");
    EXPECT_EQ(at("zgTxt"), "9999999") << "a closed seat's merit";
    EXPECT_EQ(at("xzTxt"), "天魁星");
    ASSERT_TRUE(portraits());
    EXPECT_EQ(portraits()->numChildren(), 0) << "a class the catalogue lacks shows no portrait";
    EXPECT_EQ(buttons(), "");
}

TEST_F(SeatDetail, TheVerdictDecidesTheTipAndTheChallengeButtons) {
    // The detail is drawn once and kept for all cases, so each verdict must also clear what the
    // one before it left.
    showSeat(97);
    struct Case {
        Json reply;
        const char* tip;
        const char* buttons;
    };
    // Order counts: the 0 after 3725 shows the tip emptied and ljtz changed back to tz. 3725
    // seconds are 1 * 3600 + 2 * 60 + 5, hence 01:02:05. A missing or negative lqsj counts as no
    // wait left, and 1005 gives neither a tip nor a challenge button.
    const std::vector<Case> cases{
        {{{"status", 0}}, "", "tz"},
        {{{"status", 1001}}, "暂不能挑战，请提升座次之后再来。", ""},
        {{{"status", 1002}}, "当前战功不足，占领领地和资源可以获得战功。", ""},
        {{{"status", 1003}, {"lqsj", 3725}}, "挑战等待时间：01:02:05", "ljtz"},
        {{{"status", 1003}, {"lqsj", 0}}, "", "tz"},
        {{{"status", 1003}, {"lqsj", 100}}, "挑战等待时间：00:01:40", "ljtz"},
        {{{"status", 1003}}, "", "tz"},
        {{{"status", 1003}, {"lqsj", -5}}, "", "tz"},
        {{{"status", 1004}}, "已挑战", ""},
        {{{"status", 1005}}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        verdict(c.reply);
        EXPECT_EQ(at("tip"), c.tip);
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_TRUE(showing("yxBtn"));
        EXPECT_TRUE(showing("back_btn"));
    }
}

TEST_F(SeatDetail, WaitingTimesAtTheRangesEndsSaturate) {
    showSeat(97);
    struct Case {
        Json lqsj;
        int32_t times;
        const char* buttons;
    };
    // 2147483648 is one more than an int32_t holds and must stop at 2147483647; wrapped round it
    // would be negative and offer the free challenge. Text is read as a number, and "NaN" gives 0.
    // The lowest value is written as a subtraction because 2147483648 itself does not fit an int.
    const std::vector<Case> cases{{2147483648.0, 2147483647, "ljtz"}, {4294967295.0, 2147483647, "ljtz"},
                                  {1e300, 2147483647, "ljtz"},        {"3725", 3725, "ljtz"},
                                  {-2147483648.0, -2147483647 - 1, "tz"}, {"NaN", 0, "tz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lqsj.dump());
        verdict({{"status", 1003}, {"lqsj", c.lqsj}});
        EXPECT_EQ(detail()->times, c.times);
        EXPECT_EQ(buttons(), c.buttons);
    }
    // The last case left no wait, so a new one is started. Five ticks from the saturated
    // 2147483647 give 2147483642.
    verdict({{"status", 1003}, {"lqsj", 2147483648.0}});
    tick(5);
    EXPECT_EQ(detail()->times, 2147483642);
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // huge time after it open.
    EXPECT_EQ(at("tip").rfind("挑战等待时间：", 0), 0u);
}

TEST_F(SeatDetail, TheWaitCountsDownUnderAnAlertAndEndsWithoutARequest) {
    showSeat(97, {{"status", 1003}, {"lqsj", 12}});
    // Counted after the detail's own request, so any request the countdown made would show as a
    // difference at the end.
    const size_t sent = http().requests().size();
    tick(5);
    EXPECT_EQ(at("tip"), "挑战等待时间：00:00:07");
    EXPECT_EQ(detail()->times, 7);
    // No tag here; with the tag "fail" an alert would lead back to the ladder.
    stage::showAlert({.msg = "别的提示"});
    settle();
    ASSERT_TRUE(find("a.alert"));
    tick(5);
    EXPECT_EQ(at("tip"), "挑战等待时间：00:00:02") << "the clip stays on the display under the alert";
    EXPECT_EQ(buttons(), "ljtz");
    // Only 2 seconds are left of the 12, so five more ticks would reach -3 without the stop at 0.
    tick(5);
    EXPECT_EQ(detail()->times, 0) << "not below 0";
    EXPECT_EQ(at("tip"), "");
    EXPECT_EQ(buttons(), "tz");
    tick(5);
    EXPECT_EQ(detail()->times, 0);
    EXPECT_EQ(buttons(), "tz");
    EXPECT_EQ(http().requests().size(), sent) << "the wait ends without asking again";
    EXPECT_EQ(stack().back(), ZuoCiInfoMediator::NAME) << "another alert leaves the detail";
}

TEST_F(SeatDetail, AChallengeGoesToTheBattleScreenWithTheWholeReply) {
    showSeat(97);
    // Emptied so that the first and last entries belong to the tap alone.
    heard->log.clear();
    tap(std::string(DETAIL) + "tzBtn");
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
    // hyp is 0 for the free challenge and 1 for the paid one.
    expectRequest({.option = "rank", .task = "qqzczd", .fields = {{"zc", "97"}, {"hyp", "0"}}});
    const Json fight{{"status", 0}, {"xhyp", 0}, {"zc", 97}, {"request", {{"wjxm", "林冲"}}}};
    reply(fight);
    EXPECT_EQ(toasts->count(GameFacade::CAOZUO_OK), 0u) << "nothing spent";
    EXPECT_EQ(ZhanDouMediator::fightMode, 9);
    EXPECT_EQ(ZhanDouMediator::attackTarget.value("request", Json()), fight["request"]);
    EXPECT_EQ(ZhanDouMediator::attackTarget.value("zc", 0), 97);
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
    EXPECT_EQ(user->zc, 97);
}

TEST_F(SeatDetail, TheInstantChallengeIsAskedAndPaidOnlyOnOk) {
    showSeat(97, {{"status", 1003}, {"lqsj", 10}});
    tap(std::string(DETAIL) + "ljtzBtn");
    EXPECT_EQ(lastAlert(), (Json{{"type", 2}, {"msg", "立即挑战需要消耗5银票，确定立即挑战？"}, {"tag", "qiangtiao"}}));
    // Counted with the question already up, so the comparison covers just the closing of it.
    const size_t sent = http().requests().size();
    closeAlert();
    EXPECT_EQ(http().requests().size(), sent) << "closed: nothing is sent";

    // The wait runs out while the question is up: OK still sends a paid challenge.
    tap(std::string(DETAIL) + "ljtzBtn");
    // Twice the wait of 10, so the free button is back before OK is tapped; the question keeps its
    // paid meaning even so.
    tick(20);
    EXPECT_EQ(buttons(), "tz");
    tap("a.alert.ok_btn");
    expectRequest({.option = "rank", .task = "qqzczd", .fields = {{"zc", "97"}, {"hyp", "1"}}});
    // xhyp is the amount spent, which the toast names, and yp is the new balance, which lands in
    // user->yl.
    reply({{"status", 0}, {"xhyp", 5}, {"yp", 95}, {"request", Json::object()}});
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), Json("花费5银票立即挑战！"));
    EXPECT_EQ(user->yl, 95u);
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
}

TEST_F(SeatDetail, TooFewSilverNotesLeaveTheDetailInPlace) {
    showSeat(97, {{"status", 1003}, {"lqsj", 10}});
    tap(std::string(DETAIL) + "ljtzBtn");
    tap("a.alert.ok_btn");
    ASSERT_EQ(task(), "qqzczd");
    reply({{"status", 68}, {"xyxhyp", 5}});
    EXPECT_EQ(toasts->count(GameFacade::YP_BZ), 1u);
    EXPECT_EQ(stack().back(), ZuoCiInfoMediator::NAME);
    EXPECT_TRUE(find("r.zuociDetail"));
    // An accepted challenge sets 9, so 0 shows that no fight was handed over.
    EXPECT_EQ(ZhanDouMediator::fightMode, 0);
}

// A failure goes back to the ladder, also before anything was drawn; the detail's
// clip goes up first then, so that the ladder it left is taken down.
TEST_F(SeatDetail, AFailAlertGoesBackFromADrawnDetail) {
    showSeat(97);
    // The tag is what makes this alert lead back; the countdown test's untagged one leaves the
    // detail up.
    stage::showAlert({.msg = "出错了", .tag = "fail"});
    settle();
    expectBackOnTheLadder();
}

TEST_F(SeatDetail, AFailedDetailRequestPutsTheClipUpAndGoesBack) {
    openSeat(97);
    // Cleared after opening, so the single UPDATE_CLIP counted below comes from the failed reply.
    heard->log.clear();
    reply({{"status", 500}, {"message", "服务器忙"}});
    EXPECT_EQ(lastAlertMsg(), "服务器忙");
    EXPECT_EQ(heard->count(GameFacade::UPDATE_CLIP), 1u);
    expectBackOnTheLadder();
}

TEST_F(SeatDetail, TheBoardsAndTheWayBackFromTheDetail) {
    showSeat(97);
    heard->log.clear();
    tap(std::string(DETAIL) + "yxBtn");
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
    EXPECT_EQ(ZuoCiHeroListMediator::zuoci, 97);
    EXPECT_EQ(stack().back(), ZuoCiHeroListMediator::NAME);
    // The boards open for the seat the detail showed, starting with list 0.
    expectRequest({.option = "rank", .task = "qqzcyxb", .fields = {{"zc", "97"}, {"lx", "0"}}});
}

TEST_F(SeatDetail, TheBackButtonReturnsToTheLadder) {
    showSeat(97);
    tap(std::string(DETAIL) + "back_btn");
    EXPECT_EQ(stack().back(), ChuangGuanMediator::NAME);
    expectRequest({.option = "rank", .task = "qqzcxx"});
}

TEST_F(SeatDetail, TheRulesShowTodaysMeritAndCloseOnOk) {
    openLadder();
    tap("r.zuociMain.btn_guize");
    ASSERT_TRUE(facade().hasMediator(ZuoCiGuiZeMediator::Name));
    expectRequest({.option = "rank", .task = "qqzctsxx"});
    // The first rule takes its four numbers from here: 320 gained of at most 5000, 80 lost of at
    // most 2000. sxzg comes as text and must read the same as a number.
    reply({{"status", 0}, {"hdzg", 320}, {"hdsx", 5000}, {"sxzg", "80"}, {"sxsx", 2000}});
    ASSERT_TRUE(find("p.zcGuizeUI"));
    EXPECT_EQ(textOf("p.zcGuizeUI.msg"), "1.今日战斗获得战功320（上限5000），失败损失战功80（上限2000）\n"
                                          "2.只有获得足够的战功才能获得提升座次的机会。\n"
                                          "3.战功可以通过在领地战斗和在资源点战斗中获得，但战斗失败会损失战功。\n"
                                          "4.和实力相当的对手战斗能获得较多的战功，当然，等级不代表实力。\n"
                                          "5.和资源点NPC战斗，虽然胜利几率更大，但获得的战功较少。");
    heard->log.clear();
    tap("p.zcGuizeUI.btnOk");
    EXPECT_FALSE(find("p.zcGuizeUI"));
    EXPECT_FALSE(facade().hasMediator(ZuoCiGuiZeMediator::Name));
    // Asserted, since the next lines index the log and an empty one has no entry 0.
    ASSERT_EQ(heard->log.size(), 1u) << "neither UPDATE_CLIP nor RENDER_OK";
    EXPECT_EQ(heard->log[0].name, GameFacade::ON_PRESS);
    EXPECT_TRUE(heard->log[0].body.is_null());

    // Refused: no pop-up beyond what the connection shows.
    tap("r.zuociMain.btn_guize");
    reply({{"status", 1001}});
    EXPECT_FALSE(find("p.zcGuizeUI"));
}

} // namespace
