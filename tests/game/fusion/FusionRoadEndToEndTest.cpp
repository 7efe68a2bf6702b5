// Fusion end to end against the local server on the real clock: the level-32 role of
// the veteran account opens its blue general's details from the roster, the fusion
// screen with the server's terms, refuses a secondary of the wrong level, fuses with
// the fitting one and returns to the detail screen at the new rank; an attempt with
// another general fails and gives that general's helmet back to the bag.
#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

class FusionRoad : public ServerRoad {
  protected:
    bool screenShown(const std::string& clip) {
        return runUntil([&] { return layer("r") == Names{clip}; }) && idle();
    }
    // From the login to the fusion screen of the veteran's blue general.
    void toFusion() {
        chooseServerAs("veteran", "secret3");
        ASSERT_TRUE(onTop("UserMapMediator"));
        ASSERT_TRUE(runUntil([&] { return find("r.userHome") != nullptr; }) && idle());
        tap("r.userHome.btnJL");
        tap("r.userHome.btnJLm.btnWJ");
        ASSERT_TRUE(screenShown("jianglingmc"));
        tap("r.jianglingmc.mainListMc.row_0");
        tap("r.jianglingmc.menu2.btn_ck");
        ASSERT_TRUE(onTop("JiangLingInfoMediator"));
        ASSERT_TRUE(screenShown("infoMc"));
        EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "卢俊义");
        ASSERT_TRUE(shown("r.infoMc.btn_hc")) << "fusion opens at level 32";
        tap("r.infoMc.btn_hc");
        ASSERT_TRUE(onTop("JiangLingHeChengMediator"));
        ASSERT_TRUE(screenShown("hcjlmc"));
    }
};

TEST_F(FusionRoad, ABlueGeneralIsFusedWithAGreenOneOfLevelFortyAndRisesARank) {
    toFusion();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    EXPECT_EQ(server.hits().back().param("task"), "wjhcxx");
    EXPECT_EQ(server.hits().back().param("gid"), "801");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_mc"), "卢俊义");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_hf"), "6万/2万");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjiang"), "40级绿色武将");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_pageInfo"), "1/2");
    EXPECT_TRUE(tappable("r.hcjlmc.mc_ctr.wj_4"));

    // 时迁 is one level above what the rank asks.
    tap("r.hcjlmc.mc_ctr.wj_1");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "时迁");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    EXPECT_EQ(lastAlertMsg(), "副武将不符合合成条件！");
    EXPECT_EQ(tasks().back(), "wjhcxx") << "nothing sent";
    tap("a.alert.ok_btn");

    tap("r.hcjlmc.mc_ctr.wj_0");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "燕青");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "wjhc"; }) && idle());
    EXPECT_EQ(server.hits().back().param("mid"), "801");
    EXPECT_EQ(server.hits().back().param("sid"), "802");
    EXPECT_EQ(server.hits().back().param("hyb"), "0");
    ASSERT_TRUE(runUntil([&] { return shown("r.hcjlmc.mc_reslut_ok"); }));
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr"));
    EXPECT_EQ(frameOf("r.hcjlmc.mc_reslut_ok.mc_xjj"), 2);
    ASSERT_TRUE(toasts->heard(GameFacade::CAOZUO_OK));
    EXPECT_EQ(toasts->log.back().body, "合成成功");
    EXPECT_EQ(userInfo()->tq, 40000u);
    EXPECT_EQ(facade().retrieve<JiangLingProxy>()->workingGenerals.size(), 9u);

    tap("r.hcjlmc.mc_reslut_ok.btn_ok");
    ASSERT_TRUE(onTop("JiangLingInfoMediator"));
    ASSERT_TRUE(screenShown("infoMc"));
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "卢俊义");
    EXPECT_EQ(frameOf("r.infoMc.mc_jj"), 2);
}

TEST_F(FusionRoad, AnAttemptThatFailsGivesTheSecondarysHelmetBackAndKeepsTheRank) {
    toFusion();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    // 杨雄 wears two pieces and the bag has one free cell.
    tap("r.hcjlmc.mc_ctr.wj_4");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "杨雄");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    EXPECT_EQ(lastAlertMsg(), "不能合成，副武将所穿戴的装备无法返回背包！背包已满，请先整理或扩容！");
    tap("a.alert.ok_btn");

    tap("r.hcjlmc.mc_ctr.btn_pageDown");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_pageInfo"), "2/2");
    tap("r.hcjlmc.mc_ctr.wj_0");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "解珍");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "wjhc"; }) && idle());
    EXPECT_EQ(server.hits().back().param("sid"), "807");
    ASSERT_TRUE(runUntil([&] { return shown("r.hcjlmc.mc_reslut_fail"); }));
    ASSERT_TRUE(toasts->heard(GameFacade::CAOZUO_OK));
    EXPECT_EQ(toasts->log.back().body, "合成失败");
    EXPECT_EQ(facade().retrieve<BackageProxy>()->list().size(), 4u);
    EXPECT_EQ(facade().retrieve<JiangLingProxy>()->workingGenerals.size(), 9u);

    tap("r.hcjlmc.mc_reslut_fail.btn_ok");
    ASSERT_TRUE(onTop("JiangLingInfoMediator"));
    ASSERT_TRUE(screenShown("infoMc"));
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "卢俊义");
    EXPECT_EQ(frameOf("r.infoMc.mc_jj"), 1);
}

} // namespace
