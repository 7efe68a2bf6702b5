// The war-merit log: its opening through the seat-ladder model, what a row shows
// for each kind, the empty log, paging that follows the replies, and the visit that
// comes back to its page.
#include "game/board/MessageBoardSteps.h"
#include "model/ZuoCiProxy.h"
#include "view/UserInfoMediator.h"
#include "view/ZhangGongRizhiMediator.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// The log is fed in two ways. With tap, expectRequest and reply the whole path runs, through the
// request and the model. Sending RECEIVE_ZHANGONG_RIZHI by hand redraws the open view directly,
// which needs a log opened before and lets one test try many pages.
class MeritLog : public MessageBoardSteps {
  protected:
    // A complete entry whose fields are overwritten by those in with, so a test names just what
    // matters to it. The kind is taken as Json, so that text, null and numbers out of range can be
    // tried.
    static Json entry(Json kind, const Json& with = Json::object()) {
        Json e{{"xllx", kind}, {"X", "高俅"}, {"G", 12}, {"pid", 600777}, {"rq", 0}, {"time", "09:30"}};
        e.update(with);
        return e;
    }
    // The page numbers are Json for the same reason: a test can send them as text or too large.
    static Json logPage(const Json& list, Json dqys = 1, Json zys = 1) {
        return {{"status", 0}, {"dqys", dqys}, {"zys", zys}, {"xxlist", list}};
    }
    // From the home city's profile, the log asked for and answered.
    void openLog(const Json& answer) {
        // Starting from the home city makes the helper fit for loops. A failed ASSERT leaves this
        // function alone and not the test that called it.
        toHome();
        tap(at("mcHead.mcRWTX"));
        ASSERT_EQ(stack().back(), UserInfoMediator::NAME);
        tap("r.userinfomc.btn_ck");
        ASSERT_EQ(stack().back(), ZhangGongRizhiMediator::NAME);
        expectRequest({.option = "rank", .task = "hqzgxx", .fields = {{"page", "1"}}});
        reply(answer);
        ASSERT_TRUE(find(zg(""))) << "the log did not come";
    }
    // An empty path gives the view itself, "r.zgRizhi", without a dot at the end.
    static std::string zg(const std::string& path) { return "r.zgRizhi" + (path.empty() ? "" : "." + path); }
    static std::string item(int i, const std::string& part = "") {
        return zg("item" + std::to_string(i)) + (part.empty() ? "" : "." + part);
    }
    // Returns the markup and not the visible text, so that colours and escapes can be checked. A
    // field that is not found gives an empty string.
    std::string html(int i) const {
        auto* f = field(item(i, "_msgTxt"));
        return f ? f->htmlText() : "";
    }
    static std::shared_ptr<ZhangGongRizhiMediator> log() {
        return facade().retrieveMediatorAs<ZhangGongRizhiMediator>(ZhangGongRizhiMediator::NAME);
    }
};

TEST_F(MeritLog, OpeningAsksTheFirstPageAndShowsNothingBeforeIt) {
    toHome();
    // The model is not registered until the log is first asked for; the tap on btn_ck below brings
    // it in.
    EXPECT_FALSE(facade().hasProxy(ZuoCiProxy::NAME));
    tap(at("mcHead.mcRWTX"));
    tap("r.userinfomc.btn_ck");
    expectRequest({.option = "rank", .task = "hqzgxx", .fields = {{"page", "1"}}});
    EXPECT_TRUE(facade().hasProxy(ZuoCiProxy::NAME));
    EXPECT_EQ(layer("r"), Names{"userinfomc"});
    // A refusal never reaches the screen.
    reply({{"status", 1001}});
    EXPECT_EQ(layer("r"), Names{"userinfomc"});
    EXPECT_FALSE(find(zg("")));
}

TEST_F(MeritLog, EveryKind) {
    struct Case {
        Json kind;
        std::string text;
        bool visit;
    };
    // Kinds 5 and 6 concern places outside the cities and have no player to visit. Kinds 12 and 13
    // name a player, yet have no visit button either. The last case sends the kind as text: "9"
    // must read like 9.
    const Case cases[] = {
        {1, "我军占领高俅的城池成功，获得12点战功", true},
        {2, "我军占领高俅的城池失败，损失12点战功", true},
        {3, "我军占领高俅的资源成功，获得12点战功", true},
        {4, "我军占领高俅的资源失败，损失12点战功", true},
        {5, "我军占领城外资源点成功，获得12点战功", false},
        {6, "我军占领城外资源点失败，损失12点战功", false},
        {7, "我军掠夺高俅的资源成功，获得12点战功", true},
        {8, "我军掠夺高俅的资源失败，损失12点战功", true},
        {9, "高俅占领我军城池成功，我军损失12点战功", true},
        {10, "高俅占领我军资源成功，我军损失12点战功", true},
        {11, "高俅掠夺我军资源成功，我军损失12点战功", true},
        {12, "我军解救高俅成功，获得12点战功", false},
        {13, "我军解救高俅失败，损失12点战功", false},
        {14, "高俅占领我军领地成功，我军损失12点战功", true},
        {15, "高俅攻击我领地守军成功，我军损失12点战功", true},
        {"9", "高俅占领我军城池成功，我军损失12点战功", true},
    };
    // Opened once and empty; each case then redraws the same view by a notification.
    openLog(logPage(Json::array()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.dump());
        facade().sendNotification(ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI, logPage(Json::array({entry(c.kind)})));
        EXPECT_EQ(textOf(item(0, "_msgTxt")), c.text);
        EXPECT_EQ(shown(item(0, "btn_ck")), c.visit);
        const std::string h = html(0);
        // Kinds 5 and 6 show the merit without a name. The entry still carries X, so the coloured
        // name must be missing from their markup.
        const bool meritFirst = c.kind == Json(5) || c.kind == Json(6);
        EXPECT_EQ(h.find("<font color=\"#ff\">高俅</font>") != std::string::npos, !meritFirst) << h;
    }
}

TEST_F(MeritLog, AKindWithoutATemplateShowsNoText) {
    // Both rows are given a text first, since a row left untouched by an unknown kind would go on
    // showing it.
    openLog(logPage(Json::array({entry(1), entry(9)})));
    ASSERT_FALSE(textOf(item(0, "_msgTxt")).empty());
    // 0 and 16 lie just outside the known kinds 1 to 15. The two large numbers must not wrap round
    // into that range, and text and null must not be taken for a kind.
    for (const Json& kind : {Json(0), Json(16), Json(-2147483648.0), Json(4294967295.0), Json("x"), Json()}) {
        SCOPED_TRACE(kind.dump());
        facade().sendNotification(ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI,
                                  logPage(Json::array({entry(kind, {{"rq", 2}}), entry(kind)})));
        EXPECT_EQ(textOf(item(0, "_msgTxt")), "") << "never the text the row held before";
        EXPECT_EQ(textOf(item(1, "_msgTxt")), "");
        EXPECT_EQ(textOf(item(0, "_dayTxt")), "2天前");
        EXPECT_EQ(textOf(item(0, "_timeTxt")), "09:30");
        EXPECT_TRUE(shown(item(0)));
    }
}

TEST_F(MeritLog, NamesAndMeritAreEscaped) {
    // The second name looks like a mark for substitution and has to come out as written. Its merit
    // of 1e300 fits no integer, so the check below stops at the start of the sentence.
    openLog(logPage(Json::array({entry(1, {{"X", "<b>高&俅</b>"}, {"G", "<i>9</i>"}}),
                                 entry(9, {{"X", "$<2>"}, {"G", 1e300}})})));
    EXPECT_EQ(textOf(item(0, "_msgTxt")), "我军占领<b>高&俅</b>的城池成功，获得<i>9</i>点战功");
    EXPECT_NE(html(0).find("<font color=\"#ff\">&lt;b&gt;高&amp;俅&lt;/b&gt;</font>"), std::string::npos) << html(0);
    EXPECT_EQ(textOf(item(1, "_msgTxt")).find("$<2>占领我军城池成功"), 0u) << textOf(item(1, "_msgTxt"));
}

TEST_F(MeritLog, RowsDaysAndThePageLine) {
    // Four entries for three rows, on page 2 of 5, where there is a page on either side and so
    // both arrows show.
    openLog(logPage(Json::array({entry(1, {{"rq", 0}, {"time", "2024-07-01 09:30"}}), entry(5, {{"rq", 3}}),
                                 entry(9, {{"rq", "2147483648"}}), entry(2)}),
                    2, 5));
    EXPECT_EQ(textOf(item(0, "_dayTxt")), "今天");
    EXPECT_EQ(textOf(item(0, "_timeTxt")), "2024-07-01 09:30");
    EXPECT_EQ(textOf(item(1, "_dayTxt")), "3天前");
    EXPECT_EQ(textOf(item(2, "_dayTxt")), "2147483647天前");
    EXPECT_TRUE(shown(item(2))) << "three rows; a fourth entry is not shown";
    EXPECT_FALSE(shown(zg("tip")));
    EXPECT_EQ(textOf(zg("pgTxt")), "2/5");
    EXPECT_TRUE(shown(zg("pgTxt")));
    EXPECT_TRUE(shown(zg("btnUp")));
    EXPECT_TRUE(shown(zg("btnDown")));

    // The last page has one entry: the rows used before must be hidden again, and the arrow down
    // goes with them.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI, logPage(Json::array({entry(1)}), 5, 5));
    EXPECT_TRUE(shown(item(0)));
    EXPECT_FALSE(shown(item(1)));
    EXPECT_FALSE(shown(zg("btnDown")));
    EXPECT_TRUE(shown(zg("btnUp")));
}

TEST_F(MeritLog, AnEmptyLog) {
    // Entries that are not objects are passed over, and null counts as no list, so all three
    // answers end in the same empty log.
    for (const Json& list : {Json::array(), Json::array({7, "x"}), Json()}) {
        SCOPED_TRACE(list.dump());
        openLog(logPage(list, 1, 1));
        EXPECT_TRUE(shown(zg("tip")));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(shown(item(i)));
        EXPECT_FALSE(shown(zg("pgTxt")));
        EXPECT_FALSE(shown(zg("btnUp")));
        EXPECT_FALSE(shown(zg("btnDown")));
    }
}

TEST_F(MeritLog, PagingFollowsTheReplies) {
    openLog(logPage(Json::array({entry(1)}), 1, 3));
    presses.clear();
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(zg("btnDown"));
    EXPECT_EQ(presses, Names{"btnDown"});
    // RENDER_OK is heard at the tap itself, while the request is still unanswered.
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    expectRequest({.option = "rank", .task = "hqzgxx", .fields = {{"page", "2"}}});
    // The request fails: page and rows still agree, and the next tap skips none.
    reply({{"status", 1001}});
    // The page changes with a good reply and not with the tap. Counting at the tap would leave 2
    // here, and the next tap would ask for page 3.
    EXPECT_EQ(log()->page(), 1);
    EXPECT_EQ(textOf(zg("pgTxt")), "1/3");
    tap(zg("btnDown"));
    expectRequest({.option = "rank", .task = "hqzgxx", .fields = {{"page", "2"}}});
    reply(logPage(Json::array({entry(9)}), 2, 3));
    EXPECT_EQ(log()->page(), 2);
    EXPECT_EQ(textOf(zg("pgTxt")), "2/3");
    EXPECT_EQ(textOf(item(0, "_msgTxt")), "高俅占领我军城池成功，我军损失12点战功");

    tap(zg("btnUp"));
    expectRequest({.option = "rank", .task = "hqzgxx", .fields = {{"page", "1"}}});
    // The page shown is the reply's, whatever was asked.
    reply(logPage(Json::array({entry(1)}), 3, 3));
    EXPECT_EQ(textOf(zg("pgTxt")), "3/3");

    // Pages at the ends of their range.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI, logPage(Json::array({entry(1)}), 0, 3));
    EXPECT_FALSE(shown(zg("btnUp")));
    facade().sendNotification(ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI,
                              logPage(Json::array({entry(1)}), "2147483648", 4294967295.0));
    // Both numbers are held at the largest signed 32-bit value. That makes them equal, so this
    // counts as the last page and the arrow down is hidden.
    EXPECT_EQ(textOf(zg("pgTxt")), "2147483647/2147483647");
    EXPECT_FALSE(shown(zg("btnDown")));
}

TEST_F(MeritLog, AVisitComesBackToItsPage) {
    standIns({UserMapOtherMediator::NAME});
    openLog(logPage(Json::array({entry(1)}), 1, 2));
    // The visit starts from page 2, because a return to page 1 could not be told from a fresh
    // opening.
    tap(zg("btnDown"));
    reply(logPage(Json::array({entry(5), entry(15, {{"X", "扈三娘"}, {"pid", "600555"}})}), 2, 2));
    presses.clear();
    // Row 1 is of kind 15, which has a visit button; row 0 is of kind 5 and has none. Its pid came
    // as text, "600555", and must arrive as a number.
    tap(item(1, "btn_ck"));
    EXPECT_EQ(presses, Names{"btn_ck"});
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600555u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "扈三娘");
    EXPECT_EQ(UserMapOtherMediator::type, 6u);

    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    EXPECT_EQ(stack().back(), ZhangGongRizhiMediator::NAME);
    // The log asks for its page again after the visit and has kept the number 2; the close button
    // further down drops it, and the next opening asks for 1.
    expectRequest({.option = "rank", .task = "hqzgxx", .fields = {{"page", "2"}}});
    reply(logPage(Json::array({entry(5), entry(15)}), 2, 2));
    EXPECT_EQ(textOf(zg("pgTxt")), "2/2");

    // Closed and opened again from the profile: the first page.
    tap(zg("btnClose"));
    settle();
    EXPECT_EQ(stack().back(), UserInfoMediator::NAME);
    tap("r.userinfomc.btn_ck");
    expectRequest({.option = "rank", .task = "hqzgxx", .fields = {{"page", "1"}}});
}

} // namespace
