// The chat screen: the tab it opens on, the tab row, the rows of a page (headers,
// own lines, visit buttons, tap areas, escaped names), paging, and the poll that
// runs ten seconds after each chat reply and never costs the player another reply.
#include "game/chat/ChatSteps.h"
#include "model/FriendAndEnemyListProxy.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Adds nothing to ChatSteps. A type of its own only gives these tests their own suite name.
class ChatScreen : public ChatSteps {};

TEST_F(ChatScreen, OpensOnTheWorldTabOrOnTheSavedOne) {
    openHome();
    tap(at("btnChat"));
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "1"}, {"lx", "0"}}});
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "the city stays until the page comes";
    EXPECT_TRUE(facade().retrieve<FriendAndEnemyListProxy>()) << "kept for the player menu";
    reply(worldPage());
    EXPECT_EQ(layer("r"), Names{"WorldChat"});
    EXPECT_EQ(stack().back(), ChatMediator::NAME);

    // Back from a visit the chat is built anew with its saved tab.
    tap(w("btnClose"));
    // Leaving the chat may ask for the city's data first. That request is answered only when it is
    // out, so the step works either way.
    if (pending() && task() == "getCityInfo") reply(city());
    ASSERT_EQ(stack().back(), "UserMapMediator");
    auto view = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(need("r")->self());
    // The screen is made by name and cast back, because the tab has to be set before registration:
    // registering sends the first request, and its lx comes from status, here 2 instead of 0.
    auto saved = std::dynamic_pointer_cast<ChatMediator>(ScreenRegistry::makeScreen(ChatMediator::NAME, view));
    saved->status = 2;
    facade().registerMediator(saved);
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "1"}, {"lx", "2"}}});
    reply(privatePage());
    EXPECT_EQ(saved->builtTab(), ChatMediator::PRIVATE);
    EXPECT_TRUE(shown("r.VipChat"));
}

// The row is drawn separately on each tab's page, so places and frames are checked on both. Frame
// 2 marks the tab on show, 1 one at rest, and 4 the private tab while xslxx reports unread lines.
TEST_F(ChatScreen, TheTabRowStandsAtNineSixtyAndOneHundredElevenOnBothTabs) {
    struct Case {
        const char* what;
        std::string tab;
        int world, priv, block;
    };
    auto expectRow = [this](const Case& c) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(need(c.tab + "type0Btn")->x(), 9);
        EXPECT_EQ(need(c.tab + "type2Btn")->x(), 60);
        EXPECT_EQ(need(c.tab + "type3Btn")->x(), 111);
        EXPECT_FALSE(shown(c.tab + "type1Btn"));
        EXPECT_EQ(frameOf(c.tab + "type0Btn"), c.world);
        EXPECT_EQ(frameOf(c.tab + "type2Btn"), c.priv);
        EXPECT_EQ(frameOf(c.tab + "type3Btn"), c.block);
    };
    openChat();
    expectRow({"world", w(""), 2, 1, 1});
    // Sent straight as a notification, the page reaches the screen without a request, so the
    // sent() count taken next is not disturbed.
    facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, page(0, Json::array(), 1, 1, {{"xslxx", 3}}));
    expectRow({"world with unread private lines", w(""), 2, 4, 1});
    const size_t onWorld = sent();
    tap(w("type0Btn"));
    EXPECT_EQ(sent(), onWorld) << "the tab on show asks nothing";
    tap(w("type2Btn"));
    // The reply still carries xslxx 3, yet the private button is expected on frame 2: being the
    // tab on show wins over the unread mark.
    reply(page(2, Json::array(), 1, 1, {{"xslxx", 3}}));
    EXPECT_EQ(layer("r"), Names{"VipChat"}) << "the world tab went";
    expectRow({"private", v(""), 1, 2, 1});
    tap(v("type3Btn"));
    expectRequest({.option = "city", .task = "hqltpb", .fields = {{"ym", "1"}}});
}

// One open screen takes the whole table in order, so each page must also clear what the one before
// it drew. The empty page, for instance, follows one with three rows and must leave none of them.
TEST_F(ChatScreen, APageShowsItsLinesSeparatorsPageLabelAndArrows) {
    struct Case {
        const char* what;
        Json reply;
        // One character per row or separator, 1 when shown. A separator stands only between two
        // filled rows: one line gives "100" and "00", two give "110" and "10", three give "111"
        // and "11".
        std::string rows, lines, label;
        bool labelShown, up, down;
    };
    Json three = Json::array({line(1, "a", "x"), line(2, "b", "y"), line(3, "c", "z")});
    Json four = three;
    // A fourth line has no row to go to. The page shows the first three, and the down arrow
    // follows the page numbers, not the leftover line.
    four.push_back(line(4, "d", "w"));
    // The up arrow needs a page above 1 and the down arrow a page below the last. The label is
    // hidden when there are no lines, though its text is still set. Page 0 of 2 is read as 1,
    // giving "1/2" with only the down arrow. Numbers beyond an int, 2147483648 and 1e300, are held
    // at 2147483647, so both sides are equal and only the up arrow shows.
    const Case cases[] = {
        {"two lines", page(0, Json::array({line(1, "a", "x"), line(2, "b", "y")})), "110", "10", "1/1", true, false,
         false},
        {"three of three pages", page(0, three, 2, 3), "111", "11", "2/3", true, true, true},
        {"the first three of four", page(0, four, 3, 3), "111", "11", "3/3", true, true, false},
        {"an empty page", page(0, Json::array(), 1, 1), "000", "00", "1/1", false, false, false},
        {"page 0 reads as 1", page(0, Json::array({line(1, "a", "x")}), 0, 2), "100", "00", "1/2", true, false, true},
        {"no list", Json{{"status", 0}, {"lx", 0}, {"dqys", "2"}, {"zys", "2"}}, "000", "00", "2/2", false, true,
         false},
        {"range ends", page(0, Json::array({line(1, "a", "x")}), 0, 0, {{"dqys", 2147483648.0}, {"zys", 1e300}}),
         "100", "00", "2147483647/2147483647", true, true, false},
    };
    openChat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t renders = heardCount(GameFacade::RENDER_OK);
        facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, c.reply);
        EXPECT_EQ(rows(w("")), c.rows);
        EXPECT_EQ(rows(w(""), "msgTxt"), c.rows);
        EXPECT_EQ(rows(w(""), "dt"), c.rows);
        EXPECT_EQ(std::string(shown(w("line0")) ? "1" : "0") + (shown(w("line1")) ? "1" : "0"), c.lines);
        EXPECT_EQ(textOf(w("pgTxt")), c.label);
        EXPECT_EQ(shown(w("pgTxt")), c.labelShown);
        EXPECT_EQ(shown(w("btnUp")), c.up);
        EXPECT_EQ(shown(w("btnDown")), c.down);
        // Exactly one RENDER_OK for each page, the empty ones included.
        EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    }
}

TEST_F(ChatScreen, RowsNameTheWriterAndOnlyOtherPlayersLinesTakeTaps) {
    // The lines vary the form of their data on purpose: ids as number and as text, dt as text and
    // as number. The doubled backslash puts a literal backslash and r into the message, and the
    // row drops both, leaving 洒家来也.
    Json lines = Json::array({line(600002, "<b>鲁智深</b>", "洒家\\r来也\\r", {{"dt", "09:58"}}), own("众兄弟好"),
                              line("600003", "武松", "打虎", {{"dt", 1200}})});
    openChat(page(0, lines));
    EXPECT_EQ(textOf(w("headTxt0")), "[世界] <b>鲁智深</b> 说：") << "a name holding markup shows as text";
    EXPECT_EQ(textOf(w("msgTxt0")), "洒家来也");
    EXPECT_EQ(textOf(w("dt0")), "09:58");
    // The link holds the writer's id and the row index, joined by a bar. The index tells the
    // player menu which line was meant.
    EXPECT_NE(htmlOf(w("headTxt0")).find("event:600002|0"), std::string::npos);
    EXPECT_EQ(textOf(w("headTxt1")), "[世界] 我 说：");
    EXPECT_EQ(htmlOf(w("headTxt1")).find("event:"), std::string::npos) << "the own name is no link";
    EXPECT_NE(htmlOf(w("headTxt2")).find("event:600003|2"), std::string::npos) << "an id as text";
    EXPECT_EQ(textOf(w("dt2")), "1200");
    // The middle row is the player's own line, so it gets neither a visit button nor a tap area,
    // hence "101" twice.
    EXPECT_EQ(rows(w(""), "cc", "Btn"), "101") << "level 12 visits the other players";
    EXPECT_EQ(rows(w(""), "area"), "101");

    // The name's tap area hands the line to the player menu.
    tap(w("area2"));
    const Json entry = chatLog->last("startLinkMenu");
    EXPECT_EQ(entry.value("link", ""), "600003|2");
    EXPECT_EQ(entry.value("name", ""), "武松");
    tap(w("menuMask"));

    // At level 5 no visit button shows; on the private tab the own line links its
    // recipient.
    user->level = 5;
    // The level is changed before this tab's page is drawn, because the visit buttons are decided
    // while the rows are drawn.
    tap(w("type2Btn"));
    reply(page(2, Json::array({line(600004, "李逵", "哥哥"), own("兄弟", "林冲")})));
    EXPECT_EQ(textOf(v("headTxt0")), "[私聊] 李逵 对你说：");
    EXPECT_EQ(textOf(v("headTxt1")), "[私聊] 你对林冲 说：");
    // Unlike on the world tab, an own private line does carry a link: the id is the recipient's,
    // 600001, and the index is 1 for the second row. Its tap area is therefore live and the menu
    // gets 林冲, not the player.
    EXPECT_NE(htmlOf(v("headTxt1")).find("event:600001|1"), std::string::npos);
    EXPECT_EQ(rows(v(""), "cc", "Btn"), "000");
    EXPECT_EQ(rows(v(""), "area"), "110");
    EXPECT_TRUE(tappable(v("area1")));
    tap(v("area1"));
    EXPECT_EQ(chatLog->last("startLinkMenu").value("name", ""), "林冲");
}

TEST_F(ChatScreen, ArrowsAskForTheNeighbourPageAndThePollAsksForThePageOnShow) {
    openChat(worldPage(1, 3));
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(w("btnDown"));
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "2"}, {"lx", "0"}}});
    EXPECT_EQ(presses.back(), "btnDown");
    // Counted before any reply has come, so this RENDER_OK belongs to the tap itself.
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    EXPECT_FALSE(chat()->pollPending()) << "a page step stops the poll";
    reply(worldPage(2, 3));
    EXPECT_EQ(textOf(w("pgTxt")), "2/3");

    // The poll was armed by the reply for page 2, so it must ask for ym 2 and not for the page the
    // chat opened on.
    advance(ChatMediator::INTERVAL);
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "2"}, {"lx", "0"}}});
    EXPECT_FALSE(find("l.loadingMc")) << "the poll goes without the overlay";
    reply(page(0, Json::array({line(9, "新人", "大家好")}), 2, 3));
    EXPECT_EQ(textOf(w("pgTxt")), "2/3") << "page 2 redrawn";
    EXPECT_EQ(textOf(w("msgTxt0")), "大家好");

    tap(w("btnUp"));
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "1"}, {"lx", "0"}}});
}

// The poll is a single shot armed by a reply, not a repeating timer. The steps stop one
// millisecond short of the interval to pin down the moment it fires.
TEST_F(ChatScreen, OnePollTenSecondsAfterEachReply) {
    openChat();
    const size_t before = sent();
    advance(ChatMediator::INTERVAL - 1);
    EXPECT_EQ(sent(), before);
    // Another reply re-arms: the pending poll goes, a new one counts from now.
    facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, worldPage());
    // Nearly two intervals have passed since the first reply. Had the old poll survived the second
    // one, it would have fired by now.
    advance(ChatMediator::INTERVAL - 1);
    EXPECT_EQ(sent(), before);
    advance(1);
    ASSERT_EQ(sent(), before + 1);
    EXPECT_EQ(task(), "ltjl");
    // Nothing more while the poll's reply is out.
    advance(2 * ChatMediator::INTERVAL);
    // Only a reply arms the next poll, so a slow server never gets a second one on top of the
    // first.
    EXPECT_EQ(sent(), before + 1);
    reply(worldPage());
    advance(ChatMediator::INTERVAL);
    EXPECT_EQ(sent(), before + 2);
}

TEST_F(ChatScreen, TabRequestsPageStepsSendsAndCloseStopThePoll) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The close button has to come last, since it takes the chat away and the other cases need it
    // open.
    const Case cases[] = {
        {"the private tab", [this] { tap(w("type2Btn")); }},
        {"a page step", [this] { tap(w("btnDown")); }},
        {"a send", [this] { send("你好"); }},
        {"the close button", [this] { tap(w("btnClose")); }},
    };
    openChat(worldPage(1, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holding the pointer keeps the mediator alive after the close button has removed it, so
        // pollPending can still be asked.
        auto screen = chat();
        ASSERT_TRUE(screen);
        // Arms the poll again and puts page 1 of 2 back, without which there would be no down
        // arrow to tap.
        facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, worldPage(1, 2));
        ASSERT_TRUE(screen->pollPending());
        c.act();
        EXPECT_FALSE(screen->pollPending());
        // Even the private tab's request is answered with a world page, so the world tab stays
        // built and the w() paths hold for the next case. The city request sent by closing is left
        // alone.
        if (pending() && task() != "getCityInfo") reply(worldPage(1, 2));
    }
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

TEST_F(ChatScreen, RemovalStopsThePoll) {
    openChat();
    auto screen = chat();
    ASSERT_TRUE(screen->pollPending());
    facade().removeMediator(ChatMediator::NAME);
    EXPECT_FALSE(screen->pollPending());
    // Beyond the flag, a full interval must pass without a request: a timer left running would
    // call into a removed screen.
    const size_t before = sent();
    advance(ChatMediator::INTERVAL);
    EXPECT_EQ(sent(), before);
}

// A new request makes the reply to an earlier one be dropped, so a poll sent at the wrong moment
// would cost the player his answer. A poll falling due meanwhile therefore has to hold back
// without being lost.
TEST_F(ChatScreen, APollThatFallsDueWhileARequestIsOutWaits) {
    openChat();
    advance(ChatMediator::INTERVAL);
    ASSERT_EQ(task(), "ltjl");
    // A send while the poll is out: the poll's reply will be dropped, so the poll
    // is armed again, and falls due while the send is still out.
    send("你好");
    ASSERT_EQ(task(), "fsltxx");
    const size_t withSend = sent();
    advance(ChatMediator::INTERVAL);
    EXPECT_EQ(sent(), withSend) << "the poll would take the send's reply";
    reply(page(0, Json::array({own("你好")})));
    EXPECT_EQ(lastToast(), "发送成功");
    EXPECT_EQ(textOf(w("headTxt0")), "[世界] 我 说：");
    // The poll held back during the send comes within one interval of its reply, and only once.
    advance(ChatMediator::INTERVAL);
    EXPECT_EQ(sent(), withSend + 1);
    EXPECT_EQ(task(), "ltjl");

    // The friends list while the poll is still to come: the poll waits for it.
    reply(worldPage());
    tap(w("type2Btn"));
    reply(privatePage());
    // Leaves the poll 10 ms to go. The friends list is then requested, and the 100 ms that follow
    // carry the clock past the due time while the list is still out.
    advance(ChatMediator::INTERVAL - 10);
    tap(v("btnHY"));
    ASSERT_EQ(task(), "hqlthyxx");
    const size_t withList = sent();
    advance(100);
    EXPECT_EQ(sent(), withList);
    reply(players(1));
    EXPECT_TRUE(find(fp("item0"))) << "the list's reply was kept";
    advance(ChatMediator::INTERVAL);
    EXPECT_EQ(sent(), withList + 1);
    EXPECT_EQ(task(), "ltjl");
}

// The reverse order: here the poll is already out when another request replaces it. Its reply
// never arrives to arm the next one, so the chain would end here unless the poll were armed again.
TEST_F(ChatScreen, ARequestSentWhileThePollIsOutKeepsThePollGoing) {
    openPrivate();
    advance(ChatMediator::INTERVAL);
    ASSERT_EQ(task(), "ltjl");
    // The friends list goes out: the poll's reply will be dropped.
    tap(v("btnHY"));
    ASSERT_EQ(task(), "hqlthyxx");
    reply(players(2));
    const size_t before = sent();
    advance(ChatMediator::INTERVAL);
    EXPECT_EQ(sent(), before + 1) << "the poll goes on";
    EXPECT_EQ(task(), "ltjl");
    // The poll still asks for the private tab; opening the friends list has not changed it.
    EXPECT_EQ(param("lx"), "2");
}

TEST_F(ChatScreen, APollForATabNotBuiltChangesNothing) {
    openChat(worldPage(1, 2));
    const std::string label = textOf(w("pgTxt"));
    // FERESH_WORLD_MSG carries a poll's reply. It redraws a tab only if that tab is the one built,
    // while RECEIVE_WORLD_MSG also builds and switches tabs. Here a private page meets the world
    // tab and is ignored as a whole, its type included.
    facade().sendNotification(GameFacade::FERESH_WORLD_MSG, page(2, Json::array({line(5, "x", "y")}), 1, 1));
    EXPECT_EQ(layer("r"), Names{"WorldChat"});
    EXPECT_EQ(textOf(w("pgTxt")), label);
    EXPECT_EQ(textOf(w("msgTxt0")), "洒家来也");
    EXPECT_EQ(chat()->type(), ChatMediator::WORLD);
}

TEST_F(ChatScreen, RefusedPagesShowTheirTextsAndBuildNothing) {
    openHome();
    tap(at("btnChat"));
    reply({{"status", 1002}, {"lx", 0}});
    EXPECT_EQ(lastAlertMsg(), "您的消息中包含非法字符，不能发表，请修改！");
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "the city stays in view";
    // Even a refused first page arms the poll, although no tab has been built yet.
    EXPECT_TRUE(chat()->pollPending()) << "the poll asks again";
    advance(ChatMediator::INTERVAL);
    reply({{"status", 0}, {"lx", 0}});
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "a poll builds no tab";

    // The same kind of page that a poll could not build a tab from does build one when it comes as
    // RECEIVE_WORLD_MSG.
    facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, worldPage());
    // This reply has no lx, and its text still lands in the world tab's input: a missing lx is
    // taken as the world tab.
    facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, Json{{"status", 1001}, {"nr", "坏话"}});
    EXPECT_EQ(lastAlertMsg(), "您的消息中包含敏感字符，不能发表，请修改！");
    EXPECT_EQ(textOf(w("txtMsg")), "坏话");
    // A status without a fixed text of its own shows the message sent along by the server.
    facade().sendNotification(GameFacade::RECEIVE_WORLD_MSG, Json{{"status", 1200}, {"message", "稍后再试"}});
    EXPECT_EQ(lastAlertMsg(), "稍后再试");
}

} // namespace
