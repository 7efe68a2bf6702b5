// The letters as a player reaches them through the launcher and the real game
// module, against the local server: the home city's letters button, a gift
// claimed, the friend helper accepting every friend request and back, a draw in
// the lottery from its letter, and a battle watched again back to the same page.
#include "LauncherRoad.h"

namespace {

class LettersRoadThroughLauncher : public LauncherRoad {
  protected:
    static std::string row(int i, const std::string& part) {
        return "r.RizhiUI.item" + std::to_string(i) + "." + part;
    }
};

TEST_F(LettersRoadThroughLauncher, AGiftTheHelperADrawAndAReplay) {
    logIn("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome.btnRizhi")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.userHome.btnRizhi");
    ASSERT_TRUE(only("RizhiUI")) << "screens: " << layer("r");
    EXPECT_EQ(last("task"), "getMessageList");
    EXPECT_EQ(last("zt"), "4");
    EXPECT_EQ(textOf("r.RizhiUI.newMc2.txt"), "2");

    tap(row(1, "LinquBtn"));
    ASSERT_TRUE(appears(row(1, "HuikuiBtn")) && idle()) << "the gift was not claimed";
    EXPECT_EQ(last("task"), "takeGift");
    EXPECT_EQ(last("lettersid"), "7101");

    tap("r.RizhiUI.helperBtn");
    ASSERT_TRUE(only("FriendHelper")) << "screens: " << layer("r");
    tap("r.FriendHelper.btn_4");
    ASSERT_TRUE(appears("r.FriendHelper.mc_4") && idle());
    EXPECT_EQ(hitsOf("jssyhyqq"), 1u);
    tap("r.FriendHelper.btn_fh");
    ASSERT_TRUE(only("RizhiUI")) << "screens: " << layer("r");
    EXPECT_EQ(last("zt"), "1");

    tap("r.RizhiUI.typeBtn1");
    ASSERT_TRUE(appears(row(1, "ChoujiangBtn")) && idle());
    tap(row(1, "ChoujiangBtn"));
    ASSERT_TRUE(only("RollUI")) << "screens: " << layer("r");
    EXPECT_EQ(last("xxid"), "7001");
    tap("r.RollUI.qp6");
    tap("r.RollUI.rollBtn");
    ASSERT_TRUE(appears("r.RollUI.tipMc", 6000)) << "the cards did not come back";
    tap("r.RollUI.box3");
    ASSERT_TRUE(appears("r.RollUI.okBtn") && idle()) << "alerts: " << layer("a");
    EXPECT_EQ(last("task"), "cqjl");
    tap("r.RollUI.okBtn");
    ASSERT_TRUE(only("RizhiUI")) << "screens: " << layer("r");
    EXPECT_EQ(last("zt"), "0");

    tap("r.RizhiUI.page._next");
    ASSERT_TRUE(appears(row(1, "GuanzhanBtn")) && idle());
    tap(row(1, "GuanzhanBtn"));
    ASSERT_TRUE(runUntil([&] { return hitsOf("qqzdhf") == 1; }));
    ASSERT_TRUE(runUntil([&] { return layer("r") == "RizhiUI" && hitsOf("getMessageList") >= 6; }, 30000))
        << "the replay did not come back: " << layer("r");
    ASSERT_TRUE(idle());
    EXPECT_EQ(last("zt"), "0");
    EXPECT_EQ(last("page"), "2");
    EXPECT_EQ(textOf("r.RizhiUI.page._txt"), "2/2");
    EXPECT_TRUE(quits.empty());
}

} // namespace
