// The player menu on a chat name: the report text built from the tapped line and
// its neighbours, the link argument, where the menu stands and how it closes, its
// four actions (private chat, add friend, block, report) with the report limits
// on the virtual clock, the menu's replies while the poll is due, and the visit
// buttons that open the writer's city and come back to the chat's tab.
#include "game/chat/ChatSteps.h"
#include "game/home/OtherCitySteps.h"
#include "view/UserMapOtherMediator.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Opens the player menu on a chat line and follows its actions through to their requests,
// questions and replies. menuOn() taps a name and choose() presses a menu button, after which the
// test answers the request with reply() or the question with answerOk() or closeAlert(). The menu
// keeps the chosen player's id and the report text, so it must be opened again for each action.
// Report limits live in static members of the chat and run on the virtual clock, which wait()
// moves forward while it answers the polls that fall due.
class ChatMenu : public ChatSteps {
  protected:
    void SetUp() override {
        ChatSteps::SetUp();
        // Both are static and outlive a chat, so a report made in one test would otherwise block
        // reports in the next.
        ChatMediator::jbtime = 0;
        ChatMediator::jbhistory.clear();
    }
    // Three one-character texts in order, so that a joined report text shows at once which lines
    // went in.
    static Json three() {
        return page(0, Json::array({line(600002, "鲁智深", "甲"), line(600003, "武松", "乙"), line(600004, "李逵", "丙")}));
    }
    // The menu on row i of the tab on show.
    void menuOn(int i, const std::string& tab = "r.WorldChat.") {
        // A fatal assertion in a helper ends the helper and not the test, so a menu that fails to
        // open can bring follow-up failures in the caller.
        tap(tab + "area" + std::to_string(i));
        ASSERT_TRUE(chat()->menuOpen());
    }
    // A tap on the mask beside the menu.
    void closeMenu() {
        tapAt({316, 476});
        EXPECT_FALSE(chat()->menuOpen());
        EXPECT_FALSE(find("r.WorldChat.menuMask"));
    }
    // Sends the event of a tapped name directly, which allows arguments that no drawn row would
    // produce. The argument is the player's id, a bar and the row: "600003|1" is 武松 on the second
    // row of three().
    void link(const std::string& argument) {
        facade().sendNotification("startLinkMenu", Json{{"event", "startLinkMenu"}, {"link", argument}, {"name", "x"}});
    }
    // Taps a menu button of the tab on show.
    void choose(const std::string& button, const std::string& tab = "r.WorldChat.") {
        tap(tab + "chat_m." + button);
    }
    // Time passes with the chat open; each poll brings the same three lines.
    void wait(double ms) {
        while (ms > 0) {
            // Time moves in steps of at most a second, so a poll is answered soon after it falls
            // due. A single jump of 60000 would leave a request waiting for the whole stretch.
            // Answering with three() keeps the rows the same for the next report.
            const double step = std::min(ms, 1000.0);
            advance(step);
            ms -= step;
            if (pending() && task() == "ltjl") reply(three());
        }
    }
    // Stops at whatever alert follows, a question or a refusal, and leaves it to the caller to
    // check and close it.
    void report(int row) {
        menuOn(row);
        choose("jb_btn");
    }
};

TEST_F(ChatMenu, TheReportTextJoinsTheLineWithItsNeighbours) {
    struct Case {
        const char* what;
        Json lines;
        int row;
        std::string nr;
    };
    // The text is the line before, the line itself and the line after, joined by stars. A
    // neighbour that does not exist adds no star, but one that exists with empty or missing text
    // does: "*乙" and "甲*".
    const Case cases[] = {
        {"the first line of three", three()["ltlist"], 0, "甲*乙"},
        {"the middle line", three()["ltlist"], 1, "甲*乙*丙"},
        {"the last line", three()["ltlist"], 2, "乙*丙"},
        {"the only line", Json::array({line(600002, "鲁智深", "甲")}), 0, "甲"},
        {"an empty line before", Json::array({line(600002, "鲁智深", ""), line(600003, "武松", "乙")}), 1, "*乙"},
        {"a line without text after", Json::array({line(600002, "鲁智深", "甲"), Json{{"pid", 600003}, {"mc", "武松"}}}),
         0, "甲*"},
    };
    openChat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, page(0, c.lines));
        menuOn(c.row);
        EXPECT_EQ(chat()->nr(), c.nr);
        // The id is compared with the line's own pid, so a menu opened on the wrong row fails even
        // where the texts agree.
        EXPECT_EQ(chat()->tuid(), rt::toInt(c.lines[static_cast<size_t>(c.row)]["pid"]));
        closeMenu();
    }
}

TEST_F(ChatMenu, OnlyAWholeNumberOfZeroOrMoreOpensTheMenu) {
    openChat(three());
    // Covers a negative number, letters, a fraction, an empty id, 4294967296, which is one past
    // the unsigned 32-bit range, a leading space and a trailing letter. The part before the bar
    // has to be a whole number throughout; reading just its leading digits would let "5x" in.
    for (const char* bad : {"-1|0", "abc|0", "1.5|0", "|0", "4294967296|0", " 5|0", "5x|1"}) {
        SCOPED_TRACE(bad);
        const size_t before = alerts->log.size();
        link(bad);
        EXPECT_EQ(alerts->log.size(), before + 1);
        EXPECT_EQ(lastAlertMsg(), "该用户信息非法！");
        EXPECT_FALSE(chat()->menuOpen());
        EXPECT_FALSE(find(w("chat_m")));
        closeAlert();
    }
    // A link without an argument does nothing at all.
    const size_t before = alerts->log.size();
    facade().sendNotification("startLinkMenu", Json{{"event", "startLinkMenu"}});
    EXPECT_EQ(alerts->log.size(), before);
    // Player 0 is a player; a row whose line names another id gives no report text.
    link("0|0");
    EXPECT_TRUE(chat()->menuOpen());
    EXPECT_EQ(chat()->tuid(), 0);
    EXPECT_EQ(chat()->nr(), "");
}

TEST_F(ChatMenu, TheMenuStandsAtThePointerScaledAndWithinTheScreen) {
    openChat(page(0, Json::array({line(600002, "鲁智深", "甲", {{"hy", 1}}), line(600003, "武松", "乙")})));
    // The name's tap area over the whole row, so the pointer can reach both edges.
    need(w("area0"))->setX(0);
    need(w("area0"))->setWidth(320);
    // The text clip lies on the same row and would otherwise take the press meant for the tap
    // area.
    need(w("dt0"))->setMouseEnabled(false);
    struct Case {
        double pointerX;
        double menuX;
    };
    // The menu is 60 wide: at pointer 300 it is moved back to 260, where its right edge meets 320.
    // At pointer 1 it is held at 3, and at 100 it stands where the pointer is.
    for (const Case c : {Case{300, 260}, Case{1, 3}, Case{100, 100}}) {
        SCOPED_TRACE(c.pointerX);
        // Pressed by coordinates, since the menu's place depends on where the pointer is and not
        // on which name was hit.
        pressAt({c.pointerX, 50});
        releaseAt({c.pointerX, 50});
        ASSERT_TRUE(chat()->menuOpen());
        auto* menu = need(w("chat_m"));
        EXPECT_EQ(menu->width(), 60);
        EXPECT_EQ(menu->height(), 135);
        EXPECT_EQ(menu->x(), c.menuX);
        EXPECT_EQ(menu->y(), 50);
        // The first line carries hy 1, which hides this button; the second line does not set it
        // and keeps the button.
        EXPECT_FALSE(shown(w("chat_m.jhy_btn"))) << "a friend's line asks no friendship";
        tap(w("menuMask"));
        EXPECT_FALSE(find(w("chat_m")));
        EXPECT_FALSE(find(w("menuMask")));
    }
    menuOn(1);
    EXPECT_TRUE(shown(w("chat_m.jhy_btn")));
    EXPECT_TRUE(tappable(w("chat_m.jhy_btn")));
}

TEST_F(ChatMenu, WhileTheMenuIsOpenOtherNamesDoNothing) {
    openChat(three());
    menuOn(0);
    // Names another player and row. The id and text of the first row must survive, or the next
    // action would hit someone the player did not choose.
    link("600003|1");
    EXPECT_EQ(chat()->tuid(), 600002);
    EXPECT_EQ(chat()->nr(), "甲*乙");
    const size_t before = alerts->log.size();
    link("-4|1");
    EXPECT_EQ(alerts->log.size(), before) << "not even a wrong argument is looked at";
    EXPECT_FALSE(tappable(w("area1"))) << "the mask lies over the other names";
}

TEST_F(ChatMenu, EachButtonPressesItselfAndClosesTheMenuFirst) {
    struct Case {
        const char* button;
        std::string task;    // the request it sends, or
        std::string message; // the question it asks
        Json answer{};
    };
    const Case cases[] = {
        {"sl_btn", "slkqxx", "", Json{{"status", 1001}, {"msg", "对方不在线"}}},
        {"jhy_btn", "jhysq", "", Json{{"status", 0}}},
        {"pb_btn", "", "您确定要屏蔽此人？"},
        {"jb_btn", "", "您确定要举报此人？"},
    };
    openChat(three());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        menuOn(1);
        // Records whether the menu was still open at the moment of the press, which can't be read
        // afterwards because it has closed by then.
        bool openAtPress = false;
        // Assigning the hook replaces the one set before, so this one has to add the press to
        // presses itself for the check below.
        pressed->onHear = [&](const mvc::Notification& n) {
            if (n.getName() == GameFacade::ON_PRESS && n.object()) {
                presses.push_back(n.object()->name());
                openAtPress = chat()->menuOpen();
            }
        };
        const size_t renders = heardCount(GameFacade::RENDER_OK);
        const size_t requests = sent();
        choose(c.button);
        EXPECT_EQ(presses.back(), c.button);
        EXPECT_TRUE(openAtPress) << "ON_PRESS comes first, then the menu closes";
        EXPECT_FALSE(chat()->menuOpen());
        EXPECT_FALSE(find(w("chat_m")));
        EXPECT_FALSE(find(w("menuMask")));
        EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders);
        // Two buttons send their request at once. The other two ask a question first, and no
        // request may go out until it is confirmed.
        if (!c.task.empty()) {
            ASSERT_EQ(sent(), requests + 1);
            EXPECT_EQ(task(), c.task);
            reply(c.answer);
            // The refused private chat raises an alert and the accepted friend request does not.
            // An alert left open would lie over the next case.
            if (find("a.alert")) closeAlert();
        } else {
            EXPECT_EQ(sent(), requests);
            EXPECT_EQ(lastAlertMsg(), c.message);
            closeAlert();
        }
    }
}

TEST_F(ChatMenu, PrivateChatFromTheWorldTabGoesThroughTheServer) {
    // The pb of 2 would stop a private chat on the private tab. From the world tab it is not
    // looked at, and the server is asked instead.
    Json lines = Json::array({line(600002, "鲁智深", "甲", {{"pb", 2}}), line(600003, "武松", "乙")});
    openChat(page(0, lines));
    menuOn(0);
    choose("sl_btn");
    expectRequest({.option = "city", .task = "slkqxx", .fields = {{"pid", "600002"}}});
    reply({{"status", 0}});
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "1"}, {"lx", "2"}}});
    reply(privatePage());
    EXPECT_EQ(layer("r"), Names{"VipChat"});
    // The recipient has to outlast the change of tab: it is chosen on the world tab and filled in
    // once the private page is drawn.
    EXPECT_EQ(textOf(v("chatuserTxt")), "鲁智深");
    EXPECT_FALSE(shown(v("idmc")));

    // Refused: the recipient goes and the reply's text shows.
    tap(v("type0Btn"));
    reply(page(0, lines));
    menuOn(1);
    choose("sl_btn");
    ASSERT_EQ(task(), "slkqxx");
    // This reply carries its text in msg, not in message as the friend request's refusal does.
    reply({{"status", 1001}, {"msg", "对方不在线"}});
    EXPECT_EQ(lastAlertMsg(), "对方不在线");
    EXPECT_TRUE(chat()->recipient().is_null());
}

TEST_F(ChatMenu, PrivateChatOnThePrivateTabTakesTheLineUnlessBlocked) {
    struct Case {
        const char* what;
        int row;
        std::string alert, recipient;
    };
    // pb decides here without a request: 1 means the player blocked the other, 2 the reverse, and
    // 0 neither.
    Json lines = Json::array({line(600011, "扈三娘", "甲", {{"pb", 1}}), line(600012, "孙二娘", "乙", {{"pb", 2}}),
                              line(600013, "顾大嫂", "丙", {{"pb", 0}})});
    const Case cases[] = {
        {"a player the player blocked", 0, "此人已被您屏蔽！", ""},
        {"a player who blocked the player", 1, "您已经被对方屏蔽！", ""},
        {"another player", 2, "", "顾大嫂"},
    };
    openPrivate(page(2, lines));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setText(v("chatuserTxt"), "");
        // Text is put in beforehand so that the two outcomes differ: a blocked player leaves it
        // alone, while an accepted one clears it and brings the message hint back.
        setText(v("txtMsg"), "留着");
        const size_t requests = sent();
        const size_t before = alerts->log.size();
        menuOn(c.row, "r.VipChat.");
        choose("sl_btn", "r.VipChat.");
        EXPECT_EQ(sent(), requests) << "nothing goes to the server";
        if (!c.alert.empty()) {
            EXPECT_EQ(lastAlertMsg(), c.alert);
            EXPECT_EQ(textOf(v("txtMsg")), "留着");
            closeAlert();
        } else {
            EXPECT_EQ(alerts->log.size(), before);
            EXPECT_EQ(textOf(v("chatuserTxt")), c.recipient);
            EXPECT_EQ(textOf(v("txtMsg")), "");
            EXPECT_FALSE(shown(v("idmc")));
            EXPECT_TRUE(shown(v("nrmc")));
        }
    }
    // The player's own line names its recipient.
    facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, page(2, Json::array({own("兄弟好", "林冲")})));
    menuOn(0, "r.VipChat.");
    choose("sl_btn", "r.VipChat.");
    EXPECT_EQ(textOf(v("chatuserTxt")), "林冲");
}

TEST_F(ChatMenu, AddFriendAsksTheSocialModelWhichShowsItsOutcome) {
    struct Case {
        const char* what;
        Json answer;
        bool toasted;
        std::string alert;
    };
    const Case cases[] = {
        {"asked", Json{{"status", 0}}, true, ""},
        {"refused", Json{{"status", 1020}, {"message", "对方好友已满！"}}, false, "对方好友已满！"},
    };
    openChat(three());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t toasts = heardCount(GameFacade::CAOZUO_OK);
        menuOn(1);
        choose("jhy_btn");
        // Goes out under the option social, where the menu's other requests use city.
        expectRequest({.option = "social", .task = "jhysq", .fields = {{"tuid", "600003"}}});
        reply(c.answer);
        // Exactly one sign per outcome: success raises the toast and no alert, a refusal the alert
        // and no toast.
        EXPECT_EQ(heardCount(GameFacade::CAOZUO_OK), toasts + (c.toasted ? 1 : 0));
        if (c.toasted) EXPECT_EQ(lastToast(), "邀请已发出，请等待好友的回应");
        if (!c.alert.empty()) {
            EXPECT_EQ(lastAlertMsg(), c.alert);
            closeAlert();
        }
    }
}

TEST_F(ChatMenu, BlockAsksFirstThenRedrawsTheReplysTab) {
    openChat(three());
    menuOn(0);
    choose("pb_btn");
    EXPECT_EQ(lastAlertMsg(), "您确定要屏蔽此人？");
    EXPECT_EQ(lastTag(), "ltpbTag");
    const size_t requests = sent();
    closeAlert();
    EXPECT_EQ(sent(), requests) << "closed without the action";

    menuOn(0);
    choose("pb_btn");
    answerOk();
    // lx is the tab the menu was opened on and ym its page, so that the reply can redraw that tab.
    expectRequest({.option = "city", .task = "pbltwj", .fields = {{"lx", "0"}, {"ym", "1"}, {"tuid", "600002"}}});
    reply(page(0, Json::array({line(600003, "武松", "乙")}), 1, 1));
    EXPECT_EQ(lastToast(), "屏蔽玩家聊天成功");
    EXPECT_EQ(textOf(w("msgTxt0")), "乙");
    // The reply is a complete page without the blocked player: one line remains, so the first row
    // shows and the other two are cleared.
    EXPECT_EQ(rows(w("")), "100");

    menuOn(0);
    choose("pb_btn");
    answerOk();
    reply({{"status", 1001}, {"msg", "屏蔽人数已满"}});
    EXPECT_EQ(lastAlertMsg(), "屏蔽人数已满");
    // A refusal brings no page, so the lines drawn by the earlier success stay.
    EXPECT_EQ(textOf(w("msgTxt0")), "乙");
}

TEST_F(ChatMenu, ReportsAreLimitedOncePerPlayerAndOneEveryTwoMinutes) {
    openChat(three());
    // A: asked, confirmed, sent with the text encoded once, thanked.
    report(0);
    EXPECT_EQ(lastTag(), "ltjubao");
    answerOk();
    expectRequest({.option = "city", .task = "jbltxx", .fields = {{"lx", "0"}, {"pid", "600002"}, {"ym", "1"}, {"nr", "甲*乙"}}});
    const std::string url = pending()->url;
    EXPECT_NE(url.find("%E7%94%B2"), std::string::npos) << url;
    // The text is UTF-8 with percent signs, so 甲 is %E7%94%B2. Encoding it a second time would
    // turn each percent sign into %25.
    EXPECT_EQ(url.find("%25"), std::string::npos) << "encoded twice: " << url;
    reply({{"status", 0}});
    EXPECT_EQ(lastAlertMsg(), "感谢您的举报，我们将在核实后处理");
    closeAlert();

    // B 60 s later: too soon.
    wait(60000);
    report(1);
    EXPECT_EQ(lastAlertMsg(), "您的举报频率过高，举报间隔时间为2分钟！");
    closeAlert();
    // B 121 s after A: asked; closing the question sets no stamp.
    wait(61000);
    report(1);
    EXPECT_EQ(lastAlertMsg(), "您确定要举报此人？");
    closeAlert();
    // The same question comes at once, which shows that opening and closing it counted neither as
    // a report of B nor as a new start of the interval.
    report(1);
    EXPECT_EQ(lastAlertMsg(), "您确定要举报此人？");
    // Confirmed and refused by the server: it still counts for both rules.
    answerOk();
    ASSERT_EQ(task(), "jbltxx");
    reply({{"status", 1002}, {"msg", "举报失败"}});
    EXPECT_EQ(lastAlertMsg(), "举报失败");
    closeAlert();
    report(1);
    // B has just been reported, so both rules would refuse. This message shows that the check for
    // a repeated player comes before the interval.
    EXPECT_EQ(lastAlertMsg(), "您已经举报过改用户，请勿重复投诉！");
    closeAlert();
    report(2);
    // C has not been reported, so it is the interval that refuses here, restarted by B's confirmed
    // report.
    EXPECT_EQ(lastAlertMsg(), "您的举报频率过高，举报间隔时间为2分钟！");
    closeAlert();
    // A again, long after: reported before.
    wait(300000);
    report(0);
    EXPECT_EQ(lastAlertMsg(), "您已经举报过改用户，请勿重复投诉！");
    closeAlert();

    // A line the menu did not find gives no text: nothing is asked.
    const size_t before = alerts->log.size();
    // No line on the tab has this id, so the menu opens with an empty report text.
    link("600099|0");
    choose("jb_btn");
    EXPECT_EQ(alerts->log.size(), before);
}

TEST_F(ChatMenu, TheMenusRepliesAreKeptWhileThePollIsDue) {
    // confirm tells whether the button asks a question that must be answered before the request
    // goes out. expect checks the outcome after the reply.
    struct Case {
        const char* what;
        const char* button;
        bool confirm;
        std::string task;
        Json answer;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"block", "pb_btn", true, "pbltwj", page(0, Json::array({line(600003, "武松", "乙")})),
         [this] { EXPECT_EQ(lastToast(), "屏蔽玩家聊天成功"); }},
        {"report", "jb_btn", true, "jbltxx", Json{{"status", 0}},
         [this] { EXPECT_EQ(lastAlertMsg(), "感谢您的举报，我们将在核实后处理"); }},
        {"private chat", "sl_btn", false, "slkqxx", Json{{"status", 0}},
         [this] { EXPECT_EQ(task(), "ltjl") << "the private tab is asked for"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!chat()) openChat(three());
        // Puts the three lines back, since the block case leaves its tab with the single line of
        // its reply.
        facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, three());
        menuOn(0);
        choose(c.button);
        if (c.confirm) answerOk();
        ASSERT_EQ(task(), c.task);
        const size_t requests = sent();
        // Half a second past the interval, so the poll is overdue while the menu's request still
        // waits. It has to hold back until that reply has been handled.
        advance(ChatMediator::INTERVAL + 500);
        EXPECT_EQ(sent(), requests) << "no poll while the menu's request is out";
        reply(c.answer);
        c.expect();
        if (find("a.alert")) closeAlert();
        // An accepted private chat goes on to ask for the private tab, told from a world poll by
        // lx 2. It is answered, the chat returns to the world tab for the next case, and the
        // polling check below is skipped.
        if (pending() && task() == "ltjl" && param("lx") == "2") {
            reply(privatePage());
            tap(v("type0Btn"));
            reply(three());
            continue;
        }
        // After the reply one more interval must bring a poll again; a chat that stopped for the
        // menu's request and did not resume would fail here.
        advance(ChatMediator::INTERVAL);
        EXPECT_EQ(task(), "ltjl") << "polling goes on";
        reply(three());
    }
}

TEST_F(ChatMenu, AVisitOpensTheWritersCityAndBackComesTheChatOnItsTab) {
    openPrivate(page(2, Json::array({line(600012, "孙二娘", "乙"), own("好", "孙二娘")})));
    // The second line is the player's own and gets no visit button, and the third row is empty.
    EXPECT_EQ(rows(v(""), "cc", "Btn"), "100");
    tap(v("cc0Btn"));
    EXPECT_EQ(UserMapOtherMediator::tuid, 600012u);
    EXPECT_EQ(UserMapOtherMediator::type, 7u);
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    // The chat still exists until the city is drawn, but it must not poll in the meantime.
    EXPECT_FALSE(chat()->pollPending());
    expectRequest({.option = "city", .task = "qqwjccxx", .fields = {{"tuid", "600012"}, {"type", "7"}}});
    reply(OtherCitySteps::visited({{"tuid", 600012}, {"pid", 600012}, {"name", "孙二娘"}, {"gx", 0}}));
    EXPECT_FALSE(chat()) << "the chat went once the city drew";

    tap("r.otherhome.btnExit");
    EXPECT_EQ(stack().back(), ChatMediator::NAME);
    // lx 2 shows that the rebuilt chat kept the private tab it was left on; starting afresh on the
    // world tab would send another lx.
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "1"}, {"lx", "2"}}});
    reply(privatePage());
    EXPECT_EQ(layer("r"), Names{"VipChat"});
}

} // namespace
