// The player's own armies at a contested site: shown at once from a held list or
// after the reply, the empty mark, a refused list, pages of three and the fall
// back, the clock within and after the site's hour and which alerts it closes, the
// recall, the paid recall and the speed-up with their prices and the shortage
// prompt, the picker, and a fresh list on every visit.
#include <functional>

#include "game/zhulu/ZhuLuArmiesSteps.h"

namespace {

// Opens the player's own armies, answers the list request and works the rows, the pager and the
// questions by taps and ticks. The list lives in the model's jglb, which the screen redraws from:
// ticks lower its times and drop arrived armies, successful replies change or remove entries, and
// leaving the screen sets it to null. That null is what makes the next visit ask the server again.
// Paid actions pass through a question first and send their request only once it is confirmed, so
// the tests count requests on both sides of the answer.
class ZhuLuJglb : public ZhuLuArmiesSteps {
  protected:
    // The screen pushed as the detail pushes it, its list asked for.
    void pushOwn() {
        stage::switchTo("Opener", stage::ShowLevel::Push);
        stage::switchTo(ZhuLuJglbMediator::NAME, stage::ShowLevel::Push);
    }
    // Needs jglb to be null, as a held list is shown without a request and the task check would
    // then fail.
    void openOwn(const Json& list) {
        pushOwn();
        ASSERT_EQ(task(), "zlzydzkxx");
        reply(listReply(list));
        ASSERT_TRUE(find(own(""))) << "the clip did not come";
    }
    std::shared_ptr<ZhuLuJglbMediator> screen() const {
        return facade().retrieveMediatorAs<ZhuLuJglbMediator>(ZhuLuJglbMediator::NAME);
    }
    // A hidden page text reads as "-", which keeps it apart from a shown but empty one.
    std::string pageText() const { return shown(own("txt_pageInfo")) ? textOf(own("txt_pageInfo")) : "-"; }
    // Page up, page down.
    std::pair<bool, bool> pager() const { return {shown(own("btn_pageUp")), shown(own("btn_pageDown"))}; }
    // The row texts without their times, for checks that should not depend on how many seconds
    // have passed.
    std::vector<std::string> generals() const {
        std::vector<std::string> out;
        for (int k = 0; k < ZhuLuJglbMediator::ROWS; ++k)
            out.push_back(shown(ownRow(k)) ? textOf(ownRow(k, "txt_info")) : "");
        return out;
    }
    // The expected sentence for a general; the place is that of the site set in SetUp.
    static std::string going(const std::string& general) { return "我军的" + general + "正在前往北京进行占领"; }
    void back() { stage::switchTo("", stage::ShowLevel::Back); }
};

TEST_F(ZhuLuJglb, AfterTheReplyOrAtOnceFromAHeldList) {
    pushOwn();
    expectRequest({.option = "zyd", .task = "zlzydzkxx", .fields = {{"zydid", "4"}}});
    EXPECT_EQ(find(own("")), nullptr) << "unseen until the list comes";
    EXPECT_EQ(count(GameFacade::RENDER_OK), 0u);
    EXPECT_EQ(readyOf(ZhuLuJglbMediator::NAME), 0u);

    // 2400 s are 00:40:00 and 65 s are 00:01:05. The second name has angle brackets to be escaped
    // inside the coloured html.
    reply(listReply(Json::array({army(74, 2400, "秦明"), army(76, 65, "关<胜>")})));
    EXPECT_EQ(layer("r"), std::vector<std::string>{ZhuLuJglbMediator::NAME});
    EXPECT_EQ(readyOf(ZhuLuJglbMediator::NAME), 1u);
    EXPECT_EQ(count(GameFacade::RENDER_OK), 1u);
    EXPECT_EQ(ownRows(), (std::vector<std::string>{going("秦明") + " 00:40:00", going("关<胜>") + " 00:01:05", ""}));
    const std::string h = html(ownRow(1, "txt_info"));
    EXPECT_NE(h.find("<font color=\"#ff0000\">关&lt;胜&gt;</font>"), std::string::npos) << h;
    EXPECT_NE(h.find("<font color=\"#339999\">北京</font>"), std::string::npos) << h;
    EXPECT_FALSE(shown(own("mc_none")));
    EXPECT_EQ(pageText(), "1/1");
    EXPECT_EQ(pager(), std::make_pair(false, false));
    EXPECT_TRUE(shown(own("btn_zl")));
    for (const char* b : {"btn_zh", "btn_ljzh", "btn_jxj"})
        EXPECT_TRUE(tappable(ownRow(1, b))) << b;
    for (const char* b : {"btn_zl", "btn_fh"})
        EXPECT_TRUE(tappable(own(b))) << b;

    // A list the model already holds shows without a request.
    back();
    // Set only after going back, because leaving the screen empties the list and would wipe it.
    res()->jglb = armies({300});
    const size_t before = sent();
    pushOwn();
    // The request count shows that the held list was enough.
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(layer("r"), std::vector<std::string>{ZhuLuJglbMediator::NAME});
    EXPECT_EQ(generals(), (std::vector<std::string>{going("将71"), "", ""}));
    EXPECT_EQ(count(GameFacade::RENDER_OK), 2u);
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}

TEST_F(ZhuLuJglb, NoArmiesShowTheEmptyMark) {
    pushOwn();
    // Status 1021 means no armies here: the screen is shown with its empty mark and does not go
    // back as it does for a refusal.
    reply({{"status", 1021}});
    EXPECT_EQ(layer("r"), std::vector<std::string>{ZhuLuJglbMediator::NAME});
    EXPECT_TRUE(shown(own("mc_none")));
    EXPECT_EQ(ownRows(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(pageText(), "-");
    EXPECT_EQ(pager(), std::make_pair(false, false));
    EXPECT_EQ(count(GameFacade::RENDER_OK), 1u);

    // With no rows the screen does not follow the clock: the hour ends unseen.
    clockAt(utc8(21, 0, 5));
    second();
    EXPECT_TRUE(shown(own("btn_zl")));
}

TEST_F(ZhuLuJglb, ARefusedListShowsTheServersWordAndGoesBack) {
    struct Case {
        const char* what;
        Json reply;
        std::string alert; // "" none
    } cases[] = {
        {"with a message", {{"status", 1005}, {"message", "活动已结束"}}, "活动已结束"},
        {"without one", {{"status", 1005}}, ""},
    };
    for (const auto& c : cases) {
        const size_t alertsBefore = alerts->count(ReceiveServerEvent::RECEIVE_ERROR_TIP);
        pushOwn();
        reply(c.reply);
        EXPECT_EQ(top(), "Opener") << c.what;
        EXPECT_EQ(find(own("")), nullptr) << c.what;
        // One alert more than before the push when there is a message, none otherwise; the counter
        // is not reset between the cases.
        EXPECT_EQ(alerts->count(ReceiveServerEvent::RECEIVE_ERROR_TIP), alertsBefore + (c.alert.empty() ? 0 : 1))
            << c.what;
        if (!c.alert.empty()) {
            EXPECT_EQ(lastAlertMsg(), c.alert) << c.what;
        }
        if (openAlert()) closeAlert();
    }
}

TEST_F(ZhuLuJglb, PagesOfThreeAndTheFallBackWhenTheLastPageEmpties) {
    // Four armies make two pages, and the fourth alone on page 2 has just 2 s left.
    openOwn(armies({100, 200, 300, 2}));
    EXPECT_EQ(pageText(), "1/2");
    EXPECT_EQ(pager(), std::make_pair(false, true));
    EXPECT_EQ(generals(), (std::vector<std::string>{going("将71"), going("将72"), going("将73")}));
    tap(own("btn_pageDown"));
    EXPECT_EQ(pageText(), "2/2");
    EXPECT_EQ(pager(), std::make_pair(true, false));
    EXPECT_EQ(generals(), (std::vector<std::string>{going("将74"), "", ""}));
    EXPECT_EQ(screen()->curpage(), 2);

    // A tick of 3 s takes the army at 2 s to 0 and drops it: page 1 on the same redraw.
    second(3);
    EXPECT_EQ(pageText(), "1/1");
    EXPECT_EQ(pager(), std::make_pair(false, false));
    // The whole 3 s come off the armies on the other page too: 97 s, 197 s and 297 s.
    EXPECT_EQ(ownRows(), (std::vector<std::string>{going("将71") + " 00:01:37", going("将72") + " 00:03:17",
                                                   going("将73") + " 00:04:57"}));
    EXPECT_EQ(res()->jglb.size(), 3u);
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}

TEST_F(ZhuLuJglb, EachVisitStartsOnPageOneWithAFreshList) {
    openOwn(armies({100, 200, 300, 400}));
    tap(own("btn_pageDown"));
    ASSERT_EQ(pageText(), "2/2");
    back();
    // Null and not merely empty: an empty array would be a list, and only null leads to a new
    // request.
    EXPECT_TRUE(res()->jglb.is_null()) << "the removal empties the list";
    // The same four armies again, so a page number kept from the last visit would show as 2/2.
    openOwn(armies({100, 200, 300, 400}));
    EXPECT_EQ(pageText(), "1/2");
}

TEST_F(ZhuLuJglb, TheClockWithinTheHourCountsDown) {
    // Times as a number, as text, just above the int range and far beyond it.
    openOwn(Json::array({army(71, 10), army(72, "90"), army(73, 2147483648.0), army(74, 1e300)}));
    second(1);
    EXPECT_EQ(res()->jglb[0]["time"], 9);
    // The time sent as text is kept as a number once a tick has counted it down.
    EXPECT_EQ(res()->jglb[1]["time"], 89);
    // 2147483648 - 1. Had the time been cut to the int range before the subtraction, this would be
    // 2147483646.
    EXPECT_EQ(res()->jglb[2]["time"], 2147483647);
    EXPECT_EQ(textOf(ownRow(0, "txt_time")), "00:00:09");
    EXPECT_EQ(textOf(ownRow(1, "txt_time")), "00:01:29");
    // The first army has 9 s left and goes, so the fourth moves up from page 2 into the third row.
    second(10);
    EXPECT_EQ(generals(), (std::vector<std::string>{going("将72"), going("将73"), going("将74")}));
}

// At the end of the hour the next tick empties the list; only the screen's own
// questions go with it.
TEST_F(ZhuLuJglb, TheEndOfTheHourEmptiesTheListAndClosesOnlyItsOwnQuestion) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string tagLeft; // "" the alert went
    };
    // The first three alerts belong to this screen's own payments, the last two do not. The
    // shortage prompt has its own tag and replaces the speed-up question, so it must outlive that
    // question's closing.
    const std::vector<Case> cases{
        {"the paid-recall question", [this] { tap(ownRow(0, "btn_ljzh")); }, ""},
        {"the speed-up question", [this] { tap(ownRow(0, "btn_jxj")); }, ""},
        {"the shortage question",
         [this] {
             user->yb = 0;
             tap(ownRow(0, "btn_jxj"));
             tap("a.alert.ok_btn");
         },
         "chongYuanBao"},
        {"another screen's alert",
         [] { stage::showAlert({.msg = "别处", .kind = stage::AlertKind::Question, .tag = "ljsx"}); }, "ljsx"},
        {"the connection's again alert",
         [this] {
             tap(ownRow(0, "btn_zh"));
             failTransport();
         },
         "again"},
    };
    for (const auto& c : cases) {
        clockAt(utc8(20, 59, 59));
        // 500 s and 700 s are far from arrival, so an empty list below can only come from the end
        // of the hour.
        openOwn(armies({500, 700}));
        c.raise();
        ASSERT_TRUE(openAlert()) << c.what;
        // Taken after the alert was raised, since the recall case has already sent a request by
        // then.
        const size_t before = sent();
        // The clock is set first and the tick follows; the screen looks at the hour on a tick.
        clockAt(utc8(21));
        second();
        EXPECT_TRUE(res()->jglb.empty()) << c.what;
        EXPECT_FALSE(shown(own("btn_zl"))) << c.what;
        EXPECT_TRUE(shown(own("mc_none"))) << c.what;
        EXPECT_EQ(pageText(), "-") << c.what;
        EXPECT_EQ(ownRows(), (std::vector<std::string>{"", "", ""})) << c.what;
        EXPECT_EQ(alertTag(), c.tagLeft) << c.what;
        EXPECT_EQ(static_cast<bool>(openAlert()), !c.tagLeft.empty()) << c.what;
        EXPECT_EQ(sent(), before) << c.what;
        // Alerts that stayed are closed here, so the next case begins without one.
        if (openAlert()) closeAlert();
        back();
    }
}

TEST_F(ZhuLuJglb, ARecallDropsTheRowAndToasts) {
    openOwn(Json::array({army(74, 2400, "秦明"), army(76, 1800, "关胜"), army(77, 599, "朱仝")}));
    // Rows count from 0, so this is the middle army, and its gid 76 must appear in the request.
    tap(ownRow(1, "btn_zh"));
    expectRequest({.option = "zyd",
                   .task = "zydzd",
                   .fields = {{"type", "7"}, {"zydid", "4"}, {"gid", "76"}, {"tuid", "0"}}});
    EXPECT_EQ(screen()->dataObj().value("gid", 0), 76);
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "我军派遣的关胜正在回城");
    EXPECT_EQ(generals(), (std::vector<std::string>{going("秦明"), going("朱仝"), ""}));

    // Refused, nothing changes here.
    tap(ownRow(1, "btn_zh"));
    reply({{"status", 1005}, {"message", "无法召回"}});
    EXPECT_EQ(generals(), (std::vector<std::string>{going("秦明"), going("朱仝"), ""}));
    // The toast is still the one from the first recall, so the refusal added none.
    EXPECT_EQ(lastToast(), "我军派遣的关胜正在回城");

    // The last army recalled after the hour: the list ends with it.
    tap(ownRow(0, "btn_zh"));
    // The hour ends while the request is out and no tick follows, so the reply itself has to
    // notice it.
    clockAt(utc8(21));
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "我军派遣的秦明正在回城");
    // 朱仝 was still listed after the refusal, so the list is empty because the hour is over and not
    // because its last row went.
    EXPECT_TRUE(res()->jglb.empty());
    EXPECT_FALSE(shown(own("btn_zl")));
    EXPECT_TRUE(shown(own("mc_none")));
}

TEST_F(ZhuLuJglb, ThePaidRecallsPriceAndTheShortagePrompt) {
    // 600 s is the first time that costs 10; anything less costs 5. 599.5 must not be rounded up
    // to 600, and 1e300 must not overflow.
    const std::vector<std::pair<double, int>> prices{{600, 10}, {599, 5}, {599.5, 5}, {3600, 10}, {0, 5}, {1e300, 10}};
    for (const auto& [left, price] : prices)
        EXPECT_EQ(ZhuLuJglbMediator::fastBackPrice(left), price) << left;

    // One army on each side of the price step.
    openOwn(Json::array({army(74, 600, "秦明"), army(77, 599, "朱仝")}));
    tap(ownRow(0, "btn_ljzh"));
    EXPECT_EQ(lastAlertMsg(), "确定要花费10元宝召回秦明吗?");
    EXPECT_EQ(alertTag(), "gen_fastback");
    closeAlert();
    tap(ownRow(1, "btn_ljzh"));
    EXPECT_EQ(lastAlertMsg(), "确定要花费5元宝召回朱仝吗?");
    // The price is kept with the chosen army, and the confirmation below works with it.
    EXPECT_EQ(screen()->dataObj().value("xyyb", 0), 5);

    // Fewer gold ingots than the price: the shortage prompt with it, nothing sent.
    user->yb = 4;
    const size_t before = sent();
    tap("a.alert.ok_btn");
    EXPECT_EQ(log->last(GameFacade::YB_BZ), Json(5));
    EXPECT_EQ(sent(), before);
    closeAlert();

    // Exactly the price is enough.
    user->yb = 5;
    tap(ownRow(1, "btn_ljzh"));
    tap("a.alert.ok_btn");
    expectRequest({.option = "zyd", .task = "ldzh", .fields = {{"gid", "77"}}});
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "我军派遣的朱仝已经回城");
    EXPECT_EQ(generals(), (std::vector<std::string>{going("秦明"), "", ""}));
}

TEST_F(ZhuLuJglb, TheSpeedUpShowsItsNewTimeAtTheNextTick) {
    openOwn(Json::array({army(74, 2400, "秦明"), army(77, 599, "朱仝")}));
    user->yb = 500;
    tap(ownRow(0, "btn_jxj"));
    EXPECT_EQ(lastAlertMsg(), "确定要花费10元宝缩短一半行军路程吗?");
    EXPECT_EQ(alertTag(), "gen_fastgo");
    tap("a.alert.ok_btn");
    expectRequest({.option = "zyd", .task = "jxj", .fields = {{"gid", "74"}}});
    // ddsj is the new time left. It goes into the list at once, but the row keeps its old text
    // until a tick redraws it.
    reply({{"status", 0}, {"ddsj", 1200}});
    EXPECT_EQ(lastToast(), "您花费了10元宝缩短了一半行军时间!");
    EXPECT_EQ(res()->jglb[0]["time"], 1200);
    EXPECT_EQ(textOf(ownRow(0, "txt_time")), "00:40:00");
    second();
    // The tick takes one second off the new 1200 s, which leaves 1199 s.
    EXPECT_EQ(textOf(ownRow(0, "txt_time")), "00:19:59");

    // The shortage prompt for the speed-up, with its price.
    user->yb = 9;
    tap(ownRow(1, "btn_jxj"));
    const size_t before = sent();
    tap("a.alert.ok_btn");
    EXPECT_EQ(log->last(GameFacade::YB_BZ), Json(10));
    EXPECT_EQ(sent(), before);
}

// A question answers only for an army still listed: one that arrived meanwhile
// is not paid for.
TEST_F(ZhuLuJglb, AQuestionForAnArmyThatArrivedSendsNothing) {
    openOwn(Json::array({army(74, 2400, "秦明"), army(77, 2, "朱仝")}));
    user->yb = 500;
    tap(ownRow(1, "btn_jxj"));
    // One tick of 2 s brings 朱仝 to 0 and drops the row, while the question about him stays open.
    second(2);
    ASSERT_EQ(generals(), (std::vector<std::string>{going("秦明"), "", ""}));
    ASSERT_TRUE(openAlert());
    const size_t before = sent();
    // Confirming looks the army up in the list again, and with enough gold at hand only its
    // absence can stop the request.
    tap("a.alert.ok_btn");
    EXPECT_EQ(sent(), before);
}

TEST_F(ZhuLuJglb, SendingAGeneralGoesThroughThePickerAndComesBackToAFreshList) {
    openOwn(armies({100}));
    tap(own("btn_zl"));
    EXPECT_EQ(top(), Occupy_ChooseWuJiangMediator::NAME);
    // The picker learns through its static target what the general is chosen for and which site he
    // goes to.
    EXPECT_EQ(Occupy_ChooseWuJiangMediator::target.value("mode", 0), 8);
    EXPECT_EQ(Occupy_ChooseWuJiangMediator::target.value("zydid", 0), 4);
    // Opening the picker removes this screen, which empties the list just as going back does.
    EXPECT_TRUE(res()->jglb.is_null());
    back();
    EXPECT_EQ(top(), ZhuLuJglbMediator::NAME);
    // The return finds no held list and asks again, so an army sent meanwhile can appear.
    expectRequest({.option = "zyd", .task = "zlzydzkxx", .fields = {{"zydid", "4"}}});
    reply(listReply(armies({100, 3600})));
    EXPECT_EQ(generals(), (std::vector<std::string>{going("将71"), going("将72"), ""}));
}

} // namespace
