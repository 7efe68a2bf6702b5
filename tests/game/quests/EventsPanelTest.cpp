// The quest board's events tab: the events fetched once per opening and paged five
// at a time without asking again, their marks, the detail built inside its own
// registration with its dates in the device's zone, its claim and exchange and what
// their replies change, and the detail going with the panel.
#include "game/quests/BoardSteps.h"
#include "view/HuodongListMediator.h"
#include "view/HuodongMediator.h"

namespace {

// The helpers read the tab back through the display tree rather than the mediator's fields, so a
// record that changes without being redrawn fails here.
class EventsPanel : public BoardSteps {
  protected:
    // By default lq is 0, so an event carries no mark unless a test asks for one. The start is
    // midnight UTC on 1 May 2013 and the end is one second short of a day later. The title and
    // text carry the id, so a row can be matched to its event.
    static Json event(int id, int kind = 1, int lq = 0) {
        return {{"id", id},
                {"js", "活动" + std::to_string(id)},
                {"kssj", 1367366400},
                {"jssj", 1367452799},
                {"dx", "全体玩家"},
                {"nr", "活动说明" + std::to_string(id)},
                {"type", kind},
                {"lq", lq}};
    }
    // Ids run from 1, so on an untouched list event n stands at slot (n - 1) % 5 of its page:
    // event 7 is at slot 1 of page 2.
    static Json events(int n) {
        Json list = Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(event(i));
        return list;
    }
    // The board open on its events tab, answered with these events.
    void openEvents(const Json& list) {
        openBoard();
        tap(board("btnHD"));
        expectRequest({"hd", "hqhdlb"});
        reply({{"status", 0}, {"hdlist", list}});
    }
    // The index is a slot on the page, 0 to 4, not an event id. An empty path names the row
    // itself, for taps and visibility.
    static std::string eventRow(int i, const std::string& path = "") {
        return board("mcHDI" + std::to_string(i) + (path.empty() ? "" : "." + path));
    }
    // Hidden rows are skipped, so a short last page gives fewer than five titles and an empty tab
    // gives none.
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i)
            if (shown(eventRow(i))) out.push_back(textOf(eventRow(i, "txt")));
        return out;
    }
    // The mark a row shows: "lq", "dh", "" (or "both").
    std::string mark(int i) const {
        // Both marks at once have a value of their own, so that fault shows up as a mismatch
        // instead of passing for one of the two.
        const bool lq = shown(eventRow(i, "mcLingqu")), dh = shown(eventRow(i, "mcDuihuan"));
        return lq && dh ? "both" : lq ? "lq" : dh ? "dh" : "";
    }
    // The arrows are part of the text: "<2/3>" is a middle page with both shown, "1/1" a single
    // page with neither.
    std::string pager() const {
        return std::string(shown(board("btnLeft")) ? "<" : "") + textOf(board("txtCp")) +
               (shown(board("btnRight")) ? ">" : "");
    }
    static std::string detail(const std::string& path = "") {
        return board("ovra_rw_hd" + (path.empty() ? "" : "." + path));
    }
    // The buttons are tried in a fixed order and joined by spaces, so one comparison checks both
    // those shown and those hidden.
    std::string detailOffers() const {
        std::string out;
        for (const char* b : {"btnBack", "btnLQ", "btnDH"})
            if (shown(detail(b))) out += std::string(out.empty() ? "" : " ") + b;
        return out;
    }
};

TEST_F(EventsPanel, NoEventsGiveOneEmptyPage) {
    openBoard();
    // Opening the board may have logged presses of its own; from here the log holds just the
    // tab's.
    presses.clear();
    tap(board("btnHD"));
    EXPECT_EQ(presses, std::vector<std::string>{"btnHD"});
    EXPECT_EQ(RenwuListMediator::type, 1u);
    EXPECT_EQ(frameOf(board()), 2);
    EXPECT_EQ(frameOf(board("btnHD")), 2);
    EXPECT_EQ(frameOf(board("btnRW")), 1);
    expectRequest({"hd", "hqhdlb"});
    // This reply carries no hdlist. The tab must still draw a page, counted as 1/1, and put its
    // message in place of rows.
    reply({{"status", 1021}});
    EXPECT_EQ(pager(), "1/1");
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(message(), "暂无活动，敬请期待");
}

TEST_F(EventsPanel, ElevenEventsPageFiveAtATimeWithoutAsking) {
    openEvents(events(11));
    // Eleven events at five a page need three pages: 5 + 5 + 1.
    EXPECT_EQ(pager(), "1/3>");
    EXPECT_EQ(titles(), (std::vector<std::string>{"活动1", "活动2", "活动3", "活动4", "活动5"}));
    EXPECT_EQ(message(), "");
    // The count of requests is taken after the list has arrived, so a fetch made by any page turn
    // below would raise it.
    const size_t before = sent();
    presses.clear();
    tap(board("btnRight"));
    EXPECT_EQ(pager(), "<2/3>");
    tap(board("btnRight"));
    EXPECT_EQ(pager(), "<3/3");
    // Page 3 starts at list index 10, which leaves a single row; the other four slots must be
    // hidden, not left with page 2's titles.
    EXPECT_EQ(titles(), std::vector<std::string>{"活动11"});
    tap(board("btnLeft"));
    EXPECT_EQ(titles().front(), "活动6");
    EXPECT_EQ(sent(), before);
    EXPECT_TRUE(presses.empty()) << "paging is no guide cue";
}

// A mark needs lq to be 1. The kind then picks it: 2 gives the exchange, while 0 and 1 give the
// claim. The detail offers the matching button, and Back in each case.
TEST_F(EventsPanel, MarksAndDetailButtonsFollowTheClaimAndTheKind) {
    struct Case {
        int kind, lq;
        std::string mark, offers;
    } cases[] = {
        {1, 1, "lq", "btnBack btnLQ"},
        {2, 1, "dh", "btnBack btnDH"},
        {0, 1, "lq", "btnBack btnLQ"},
        {1, 0, "", "btnBack"},
        {2, 0, "", "btnBack"},
        {2, 2, "", "btnBack"},
    };
    Json list = Json::array();
    // Five cases fill page 1 and the sixth goes to slot 0 of page 2, so the marks are also checked
    // on a row drawn again after a page turn.
    for (int i = 0; i < 5; ++i)
        list.push_back(event(i + 1, cases[i].kind, cases[i].lq));
    list.push_back(event(6, cases[5].kind, cases[5].lq));
    openEvents(list);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The page is turned once, just before the sixth case; 5 % 5 then gives slot 0.
        if (i == 5) tap(board("btnRight"));
        const int at = i % 5;
        EXPECT_EQ(mark(at), cases[i].mark);
        presses.clear();
        tap(eventRow(at));
        EXPECT_EQ(presses, std::vector<std::string>{"mcHDI" + std::to_string(at)});
        ASSERT_TRUE(find(detail()));
        EXPECT_EQ(detailOffers(), cases[i].offers);
        tap(detail("btnBack"));
        // Both the clip and its mediator must be gone, or the next case would read the detail of
        // the one before.
        EXPECT_FALSE(find(detail()));
        EXPECT_FALSE(facade().hasMediator(HuodongMediator::NAME));
    }
}

// The parameter pairs a zone offset in minutes with the start time expected in the detail.
class EventDates : public EventsPanel, public ::testing::WithParamInterface<std::pair<int, std::string>> {};

TEST_P(EventDates, TheDetailShowsTheEventInTheDevicesZone) {
    // The zone is set before the detail is opened, since its dates are turned into text while it
    // is built.
    rt::Loop::instance().setTimeZoneOffset(GetParam().first);
    openEvents(events(2));
    tap(eventRow(1));
    EXPECT_EQ(textOf(detail("txtJS")), "活动2");
    EXPECT_EQ(textOf(detail("txtKSSJ")), GetParam().second);
    EXPECT_EQ(textOf(detail("txtDX")), "全体玩家");
    EXPECT_EQ(textOf(detail("txtNR")), "活动说明2");
    EXPECT_TRUE(tappable(detail("btnBack")));
    EXPECT_FALSE(tappable(eventRow(0))) << "the detail lies over the rows";
}
// The same instant is 08:00 at +480 minutes and 19:00 of the previous day at -300, so the second
// case also crosses a month's end. Month and day have no leading zero, while the time has two
// digits throughout.
INSTANTIATE_TEST_SUITE_P(Zones, EventDates,
                         ::testing::Values(std::pair<int, std::string>{8 * 60, "2013-5-1 08:00:00"},
                                           std::pair<int, std::string>{-5 * 60, "2013-4-30 19:00:00"}));

TEST_F(EventsPanel, TheDetailIsBuiltFromTheNotificationOfItsOwnRegistration) {
    openEvents(events(3));
    // The log must listen before the tap, because the notification goes out while the tap is being
    // handled.
    auto built = listen({RenwuProxy::RECEIVE_HUODONG}, "DetailLog");
    auto quests = facade().retrieve<RenwuProxy>();
    tap(eventRow(2));
    EXPECT_EQ(built->count(RenwuProxy::RECEIVE_HUODONG), 1u);
    // On page 1 the slot equals the list index, so the tap on slot 2 must make the third record
    // the current one.
    EXPECT_EQ(quests->huodongObj, quests->huodongArr[2]);
    // No offset is set in this test: the expected text needs a zone eight hours ahead of UTC to be
    // in force already.
    EXPECT_EQ(textOf(detail("txtJSSJ")), "2013-5-2 07:59:59");
}

TEST_F(EventsPanel, AClaimSendsTheEventsIdAndItsReplyRedrawsTheRow) {
    // One claimable event and one exchangeable event, so each reply can be seen to leave the other
    // row alone.
    openEvents(Json::array({event(41, 1, 1), event(42, 2, 1)}));
    tap(eventRow(0));
    presses.clear();
    tap(detail("btnLQ"));
    EXPECT_EQ(presses, std::vector<std::string>{"btnLQ"});
    EXPECT_FALSE(find(detail())) << "gone before the reply";
    expectRequest({"hd", "lqhdjl", {{"hdid", "41"}}});
    // The reply's lq is what takes the mark off; the event itself stays in the list.
    reply({{"status", 0}, {"lq", 0}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), "已领奖");
    EXPECT_EQ(mark(0), "");
    EXPECT_EQ(mark(1), "dh");

    tap(eventRow(1));
    tap(detail("btnDH"));
    // An exchange names the event as exid where a claim uses hdid, and its successful reply
    // removes the event altogether.
    expectRequest({"hd", "dhdj", {{"exid", "42"}}});
    reply({{"status", 0}, {"sc", 1}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), "兑换成功");
    EXPECT_EQ(titles(), std::vector<std::string>{"活动41"});
}

TEST_F(EventsPanel, ARefusedClaimChangesNothing) {
    openEvents(Json::array({event(41, 1, 1)}));
    tap(eventRow(0));
    tap(detail("btnLQ"));
    // The server's message goes to an alert and the record keeps its lq of 1, so the claim can be
    // tried again.
    reply({{"status", 1002}, {"message", "活动尚未开始"}});
    EXPECT_EQ(lastAlertMsg(), "活动尚未开始");
    closeAlert();
    EXPECT_EQ(mark(0), "lq");
    EXPECT_EQ(titles(), std::vector<std::string>{"活动41"});
}

TEST_F(EventsPanel, RemovingTheOnlyEventOfTheLastPageStepsBack) {
    openEvents(events(11));
    tap(board("btnRight"));
    tap(board("btnRight"));
    ASSERT_EQ(pager(), "<3/3");
    tap(eventRow(0));
    tap(detail("btnBack"));
    // The event can be exchanged once its reply says so.
    auto quests = facade().retrieve<RenwuProxy>();
    (*quests->huodongArr[0])["type"] = 2;
    (*quests->huodongArr[0])["lq"] = 1;
    // The record was edited behind the panel's back, so the page is left and entered again to have
    // the row drawn from it.
    tap(board("btnLeft"));
    tap(board("btnRight"));
    EXPECT_EQ(mark(0), "dh");
    tap(eventRow(0));
    tap(detail("btnDH"));
    expectRequest({"hd", "dhdj", {{"exid", "11"}}});
    reply({{"status", 0}, {"sc", 1}});
    // Ten events remain and fill two pages. Page 3 no longer exists, so the panel must move to
    // page 2 and show its full five rows.
    EXPECT_EQ(pager(), "<2/2");
    EXPECT_EQ(titles().size(), 5u);
    EXPECT_EQ(titles().back(), "活动10");
}

TEST_F(EventsPanel, EventsAreFetchedOncePerOpening) {
    openEvents(events(7));
    tap(board("btnRW"));
    expectRequest({"quests", "getRWList", {{"page", "1"}}});
    reply({{"status", 0}, {"curPage", 1}, {"totalPage", 1}, {"rw", threeQuests()}});
    // Changing tabs removes the list's mediator, but the events stay in the proxy, and that is why
    // the return below needs no request.
    EXPECT_FALSE(facade().hasMediator(HuodongListMediator::NAME));
    EXPECT_EQ(frameOf(board()), 1);
    const size_t before = sent();
    tap(board("btnHD"));
    EXPECT_EQ(sent(), before) << "the events held are used";
    EXPECT_EQ(pager(), "1/2>");
    EXPECT_EQ(titles().size(), 5u);

    tap(board("btnClose"));
    homeAgain();
    EXPECT_EQ(RenwuListMediator::type, 0u);
    // Closing the board is what empties the held list. An absent list, rather than an empty one,
    // makes the next visit to the tab fetch again.
    EXPECT_FALSE(facade().retrieve<RenwuProxy>()->allHuodongArr.has_value());
    pushBoard();
    EXPECT_EQ(frameOf(board()), 1) << "back on the quests tab";
    expectRequest({"quests", "getRWList"});
    reply({{"status", 0}, {"curPage", 1}, {"totalPage", 1}, {"rw", threeQuests()}});
    tap(board("btnHD"));
    expectRequest({"hd", "hqhdlb"});
}

TEST_F(EventsPanel, TheBoardOpensOnTheEventsTabWhenAskedTo) {
    homeAt(12);
    // The tab is chosen through this static before the board is pushed. The first request must
    // then be the events' own, with no quest page asked for before it.
    RenwuListMediator::type = 1;
    pushBoard();
    EXPECT_EQ(frameOf(board()), 2);
    expectRequest({"hd", "hqhdlb"});
    reply({{"status", 0}, {"hdlist", events(2)}});
    EXPECT_EQ(titles().size(), 2u);
}

TEST_F(EventsPanel, AnOpenDetailGoesWithThePanel) {
    openEvents(events(3));
    tap(eventRow(0));
    ASSERT_TRUE(find(detail()));
    // The tab under the detail, as a key or a guide would reach it.
    click(board("btnRW"));
    EXPECT_FALSE(facade().hasMediator(HuodongMediator::NAME));
    EXPECT_FALSE(find(detail()));
    // The quest tab's request is answered so that it is not left pending when the test returns to
    // the events.
    reply({{"status", 0}, {"curPage", 1}, {"totalPage", 1}, {"rw", threeQuests()}});

    tap(board("btnHD"));
    tap(eventRow(1));
    ASSERT_TRUE(facade().hasMediator(HuodongMediator::NAME));
    // The second way out leaves the whole board through the stage instead of changing tabs; the
    // detail's mediator must go there too.
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    homeAgain();
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_FALSE(facade().hasMediator(HuodongMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(HuodongListMediator::NAME));
}

} // namespace
