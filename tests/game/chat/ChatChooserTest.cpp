// The chat's recipient pickers: the friends of the private tab and the namesakes
// of a refused send by name; their rows, pages and arrows, a pick, closing, and
// the lists they get refused.
#include "game/chat/ChatSteps.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Works the two recipient pickers that open over the chat: one filled with friends, the other with
// players of the same name. A test opens the private tab first, then a picker, and then picks,
// pages or closes, checking layer "p" for the picker and the text fields beneath it for the
// outcome. The picker and the chat are separate mediators joined by a notification, so a pick
// reaches the chat as an event, and removing one leaves the other standing.
class ChatChooser : public ChatSteps {
  protected:
    // Which of the six rows show.
    std::string pickerRows(const std::string& clip) const {
        // Rows count from item0 here, so "110000" means that item0 and item1 show.
        std::string out;
        for (int i = 0; i < ChatChooserMediator::ROWS; ++i)
            out += shown("p." + clip + ".item" + std::to_string(i)) ? "1" : "0";
        return out;
    }
    // Null while no friend picker is registered, which lets tests use it as a check for an open
    // one.
    static std::shared_ptr<FriendChatChooserMediator> friends() {
        return facade().retrieveMediatorAs<FriendChatChooserMediator>(FriendChatChooserMediator::NAME);
    }
};

TEST_F(ChatChooser, TheFriendPickerShowsItsPageAndArrows) {
    struct Case {
        const char* what;
        Json list;
        std::string rows, label;
        bool tip, labelShown, up, down;
    };
    // A list without friends swaps the label for the notice. The arrows follow the page number:
    // page 1 of 2 has the down arrow, page 2 of 2 the up arrow and page 2 of 3 both.
    const Case cases[] = {
        {"no friends", players(0), "000000", "1/1", true, false, false, false},
        {"six on page 1 of 2", players(6, 1, 2), "111111", "1/2", false, true, false, true},
        {"two on page 2 of 2", players(2, 2, 2), "110000", "2/2", false, true, true, false},
        {"seven: the first six", players(7, 2, 3), "111111", "2/3", false, true, true, true},
    };
    openPrivate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openFriends(c.list);
        EXPECT_EQ(layer("p"), Names{"friendChooser"});
        EXPECT_EQ(pickerRows("friendChooser"), c.rows);
        EXPECT_EQ(shown(fp("tip")), c.tip);
        EXPECT_EQ(shown(fp("pgTxt")), c.labelShown);
        if (c.labelShown) {
            EXPECT_EQ(textOf(fp("pgTxt")), c.label);
        }
        EXPECT_EQ(shown(fp("btnUp")), c.up);
        EXPECT_EQ(shown(fp("btnDown")), c.down);
        // Closed at the end of each case so that the next one opens a fresh picker.
        tap(fp("btnClose"));
        EXPECT_TRUE(layer("p").empty());
    }
}

TEST_F(ChatChooser, ARowShowsTheFriendAndPagingHidesTheRowsLeft) {
    openPrivate();
    Json six = players(6, 1, 2);
    // Markup in a name must appear as typed and not be rendered.
    six["lj"][0]["mc"] = "<i>林冲</i>";
    six["lj"][0]["vip"] = 0;
    six["lj"][1]["vip"] = "3";
    // The badge frame is the VIP number itself: the text "3" gives frame 3, and this oversized
    // value is held at 10.
    six["lj"][2]["vip"] = 4294967295.0;
    openFriends(six);
    EXPECT_EQ(textOf(fp("item0.mc")), "<i>林冲</i>");
    EXPECT_EQ(textOf(fp("item0.dj")), "21");
    EXPECT_EQ(textOf(fp("item0.idTxt")), "600101");
    EXPECT_FALSE(shown(fp("item0.vip"))) << "no VIP, no badge";
    EXPECT_EQ(frameOf(fp("item1.vip")), 3);
    EXPECT_TRUE(shown(fp("item1.vip")));
    EXPECT_EQ(frameOf(fp("item2.vip")), 10) << "the last badge";
    EXPECT_TRUE(tappable(fp("item5")));

    tap(fp("btnDown"));
    expectRequest({.option = "city", .task = "hqlthyxx", .fields = {{"page", "2"}}});
    EXPECT_EQ(textOf(fp("pgTxt")), "1/2") << "the page changes with the reply";
    reply(players(2, 2, 2));
    EXPECT_EQ(pickerRows("friendChooser"), "110000");
    for (int i = 2; i < 6; ++i)
        EXPECT_FALSE(tappable(fp("item" + std::to_string(i))));
    const size_t picks = chatLog->count(ReceiveServerEvent::CHATFRIEND_CHOOSED);
    // Page 1 had filled item3 with a friend. The row is hidden on page 2, and that earlier friend
    // must not be picked through it.
    click(fp("item3"));
    EXPECT_EQ(chatLog->count(ReceiveServerEvent::CHATFRIEND_CHOOSED), picks) << "a hidden row picks nobody";
    tap(fp("btnUp"));
    expectRequest({.option = "city", .task = "hqlthyxx", .fields = {{"page", "1"}}});
}

TEST_F(ChatChooser, APickFillsOnlyTheRecipientAndClosingPicksNobody) {
    openPrivate();
    setText(v("chatuserTxt"), "李逵");
    // Both fields are filled beforehand, so that a pick can be seen to replace the recipient and
    // leave the message alone.
    setText(v("txtMsg"), "明日再会");
    openFriends(players(3));
    tap(fp("btnClose"));
    EXPECT_FALSE(chatLog->heard(ReceiveServerEvent::CHATFRIEND_CHOOSED));
    EXPECT_FALSE(facade().hasMediator(FriendChatChooserMediator::NAME));
    EXPECT_EQ(textOf(v("chatuserTxt")), "李逵") << "closing keeps what was typed";

    openFriends(players(3));
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(fp("item2"));
    EXPECT_EQ(presses.back(), "item2");
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    // Rows start at 0, so item2 is the third friend, with id 600103 and the name 好汉3.
    const Json picked = chatLog->last(ReceiveServerEvent::CHATFRIEND_CHOOSED);
    EXPECT_EQ(picked.value("pid", 0), 600103);
    EXPECT_TRUE(layer("p").empty());
    EXPECT_EQ(textOf(v("chatuserTxt")), "好汉3");
    EXPECT_EQ(textOf(v("txtMsg")), "明日再会");
    // Both fields hold text after the pick, so both hints stay hidden.
    EXPECT_FALSE(shown(v("idmc")));
    EXPECT_FALSE(shown(v("nrmc")));
}

TEST_F(ChatChooser, TheFriendPickerGoesWithAFailureAlertOrARefusedList) {
    openPrivate();
    // A refused list: the server's message, and no picker is left behind.
    tap(v("btnHY"));
    reply({{"status", 1108}, {"message", "暂无好友"}});
    EXPECT_EQ(lastAlertMsg(), "暂无好友");
    closeAlert();
    EXPECT_FALSE(facade().hasMediator(FriendChatChooserMediator::NAME));
    EXPECT_TRUE(layer("p").empty());

    // The connection's failure alert closed: the picker goes.
    tap(v("btnHY"));
    // The picker is registered by the tap itself, before its list arrives. That is why a failed
    // request has a picker to remove.
    ASSERT_TRUE(friends());
    reply({{"status", 500}, {"message", "服务器繁忙"}});
    ASSERT_TRUE(friends()) << "the alert is still up";
    EXPECT_EQ(lastTag(), "fail");
    closeAlert();
    EXPECT_FALSE(facade().hasMediator(FriendChatChooserMediator::NAME));

    // An open picker goes too.
    openFriends(players(2));
    // Gives the "fail" answer directly, with no failed request behind it: the tag alone makes an
    // open picker leave.
    stage::answerCancel(Json("fail"));
    EXPECT_TRUE(layer("p").empty());
}

TEST_F(ChatChooser, ARefusedNamesakeListShowsAnEmptyPickerThatCloses) {
    openPrivate();
    setText(v("chatuserTxt"), "好汉");
    send("相会");
    // This refusal with lx 3 makes the chat ask for the players who share the typed name.
    reply({{"status", 1003}, {"lx", 3}});
    ASSERT_EQ(task(), "hqltcmxx");
    reply({{"status", 1001}});
    // Unlike a refused friend list, which removes its picker, a refused namesake list still opens
    // one that the player has to close.
    EXPECT_EQ(layer("p"), Names{"chatChooser"});
    EXPECT_EQ(pickerRows("chatChooser"), "000000");
    for (const char* child : {"pgTxt", "btnUp", "btnDown"})
        EXPECT_FALSE(shown(np(child))) << child;
    tap(np("btnClose"));
    EXPECT_TRUE(layer("p").empty());
    EXPECT_FALSE(chatLog->heard(ReceiveServerEvent::CHAT_CHOOSED));
    EXPECT_EQ(PrivateChatChooserMediator::mc, "好汉") << "the name stays";
}

TEST_F(ChatChooser, APickerOutlivesTheChat) {
    openPrivate();
    openFriends(players(2));
    // With the chat gone nobody is left to take the pick, yet the picker must still close itself.
    facade().removeMediator(ChatMediator::NAME);
    EXPECT_EQ(layer("p"), Names{"friendChooser"});
    tap(fp("item0"));
    EXPECT_TRUE(layer("p").empty()) << "a pick with no chat changes nothing else";
}

} // namespace
