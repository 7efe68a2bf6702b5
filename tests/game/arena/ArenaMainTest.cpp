// The arena's main screen over the home city: the milestone or the waiting reward,
// the day-over state, the title button, the battle-log lines, the clocks it runs,
// drawing from the kept state when the arena is open, and the purchase of matches.
#include "game/arena/ArenaSteps.h"

namespace {

using rt::Json;

// The tests change the user's record or answer a request, then read the texts, frames and
// visibility of the main screen's parts. redraw() lets a changed record show without a request to
// the server.
class ArenaMain : public ArenaSteps {
  protected:
    // Draws again from the record, as the collect reply makes it.
    void redraw() { facade().sendNotification(ReceiveServerEvent::RECEIVE_DUIHUAN_XUANTIE); }
};

// The tap only sends the request; the screen itself must wait for the reply, and until then the
// home city stays under the overlay.
TEST_F(ArenaMain, OpensFromTheHomeCityOnceTheInfoHasCome) {
    openHome();
    tap(at("btnLT"));
    EXPECT_EQ(task(), "hqltxx");
    EXPECT_FALSE(find("r.LeitaiMainMediator")) << "shown when the info has come";
    EXPECT_EQ(guide->getStatus(31), 1) << "the guide's arena flag";
    EXPECT_FALSE(tappable(at("btnLT"))) << "the loading overlay takes taps while the info is out";
    reply(info());
    EXPECT_EQ(layer("r"), Names{"LeitaiMainMediator"}) << "the home city went";
    EXPECT_TRUE(user->inLeitai);
    // The kept server time is the reply's less 2, just as a reply of 200000 gives 199998 in a
    // later test.
    EXPECT_EQ(user->fwqsj, 99998) << "the clock starts 2 seconds behind";
    // Frame 2 marks the tab being shown, frame 1 the other two.
    EXPECT_EQ(frameOf(main("topBtn0")), 2);
    EXPECT_EQ(frameOf(main("topBtn1")), 1);
    EXPECT_EQ(frameOf(main("topBtn2")), 1);
    EXPECT_EQ(textOf(main("ccTxt")), "10");
    EXPECT_FALSE(shown(main("dtBtn0")));
    EXPECT_FALSE(shown(main("funBtn")));
    EXPECT_TRUE(tappable(main("tiaozhanBtn")));
    EXPECT_TRUE(tappable(main("tishengBtn")));
}

// The first milestone lies at 20 matches and later ones at every tenth: 9 used leaves 20 - 9 = 11,
// and 21 used leaves 30 - 21 = 9. Exactly 30 used already points to 40. The iron for the first
// milestone drops from 2 to 1 once 10 are used. The largest int ends in 7, so 3 remain, which also
// shows that the sum doesn't overflow.
TEST_F(ArenaMain, TheMilestoneLineFollowsTheMatchesUsed) {
    struct Case {
        int used;
        std::string line;
    } cases[] = {
        {0, "再打20场领取20点声望和2个玄铁"},  {9, "再打11场领取20点声望和2个玄铁"},
        {10, "再打10场领取20点声望和1个玄铁"}, {19, "再打1场领取20点声望和1个玄铁"},
        {20, "再打10场领取50点声望和1个玄铁"}, {21, "再打9场领取50点声望和1个玄铁"},
        {30, "再打10场领取50点声望和1个玄铁"}, {2147483647, "再打3场领取50点声望和1个玄铁"},
    };
    // With sycs and ztzcs both 5 the line starts at the full 20, the case of no match used.
    openArena(info({{"sycs", 5}, {"ztzcs", 5}}));
    EXPECT_EQ(textOf(main("hyTxt")), "再打20场领取20点声望和2个玄铁");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        user->ytzcs = c.used;
        redraw();
        EXPECT_EQ(textOf(main("hyTxt")), c.line);
        // No reward waits, so the reward line stays empty beside the milestone.
        EXPECT_EQ(textOf(main("klTxt")), "");
    }
}

// The first three rows have a reward waiting, and the third shows it winning although the matches
// and the purchases are used up. The day is over only with no match left and four purchases made:
// the fifth row has a purchase to spare and the sixth has matches left, so both keep the normal
// screen.
TEST_F(ArenaMain, AWaitingRewardBeatsTheDayOverState) {
    struct Case {
        int klsw, klxt, sycs, yzjcs;
        std::string kl, hy;
        bool collect, overmc, challenge;
        int topFrame;
    } cases[] = {
        {0, 3, 5, 0, "您可以领取3个玄铁", "", true, false, true, 1},
        {8, 3, 5, 0, "您可以领取8点声望和3个玄铁", "", true, false, true, 1},
        {0, 3, 0, 4, "您可以领取3个玄铁", "", true, false, true, 1},
        {0, 0, 0, 4, "", "", false, true, false, 2},
        {0, 0, 0, 3, "", "再打15场领取20点声望和2个玄铁", false, false, true, 1},
        {0, 0, 2, 4, "", "再打15场领取20点声望和2个玄铁", false, false, true, 1},
    };
    openArena();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.klsw << "/" << c.klxt << "/" << c.sycs << "/" << c.yzjcs);
        user->klsw = c.klsw;
        user->klxt = c.klxt;
        user->sycs = c.sycs;
        user->yzjcs = c.yzjcs;
        // Five used puts the milestone 20 - 5 = 15 matches away wherever that line is shown.
        user->ytzcs = 5;
        redraw();
        EXPECT_EQ(textOf(main("klTxt")), c.kl);
        EXPECT_EQ(textOf(main("hyTxt")), c.hy);
        EXPECT_EQ(shown(main("funBtn")), c.collect);
        EXPECT_EQ(shown(main("overmc")), c.overmc);
        EXPECT_EQ(shown(main("txtbg")), !c.overmc);
        EXPECT_EQ(shown(main("tiaozhanBtn")), c.challenge);
        EXPECT_EQ(frameOf(main("top_bg")), c.topFrame);
    }
    // With the reward waiting and the day's matches and purchases gone, the
    // challenge says so.
    user->klxt = 3;
    // The waiting reward keeps the challenge button on the screen, so the tap itself has to be
    // refused.
    user->sycs = 0;
    user->yzjcs = 4;
    redraw();
    tap(main("tiaozhanBtn"));
    EXPECT_EQ(lastAlertMsg(), "您今天所有挑战次数已全部用完！");
    EXPECT_FALSE(opponentsPopUp());
}

// Only the exact text 已满 counts as the highest title; an empty next title still leaves the button.
// That case runs first, so the later ones also prove that the mark goes away again.
TEST_F(ArenaMain, TheHighestTitleShowsItsMarkInPlaceOfTheButton) {
    openArena();
    for (const char* next : {"已满", "子爵", ""}) {
        SCOPED_TRACE(next);
        user->jueweiNext = next;
        redraw();
        const bool highest = std::string(next) == "已满";
        EXPECT_EQ(shown(main("tishengBtn")), !highest);
        EXPECT_EQ(shown(main("jwtg")), highest);
    }
}

// Ages are rounded down to the largest unit that fits: 3700 seconds is 1 hour, 150 is 2 minutes,
// 60 is 1 minute and 59 stays in seconds. A time ahead of the clock shows 0 seconds, and an
// enormous age stops at the largest int. Kinds 3 and 4 are the player's own challenges won and
// lost, 1 and 2 those received; kind 5 shows nothing but its age. The replay button needs a
// message id other than 0, and a name's markup is escaped.
TEST_F(ArenaMain, LogLinesShowTheirAgeAndKindInColour) {
    const std::string age = "<font color=\"#ff0000\">";
    struct Case {
        Json line;
        std::string html;
        bool replay;
    } cases[] = {
        {logLine(7, 3700, 3), age + "1小时前</font><font color=\"#390000\">  你挑战了</font><font color=\"#9a00\">李逵</font>"
                              "<font color=\"#390000\">，胜利了！积分</font><font color=\"#cc0000\">+12</font>"
                              "<font color=\"#390000\">!</font>", true},
        {logLine(7, 150, 4), age + "2分钟前</font><font color=\"#390000\">  你挑战了</font><font color=\"#9a00\">李逵</font>"
                             "<font color=\"#390000\">，失败了！积分</font><font color=\"#cc0000\">+12</font>"
                             "<font color=\"#390000\">!</font>", true},
        {logLine(7, 59, 1), age + "59秒前</font><font color=\"#9a00\">李逵</font>"
                            "<font color=\"#390000\">  挑战了你，你胜利了!</font>", true},
        {logLine(0, -500, 2), age + "0秒前</font><font color=\"#9a00\">李逵</font>"
                              "<font color=\"#390000\">  挑战了你，你失败了!</font>", false},
        {logLine(7, 60, 5), age + "1分钟前</font>", true},
        {Json{{"sj", 99998}, {"lx", 1}, {"dsmc", "<b>王</b>"}}, age + "0秒前</font><font color=\"#9a00\">&lt;b&gt;王&lt;/b&gt;</font>"
                                                               "<font color=\"#390000\">  挑战了你，你胜利了!</font>", false},
        {logLine(7, 1e300, 3, "李逵", 1), age + "2147483647小时前</font><font color=\"#390000\">  你挑战了</font>"
                                          "<font color=\"#9a00\">李逵</font><font color=\"#390000\">，胜利了！积分</font>"
                                          "<font color=\"#cc0000\">+1</font><font color=\"#390000\">!</font>", true},
    };
    openArena();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.dump());
        // One line at a time, so the second row must stay empty with its button hidden.
        user->ltdt = Json::array({c.line});
        redraw();
        EXPECT_EQ(html(main("dtTxt0")), c.html);
        EXPECT_EQ(shown(main("dtBtn0")), c.replay);
        EXPECT_EQ(textOf(main("dtTxt1")), "");
        EXPECT_FALSE(shown(main("dtBtn1")));
    }
}

TEST_F(ArenaMain, AReplayOpensTheBattleAndAnExpiredOneEmptiesTheLog) {
    allowMissingScreen(ZhanDouMediator::NAME);
    openArena(info({{"dt", {logLine(31, 10, 3), logLine(32, 20, 1), logLine(33, 30, 2)}}}));
    EXPECT_TRUE(shown(main("dtBtn0")));
    EXPECT_TRUE(shown(main("dtBtn1")));
    // The second row's button must ask for that row's message, 32, and not the first one, 31.
    tap(main("dtBtn1"));
    expectRequest({.option = "dalei", .task = "lthf", .fields = {{"msgid", "32"}}});
    EXPECT_FALSE(tappable(main("dtBtn0"))) << "the overlay takes taps while the replay is asked";
    // The refusal carries an empty log, which replaces the kept lines and so hides both buttons.
    reply({{"status", 1001}, {"dt", Json::array()}});
    EXPECT_EQ(lastAlertMsg(), "此条信息已过期！");
    EXPECT_EQ(textOf(main("dtTxt0")), "");
    EXPECT_EQ(textOf(main("dtTxt1")), "");
    EXPECT_FALSE(shown(main("dtBtn0")));
    EXPECT_FALSE(shown(main("dtBtn1")));
    EXPECT_EQ(user->fwqsj, 99998) << "no server time came: the clock stays";
}

// Each second moves the server time up and the renewal time and cool-downs down.
TEST_F(ArenaMain, TheClockCountsDownWithoutRedrawing) {
    openArena(info({{"sxsj", 8},
                    {"dslist", {opponent(1, {{"cd", 3}}), opponent(2, {{"cd", 0}}), opponent(3, {{"cd", 100}})}},
                    {"dt", Json::array({logLine(5, 10, 5)})}}));
    // The renewal time is the reply's 8 plus 2.
    EXPECT_EQ(user->xcsxsj, 10);
    const std::string before = html(main("dtTxt0"));
    // After five seconds 99998 becomes 100003 and 10 becomes 5. A cool-down of 3 stops at 0
    // instead of going negative, and one of 100 stands at 95.
    passSeconds(5);
    EXPECT_EQ(user->fwqsj, 100003);
    EXPECT_EQ(user->xcsxsj, 5);
    EXPECT_EQ(user->dsList[0]["cd"], 0);
    EXPECT_EQ(user->dsList[1]["cd"], 0);
    EXPECT_EQ(user->dsList[2]["cd"], 95);
    EXPECT_EQ(html(main("dtTxt0")), before) << "the ages change only on a draw";
    EXPECT_EQ(sent("sxds"), 0u);

    // Running out sends one automatic renewal, and no more until it is reported.
    passSeconds(7);
    EXPECT_EQ(user->xcsxsj, 0);
    expectRequest({.option = "dalei", .task = "sxds", .fields = {{"type", "0"}}});
    EXPECT_TRUE(mainScreen()->isRequest());
    // Four more seconds at zero still send nothing, because isRequest() holds until the reply
    // arrives.
    passSeconds(1);
    passSeconds(3);
    EXPECT_EQ(sent("sxds"), 1u);
    // The reply's 300 is kept as 302, and counting goes on from there.
    reply({{"status", 0}, {"dslist", opponents(2)}, {"sxsj", 300}});
    EXPECT_FALSE(mainScreen()->isRequest());
    EXPECT_EQ(user->xcsxsj, 302);
    passSeconds(1);
    EXPECT_EQ(user->xcsxsj, 301);
    EXPECT_EQ(sent("sxds"), 1u);
}

// The main screen is still up and only the flag is cleared, so the flag alone decides whether time
// runs. 602 is the renewal time as it stood on opening.
TEST_F(ArenaMain, NothingCountsWhileTheArenaIsClosed) {
    openArena();
    user->inLeitai = false;
    passSeconds(5);
    EXPECT_EQ(user->fwqsj, 99998);
    EXPECT_EQ(user->xcsxsj, 602);
}

TEST_F(ArenaMain, AnOpenArenaDrawsWithoutARequestAndAChallengeMakesItAskAgain) {
    openArena(info({{"sycs", 7}}));
    passSeconds(10);
    // Remembered to show that coming back adds no request for the info.
    const size_t asked = sent("hqltxx");
    // Another tab and back: the main screen is built anew from the kept state.
    standIn("LeitaiPaihangMediator");
    tap(main("topBtn1"));
    EXPECT_EQ(stack().back(), "LeitaiPaihangMediator");
    // The clock had reached 99998 + 10 = 100008, and these 30 seconds must not be added.
    passSeconds(30);
    EXPECT_EQ(user->fwqsj, 100008) << "the clocks stand while another tab is shown";
    stage::switchTo(LeitaiMainMediator::NAME, stage::ShowLevel::Replace);
    EXPECT_EQ(sent("hqltxx"), asked);
    EXPECT_EQ(layer("r"), Names{"LeitaiMainMediator"});
    EXPECT_EQ(textOf(main("ccTxt")), "7");
    EXPECT_EQ(user->fwqsj, 100008) << "no server time came";

    // A challenge closes the arena: the next main screen asks again.
    user->inLeitai = false;
    // With the flag cleared, the same switch as before now sends the request, and the new server
    // time replaces the kept one.
    stage::switchTo(LeitaiMainMediator::NAME, stage::ShowLevel::Replace);
    EXPECT_EQ(task(), "hqltxx");
    reply(info({{"fwqsj", 200000}}));
    EXPECT_EQ(user->fwqsj, 199998);
}

// The record is filled by hand before the tap, so the 3 matches and the time of 500 can only come
// from the kept state. The time isn't set back by 2 either, as that happens only to a time the
// server sends.
TEST_F(ArenaMain, ARefusedInfoStillOpensTheArenaOnTheKeptState) {
    openHome();
    user->sycs = 3;
    user->fwqsj = 500;
    tap(at("btnLT"));
    reply({{"status", 1003}, {"message", "维护中"}});
    EXPECT_EQ(lastAlertMsg(), "获取挑战信息失败");
    // Asserted, because the lines below read parts of this screen.
    ASSERT_TRUE(find("r.LeitaiMainMediator"));
    EXPECT_EQ(textOf(main("ccTxt")), "3");
    EXPECT_EQ(user->fwqsj, 500) << "a refusal brings no server time";
}

// Covers the daily limit, a purchase the player can't pay for and one that goes through. The price
// in the question is the reply's xyyb, 30 here.
TEST_F(ArenaMain, ThePurchaseOfMatches) {
    openArena(info({{"xyyb", 30}, {"yzjcs", 4}}));
    tap(main("changciBtn"));
    EXPECT_EQ(lastAlertMsg(), "您今天增加次数的机会已用完，每天最多有4次补充机会！");
    EXPECT_EQ(lastAlert().value("type", 0), 1);
    closeAlert();

    user->yzjcs = 2;
    auto shortage = listen({GameFacade::YB_BZ}, "Shortage");
    // One ingot short: the question is still asked, and only its confirmation finds the shortage
    // and reports the full price of 30.
    user->yb = 29;
    tap(main("changciBtn"));
    EXPECT_EQ(lastAlertMsg(), "花费30元宝可增加10次打擂场次，确定增加？");
    EXPECT_EQ(lastTag(), "zjcc");
    answerOk();
    EXPECT_EQ(shortage->last(GameFacade::YB_BZ), Json(30));
    EXPECT_FALSE(pending()) << "no request without the ingots";

    // Exactly the price is enough. The confirmation is sent by its tag, as no question is open at
    // this point.
    user->yb = 30;
    facade().sendNotification(GameFacade::ALERT_OK, Json("zjcc"));
    expectRequest({.option = "dalei", .task = "zjcs"});
    // The message names the 30 spent from xhyb, not the 40 that xyyb now holds. The purchase count
    // goes from 2 to 3 without being part of the reply.
    reply({{"status", 0}, {"yb", 0}, {"sycs", 10}, {"xyyb", 40}, {"ztzcs", 25}, {"xhyb", 30}});
    EXPECT_EQ(lastAlertMsg(), "您花了30元宝补充了10次挑战次数！");
    EXPECT_EQ(user->yzjcs, 3);
    EXPECT_EQ(textOf(main("ccTxt")), "10");
    EXPECT_EQ(user->fwqsj, 99998) << "a purchase brings no server time";
}

// Collecting clears the kept reward, so the button goes and the milestone line, 15 matches away,
// takes its place again.
TEST_F(ArenaMain, TheWaitingRewardIsCollected) {
    openArena(info({{"klsw", 20}, {"klxt", 2}}));
    tap(main("funBtn"));
    expectRequest({.option = "dalei", .task = "dhcl"});
    reply({{"status", 0}, {"swzj", 20}, {"xtzj", 2}});
    EXPECT_FALSE(shown(main("funBtn")));
    EXPECT_EQ(textOf(main("hyTxt")), "再打15场领取20点声望和2个玄铁");
    EXPECT_EQ(textOf(main("swTxt")), "20");
}

// Leaving clears the flag and the log, so the next opening asks for the info again.
TEST_F(ArenaMain, TheCloseButtonLeavesTheArena) {
    openArena(info({{"dt", Json::array({logLine(1, 5, 3)})}}));
    tap(main("closeBtn"));
    EXPECT_FALSE(user->inLeitai);
    EXPECT_TRUE(user->ltdt.empty());
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

// The title screen lies on layer "p" and leaves the main screen under it on "r", while the tabs
// swap what is on "r".
TEST_F(ArenaMain, TheTitleOpensOverTheArenaAndTheOtherTabsReplaceIt) {
    openArena();
    tap(main("tishengBtn"));
    EXPECT_EQ(layer("p"), Names{"LeitaiUpgradeJueweiMediator"});
    EXPECT_TRUE(find("r.LeitaiMainMediator"));
    tap("p.LeitaiUpgradeJueweiMediator.closeBtn");
    EXPECT_TRUE(layer("p").empty());
    // The depth is taken before the tabs are used, to show that switching them doesn't pile up
    // screens to go back through.
    const size_t depth = stack().size();
    tap(main("topBtn0"));
    EXPECT_EQ(layer("r"), Names{"LeitaiMainMediator"});
    tap(main("topBtn2"));
    EXPECT_TRUE(missingScreens.empty());
    EXPECT_EQ(layer("r"), Names{"LeitaiGuizeMediator"});
    EXPECT_EQ(stack().size(), depth);
}

// The notification is sent directly, and both the title and the 6% in the message come from its
// body.
TEST_F(ArenaMain, ARaisedTitleIsAnnounced) {
    openArena();
    facade().sendNotification(ReceiveServerEvent::RECEIVE_TISHENG_JUEWEI, Json{{"dqjw", "伯爵"}, {"dqjc", 6}});
    EXPECT_EQ(lastAlertMsg(), "恭喜您的爵位提升至伯爵,您所有的武将属性均提升6%");
}

} // namespace
