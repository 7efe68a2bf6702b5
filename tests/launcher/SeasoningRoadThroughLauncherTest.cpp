// Seasoning as a player reaches it through the launcher and the real game module:
// from the home city's general platform to a general's details and its seasoning
// screen, all friends of a page invited, the next page, back to a fresh seasoning
// screen, the invited friends, and the other general seasoned for free once its
// cool-down is cleared.
#include "LauncherRoad.h"

namespace {

class SeasoningRoadThroughLauncher : public LauncherRoad {
  protected:
    // The request is logged before its answer has been handled, so the task name alone is not
    // enough: nothing may be pending and layer l must be empty too. An empty task list is ruled
    // out first, because back() needs an element.
    bool settled(const std::string& task) {
        return runUntil([&] {
            auto t = tasks();
            return !t.empty() && t.back() == task && rt::Http::pendingCount() == 0 && layer("l").empty();
        });
    }
    // The comparison is with the whole layer, so it holds only once the previous screen has gone
    // and the named clip stands there alone.
    bool screen(const std::string& clip) {
        return runUntil(
            [&] { return layer("r") == clip && rt::Http::pendingCount() == 0 && layer("l").empty(); });
    }
    // Needs at least one request to have reached the server, since back() has no meaning on an
    // empty list.
    std::string lastParam(const std::string& key) const { return server.hits().back().param(key); }
    // The price is drawn as a row of glyph clips, not as text. Each glyph's frame label is one
    // leading character followed by the sign it shows, so labels ending in 1 and 0 give "10".
    // Labels must not be empty, or substr(1) throws. A missing row gives an empty string, which
    // fails the comparison instead of crashing.
    std::string priceDigits() {
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find("r.lilianMc.mc_ctr.btn_ybll.szmc"));
        std::string out;
        if (row)
            for (const auto& g : row->children())
                if (auto* glyph = dynamic_cast<rt::MovieClip*>(g.get()))
                    out += glyph->currentFrameLabel().substr(1);
        return out;
    }
};

TEST_F(SeasoningRoadThroughLauncher, FriendsAreInvitedAndAGeneralIsSeasonedForFree) {
    ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
    typeInto("r.loginUI.txt_zh", "player1");
    typeInto("r.loginUI.txt_mm", "secret1");
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(appears("r.chooseSrvUi")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.userHome.btnJL")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    // The city's request has to be answered before the first tap, so that a late answer cannot
    // disturb the menu.
    ASSERT_TRUE(settled("getCityInfo"));

    tap("r.userHome.btnJL");
    ASSERT_TRUE(appears("r.userHome.btnJLm.btnWJ", 2000));
    tap("r.userHome.btnJLm.btnWJ");
    ASSERT_TRUE(appears("r.jianglingmc.mainListMc.row_0")) << "screens: " << layer("r");
    ASSERT_TRUE(screen("jianglingmc"));
    tap("r.jianglingmc.mainListMc.row_0");
    ASSERT_TRUE(appears("r.jianglingmc.menu2.btn_ck", 2000));
    tap("r.jianglingmc.menu2.btn_ck");
    ASSERT_TRUE(appears("r.infoMc.btn_ll")) << "screens: " << layer("r");
    ASSERT_TRUE(screen("infoMc"));
    // The list opened the first general, who is still cooling down. The invitations therefore use
    // the next one, and the first is taken up again at the end.
    tap("r.infoMc.btn_pageDown");
    ASSERT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "鲁智深");

    tap("r.infoMc.btn_ll");
    ASSERT_TRUE(appears("r.lilianMc.mc_ctr.btn_yq"))
        << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getPracticeInfo"));
    EXPECT_EQ(layer("r"), "lilianMc");
    EXPECT_EQ(textOf("r.lilianMc.mc_ctr.txt_hy"), "3/5");
    EXPECT_EQ(priceDigits(), "10");

    tap("r.lilianMc.mc_ctr.btn_yq");
    ASSERT_TRUE(appears("r.yqmc.btn_all")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getFriendsNotRepeat"));
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "1/3");
    tap("r.yqmc.btn_all");
    ASSERT_TRUE(settled("setPractice"));
    // A single request invites the whole page, with the players' ids joined by commas.
    EXPECT_EQ(lastParam("toplayersid"), "600101,600102,600105");
    EXPECT_FALSE(showing("r.yqmc.btn_all"));
    EXPECT_TRUE(showing("r.yqmc.row_0.mc_zt"));
    tap("r.yqmc.btn_pageDown");
    // The page text changes only with the new page, so it is awaited before the request and the
    // first row are read.
    ASSERT_TRUE(runUntil([&] { return textOf("r.yqmc.txt_pageInfo") == "2/3"; }));
    EXPECT_EQ(lastParam("page"), "2");
    EXPECT_EQ(textOf("r.yqmc.row_0.txt_mc"), "李应");

    tap("r.yqmc.btn_fh");
    ASSERT_TRUE(appears("r.lilianMc.mc_ctr.btn_ck")) << "screens: " << layer("r");
    ASSERT_TRUE(screen("lilianMc"));
    // The last request before this was for a page of friends, so this one shows that going back
    // asks for the seasoning data anew.
    EXPECT_EQ(tasks().back(), "getPracticeInfo");

    tap("r.lilianMc.mc_ctr.btn_ck");
    ASSERT_TRUE(appears("r.yyqmc.btn_fh")) << "screens: " << layer("r");
    EXPECT_EQ(textOf("r.yyqmc.txt_pageInfo"), "1/2");
    EXPECT_EQ(textOf("r.yyqmc.row_0.txt_rc"), "已帮1次");
    tap("r.yyqmc.btn_fh");
    ASSERT_TRUE(appears("r.lilianMc.btn_fh")) << "screens: " << layer("r");
    ASSERT_TRUE(screen("lilianMc"));
    tap("r.lilianMc.btn_fh");
    ASSERT_TRUE(appears("r.infoMc.btn_pageUp")) << "screens: " << layer("r");

    tap("r.infoMc.btn_pageUp");
    ASSERT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "林冲");
    tap("r.infoMc.btn_ll");
    // While the cool-down runs, the same button opens this menu and not the seasoning screen.
    ASSERT_TRUE(appears("r.infoMc.menu5.btn_qk")) << "screens: " << layer("r");
    tap("r.infoMc.menu5.btn_qk");
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    EXPECT_EQ(textOf("a.alert.msg_txt"), "加速历练需要花费10银票，确定加速？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(settled("mllcd"));
    // The menu has to be gone before the button is tapped again, for that tap is meant to open the
    // seasoning screen.
    ASSERT_TRUE(runUntil([&] { return !showing("r.infoMc.menu5"); }, 5000)) << "the cool-down menu closes";
    tap("r.infoMc.btn_ll");
    ASSERT_TRUE(appears("r.lilianMc.mc_ljll.btn_ljll"))
        << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(settled("getPracticeInfo"));
    tap("r.lilianMc.mc_ljll.btn_ljll");
    ASSERT_TRUE(settled("submitPractice"));
    ASSERT_TRUE(appears("a.alert.ok_btn")) << "screens: " << layer("r");
    EXPECT_EQ(textOf("a.alert.msg_txt"), "恭喜您历练成功！天赋+1");
    // The general's details are already back beneath the alert, before it is confirmed.
    EXPECT_EQ(layer("r"), "infoMc");
    EXPECT_EQ(textOf("r.infoMc.txt_tf"), "21+3");
    EXPECT_TRUE(quits.empty());
}

} // namespace
