// The territory and the siege targets as a player reaches them through the
// launcher and the real game module, against the local server: the own territory
// from the resource points, a conquered city visited and left, the siege targets,
// the enemies on page 2, one of them visited and back to the same tab and page.
#include "LauncherRoad.h"

namespace {

const std::string kTerritory = "r.lindi.";
const std::string kSiege = "r.GongChengMediator.";

class TerritoryRoadThroughLauncher : public LauncherRoad {
  protected:
    void enterHome() {
        logIn("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome.btnLD")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
    std::string name(int k) { return textOf(kSiege + "playerItem" + std::to_string(k) + ".soldierMc.nameTxt"); }
};

TEST_F(TerritoryRoadThroughLauncher, ACityAndAnEnemyAreVisitedAndEachBackLeadsWhereItCameFrom) {
    enterHome();
    tap("r.userHome.btnLD");
    ASSERT_TRUE(appears("r.userHome.btnLDm.btnZL", 2000));
    tap("r.userHome.btnLDm.btnZL");
    ASSERT_TRUE(only("ResListMc")) << "screens: " << layer("r");
    tap("r.ResListMc.tab_ld");
    ASSERT_TRUE(only("lindi")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(tasks().back(), "getBlacklist");
    EXPECT_EQ(last("zl"), "1");
    EXPECT_EQ(last("tuid"), "");
    EXPECT_EQ(textOf(kTerritory + "mcItem0.txtMingzi"), "高俅");
    EXPECT_EQ(textOf(kTerritory + "mcItem4.txtStatus"), "领地LV5开启");
    EXPECT_EQ(textOf(kTerritory + "txtCp"), "1/2");

    tap(kTerritory + "mcItem0");
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");
    EXPECT_EQ(last("tuid"), "600777");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(only("lindi")) << "screens: " << layer("r");
    EXPECT_EQ(tasks().back(), "getBlacklist");
    EXPECT_EQ(last("tuid"), "");

    tap(kTerritory + "btnZhan");
    ASSERT_TRUE(only("GongChengMediator")) << "screens: " << layer("r");
    EXPECT_EQ(tasks().back(), "getRandFriend");
    EXPECT_EQ(last("type"), "2");
    EXPECT_EQ(name(0), "林冲");

    tap(kSiege + "topBtn1");
    ASSERT_TRUE(idle());
    EXPECT_EQ(last("page"), "1");
    EXPECT_EQ(name(0), "方腊");
    tap(kSiege + "nextBtn");
    ASSERT_TRUE(idle());
    EXPECT_EQ(last("page"), "2");
    EXPECT_EQ(textOf(kSiege + "pageTxt"), "2/3");

    tap(kSiege + "playerItem0");
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");
    EXPECT_EQ(last("tuid"), "600777");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(only("GongChengMediator")) << "screens: " << layer("r");
    EXPECT_EQ(tasks().back(), "getBlacklist");
    EXPECT_EQ(last("page"), "2");
    EXPECT_EQ(textOf(kSiege + "pageTxt"), "2/3");
    EXPECT_EQ(name(1), "蔡京");
    EXPECT_TRUE(showing(kSiege + "djIcon0"));
    EXPECT_EQ(layer("a"), "");
    EXPECT_TRUE(quits.empty());
}

} // namespace
