// The message board and the war-merit log as a player reaches them through the
// launcher and the real game module, against the local server: the own board, a
// reply, the block list emptied and back home; the merit log from the profile,
// its second page, a visit and back to that page.
#include "LauncherRoad.h"

namespace {

// Walks two roads from the same signed-in city, each step a tap, a wait for the screen it should
// bring, then checks on the drawn texts and on the request the server recorded. Waits that later
// taps rest on are ASSERTs, so a screen that never comes ends the test there, while plain values
// are EXPECTs and let the road go on. The second road depends on order: it turns the log's page
// before the visit, so that coming back can be told from opening afresh.
const std::string kBoard = "r.LiuyanUI.";
const std::string kBlocked = "r.PingBiUI.";
const std::string kLog = "r.zgRizhi.";

class MessageBoardRoadThroughLauncher : public LauncherRoad {
  protected:
    void enterHome() {
        logIn("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome.btnLY")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
    // Polls for an exact match, since the text changes only after the server's answer; false means
    // the wait ran out.
    bool says(const std::string& path, const std::string& words) {
        return runUntil([&] { return textOf(path) == words; });
    }
};

TEST_F(MessageBoardRoadThroughLauncher, TheOwnBoardAReplyAndTheBlockList) {
    enterHome();
    tap("r.userHome.btnLY");
    ASSERT_TRUE(only("LiuyanUI")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(last("task"), "hqly");
    EXPECT_EQ(last("tuid"), "500123");
    EXPECT_EQ(textOf(kBoard + "item1._nameTxt"), "高俅说：");
    EXPECT_EQ(textOf(kBoard + "page._txt"), "1/2");

    tap(kBoard + "item1.hfBtn");
    ASSERT_TRUE(appears(kBoard + "huifuUI.msgTxt"));
    typeInto(kBoard + "huifuUI.msgTxt", "多谢太尉！");
    tap(kBoard + "huifuUI.okBtn");
    // The reply panel has to leave the tree, not just hide, and the traffic to end, before the
    // single request is counted.
    ASSERT_TRUE(runUntil([&] { return find(kBoard + "huifuUI") == nullptr; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("wjly"), 1u);
    EXPECT_EQ(last("hf"), "1");
    EXPECT_EQ(last("msg"), "多谢太尉！");

    tap(kBoard + "pbBtn");
    ASSERT_TRUE(only("PingBiUI")) << "screens: " << layer("r");
    EXPECT_EQ(textOf(kBlocked + "item2.ncTxt"), "王英");
    tap(kBlocked + "qx_btn");
    EXPECT_TRUE(says("czcgMc.txt", "已取消所有留言屏蔽！"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(last("lx"), "1");
    EXPECT_TRUE(showing(kBlocked + "tipMc"));
    EXPECT_FALSE(showing(kBlocked + "qx_btn"));

    tap(kBlocked + "backBtn");
    ASSERT_TRUE(appears("r.userHome.btnLY"));
    EXPECT_EQ(layer("a"), "");
    EXPECT_TRUE(quits.empty());
}

TEST_F(MessageBoardRoadThroughLauncher, TheMeritLogAVisitAndBackToItsPage) {
    enterHome();
    tap("r.userHome.mcHead.mcRWTX");
    ASSERT_TRUE(only("userinfomc")) << "screens: " << layer("r");
    tap("r.userinfomc.btn_ck");
    ASSERT_TRUE(only("zgRizhi")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(last("task"), "hqzgxx");
    EXPECT_EQ(textOf(kLog + "pgTxt"), "1/2");
    tap(kLog + "btnDown");
    ASSERT_TRUE(says(kLog + "pgTxt", "2/2"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(kLog + "item0._msgTxt"), "扈三娘攻击我领地守军成功，我军损失20点战功");
    tap(kLog + "item0.btn_ck");
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");
    EXPECT_EQ(hitsOf("qqwjccxx"), 1u);
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(only("zgRizhi")) << "screens: " << layer("r");
    // Opening asks once, the page button a second time and the return a third; a log that forgot
    // its page would show 1/2 again.
    EXPECT_EQ(hitsOf("hqzgxx"), 3u) << "the log asked again, for the page it showed";
    EXPECT_EQ(textOf(kLog + "pgTxt"), "2/2");
    EXPECT_EQ(layer("a"), "");
    EXPECT_TRUE(quits.empty());
}

} // namespace
