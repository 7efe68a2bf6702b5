// The resource points as a player reaches them through the launcher and the real
// game module, against the local server: the free points from the home city's
// territory, an unheld point's detail, its occupation through the general picker
// and the way back to the free tab, the occupied tab and the harvest of an own
// point.
#include "LauncherRoad.h"

namespace {

// The trailing dot lets a test append a child's name, so kList + "mc_zy0" becomes
// r.ResListMc.mc_zy0. The leading r names the layer that layer("r") reports.
const std::string kList = "r.ResListMc.";
const std::string kDetail = "r.PlunderInfoMc.";
const std::string kPicker = "r.Occupy_ChooseWuJiangMediator.";

class ResPointRoadThroughLauncher : public LauncherRoad {
  protected:
    // Must stay void, because a failing ASSERT returns without a value. It waits for the
    // ninth-hour quiet of idle() after the button appears, so that the first tap does not meet a
    // request still under way.
    void enterHome() {
        logIn("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome.btnLD")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
};

TEST_F(ResPointRoadThroughLauncher, AFreePointIsOccupiedAndAnOwnPointHarvested) {
    enterHome();
    tap("r.userHome.btnLD");
    ASSERT_TRUE(appears("r.userHome.btnLDm.btnZL", 2000));
    tap("r.userHome.btnLDm.btnZL");
    ASSERT_TRUE(only("ResListMc")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    // The list's own request is the latest one, and its type parameter tells the tabs apart: 1 for
    // the free points here, 2 for the occupied ones further down.
    EXPECT_EQ(tasks().back(), "zydlb");
    EXPECT_EQ(last("type"), "1");
    EXPECT_EQ(textOf(kList + "mc_zy1.txt_gname"), "高俅");
    EXPECT_EQ(textOf(kList + "mc_zy3.txt_gname"), "扈三娘与王");
    EXPECT_TRUE(showing(kList + "mc_zy3.mc_bh"));

    tap(kList + "mc_zy0");
    ASSERT_TRUE(only("PlunderInfoMc")) << "screens: " << layer("r");
    EXPECT_EQ(last("zydid"), "301");
    EXPECT_EQ(textOf(kDetail + "txt_player"), "宋江的3级草原");
    EXPECT_TRUE(showing(kDetail + "btn_zl"));
    tap(kDetail + "btn_zl");

    ASSERT_TRUE(appears(kPicker + "_soldierItem0")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(kPicker + "_soldierItem0.soldierMc.nameTxt"), "鲁智深");
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(appears(kPicker + "menuMc.btn0"));
    tap(kPicker + "menuMc.btn0");
    // The notice is polled, since the tap only starts the exchange that leads to it.
    EXPECT_TRUE(runUntil([&] { return textOf("czcgMc.txt") == "您的武将鲁智深已前去占领."; }));
    ASSERT_TRUE(only("ResListMc")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    // One tap on the menu sends exactly one occupation request. A second hit would mean that the
    // command was sent twice.
    EXPECT_EQ(hitsOf("zydzd"), 1u);
    EXPECT_EQ(last("type"), "1") << "back on the free tab";
    EXPECT_EQ(layer("a"), "");

    tap(kList + "tab_zl");
    ASSERT_TRUE(idle());
    EXPECT_EQ(last("type"), "2");
    EXPECT_EQ(textOf(kList + "mc_zy0.txt_gname"), "青龙岭");
    EXPECT_TRUE(showing(kList + "mc_zy0.mc_sh"));
    // The sixth place of the page holds an opening level, not a point's name, so a row can be
    // filled without standing for a point.
    EXPECT_EQ(textOf(kList + "mc_zy5.txt_gname"), "领地LV6开启");
    EXPECT_EQ(textOf(kList + "txt_pageInfo"), "1/2");

    tap(kList + "mc_zy0");
    ASSERT_TRUE(only("PlunderInfoMc")) << "screens: " << layer("r");
    EXPECT_EQ(last("zydid"), "401");
    ASSERT_TRUE(showing(kDetail + "btn_sh"));
    tap(kDetail + "btn_sh");
    EXPECT_TRUE(runUntil([&] { return textOf("czcgMc.txt") == "收获成功!"; }));
    ASSERT_TRUE(only("ResListMc")) << "screens: " << layer("r");
    EXPECT_EQ(hitsOf("sqzydsy"), 1u);
    EXPECT_EQ(last("type"), "2") << "back on the occupied tab";
    // The harvest is reported twice: by the passing notice, then by an alert that lists the yield.
    // The alert lies on its own layer, so the list is already back beneath it and has to be the
    // only screen left once the alert is gone.
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    EXPECT_EQ(textOf("a.alert.msg_txt"), "此次收获:木材x1200。");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return layer("a").empty(); }));
    EXPECT_EQ(layer("r"), "ResListMc");
    EXPECT_TRUE(quits.empty());
}

} // namespace
