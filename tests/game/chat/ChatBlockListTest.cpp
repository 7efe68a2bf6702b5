// The chat block list: opened from a message tab's button or a saved tab 3, laid
// over the message tab without polling, its rows, notice, pages and badges,
// unblocking one player at once or everybody after a question, and leaving it for
// a message tab.
#include "game/chat/ChatSteps.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Opens the chat's block list and checks its rows, arrows, badges, requests and polling. Tests
// reach the list through openBlockList(), which opens the chat, taps the tab button and answers
// the request with a page made by blocked(). Further pages arrive either as replies to taps or as
// CHAT_PINGBI_LIST notifications sent straight in, which redraw the same clip without a request.
// The chat must be open before b() paths can be found, because the list's clip lies over a message
// tab.
class ChatBlockList : public ChatSteps {
  protected:
    // Builds page dqys of zys with n entries: entry 2 has id 600202, level 12 and VIP 1, and entry
    // 1 has VIP 0. Keys in with are merged last, so they replace or add to the top-level fields,
    // even dqys and zys.
    static Json blocked(int n, int dqys = 1, int zys = 1, const Json& with = Json::object()) {
        Json ly = Json::array();
        for (int i = 1; i <= n; ++i)
            ly.push_back({{"pid", 600200 + i}, {"nc", "恶人" + std::to_string(i)}, {"level", 10 + i}, {"vip", i - 1}});
        Json r{{"status", 0}, {"dqys", dqys}, {"zys", zys}, {"xslxx", 0}, {"ly", ly}};
        r.update(with);
        return r;
    }
    // The chat, then its block list with this reply.
    void openBlockList(const Json& list = blocked(3)) {
        openChat();
        tap(w("type3Btn"));
        expectRequest({.option = "city", .task = "hqltpb", .fields = {{"ym", "1"}}});
        reply(list);
        ASSERT_TRUE(find("r.PingBiUI"));
    }
    static std::string b(const std::string& path) { return "r.PingBiUI." + path; }
    // Gives one digit per row, starting at item1: "11000" means that the first two rows show and
    // the rest are hidden.
    std::string shownRows() const {
        std::string out;
        for (int k = 1; k <= ChatMediator::BLOCK_ROWS; ++k)
            out += shown(b("item" + std::to_string(k))) ? "1" : "0";
        return out;
    }
};

TEST_F(ChatBlockList, LiesOverTheMessageTabAndStopsThePoll) {
    openChat();
    ASSERT_TRUE(chat()->pollPending());
    // Counted before the tap, because the tap and its reply are what must add to it.
    const size_t updates = heardCount(GameFacade::RENDER_OK);
    tap(w("type3Btn"));
    EXPECT_FALSE(chat()->pollPending());
    ASSERT_EQ(task(), "hqltpb");
    reply(blocked(2, 1, 1, {{"xslxx", 2}}));
    EXPECT_EQ(layer("r"), (Names{"WorldChat", "PingBiUI"})) << "the world tab stays beneath";
    EXPECT_EQ(chat()->type(), ChatMediator::BLOCK_LIST);
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), updates);
    // The three tabs on show stand 51 apart, at 9, 60 and 111, and the hidden type1Btn leaves no
    // gap among them.
    EXPECT_EQ(need(b("type0Btn"))->x(), 9);
    EXPECT_EQ(need(b("type2Btn"))->x(), 60);
    EXPECT_EQ(need(b("type3Btn"))->x(), 111);
    EXPECT_FALSE(shown(b("type1Btn")));
    EXPECT_EQ(frameOf(b("type0Btn")), 1);
    // The reply's xslxx of 2 is what puts this button on frame 4.
    EXPECT_EQ(frameOf(b("type2Btn")), 4) << "unread private lines";
    EXPECT_EQ(frameOf(b("type3Btn")), 2);
    const size_t requests = sent();
    // Three whole intervals pass, so a poll that was merely put off would show up as a request.
    advance(3 * ChatMediator::INTERVAL);
    EXPECT_EQ(sent(), requests) << "no poll on the block list";
    EXPECT_FALSE(chat()->pollPending());

    // A reply in between keeps it stopped.
    EXPECT_FALSE(shown(b("btnDown"))) << "page 1 of 1 has no next page";
    facade().sendNotification(GameFacade::CHAT_PINGBI_LIST, blocked(1, 1, 2));
    EXPECT_FALSE(chat()->pollPending());
}

TEST_F(ChatBlockList, APageShowsItsRowsNoticeArrowsAndUnblockEverybody) {
    // rows is in the form of shownRows(). The flags stand for the notice, the unblock-everybody
    // button, the page label and the two arrows.
    struct Case {
        const char* what;
        Json reply;
        std::string rows;
        bool tip, all, label, up, down;
        std::string pgTxt;
    };
    // The up arrow shows past page 1 and the down arrow while dqys is below zys, whether or not
    // there are rows. An empty list hides the label, but the unblock-everybody button goes only on
    // the empty page 1 of 1. In the last case both numbers are cut to 2147483647, so the page
    // equals the page count and there is no next page.
    const Case cases[] = {
        {"an empty page 1 of 1", blocked(0), "00000", true, false, false, false, false, "1/1"},
        {"an empty page 3 of 2", blocked(0, 3, 2), "00000", true, true, false, true, false, "3/2"},
        {"two of page 1 of 2", blocked(2, 1, 2), "11000", false, true, true, false, true, "1/2"},
        {"five of page 2 of 3", blocked(5, 2, 3), "11111", false, true, true, true, true, "2/3"},
        {"six: the first five", blocked(6, 1, 1), "11111", false, true, true, false, false, "1/1"},
        {"range ends", blocked(1, 0, 0, {{"dqys", 2147483648.0}, {"zys", 1e300}}), "10000", false, true, true, true,
         false, "2147483647/2147483647"},
    };
    openBlockList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One clip is redrawn for all cases, so whatever an earlier page showed has to be hidden
        // again by the next one.
        facade().sendNotification(GameFacade::CHAT_PINGBI_LIST, c.reply);
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(shown(b("tipMc")), c.tip);
        EXPECT_EQ(shown(b("qx_btn")), c.all);
        EXPECT_EQ(shown(b("pgTxt")), c.label);
        EXPECT_EQ(shown(b("btnUp")), c.up);
        EXPECT_EQ(shown(b("btnDown")), c.down);
        EXPECT_EQ(textOf(b("pgTxt")), c.pgTxt);
    }
}

TEST_F(ChatBlockList, RowKShowsTheKthEntryWithItsBadgeAndNoUnblockForThePlayer) {
    Json list = blocked(3);
    list["ly"][0]["vip"] = 0;
    // The level comes as text here and must display like a number.
    list["ly"][1] = {{"pid", 500123}, {"nc", "宋江"}, {"level", "12"}, {"vip", 3}};
    // Badge frames are the VIP level plus one, so 0 gives frame 1 and 3 gives frame 4. This value
    // lies far past the frames and ends on frame 11.
    list["ly"][2]["vip"] = 2147483648.0;
    openBlockList(list);
    EXPECT_EQ(textOf(b("item1.ncTxt")), "恶人1");
    EXPECT_EQ(textOf(b("item1.lvTxt")), "11");
    EXPECT_EQ(frameOf(b("item1.vip")), 1) << "no VIP";
    EXPECT_TRUE(shown(b("item1.qx_btn")));
    EXPECT_EQ(textOf(b("item2.ncTxt")), "宋江");
    EXPECT_EQ(textOf(b("item2.lvTxt")), "12");
    EXPECT_EQ(frameOf(b("item2.vip")), 4) << "VIP 3 on frame 4";
    EXPECT_FALSE(shown(b("item2.qx_btn"))) << "the player's own id";
    EXPECT_EQ(frameOf(b("item3.vip")), 11) << "past the last frame: the last";
    EXPECT_EQ(chat()->pingbiList().size(), 3u);
}

TEST_F(ChatBlockList, ARowUnblocksAtOnceAndTheReplyRedraws) {
    // Opened on page 2 so that the ym of 2 in the request can be told from a fixed page 1.
    openBlockList(blocked(3, 2, 2));
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(b("item2.qx_btn"));
    expectRequest({.option = "city", .task = "qxltpb", .fields = {{"lx", "0"}, {"ym", "2"}, {"tuid", "600202"}}});
    EXPECT_EQ(presses.back(), "qx_btn");
    EXPECT_GE(heardCount(GameFacade::RENDER_OK), renders + 1);
    EXPECT_FALSE(find("a.alert")) << "no question";
    reply(blocked(2, 2, 2));
    EXPECT_EQ(lastToast(), "取消屏蔽玩家聊天成功");
    EXPECT_EQ(shownRows(), "11000");

    // Refused: nothing changes but the server's word.
    tap(b("item1.qx_btn"));
    // A refusal carries no list, so the two rows and the label of the last good page must stay.
    reply({{"status", 1001}, {"message", "操作失败"}});
    EXPECT_EQ(lastAlertMsg(), "操作失败");
    EXPECT_EQ(shownRows(), "11000");
    EXPECT_EQ(textOf(b("pgTxt")), "2/2");
}

TEST_F(ChatBlockList, UnblockEverybodyAsksThenAsksForPageOne) {
    openBlockList(blocked(5, 1, 3));
    tap(b("btnDown"));
    expectRequest({.option = "city", .task = "hqltpb", .fields = {{"ym", "2"}}});
    EXPECT_EQ(presses.back(), "btnDown");
    reply(blocked(5, 2, 3));
    tap(b("btnUp"));
    expectRequest({.option = "city", .task = "hqltpb", .fields = {{"ym", "1"}}});
    // The reply says page 2 although page 1 was asked for. The list therefore stands on page 2,
    // and the ym of 1 sent after the question below is the action's own choice, not the page on
    // show.
    reply(blocked(5, 2, 3));

    tap(b("qx_btn"));
    EXPECT_EQ(lastAlertMsg(), "您是否确定取消对所有人的屏蔽？");
    EXPECT_EQ(lastTag(), "ltpbAllQX");
    const size_t requests = sent();
    closeAlert();
    EXPECT_EQ(sent(), requests);
    tap(b("qx_btn"));
    answerOk();
    // lx is 1 for everybody, with tuid 0, where a single row sends lx 0 and the player's id.
    expectRequest({.option = "city", .task = "qxltpb", .fields = {{"lx", "1"}, {"ym", "1"}, {"tuid", "0"}}});
    reply(blocked(0));
    EXPECT_EQ(lastToast(), "取消屏蔽玩家聊天成功");
    EXPECT_TRUE(shown(b("tipMc")));
    EXPECT_FALSE(shown(b("qx_btn")));
}

TEST_F(ChatBlockList, LeavingForAMessageTabClearsEveryTabClip) {
    openBlockList();
    tap(b("type2Btn"));
    expectRequest({.option = "city", .task = "ltjl", .fields = {{"ym", "1"}, {"lx", "2"}}});
    reply(privatePage());
    EXPECT_EQ(layer("r"), Names{"VipChat"});
    EXPECT_TRUE(chat()->pollPending()) << "polling again";
    tap(v("type3Btn"));
    reply(blocked(1));
    EXPECT_EQ(layer("r"), (Names{"VipChat", "PingBiUI"}));
    tap(b("type0Btn"));
    // The block list lay over the private tab this time, so both VipChat and PingBiUI have to go
    // before the world tab stands alone.
    reply(worldPage());
    EXPECT_EQ(layer("r"), Names{"WorldChat"});
    EXPECT_EQ(frameOf(w("type3Btn")), 1);
}

TEST_F(ChatBlockList, ASavedTabThreeOpensOnTheBlockList) {
    openChat();
    tap(w("btnClose"));
    // Going back may or may not ask for the city, so the request is answered only if it is there.
    if (pending() && task() == "getCityInfo") reply(city());
    ASSERT_EQ(stack().back(), "UserMapMediator");
    // Back from a visit the chat is built anew with its saved tab.
    auto view = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(need("r")->self());
    auto saved = std::dynamic_pointer_cast<ChatMediator>(ScreenRegistry::makeScreen(ChatMediator::NAME, view));
    // The tab must be set before registering, because registering is what sends the request for
    // the saved tab.
    saved->status = 3;
    facade().registerMediator(saved);
    expectRequest({.option = "city", .task = "hqltpb", .fields = {{"ym", "1"}}});
    reply({{"status", 1001}, {"message", "稍后再试"}});
    EXPECT_EQ(lastAlertMsg(), "稍后再试");
    ASSERT_TRUE(find("r.PingBiUI")) << "the clip stands with rows and notice hidden";
    EXPECT_EQ(shownRows(), "00000");
    EXPECT_FALSE(shown(b("tipMc")));
    // No poll may start even though the list was refused, since the chat is still on the block
    // list tab.
    EXPECT_FALSE(saved->pollPending());
    closeAlert();
    tap(b("btnDown"));
    EXPECT_FALSE(saved->pollPending());
}

TEST_F(ChatBlockList, CloseGoesBack) {
    openBlockList();
    tap(b("btnClose"));
    EXPECT_EQ(presses.back(), "btnClose");
    if (pending() && task() == "getCityInfo") reply(city());
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_FALSE(chat());
}

} // namespace
