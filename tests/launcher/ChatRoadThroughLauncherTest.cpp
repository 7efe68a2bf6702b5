// The chat as a player reaches it through the launcher and the real game module,
// against the local server: the home city's chat button opens the world page, the
// private tab shows its page, a friend is picked from the friends button and a
// message goes to him by id, and the close button leads back home. (The rate rules
// hold 30 s between two messages, so this road sends one.) The menu on a name
// blocks its writer; the block list unblocks one; the world tab's visit button
// opens the writer's city and its way back the chat's world tab.
#include "LauncherRoad.h"

namespace {

class ChatRoadThroughLauncher : public LauncherRoad {};

TEST_F(ChatRoadThroughLauncher, HomeChatPrivateTabFriendMessageAndBackHome) {
    logIn("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome.btnChat")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());

    tap("r.userHome.btnChat");
    ASSERT_TRUE(only("WorldChat")) << "screens: " << layer("r");
    EXPECT_EQ(last("task"), "ltjl");
    EXPECT_EQ(textOf("r.WorldChat.headTxt1"), "[世界] 武松 说：");
    EXPECT_EQ(textOf("r.WorldChat.pgTxt"), "1/2");

    tap("r.WorldChat.type2Btn");
    ASSERT_TRUE(only("VipChat")) << "screens: " << layer("r");
    EXPECT_EQ(last("lx"), "2");
    EXPECT_EQ(textOf("r.VipChat.headTxt0"), "[私聊] 林冲 对你说：");

    tap("r.VipChat.btnHY");
    ASSERT_TRUE(appears("p.friendChooser.item1")) << "pop-ups: " << layer("p");
    ASSERT_TRUE(idle());
    tap("p.friendChooser.item0");
    EXPECT_EQ(layer("p"), "");
    EXPECT_EQ(textOf("r.VipChat.chatuserTxt"), "林冲");

    typeInto("r.VipChat.txtMsg", "明日共饮。");
    tap("r.VipChat.btnSend");
    ASSERT_TRUE(runUntil([&] { return textOf("r.VipChat.msgTxt2") == "明日共饮。"; })) << "alerts: " << layer("a");
    EXPECT_EQ(last("task"), "fsltxx");
    EXPECT_EQ(last("lx"), "2");
    EXPECT_EQ(last("pid"), "600001");
    EXPECT_EQ(last("nr"), "明日共饮。");
    EXPECT_EQ(textOf("r.VipChat.txtMsg"), "");
    ASSERT_TRUE(idle());

    tap("r.VipChat.btnClose");
    ASSERT_TRUE(only("userHome")) << "screens: " << layer("r");
    EXPECT_TRUE(quits.empty());
}

TEST_F(ChatRoadThroughLauncher, AMenuBlockTheBlockListAUnblockAndAVisitBackToTheChat) {
    logIn("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome.btnChat")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.userHome.btnChat");
    ASSERT_TRUE(only("WorldChat")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());

    tap("r.WorldChat.area0");
    ASSERT_TRUE(showing("r.WorldChat.chat_m.pb_btn"));
    tap("r.WorldChat.chat_m.pb_btn");
    ASSERT_TRUE(appears("a.alert.ok_btn")) << "alerts: " << layer("a");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return textOf("r.WorldChat.headTxt0") == "[世界] 武松 说："; })) << "alerts: " << layer("a");
    EXPECT_EQ(hitsOf("pbltwj"), 1u);
    EXPECT_EQ(last("tuid"), "600002");
    ASSERT_TRUE(idle());

    tap("r.WorldChat.type3Btn");
    ASSERT_TRUE(runUntil([&] { return showing("r.PingBiUI.item5"); })) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf("r.PingBiUI.item1.ncTxt"), "鲁智深");
    tap("r.PingBiUI.item1.qx_btn");
    ASSERT_TRUE(runUntil([&] { return textOf("r.PingBiUI.item1.ncTxt") == "王英"; }));
    EXPECT_EQ(last("task"), "qxltpb");
    EXPECT_EQ(last("lx"), "0");
    ASSERT_TRUE(idle());

    tap("r.PingBiUI.type0Btn");
    ASSERT_TRUE(only("WorldChat")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.WorldChat.cc0Btn");
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");
    EXPECT_EQ(last("task"), "qqwjccxx");
    EXPECT_EQ(last("type"), "7");
    ASSERT_TRUE(idle());
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(only("WorldChat")) << "screens: " << layer("r");
    EXPECT_EQ(last("lx"), "0");
    EXPECT_TRUE(quits.empty());
}

} // namespace
