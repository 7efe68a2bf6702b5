// Seasoning end to end against the local server on the real clock: from the home
// city through the roster to a general's details and its seasoning screen; all
// friends of a page invited, the next page, back to a fresh seasoning screen, the
// invited friends paged, and the other general, once its cool-down is cleared,
// seasoned for free back on the detail screen.
#include "GameFacade.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

class SeasoningRoad : public ServerRoad {
  protected:
    bool screenShown(const std::string& clip) {
        return runUntil([&] { return layer("r") == Names{clip}; }) && idle();
    }
    std::string lastParam(const std::string& key) const { return server.hits().back().param(key); }
    std::string priceDigits() {
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find("r.lilianMc.mc_ctr.btn_ybll.szmc"));
        std::string out;
        if (row)
            for (const auto& g : row->children())
                if (auto* glyph = dynamic_cast<rt::MovieClip*>(g.get()))
                    out += glyph->currentFrameLabel().substr(1);
        return out;
    }
    bool coldMenuShown() {
        auto* menu = find("r.infoMc.menu5");
        return menu && menu->parent();
    }
};

TEST_F(SeasoningRoad, FriendsAreInvitedAndAGeneralIsSeasonedForFree) {
    enterGame();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnJL");
    tap("r.userHome.btnJLm.btnWJ");
    ASSERT_TRUE(screenShown("jianglingmc"));
    tap("r.jianglingmc.mainListMc.row_0");
    tap("r.jianglingmc.menu2.btn_ck");
    ASSERT_TRUE(screenShown("infoMc"));
    tap("r.infoMc.btn_pageDown");
    ASSERT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "鲁智深");

    // Short of helps: the price of the two missing at 5 silver notes each.
    tap("r.infoMc.btn_ll");
    ASSERT_TRUE(screenShown("lilianMc"));
    EXPECT_EQ(stack().back(), "JiangLingLiLianMediator");
    const auto asked = tasks();
    EXPECT_EQ((Names(asked.end() - 2, asked.end())), (Names{"lllqsh", "getPracticeInfo"}));
    EXPECT_EQ(lastParam("generalid"), "64");
    EXPECT_EQ(textOf("r.lilianMc.mc_tx.nameTxt"), "鲁智深");
    EXPECT_EQ(textOf("r.lilianMc.txt_llcs"), "10");
    EXPECT_EQ(textOf("r.lilianMc.mc_ctr.txt_hy"), "3/5");
    EXPECT_EQ(textOf("r.lilianMc.mc_ctr.txt_hydj"), "1");
    EXPECT_EQ(priceDigits(), "10");
    EXPECT_FALSE(shown("r.lilianMc.mc_ljll"));

    // All friends of the first page, then the second page.
    tap("r.lilianMc.mc_ctr.btn_yq");
    ASSERT_TRUE(screenShown("yqmc"));
    EXPECT_EQ(lastParam("page"), "1");
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "1/3");
    EXPECT_EQ(textOf("r.yqmc.row_0.txt_mc"), "史进");
    tap("r.yqmc.btn_all");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "setPractice"; }) && idle());
    EXPECT_EQ(lastParam("toplayersid"), "600101,600102,600105");
    EXPECT_EQ(lastParam("generalid"), "64");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "已发送邀请！");
    EXPECT_FALSE(shown("r.yqmc.btn_all"));
    EXPECT_FALSE(shown("r.yqmc.row_0.btn_yq"));
    EXPECT_EQ(frameOf("r.yqmc.row_0.mc_zt"), 2);
    tap("r.yqmc.btn_pageDown");
    ASSERT_TRUE(runUntil([&] { return lastParam("page") == "2"; }) && idle());
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "2/3");
    EXPECT_EQ(textOf("r.yqmc.row_0.txt_mc"), "李应");

    // Back through fresh information to a new seasoning screen.
    tap("r.yqmc.btn_fh");
    ASSERT_TRUE(screenShown("lilianMc"));
    EXPECT_EQ(tasks().back(), "getPracticeInfo");
    EXPECT_EQ(stack().back(), "JiangLingLiLianMediator");

    // The friends invited, on two pages.
    tap("r.lilianMc.mc_ctr.btn_ck");
    ASSERT_TRUE(screenShown("yyqmc"));
    EXPECT_EQ(textOf("r.yyqmc.txt_pageInfo"), "1/2");
    EXPECT_EQ(textOf("r.yyqmc.row_0.txt_mc"), "晁盖");
    EXPECT_EQ(textOf("r.yyqmc.row_0.txt_rc"), "已帮1次");
    tap("r.yyqmc.btn_pageDown");
    EXPECT_EQ(textOf("r.yyqmc.txt_pageInfo"), "2/2");
    EXPECT_EQ(textOf("r.yyqmc.row_0.txt_mc"), "孙二娘");
    tap("r.yyqmc.btn_fh");
    ASSERT_TRUE(screenShown("lilianMc"));
    tap("r.lilianMc.btn_fh");
    ASSERT_TRUE(screenShown("infoMc"));
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "鲁智深");

    // The other general: its cool-down cleared, then enough helps for free.
    tap("r.infoMc.btn_pageUp");
    ASSERT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "林冲");
    tap("r.infoMc.btn_ll");
    ASSERT_TRUE(runUntil([&] { return coldMenuShown(); }) && idle());
    tap("r.infoMc.menu5.btn_qk");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "mllcd"; }) && idle());
    ASSERT_TRUE(runUntil([&] { return !coldMenuShown(); }, 5000)) << "the cool-down menu closes";
    tap("r.infoMc.btn_ll");
    ASSERT_TRUE(screenShown("lilianMc"));
    EXPECT_EQ(lastParam("generalid"), "71");
    EXPECT_TRUE(shown("r.lilianMc.mc_ljll"));
    EXPECT_FALSE(shown("r.lilianMc.mc_ctr"));
    tap("r.lilianMc.mc_ljll.btn_ljll");
    ASSERT_TRUE(screenShown("infoMc"));
    EXPECT_EQ(tasks().back(), "submitPractice");
    EXPECT_EQ(lastParam("generalid"), "71");
    EXPECT_EQ(stack().back(), "JiangLingInfoMediator");
    EXPECT_EQ(lastAlertMsg(), "恭喜您历练成功！天赋+1");
    EXPECT_EQ(textOf("r.infoMc.txt_tf"), "21+3");
}

} // namespace
