// The blacksmith end to end: logged in against the local server, the home city's
// blacksmith menu opens the enhance tab, a bag sword is enhanced and then forged,
// each answered by the server's fixtures.
#include <algorithm>

#include "support/ServerRoad.h"
#include "view/DuanZhaoMediator.h"
#include "view/TieJiangPuMediator.h"

namespace {

const std::string kTjp = "r.tjpmc.";
const std::string kInfo = "r.tjpmc.mc_ctr.mc_info.";

class BlacksmithRoad : public ServerRoad {
  protected:
    bool settled() {
        return runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
    }
    std::string lastParam(const std::string& key) const { return server.hits().back().param(key); }
};

TEST_F(BlacksmithRoad, TheHomeBlacksmithEnhancesAndForgesABagSword) {
    enterGame();
    tap("r.userHome.btnTJP");
    tap("r.userHome.btnTJPm.btnQH");
    ASSERT_TRUE(onTop(TieJiangPuMediator::NAME));
    EXPECT_EQ(textOf(kTjp + "txt_info"), "请先选择要强化的装备.");
    // The helmet tab first: Lin Chong's helmet, with its wearer.
    EXPECT_EQ(textOf(kTjp + "zhuangBeiListMc.txt_pageInfo"), "1/1");
    ASSERT_TRUE(find(kTjp + "zhuangBeiListMc.grid.grid0.icon"));

    tap(kTjp + "zhuangBeiListMc.tab_weapon");
    tap(kTjp + "zhuangBeiListMc.grid.grid0");
    ASSERT_TRUE(settled());
    EXPECT_EQ(tasks().back(), "qqqhxx");
    EXPECT_EQ(lastParam("djid"), "9021");
    EXPECT_EQ(textOf(kInfo + "txt_mc"), "镔铁刀");
    EXPECT_EQ(textOf(kInfo + "txt_dj"), "0");
    EXPECT_EQ(textOf(kInfo + "txt_zbz"), "未被人装备");
    EXPECT_EQ(textOf(kTjp + "mc_ctr.txt_clsl1"), "5/1");

    tap(kTjp + "mc_ctr.btn_qh");
    ASSERT_TRUE(settled());
    EXPECT_EQ(tasks().back(), "qhzb");
    EXPECT_EQ(lastParam("djid"), "9021");
    EXPECT_EQ(lastParam("hyb"), "0");
    ASSERT_TRUE(shown(kTjp + "qhcg"));
    EXPECT_EQ(textOf(kTjp + "qhcg.qhdj"), "1");
    // The panel shows the sword as it now is.
    EXPECT_EQ(textOf(kInfo + "txt_dj"), "1");
    EXPECT_EQ(textOf(kInfo + "txt_sxz"), "52");
    EXPECT_EQ(textOf(kTjp + "mc_ctr.txt_clsl1"), "4/1");
    EXPECT_EQ(textOf(kTjp + "zhuangBeiListMc.grid.grid0.qhdj_txt"), "1");
    tap(kTjp + "qhcg.ok_btn");

    // The forge tab takes the sword over and asks for its forge information.
    // The guide's flag report goes out beside it, so either may arrive last.
    const std::size_t before = tasks().size();
    tap(kTjp + "tab_dz");
    ASSERT_TRUE(onTop(DuanZhaoMediator::NAME));
    ASSERT_TRUE(settled());
    const std::vector<std::string> sent = tasks();
    EXPECT_NE(std::find(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end(), "qqdzxx"), sent.end());
    EXPECT_EQ(textOf("r.duanzhaomc.mc_ctr.txt_zbmc"), "镔铁刀");
    tap("r.duanzhaomc.mc_ctr.btn_dz");
    ASSERT_TRUE(settled());
    EXPECT_EQ(tasks().back(), "dzzb");
    ASSERT_TRUE(shown("r.duanzhaomc.mc_ok"));
    EXPECT_EQ(textOf("r.duanzhaomc.mc_ok.txt_name"), "精钢刀");
    EXPECT_EQ(textOf("r.duanzhaomc.mc_ok.txt_lv"), "20");
    EXPECT_EQ(textOf("r.duanzhaomc.txt_info"), "请先选择要锻造的装备.");
    tap("r.duanzhaomc.mc_ok.btn_ok");
    tap("r.duanzhaomc.btn_fh");
    EXPECT_TRUE(onTop("UserMapMediator"));
}

} // namespace
