// The VIP daily gift and a finished goal as a player reaches them through the launcher
// and the real game module: the vip account's gift over its city, a box claimed,
// the gift closed and opened again from the city's icon; back from the bag the
// header collects the goal the city names, through the completion pop-up. The quest
// board: a finished quest claimed, a box, an event's detail and claim, back home.
#include "LauncherRoad.h"

namespace {

class QuestRoadThroughLauncher : public LauncherRoad {
  protected:
    bool idle() {
        return runUntil([&] { return rt::Http::pendingCount() == 0 && !find("l.loadingMc"); });
    }
    static std::string gift(const std::string& path) { return "l.EveryDayGiftMediator." + path; }
    void enterAsVip() {
        logIn("vip", "secret4");
        ASSERT_TRUE(appears(gift("item1.lqBtn"))) << "screens: " << layer("r") << "; over them: " << layer("l");
        ASSERT_TRUE(idle());
    }
};

TEST_F(QuestRoadThroughLauncher, TheGiftIsClaimedAndAFinishedGoalIsCollected) {
    enterAsVip();
    EXPECT_TRUE(showing("r.userHome"));
    EXPECT_FALSE(showing(gift("item3")));
    EXPECT_EQ(textOf(gift("item1.t1")), "铜钱 x5000");

    tap(gift("item1.lqBtn"));
    ASSERT_TRUE(runUntil([&] { return !showing(gift("item1.lqBtn")); })) << "alerts: " << layer("a");
    EXPECT_EQ(tasks().back(), "kzjlb");
    EXPECT_TRUE(showing(gift("item2.lqBtn")));
    ASSERT_TRUE(idle());
    tap(gift("backBtn"));
    EXPECT_EQ(layer("l"), "");

    tap("r.userHome.rwIcon.iGift");
    ASSERT_TRUE(appears(gift("item2.lqBtn"), 2000));
    EXPECT_FALSE(showing(gift("item1.lqBtn"))) << "claimed today";
    tap(gift("backBtn"));

    tap("r.userHome.btnBeibao");
    ASSERT_TRUE(appears("r.package.close_btn")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.package.close_btn");
    ASSERT_TRUE(appears("rw.renwu.btnOk2")) << "screens: " << layer("r") << "; tasks: " << tasks().back();
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf("rw.renwu.txtName"), "集市升到6级");
    EXPECT_EQ(server.hits().back().param("ht"), "1");
    tap("rw.renwu.btnOk2");
    ASSERT_TRUE(runUntil([&] { return textOf("r.userHome.mcHead.mcMB.mc.txtMB") == "招募武将"; }))
        << "tasks: " << tasks().back();
    EXPECT_EQ(tasks().back(), "OnAward");
    EXPECT_EQ(server.hits().back().param("page"), "");
    EXPECT_EQ(layer("rw"), "");
    EXPECT_TRUE(quits.empty());
}

TEST_F(QuestRoadThroughLauncher, TheQuestBoardIsReachedFromTheCity) {
    enterAsVip();
    tap(gift("backBtn"));
    const std::string board = "r.rwlist.";
    tap("r.userHome.btnRW");
    ASSERT_TRUE(appears(board + "mcItem2")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(board + "mcItem0.txtRWMC"), "剿灭山贼");

    tap(board + "mcItem0.btnLJ");
    ASSERT_TRUE(appears("rw.renwu.btnOk2"));
    tap("rw.renwu.btnOk2");
    ASSERT_TRUE(runUntil([&] { return !showing(board + "mcItem2"); })) << "tasks: " << tasks().back();
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "OnAward");
    EXPECT_EQ(server.hits().back().param("page"), "1");

    tap(board + "mcBoxHYD.box2");
    ASSERT_TRUE(appears(board + "renwubox.btnOk"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(board + "renwubox.txtKQHYD"), "30");
    tap(board + "renwubox.btnOk");

    tap(board + "btnHD");
    ASSERT_TRUE(appears(board + "mcHDI4"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(board + "txtCp"), "1/2");
    tap(board + "mcHDI0");
    ASSERT_TRUE(appears(board + "ovra_rw_hd.btnLQ"));
    tap(board + "ovra_rw_hd.btnLQ");
    ASSERT_TRUE(runUntil([&] { return !showing(board + "mcHDI0.mcLingqu"); })) << "tasks: " << tasks().back();
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "lqhdjl");

    tap(board + "btnClose");
    ASSERT_TRUE(appears("r.userHome.btnRW"));
    EXPECT_EQ(layer("r"), "userHome");
    EXPECT_TRUE(quits.empty());
}

} // namespace
