// The card lottery and the treasure hunt as a player reaches them through the
// launcher and the real game module, against the local server: the draw a won
// campaign stage grants, made with one discard and taken back to the stage map;
// the hunt from the home city's mine menu, dug a level down, cashed out and left.
#include "LauncherRoad.h"

namespace {

class LotteryRoadThroughLauncher : public LauncherRoad {
  protected:
    void enterHome() {
        logIn("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome.btnKS")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
};

TEST_F(LotteryRoadThroughLauncher, TheDrawOfAWonStageIsMadeWithOneDiscard) {
    enterHome();
    tap("r.userHome.btnZhanzheng");
    ASSERT_TRUE(appears("r.SmallLevelUI.level1")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.SmallLevelUI.level1");
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    tap("a.alert.ok_btn");
    ASSERT_TRUE(appears("r.SmallLevelUI.npcContainer.npc1") && idle());
    tap("r.SmallLevelUI.npcContainer.npc1");
    ASSERT_TRUE(appears("p.ReadyBattleUI.jlBtn") && idle());
    tap("p.ReadyBattleUI.jlBtn");
    ASSERT_TRUE(appears("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn", 30000)) << "no result";
    ASSERT_TRUE(idle());
    tap("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn");

    ASSERT_TRUE(only("RollUI")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(tasks().back(), "hqcjxx");
    EXPECT_EQ(textOf("r.RollUI.box1._txt"), "铁盔");
    tap("r.RollUI.qp6");
    EXPECT_EQ(textOf("r.RollUI.costMc.yp_mc.huafei_txt"), "100");
    tap("r.RollUI.rollBtn");
    EXPECT_FALSE(showing("r.RollUI.box6"));
    ASSERT_TRUE(appears("r.RollUI.tipMc", 6000)) << "the cards did not come back";
    tap("r.RollUI.box3");
    ASSERT_TRUE(appears("r.RollUI.okBtn") && idle()) << "alerts: " << layer("a");
    EXPECT_EQ(tasks().back(), "cqjl");
    EXPECT_EQ(server.hits().back().param("qpbh"), "6");
    EXPECT_EQ(server.hits().back().param("xxid"), "0");
    EXPECT_EQ(textOf("r.RollUI.box3._txt"), "小还丹");
    tap("r.RollUI.okBtn");
    ASSERT_TRUE(appears("r.SmallLevelUI.npcContainer.npc2")) << "screens: " << layer("r");
    EXPECT_TRUE(quits.empty());
}

TEST_F(LotteryRoadThroughLauncher, TheHuntIsDugALevelDownAndCashedOut) {
    enterHome();
    tap("r.userHome.btnKS");
    ASSERT_TRUE(appears("r.userHome.btnKSm.btnTB", 2000));
    tap("r.userHome.btnKSm.btnTB");
    ASSERT_TRUE(only("TanbaoUI")) << "screens: " << layer("r");
    EXPECT_EQ(tasks().back(), "tbxx");
    EXPECT_EQ(textOf("r.TanbaoUI.gczsTxt"), "6");
    tap("r.TanbaoUI.tanbaoBtn");
    ASSERT_TRUE(appears("r.TanbaoUI.tip1"));
    runFor(3000);
    tap("r.TanbaoUI.pai2");
    ASSERT_TRUE(appears("r.TanbaoUI.TanbaoJieguoUI2.xiaguanBtn") && idle()) << "alerts: " << layer("a");
    EXPECT_EQ(tasks().back(), "tb");
    tap("r.TanbaoUI.TanbaoJieguoUI2.xiaguanBtn");
    ASSERT_TRUE(appears("r.TanbaoUI.jhjsBtn"));
    tap("r.TanbaoUI.jhjsBtn");
    ASSERT_TRUE(runUntil([&] { return !tasks().empty() && tasks().back() == "tbjhjs"; }) && idle());
    EXPECT_FALSE(showing("r.TanbaoUI.jhjsBtn")) << "back at level 1";
    tap("r.TanbaoUI.backBtn");
    ASSERT_TRUE(appears("r.userHome.btnKS")) << "screens: " << layer("r");
    EXPECT_TRUE(quits.empty());
}

} // namespace
