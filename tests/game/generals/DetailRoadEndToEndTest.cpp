// The general detail screen end to end: from the home city through the roster's
// view button, against the local server on the real clock: the seasoning cool-down
// cleared, paging, and an orange general extracted with the shown code.
#include "GameFacade.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"

namespace {

class DetailRoad : public ServerRoad {};

TEST_F(DetailRoad, TheRosterOpensTheDetailScreenWhichSeasonsPagesAndExtracts) {
    enterGame();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnJL");
    tap("r.userHome.btnJLm.btnWJ");
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"jianglingmc"}; }));

    // The campaign general's menu has the view button.
    tap("r.jianglingmc.mainListMc.row_0");
    tap("r.jianglingmc.menu2.btn_ck");
    ASSERT_TRUE(onTop("JiangLingInfoMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"infoMc"}; }));
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "林冲");
    EXPECT_EQ(textOf("r.infoMc.txt_pageInfo"), "1/2");
    EXPECT_EQ(textOf("r.infoMc.txt_tf"), "21+2");
    EXPECT_FALSE(shown("r.infoMc.btn_hc")) << "fusion opens at level 32";
    EXPECT_TRUE(tappable("r.infoMc.skill1"));

    // Seasoning: the cool-down menu, then clearing it for silver notes.
    tap("r.infoMc.btn_ll");
    ASSERT_TRUE(runUntil([&] { return find("r.infoMc.menu5") && find("r.infoMc.menu5")->parent(); }));
    EXPECT_EQ(server.hits().back().param("gid"), "71");
    ASSERT_TRUE(runUntil([&] { return !textOf("r.infoMc.menu5.txt_time").empty(); }));
    tap("r.infoMc.menu5.btn_qk");
    EXPECT_EQ(lastAlertMsg(), "加速历练需要花费10银票，确定加速？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "mllcd" && rt::Http::pendingCount() == 0; }));
    EXPECT_EQ(userInfo()->yl, 1370u);

    // The orange general is extracted with the code the window shows.
    tap("r.infoMc.btn_pageDown");
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "鲁智深");
    tap("r.infoMc.btn_tqwh");
    const std::string code = textOf("r.infoMc.delOrange.txt_code");
    ASSERT_EQ(code.size(), 6u);
    type("r.infoMc.delOrange.ipt_code", code);
    tap("r.infoMc.delOrange.btn_ok");
    ASSERT_TRUE(onTop("JiangLingMediator"));
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }));
    EXPECT_EQ(toasts->log.back().body, "提取成功，获得橙色武魂1个");
    EXPECT_EQ(facade().retrieve<JiangLingProxy>()->workingGenerals.size(), 1u);
}

} // namespace
