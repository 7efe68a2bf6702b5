// The chat end to end against the local server on the real clock: the home city's
// chat button opens the world page, a message goes out on the world tab, the
// private tab shows its page, a friend is picked and a message goes to him by id,
// a message to a name several players bear goes to the namesake picked, and the
// close button leads back home. A second road takes the player menu on a name:
// blocking the writer, the block list, unblocking one, the world tab again, the
// writer's city and back to the chat's world tab.
#include "GameFacade.h"
#include "support/ServerRoad.h"
#include "view/ChatMediator.h"

namespace {

using Names = std::vector<std::string>;

class ChatRoad : public ServerRoad {
  protected:
    bool idle() {
        return runUntil([&] { return rt::Http::pendingCount() == 0 && !find("l.loadingMc"); });
    }
    static std::string w(const std::string& path) { return "r.WorldChat." + path; }
    static std::string v(const std::string& path) { return "r.VipChat." + path; }
    // The rate rules hold 30 s between messages: the road does not wait them out.
    static void forgetLastMessage() { ChatMediator::lsgtime = 0; }
    void openChat() {
        enterGame();
        tap("r.userHome.btnChat");
        ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"WorldChat"}; })) << ::testing::PrintToString(tasks());
        ASSERT_TRUE(idle());
    }
};

TEST_F(ChatRoad, HomeChatWorldPrivateFriendAndBackHome) {
    openChat();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    EXPECT_EQ(server.hits().back().param("lx"), "0");
    EXPECT_EQ(textOf(w("headTxt0")), "[世界] 鲁智深 说：");
    EXPECT_EQ(textOf(w("headTxt2")), "[世界] 我 说：");
    EXPECT_EQ(textOf(w("pgTxt")), "1/2");
    EXPECT_EQ(frameOf(w("type2Btn")), 4) << "unread private lines";

    setText(w("txtMsg"), "替天行道！");
    tap(w("btnSend"));
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }));
    EXPECT_EQ(server.hits().back().param("task"), "fsltxx");
    EXPECT_EQ(server.hits().back().param("nr"), "替天行道！");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "发送成功");
    EXPECT_EQ(textOf(w("msgTxt2")), "替天行道！");
    ASSERT_TRUE(idle());

    tap(w("type2Btn"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"VipChat"}; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(v("headTxt0")), "[私聊] 林冲 对你说：");
    EXPECT_EQ(textOf(v("headTxt1")), "[私聊] 你对林冲 说：");

    tap(v("btnHY"));
    ASSERT_TRUE(runUntil([&] { return find("p.friendChooser.item1") != nullptr; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf("p.friendChooser.item1.mc"), "鲁智深");
    tap("p.friendChooser.item0");
    EXPECT_EQ(textOf(v("chatuserTxt")), "林冲");

    forgetLastMessage();
    setText(v("txtMsg"), "明日共饮。");
    tap(v("btnSend"));
    ASSERT_TRUE(runUntil([&] { return toasts->count(GameFacade::CAOZUO_OK) == 2; }));
    const auto sentById = server.hits().back();
    EXPECT_EQ(sentById.param("lx"), "2");
    EXPECT_EQ(sentById.param("pid"), "600001");
    EXPECT_EQ(textOf(v("msgTxt2")), "明日共饮。");
    EXPECT_EQ(textOf(v("txtMsg")), "");
    ASSERT_TRUE(idle());

    // A name several players bear: the namesake picked gets the message by id.
    forgetLastMessage();
    setText(v("chatuserTxt"), "好汉");
    setText(v("txtMsg"), "久仰大名");
    tap(v("btnSend"));
    ASSERT_TRUE(runUntil([&] { return find("p.chatChooser.item1") != nullptr; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf("p.chatChooser.item1.idTxt"), "600022");
    tap("p.chatChooser.item1");
    ASSERT_TRUE(runUntil([&] { return toasts->count(GameFacade::CAOZUO_OK) == 3; }));
    EXPECT_EQ(server.hits().back().param("pid"), "600022");
    EXPECT_EQ(server.hits().back().param("nr"), "久仰大名");
    ASSERT_TRUE(idle());

    tap(v("btnClose"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"userHome"} && !stack().empty() && stack().back() == "UserMapMediator"; }));
}

TEST_F(ChatRoad, AMenuBlocksTheBlockListUnblocksAndAVisitComesBackToTheWorldTab) {
    openChat();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap(w("area0"));
    ASSERT_TRUE(find(w("chat_m")));
    tap(w("chat_m.pb_btn"));
    ASSERT_TRUE(find("a.alert"));
    EXPECT_EQ(textOf("a.alert.msg_txt"), "您确定要屏蔽此人？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }));
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "屏蔽玩家聊天成功");
    const auto blocked = server.hits().back();
    EXPECT_EQ(blocked.param("task"), "pbltwj");
    EXPECT_EQ(blocked.param("tuid"), "600002");
    EXPECT_EQ(textOf(w("headTxt0")), "[世界] 武松 说：") << "鲁智深's lines are gone";
    ASSERT_TRUE(idle());

    tap(w("type3Btn"));
    ASSERT_TRUE(runUntil([&] { return find("r.PingBiUI.item1") && shown("r.PingBiUI.item1"); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(layer("r"), (Names{"WorldChat", "PingBiUI"}));
    EXPECT_EQ(textOf("r.PingBiUI.item1.ncTxt"), "鲁智深");
    EXPECT_EQ(textOf("r.PingBiUI.pgTxt"), "1/2");
    tap("r.PingBiUI.item1.qx_btn");
    ASSERT_TRUE(runUntil([&] { return toasts->count(GameFacade::CAOZUO_OK) == 2; }));
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "取消屏蔽玩家聊天成功");
    EXPECT_EQ(server.hits().back().param("task"), "qxltpb");
    EXPECT_EQ(server.hits().back().param("tuid"), "600002");
    EXPECT_EQ(textOf("r.PingBiUI.item1.ncTxt"), "王英");
    ASSERT_TRUE(idle());

    tap("r.PingBiUI.type0Btn");
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"WorldChat"}; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(w("headTxt0")), "[世界] 鲁智深 说：");
    tap(w("cc0Btn"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"otherhome"}; })) << ::testing::PrintToString(tasks());
    ASSERT_TRUE(idle());
    EXPECT_EQ(server.hits().back().param("tuid"), "600002");
    EXPECT_EQ(server.hits().back().param("type"), "7");

    tap("r.otherhome.btnExit");
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"WorldChat"}; })) << ::testing::PrintToString(tasks());
    ASSERT_TRUE(idle());
    EXPECT_EQ(stack().back(), ChatMediator::NAME);
    EXPECT_EQ(server.hits().back().param("lx"), "0");
    EXPECT_EQ(server.hits().back().param("ym"), "1");
}

} // namespace
