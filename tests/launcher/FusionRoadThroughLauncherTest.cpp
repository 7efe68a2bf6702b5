// Fusion as a player reaches it through the launcher and the real game module: the
// veteran account's blue general from the home city's general platform to its
// details and the fusion screen, a green general of level 40 chosen and fused, the
// success panel, and back to the details at the new rank.
#include "LauncherRoad.h"

namespace {

class FusionRoadThroughLauncher : public LauncherRoad {
  protected:
    bool screen(const std::string& clip) {
        return runUntil(
            [&] { return layer("r") == clip && rt::Http::pendingCount() == 0 && layer("l").empty(); });
    }
    int frameOf(std::string_view path) {
        auto* clip = dynamic_cast<rt::MovieClip*>(find(path));
        return clip ? clip->currentFrame() : 0;
    }
};

TEST_F(FusionRoadThroughLauncher, AGeneralIsFusedAndTheDetailsShowItsNewRank) {
    ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
    typeInto("r.loginUI.txt_zh", "veteran");
    typeInto("r.loginUI.txt_mm", "secret3");
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(appears("r.chooseSrvUi.mc_tj.btn_btn"))
        << "screens: " << layer("r") << "; alerts: " << layer("a");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.userHome.btnJL")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(screen("userHome"));

    tap("r.userHome.btnJL");
    ASSERT_TRUE(appears("r.userHome.btnJLm.btnWJ", 2000));
    tap("r.userHome.btnJLm.btnWJ");
    ASSERT_TRUE(appears("r.jianglingmc.mainListMc.row_0")) << "screens: " << layer("r");
    ASSERT_TRUE(screen("jianglingmc"));
    tap("r.jianglingmc.mainListMc.row_0");
    ASSERT_TRUE(appears("r.jianglingmc.menu2.btn_ck", 2000));
    tap("r.jianglingmc.menu2.btn_ck");
    ASSERT_TRUE(appears("r.infoMc.btn_hc")) << "screens: " << layer("r");
    ASSERT_TRUE(screen("infoMc"));
    EXPECT_EQ(frameOf("r.infoMc.mc_jj"), 1);

    tap("r.infoMc.btn_hc");
    ASSERT_TRUE(appears("r.hcjlmc.mc_ctr.wj_0")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(screen("hcjlmc"));
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_mc"), "卢俊义");
    EXPECT_FALSE(showing("r.hcjlmc.mc_ctr.btn_hc"));
    tap("r.hcjlmc.mc_ctr.wj_0");
    ASSERT_TRUE(appears("r.hcjlmc.mc_ctr.btn_hc", 2000));
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "燕青");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    ASSERT_TRUE(appears("r.hcjlmc.mc_reslut_ok.btn_ok")) << "alerts: " << layer("a");
    EXPECT_EQ(tasks().back(), "wjhc");
    EXPECT_EQ(server.hits().back().param("sid"), "802");
    EXPECT_FALSE(showing("r.hcjlmc.mc_ctr"));
    EXPECT_EQ(frameOf("r.hcjlmc.mc_reslut_ok.mc_xjj"), 2);

    tap("r.hcjlmc.mc_reslut_ok.btn_ok");
    ASSERT_TRUE(appears("r.infoMc.btn_hc")) << "screens: " << layer("r");
    ASSERT_TRUE(screen("infoMc"));
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "卢俊义");
    EXPECT_EQ(frameOf("r.infoMc.mc_jj"), 2);
    EXPECT_TRUE(quits.empty());
}

} // namespace
