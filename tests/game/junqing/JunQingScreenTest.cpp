// The military intelligence: pages of two entries, what a row shows for each kind
// of both tabs, the paid prices and the shortage, the clock that counts, removes
// and announces, which alerts the clock closes, the day texts in two device zones,
// the replies of the row actions, the tabs with their badges, and the way back
// from a detail.
#include "game/junqing/JunQingSteps.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "view/ZhuLuInfoMediator.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// These tests drive the screen by taps and by replies fed in by hand, and time passes through the
// ticks that second() sends. No server or real clock takes part, so each expected number can be
// worked out from the entry fields.
class JunQingScreen : public JunQingSteps {
  protected:
    // Back to the home city and in again, with this list.
    void reopen(const Json& answer) {
        // Must be called while the intelligence screen is up, because the way out is its own back
        // button.
        tap(jq("backBtn"));
        // The home city may ask for its data again on return. That request has to be answered
        // first, or pushIntel would find it pending instead of wfjq.
        if (pending() && task() == "getCityInfo") reply(city());
        ASSERT_EQ(stack().back(), "UserMapMediator");
        // The ASSERT checks in pushIntel end only that helper, so a failed opening is reported
        // there while the calling test goes on.
        pushIntel(answer);
    }
};

TEST_F(JunQingScreen, OpeningAsksTheOwnListAndDrawsOnItsReply) {
    openHomeWith();
    // Set to 1 first, so that the 0 expected after the tap shows that opening clears it. It is
    // cleared with the request, before any reply.
    cityRecord->jq = 1;
    tap("r.userHome.btnJunqing");
    expectRequest({.option = "zyd", .task = "wfjq"});
    EXPECT_EQ(cityRecord->jq, 0u);
    EXPECT_TRUE(facade().retrieve<ResProxy>()) << "the commands' model is there";
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "the home city stays until the list comes";
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    // Both counts are taken after the tap, so what follows measures the reply alone: one RENDER_OK
    // and no further ON_PRESS.
    const size_t pressesBefore = heardCount(GameFacade::ON_PRESS);
    reply(ownReply(entries(3)));
    EXPECT_EQ(layer("r"), Names{"junqing_mc"});
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    EXPECT_EQ(heardCount(GameFacade::ON_PRESS), pressesBefore);
    // Frame 1 marks the current tab and frame 2 the other one.
    EXPECT_EQ(frameOf(jq("typeBtn1")), 1);
    EXPECT_EQ(frameOf(jq("typeBtn2")), 2);
    EXPECT_EQ(pageText(), "1/2");
}

// Five entries at two a page make three pages, the last with one row. The arrow that would lead
// past either end is hidden.
TEST_F(JunQingScreen, PagesOfTwoEntries) {
    openIntel(ownReply(entries(5)));
    EXPECT_EQ(pageText(), "1/3");
    EXPECT_NE(message(1).find("将1"), std::string::npos);
    EXPECT_NE(message(2).find("将2"), std::string::npos);
    EXPECT_FALSE(shown(jq("tipMc")));
    EXPECT_FALSE(shown(jq("page._pre")));

    // Counted after the opening has drawn, so the two taps below must add exactly two, one
    // RENDER_OK for each page turned.
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    presses.clear();
    tap(jq("page._next"));
    tap(jq("page._next"));
    EXPECT_EQ(intel()->initPage(), 3);
    EXPECT_EQ(pageText(), "3/3");
    EXPECT_NE(message(1).find("将5"), std::string::npos);
    EXPECT_EQ(message(2), "-") << "page 3 shows item1 only";
    EXPECT_FALSE(shown(jq("tipMc")));
    EXPECT_FALSE(shown(jq("page._next")));
    EXPECT_EQ(presses, (Names{"page", "page"})) << "the widget is what was pressed";
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 2);

    // The last entry of the last page arrives: the page falls to the new last one.
    (*user).wjjqList[4]["ddsj"] = 1;
    // One second takes ddsj from 1 to 0 and the fifth entry leaves. Four entries fill two pages,
    // so page 3 no longer exists and page 2 is drawn with 将3 and 将4.
    second();
    EXPECT_EQ(intel()->initPage(), 2);
    EXPECT_EQ(pageText(), "2/2");
    EXPECT_NE(message(1).find("将3"), std::string::npos);
    EXPECT_NE(message(2).find("将4"), std::string::npos);
}

TEST_F(JunQingScreen, NoEntryShowsTheNotice) {
    // Starts with a filled row, so the empty answers below must also clear what was drawn before.
    openIntel(ownReply(entries(1)));
    // Three ways to have no entry: an empty list, a reply with status 1001 and no list, and a list
    // whose items are not objects.
    for (const Json& answer : {ownReply(Json::array()), Json{{"status", 1001}, {"message", "x"}},
                               ownReply(Json::array({1, "x", nullptr}))}) {
        reopen(answer);
        EXPECT_TRUE(shown(jq("tipMc"))) << answer;
        EXPECT_EQ(message(1), "-") << answer;
        EXPECT_EQ(message(2), "-") << answer;
        EXPECT_FALSE(shown(jq("page"))) << answer;
        // With no entries the page number is 0, not 1.
        EXPECT_EQ(intel()->initPage(), 0) << answer;
    }
}

// The kind lx picks the sentence, the buttons and the clock. Kinds 1 and 6 are holdings that show
// zssj as time held; kinds 2 to 5 are marches that show ddsj as time left. Kinds 5 and 6 name the
// place by zymc, kinds 1 to 3 by the type zydlx.
TEST_F(JunQingScreen, TheOwnTabByKind) {
    struct Case {
        int lx;
        Json with;
        std::string text, buttons;
        double fastBackX;
    };
    // The first case traced: 4000 seconds are 1 hour, 6 minutes and 40 seconds, shown as 01:06:40.
    // Kind 9 has no sentence but still gets three buttons. In the last case the zydlx outside the
    // table leaves the place name out, and the huge ddsj stops at 999999999:59:59.
    const Case cases[] = {
        {1, {{"zydlx", 3}, {"zydj", 4}, {"zssj", 4000}}, "我军的将1正在驻守4级森林\n已持续 01:06:40", "1000", 70.85},
        {2, {{"zydlx", 2}, {"ddsj", 65}}, "我军的将1正在前往3级农田进行占领\n将于 00:01:05 后到达", "1111", 70.85},
        {3, {{"zydlx", 5}}, "我军的将1正在前往3级沼泽进行掠夺\n将于 00:30:00 后到达", "1111", 70.85},
        {4, {{"ddsj", 3661}}, "我军派遣的将1正在回城中\n将于 01:01:01 后到达", "0010", 174.3},
        {5, {{"zydj", 40}}, "我军的将1正在前往40级大名府进行占领\n将于 00:30:00 后到达", "1111", 70.85},
        {6, {{"zydj", 45}, {"zymc", "曾头市"}, {"zssj", 59}}, "我军的将1正在驻守45级曾头市\n已持续 00:00:59", "1000",
         70.85},
        {9, Json::object(), "", "1110", 70.85},
        // Numbers at the ends of their ranges and as text; a kind out of the table.
        {2, {{"zydlx", 4294967295.0}, {"zydj", "2147483648"}, {"ddsj", 1e300}},
         "我军的将1正在前往2147483648级进行占领\n将于 999999999:59:59 后到达", "1111", 70.85},
    };
    openIntel(ownReply(Json::array()));
    // The same row is reused for every case, so a value left over from the case before would show.
    // Kind 4 moves the paid recall button to 174.3, and the kind 5 case after it needs the button
    // back at 70.85.
    for (const auto& c : cases) {
        user->wjjqList = Json::array({entry(1, c.lx, c.with)});
        // A tick of zero seconds redraws the rows from the list just put in the model without
        // changing the times.
        second(0);
        EXPECT_EQ(message(1), c.text) << c.lx;
        EXPECT_EQ(buttons(1), c.buttons) << c.lx;
        EXPECT_DOUBLE_EQ(need(row(1, "_fastback_btn"))->x(), c.fastBackX) << c.lx;
    }

    // The colours: the general red, level and place teal, the time black.
    user->wjjqList = Json::array({entry(1, 2, {{"jlmc2", "<b>花&荣</b>"}})});
    second(0);
    const std::string h = html(1);
    // The general's name is escaped before it goes into the markup, so a name containing tags is
    // read as plain characters, as the message check at the end of this test confirms.
    EXPECT_NE(h.find("<font color=\"#ff0000\">&lt;b&gt;花&amp;荣&lt;/b&gt;</font>"), std::string::npos) << h;
    EXPECT_NE(h.find("<font color=\"#339999\">3</font>"), std::string::npos) << h;
    EXPECT_NE(h.find("<font color=\"#339999\">草原</font>"), std::string::npos) << h;
    // Colours are written as hex without leading zeros: black is #0 here, and blue is #ff on the
    // enemy tab.
    EXPECT_NE(h.find("<font color=\"#0\">00:30:00</font>"), std::string::npos) << h;
    EXPECT_EQ(message(1), "我军的<b>花&荣</b>正在前往3级草原进行占领\n将于 00:30:00 后到达");
}

// Enemy entries start with the owner's name from wjmc2 and offer only the detail button. The level
// is blue here, while the own tab has it teal.
TEST_F(JunQingScreen, TheEnemyTabByKind) {
    openIntel(ownReply(Json::array()));
    tap(jq("typeBtn2"));
    reply(enemyReply(Json::array({entry(1, 2, {{"zydlx", 3}, {"zydj", 4}}), entry(2, 3), entry(3, 7)})));
    EXPECT_EQ(message(1), "扈三娘的将1正在前往4级森林进行占领\n将于 00:30:00 后到达");
    EXPECT_EQ(message(2), "扈三娘的将2正在前往3级草原进行掠夺\n将于 00:30:00 后到达");
    EXPECT_EQ(buttons(1), "1000");
    EXPECT_EQ(buttons(2), "1000");
    const std::string h = html(1);
    EXPECT_NE(h.find("<font color=\"#ff\">扈三娘</font>"), std::string::npos) << h;
    EXPECT_NE(h.find("<font color=\"#ff0000\">将1</font>"), std::string::npos) << h;
    EXPECT_NE(h.find("<font color=\"#ff\">4</font>"), std::string::npos) << h;
    EXPECT_NE(h.find("<font color=\"#339999\">森林</font>"), std::string::npos) << h;
    tap(jq("page._next"));
    EXPECT_EQ(message(1), "扈三娘的将3正在前往3级草原进行掠夺\n将于 00:30:00 后到达") << "any other kind plunders";
}

// The paid recall costs 5 or 10. A point whose tuid is the player's own id costs 5 whatever the
// time. Otherwise a return (kind 4) costs 10 from 600 seconds left upwards, and a march costs 10
// up to 1200 seconds left and 5 from 1201.
TEST_F(JunQingScreen, ThePaidRecallAndSpeedUpPrices) {
    struct Case {
        const char* what;
        Json entry;
        int price;
    } cases[] = {
        {"own point, long return", entry(1, 4, {{"tuid", 500123}, {"ddsj", 3000}}), 5},
        {"own point, short march", entry(1, 2, {{"tuid", "500123"}, {"ddsj", 10}}), 5},
        {"return of 600 s", entry(1, 4, {{"ddsj", 600}}), 10},
        {"return of 599 s", entry(1, 4, {{"ddsj", 599}}), 5},
        {"march of 1200 s", entry(1, 3, {{"ddsj", 1200}}), 10},
        {"march of 1201 s", entry(1, 5, {{"ddsj", 1201}}), 5},
    };
    // The player's id is passed as a number, while the second case has tuid as text, so the two
    // must match across types.
    for (const auto& c : cases)
        EXPECT_EQ(JunQingMediator::fastBackPrice(c.entry, Json(500123)), c.price) << c.what;

    // The first entry has 1200 seconds left, the last value that still costs 10. The second keeps
    // the default 1800 seconds for the speed-up.
    openIntel(ownReply(Json::array({entry(1, 3, {{"ddsj", 1200}}), entry(2, 3)})));
    tap(row(1, "_fastback_btn"));
    EXPECT_EQ(lastAlertMsg(), "确定要花费10元宝召回将1吗?");
    EXPECT_EQ(alertTag(), "gen_fastback");
    // Raising the question also writes the price into the entry as xyyb.
    EXPECT_EQ(user->wjjqList[0]["xyyb"], 10);

    // Fewer gold ingots than the price: the shortage prompt with it, nothing sent.
    user->yb = 9;
    // Remembered so that both refused attempts, the recall and the speed-up, can be shown to send
    // nothing.
    const size_t sent = http().requests().size();
    tap("a.alert.ok_btn");
    EXPECT_EQ(toasts->last(GameFacade::YB_BZ), Json(10));
    EXPECT_EQ(http().requests().size(), sent);
    // The shortage prompt has taken the place of the question, so it has to be closed before a row
    // is tapped again.
    EXPECT_EQ(alertTag(), "chongYuanBao");
    closeAlert();

    tap(row(2, "_fastgo_btn"));
    EXPECT_EQ(lastAlertMsg(), "确定要花费10元宝缩短一半行军路程吗?");
    EXPECT_EQ(alertTag(), "gen_fastgo");
    tap("a.alert.ok_btn");
    EXPECT_EQ(toasts->last(GameFacade::YB_BZ), Json(10));
    EXPECT_EQ(http().requests().size(), sent);
    closeAlert();

    // Enough: the command names the general of the row tapped.
    user->yb = 10;
    tap(row(2, "_fastgo_btn"));
    tap("a.alert.ok_btn");
    expectRequest({.option = "zyd", .task = "jxj", .fields = {{"gid", "72"}}});
    // Half of 1800 would be 900. The reply says 450, and the row shows 00:07:30, so the new time
    // comes from the reply and is not halved on the client.
    reply({{"status", 0}, {"ddsj", 450}});
    EXPECT_EQ(lastToast(), "您花费了10元宝缩短了一半行军时间!");
    EXPECT_EQ(user->wjjqList[1]["ddsj"], 450);
    EXPECT_EQ(message(2), "我军的将2正在前往3级草原进行掠夺\n将于 00:07:30 后到达");

    // Set again so that this recall can be paid whatever the speed-up left.
    user->yb = 10;
    tap(row(1, "_fastback_btn"));
    tap("a.alert.ok_btn");
    expectRequest({.option = "zyd", .task = "ldzh", .fields = {{"gid", "71"}}});
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "我军派遣的将1已经回城");
    // A paid recall takes its entry out of the list on the reply itself, so 将2 moves up into row 1
    // and row 2 is hidden.
    ASSERT_EQ(user->wjjqList.size(), 1u);
    EXPECT_EQ(user->wjjqList[0]["jqid"], 2);
    EXPECT_EQ(message(1).find("将2") != std::string::npos, true);
    EXPECT_EQ(message(2), "-");
}

// The type sent depends on the kind: 2 and 3 send "3", 5 sends "7". Unlike the paid recall, the
// list is not changed locally: a successful reply makes the screen ask wfjq again, and that answer
// brings the general back as kind 4.
TEST_F(JunQingScreen, ARecallAsksTheListAgain) {
    struct Case {
        int lx;
        const char* type;
    } cases[] = {{2, "3"}, {3, "3"}, {5, "7"}};
    openHomeWith();
    for (const auto& c : cases) {
        pushIntel(ownReply(Json::array({entry(1, c.lx, {{"tuid", 600777}})})));
        tap(row(1, "_back_btn"));
        EXPECT_EQ(lastAlertMsg(), "确定要召回将1吗?");
        EXPECT_EQ(alertTag(), "gen_back");
        tap("a.alert.ok_btn");
        // The ids follow from entry(): jqid 1 gives zydid 300 + 1 and gid 70 + 1.
        expectRequest({.option = "zyd",
                       .task = "zydzd",
                       .fields = {{"type", c.type}, {"zydid", "301"}, {"gid", "71"}, {"tuid", "600777"}}});
        reply({{"status", 0}});
        EXPECT_EQ(lastToast(), "我军派遣的将1正在回城") << c.lx;
        expectRequest({.option = "zyd", .task = "wfjq"});
        reply(ownReply(Json::array({entry(1, 4)})));
        EXPECT_EQ(message(1), "我军派遣的将1正在回城中\n将于 00:30:00 后到达");
        // Each round must end in the home city, because pushIntel starts from its button.
        tap(jq("backBtn"));
        if (pending() && task() == "getCityInfo") reply(city());
    }
}

TEST_F(JunQingScreen, TheClockCountsRemovesAndAnnounces) {
    // The two holdings carry a ddsj of 0 and of -5, values at which a march would leave, to show
    // that removal goes by kind and not by ddsj alone.
    openIntel(ownReply(Json::array({entry(1, 1, {{"zssj", 10}, {"ddsj", 0}}), entry(2, 2, {{"ddsj", 3}}),
                                    entry(3, 6, {{"zssj", 0}, {"ddsj", -5}}), entry(4, 3, {{"ddsj", 2}}),
                                    entry(5, 5, {{"ddsj", 1}}), entry(6, 4, {{"ddsj", 100}})})));
    second(1);
    EXPECT_EQ(user->wjjqList.size(), 5u) << "the site march left";
    EXPECT_EQ(lastToast(), "") << "without a toast";
    EXPECT_EQ(message(1), "我军的将1正在驻守3级草原\n已持续 00:00:11");
    EXPECT_EQ(message(2), "我军的将2正在前往3级草原进行占领\n将于 00:00:02 后到达");

    // Two own marches arrive in one tick: both leave, the first one's toast stays.
    second(2);
    ASSERT_EQ(user->wjjqList.size(), 3u);
    // After the first second the two marches have 2 and 1 seconds left, so a tick of 2 brings them
    // to 0 and -1, and passing below zero counts as arrival too. The toast of 将4 comes before that
    // of 将2, so the later entry of the list is announced first.
    EXPECT_EQ(toasts->count(GameFacade::CAOZUO_OK), 2u);
    EXPECT_EQ(lastToast(), "我军派去占领高俅的草原的将2已经到达，开始进入战斗");
    EXPECT_EQ(toasts->log[toasts->log.size() - 2].body, Json("我军派去掠夺高俅的草原的将4已经到达，开始进入战斗"));

    // Holdings never leave and count up.
    second(100);
    // The return had 100 - 3 = 97 seconds left and is gone after 100 more. The ticks add up to 1 +
    // 2 + 100 = 103, which makes the holdings 10 + 103 = 113 and 0 + 103 = 103 seconds, the latter
    // shown as 00:01:43.
    ASSERT_EQ(user->wjjqList.size(), 2u);
    EXPECT_EQ(lastToast(), "我军派遣的将6已经回城");
    EXPECT_EQ(user->wjjqList[0]["zssj"], 113);
    EXPECT_EQ(user->wjjqList[1]["zssj"], 103);
    EXPECT_EQ(message(2), "我军的将3正在驻守3级大名府\n已持续 00:01:43");
}

// The three entries arrive one second apart, so each tick can be matched to one toast. Kind 2 is
// announced as an occupation and kind 3 as plunder; kind 7 leaves the list silently.
TEST_F(JunQingScreen, EnemyArrivalsAnnounceByKind) {
    openIntel(ownReply(Json::array()));
    tap(jq("typeBtn2"));
    reply(enemyReply(Json::array({entry(1, 2, {{"ddsj", 1}, {"zydlx", 3}, {"zydj", 4}}), entry(2, 3, {{"ddsj", 2}}),
                                  entry(3, 7, {{"ddsj", 3}})})));
    second();
    EXPECT_EQ(lastToast(), "扈三娘派来占领我方的森林(4级)的将1已经到达，开始进入战斗");
    second();
    EXPECT_EQ(lastToast(), "扈三娘派来掠夺我方的草原(3级)的将2已经到达，开始进入战斗");
    const size_t toastsBefore = toasts->count(GameFacade::CAOZUO_OK);
    second();
    EXPECT_TRUE(user->djjqList.empty());
    EXPECT_EQ(toasts->count(GameFacade::CAOZUO_OK), toastsBefore) << "another kind has no toast";
    EXPECT_TRUE(shown(jq("tipMc")));
}

TEST_F(JunQingScreen, WhileATabLoadsTicksCountButDoNotDraw) {
    openIntel(ownReply(Json::array()));
    tap(jq("typeBtn2"));
    reply(enemyReply(Json::array({entry(1, 2, {{"ddsj", 100}}), entry(2, 3, {{"ddsj", 1}})})));
    tap(jq("typeBtn1"));
    // From the tap until the reply the screen counts as loading. The tab frames change at once,
    // but the rows keep the enemy entry drawn before.
    EXPECT_TRUE(intel()->loading());
    EXPECT_EQ(frameOf(jq("typeBtn1")), 1);
    EXPECT_EQ(frameOf(jq("typeBtn2")), 2);
    // The own list of the model still holds the last own reply's entries: the
    // shown list is the own one, counted and cut, and the rows wait.
    user->wjjqList = Json::array({entry(5, 2, {{"ddsj", 10}}), entry(6, 2, {{"ddsj", 1}})});
    // Still the enemy row, which must be unchanged after the tick.
    const std::string before = message(1);
    second();
    EXPECT_EQ(user->wjjqList.size(), 1u);
    EXPECT_EQ(user->wjjqList[0]["ddsj"], 9);
    EXPECT_EQ(lastToast(), "我军派去占领高俅的草原的将6已经到达，开始进入战斗");
    EXPECT_EQ(message(1), before) << "not drawn while loading";
    // The reply's list replaces the counted one, so the row shows its 10 seconds and not the 9
    // that were left.
    reply(ownReply(Json::array({entry(5, 2, {{"ddsj", 10}})})));
    EXPECT_FALSE(intel()->loading());
    EXPECT_EQ(message(1), "我军的将5正在前往3级草原进行占领\n将于 00:00:10 后到达");
}

// An arrival closes only the screen's own question about it.
TEST_F(JunQingScreen, AnArrivalClosesOnlyItsOwnQuestion) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string tagLeft; // "" the alert went
    };
    // The first three questions are about the arriving entry and go with it. The other three have
    // replaced such a question, and each must survive the arrival because its tag is not one of
    // the screen's own.
    const std::vector<Case> cases{
        {"the recall question", [this] { tap(row(1, "_back_btn")); }, ""},
        {"the paid-recall question", [this] { tap(row(1, "_fastback_btn")); }, ""},
        {"the speed-up question", [this] { tap(row(1, "_fastgo_btn")); }, ""},
        {"the shortage question",
         [this] {
             // With no gold, confirming the speed-up turns the question into the shortage prompt,
             // which no longer concerns the march.
             user->yb = 0;
             tap(row(1, "_fastgo_btn"));
             tap("a.alert.ok_btn");
         },
         "chongYuanBao"},
        {"another screen's alert",
         [this] {
             tap(row(1, "_back_btn"));
             stage::showAlert({.msg = "别处", .kind = stage::AlertKind::Question, .tag = "ljsx"});
         },
         "ljsx"},
        {"the connection's again alert",
         [this] {
             // The recall is confirmed and its request then fails, so the alert left open belongs
             // to the connection.
             tap(row(1, "_back_btn"));
             tap("a.alert.ok_btn");
             failTransport();
         },
         "again"},
    };
    // The "again" alert comes last: it keeps the player on the screen.
    const Json answer = ownReply(Json::array({entry(1, 2, {{"ddsj", 2}}), entry(2, 2)}));
    // Only the first entry arrives within the two seconds; the second keeps the list from becoming
    // empty.
    openIntel(answer);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (i > 0) {
            // An alert left by the case before is closed before the back button is used.
            if (openAlert()) closeAlert();
            reopen(answer);
        }
        c.raise();
        ASSERT_TRUE(openAlert()) << c.what;
        // Counted after raise(), which may send a request itself, so only what the arrival sends
        // would show.
        const size_t sent = http().requests().size();
        second(2);
        EXPECT_EQ(user->wjjqList.size(), 1u) << c.what;
        EXPECT_EQ(alertTag(), c.tagLeft) << c.what;
        // alertTag() gives "" both for no alert and for one without a text tag, so the alert
        // itself is checked as well.
        EXPECT_EQ(static_cast<bool>(openAlert()), !c.tagLeft.empty()) << c.what;
        EXPECT_EQ(http().requests().size(), sent) << c.what;
    }
}

// Another entry's arrival leaves the question open.
TEST_F(JunQingScreen, AnotherEntrysArrivalKeepsTheQuestion) {
    openIntel(ownReply(Json::array({entry(1, 2, {{"ddsj", 2}}), entry(2, 2)})));
    tap(row(2, "_back_btn"));
    second(2);
    EXPECT_EQ(alertTag(), "gen_back");
    tap("a.alert.ok_btn");
    // The arrival has moved the second entry up to row 1, yet the open question still recalls gid
    // 72: it is tied to its entry and not to the row position.
    expectRequest({.option = "zyd", .task = "zydzd", .fields = {{"type", "3"}, {"gid", "72"}}});
}

struct DayCase {
    const char* what;
    // Local wall times: days from 2024-07-01, hour and minute.
    int nowDay, nowHour, nowMinute;
    int thenDay, thenHour, thenMinute;
    std::string day, time;
};

// The parameter is the zone's offset from UTC in minutes.
class JunQingDays : public JunQingScreen, public ::testing::WithParamInterface<int> {
  protected:
    // Epoch seconds of a local wall time in the device zone of the test.
    double local(int day, int hour, int minute) const {
        // The constant is 2024-07-01 00:00 UTC. The offset is subtracted because a zone ahead of
        // UTC reaches a wall time earlier: with 480, local 00:10 is 1719792000 - 28800 + 600 =
        // 1719763800.
        return 1719792000.0 - GetParam() * 60.0 + day * 86400.0 + hour * 3600.0 + minute * 60.0;
    }
};

TEST_P(JunQingDays, TheDayCountsCalendarDays) {
    // Has to match the offset used by local(), and must be set before the day and time texts are
    // made.
    rt::Loop::instance().setTimeZoneOffset(GetParam());
    // Dates are compared, not spans of 24 hours. 23:30 seen at 00:10 is only 40 minutes ago but
    // already one day; 47 h 40 min would be one full day by division but crosses two midnights. A
    // moment after now still reads as today.
    const DayCase cases[] = {
        {"the same date", 0, 23, 50, 0, 0, 10, "今天", "00:10"},
        {"23:30 seen at 00:10", 0, 0, 10, -1, 23, 30, "1天前", "23:30"},
        {"10:30 yesterday seen at 10:10", 0, 10, 10, -1, 10, 30, "1天前", "10:30"},
        {"47 h 40 min earlier", 0, 10, 30, -2, 10, 50, "2天前", "10:50"},
        {"a moment after now", 0, 10, 30, 0, 10, 31, "今天", "10:31"},
    };
    for (const auto& c : cases) {
        const double now = local(c.nowDay, c.nowHour, c.nowMinute);
        // The entry's time is in milliseconds, while now is in seconds.
        const double then = local(c.thenDay, c.thenHour, c.thenMinute) * 1000;
        EXPECT_EQ(JunQingMediator::dayText(Json(then), now), c.day) << c.what;
        // The cast to an integer gives a text of digits only; std::to_string of a double would add
        // decimals, and such a text would not be read.
        EXPECT_EQ(JunQingMediator::dayText(Json(std::to_string(static_cast<int64_t>(then))), now), c.day)
            << c.what << " as text";
        EXPECT_EQ(JunQingMediator::timeText(Json(then)), c.time) << c.what;
    }
    // What is neither a number nor a text of digits reads nothing.
    for (const Json& rq : {Json("2024-07-01 10:00"), Json(""), Json("-5"), Json("1e12"), Json(true), Json(),
                           Json::object(), Json::array({1})}) {
        EXPECT_EQ(JunQingMediator::dayText(rq, local(0, 10, 0)), "") << rq;
        EXPECT_EQ(JunQingMediator::timeText(rq), "") << rq;
    }
    // The row shows both.
    openIntel(ownReply(Json::array({entry(1, 2, {{"rq", local(-1, 23, 30) * 1000}}), entry(2, 2, {{"rq", "x"}})}),
                       {{"fwqsj", local(0, 0, 10)}}));
    // The day is counted from the reply's fwqsj, here 00:10, and not from the machine's clock.
    EXPECT_EQ(textOf(row(1, "_dayTxt")), "1天前");
    EXPECT_EQ(textOf(row(1, "_timeTxt")), "23:30");
    EXPECT_EQ(textOf(row(2, "_dayTxt")), "");
    EXPECT_EQ(textOf(row(2, "_timeTxt")), "");
    // The loop is a shared instance, so the offset has to be cleared or later tests would run in
    // this zone.
    rt::Loop::instance().setTimeZoneOffset(std::nullopt);
}
// Run once in UTC and once eight hours ahead, where the same wall times fall on other UTC dates.
INSTANTIATE_TEST_SUITE_P(DeviceZones, JunQingDays, ::testing::Values(0, 8 * 60));

TEST_F(JunQingScreen, TheTabsAndTheirBadges) {
    openIntel(ownReply(entries(3), {{"xwfjq", 3}, {"xdfjq", 12}}));
    EXPECT_TRUE(shown(jq("newMc1")));
    EXPECT_EQ(textOf(jq("newMc1.txt")), "3");
    EXPECT_TRUE(shown(jq("newMc2")));
    EXPECT_EQ(textOf(jq("newMc2.txt")), "12");
    // Moves to page 2 first, so that page 1 after the change of tab is a real reset.
    tap(jq("page._next"));

    presses.clear();
    tap(jq("typeBtn2"));
    EXPECT_EQ(presses, Names{"typeBtn2"});
    expectRequest({.option = "zyd", .task = "dfjq"});
    EXPECT_FALSE(shown(jq("newMc1"))) << "the badge of the tab that was current";
    EXPECT_TRUE(shown(jq("newMc2")));
    EXPECT_EQ(frameOf(jq("typeBtn2")), 1);
    // Type 0 is the own tab and 1 the enemy tab.
    EXPECT_EQ(intel()->initType(), 1);
    // The enemy tab's reply leaves the badges.
    reply(enemyReply(entries(3), {{"xwfjq", 7}, {"xdfjq", 0}}));
    // The enemy reply carries 7 and 0, which would show the first badge and hide the second if
    // they were used. Only an own reply sets the badges.
    EXPECT_FALSE(shown(jq("newMc1")));
    EXPECT_TRUE(shown(jq("newMc2")));
    EXPECT_EQ(pageText(), "1/2") << "on page 1";
    EXPECT_TRUE(user->wjjqList.empty()) << "every reply empties both lists";

    // A tap on the current tab asks nothing; its badge goes and it is on page 1.
    tap(jq("page._next"));
    const size_t sent = http().requests().size();
    tap(jq("typeBtn2"));
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_FALSE(shown(jq("newMc2")));
    // The page number is reset at once but nothing is drawn, so the text stays behind until the
    // next tick.
    EXPECT_EQ(intel()->initPage(), 1);
    EXPECT_EQ(pageText(), "2/2") << "until the next drawing";
    second(0);
    EXPECT_EQ(pageText(), "1/2");

    // Back on the own tab the reply's counts show again; none hides a badge.
    tap(jq("typeBtn1"));
    // A count of 0 hides the badge even when it comes as text. 2147483648 is one more than a
    // signed 32-bit integer holds and must not turn negative.
    reply(ownReply(entries(1), {{"xwfjq", "0"}, {"xdfjq", 2147483648.0}}));
    EXPECT_FALSE(shown(jq("newMc1")));
    EXPECT_EQ(textOf(jq("newMc2.txt")), "2147483648");
}

TEST_F(JunQingScreen, ADetailComesBackOnItsTab) {
    openIntel(ownReply(entries(1)));
    tap(jq("typeBtn2"));
    reply(enemyReply(Json::array({entry(1, 2, {{"zydid", 401}, {"tuid", 500123}}), entry(2, 3), entry(3, 2)})));
    tap(jq("page._next"));
    tap(row(1, "_info_btn"));
    // Row 1 of page 2 is the third entry, so 303 and 600777 are expected. The first entry has
    // other ids, 401 and 500123, and would give itself away if the page were ignored.
    expectRequest({.option = "zyd", .task = "zydxq", .fields = {{"zydid", "303"}, {"tuid", "600777"}}});
    reply(detail({{"status", 1001}, {"zydid", 303}}));
    ASSERT_EQ(stack().back(), ZydInfoMediator::NAME) << "a 1001 detail opens too";
    EXPECT_EQ(ZydInfoMediator::data["zydid"], 303);

    // Set again to show that coming back from a detail clears it just as opening from the home
    // city does.
    cityRecord->jq = 1;
    tap(info("btn_fh"));
    ASSERT_EQ(stack().back(), JunQingMediator::NAME);
    expectRequest({.option = "zyd", .task = "dfjq"});
    EXPECT_EQ(cityRecord->jq, 0u);
    reply(enemyReply(entries(3)));
    EXPECT_EQ(intel()->initType(), 1);
    // The tab is kept across the detail but the page is not: it was left on page 2 and returns on
    // page 1.
    EXPECT_EQ(intel()->initPage(), 1);
    EXPECT_EQ(frameOf(jq("typeBtn2")), 1);
    EXPECT_EQ(pageText(), "1/2");

    // A site entry of the own tab opens the site's detail.
    tap(jq("typeBtn1"));
    reply(ownReply(Json::array({entry(1, 6, {{"zydid", 4}})})));
    tap(row(1, "_info_btn"));
    // A site entry (kind 6) asks zlzydxq, where a point entry asks zydxq, and its reply opens a
    // different detail screen.
    expectRequest({.option = "zyd", .task = "zlzydxq", .fields = {{"zydid", "4"}}});
    reply({{"status", 0}, {"zydid", 4}, {"mc", "大名府"}, {"sj", 18}});
    ASSERT_EQ(stack().back(), ZhuLuInfoMediator::NAME);
    EXPECT_EQ(ZhuLuInfoMediator::data["mc"], "大名府");
    tap("r.ZhuLuInfoMediator.btn_fh");
    ASSERT_EQ(stack().back(), JunQingMediator::NAME);
    expectRequest({.option = "zyd", .task = "wfjq"});
    reply(ownReply(entries(1)));
    EXPECT_EQ(intel()->initType(), 0);
}

TEST_F(JunQingScreen, BackLeavesForTheHomeCity) {
    openIntel(ownReply(entries(1)));
    presses.clear();
    // Taken before the tap. Only an increase is expected, not an exact number, as the home city
    // draws itself on return.
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(jq("backBtn"));
    if (pending() && task() == "getCityInfo") reply(city());
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(presses, Names{"backBtn"});
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders);
    // A row's tap sends no ON_PRESS.
    pushIntel(ownReply(entries(1)));
    // Drops what opening the screen recorded, so that only the row's tap is judged.
    presses.clear();
    tap(row(1, "_back_btn"));
    EXPECT_TRUE(presses.empty());
}

} // namespace
