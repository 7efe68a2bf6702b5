// The military intelligence as a player reaches it through the launcher and the
// real game module, against the local server: a march recalled, another watched
// as it arrives, a third sped up, the enemy tab with a point's detail and back to
// it, and a contested site's detail from a site entry.
#include "LauncherRoad.h"

namespace {

const std::string kIntel = "r.junqing_mc.";

class JunQingRoadThroughLauncher : public LauncherRoad {
  protected:
    // A fatal assertion inside logIn or here only leaves that helper, so the test body runs on;
    // the waits that follow are what stop it.
    void enterHome() {
        logIn("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome.btnJunqing")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
    // Rows count from 1 within the page shown: row(2, "_back_btn") is
    // r.junqing_mc.item2._back_btn.
    static std::string row(int i, const std::string& part) {
        return kIntel + "item" + std::to_string(i) + "." + part;
    }
    // Polls for a part of the text, since a row may hold more than the words asked for.
    bool says(int i, const std::string& words) {
        return runUntil([&] { return textOf(row(i, "_msgTxt")).find(words) != std::string::npos; });
    }
    // The path has no "r." because this clip hangs directly below the game root, outside the
    // screen layer.
    bool toasts(const std::string& text) {
        return runUntil([&] { return textOf("czcgMc.txt") == text; });
    }
    void answer(const std::string& question) {
        ASSERT_TRUE(appears("a.alert.ok_btn"));
        EXPECT_EQ(textOf("a.alert.msg_txt"), question);
        tap("a.alert.ok_btn");
    }
};

TEST_F(JunQingRoadThroughLauncher, MarchesAndDetailsFromTheIntelligence) {
    enterHome();
    tap("r.userHome.btnJunqing");
    ASSERT_TRUE(only("junqing_mc")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(tasks().back(), "wfjq");
    EXPECT_EQ(textOf(kIntel + "page._txt"), "1/3");
    ASSERT_TRUE(says(2, "我军的武松正在前往5级农田进行掠夺"));

    tap(row(2, "_back_btn"));
    answer("确定要召回武松吗?");
    EXPECT_TRUE(toasts("我军派遣的武松正在回城"));
    // The count is awaited before idle, which could already hold before the list is asked for
    // again.
    ASSERT_TRUE(runUntil([&] { return hitsOf("wfjq") == 2; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("zydzd"), 1u);
    ASSERT_TRUE(says(2, "我军派遣的武松正在回城中"));

    // Two steps lead from page 1 to page 3, where the march in row 2 arrives while watched and its
    // row goes away.
    tap(kIntel + "page._next");
    tap(kIntel + "page._next");
    EXPECT_TRUE(toasts("我军派去占领宋江的草原的鲁智深已经到达，开始进入战斗"));
    EXPECT_TRUE(runUntil([&] { return !showing(row(2, "_msgTxt")); }));

    tap(kIntel + "page._pre");
    ASSERT_TRUE(says(2, "秦明"));
    tap(row(2, "_fastgo_btn"));
    answer("确定要花费10元宝缩短一半行军路程吗?");
    EXPECT_TRUE(toasts("您花费了10元宝缩短了一半行军时间!"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("jxj"), 1u);

    tap(kIntel + "typeBtn2");
    ASSERT_TRUE(says(1, "扈三娘的王英正在前往4级森林进行占领"));
    ASSERT_TRUE(idle());
    tap(row(1, "_info_btn"));
    ASSERT_TRUE(only("PlunderInfoMc")) << "screens: " << layer("r");
    // only() has waited for pending requests, so the last hit is the one the detail sent.
    EXPECT_EQ(last("zydid"), "401");
    tap("r.PlunderInfoMc.btn_fh");
    ASSERT_TRUE(only("junqing_mc")) << "screens: " << layer("r");
    EXPECT_EQ(hitsOf("dfjq"), 2u) << "back on the enemy tab";
    ASSERT_TRUE(says(1, "王英"));

    tap(kIntel + "typeBtn1");
    // The third request for this list: the opening, the recall and now the tab.
    ASSERT_TRUE(runUntil([&] { return hitsOf("wfjq") == 3; }));
    ASSERT_TRUE(idle());
    // The tab starts again at page 1, so one step reaches 秦明 on page 2.
    tap(kIntel + "page._next");
    ASSERT_TRUE(says(2, "秦明"));
    tap(row(2, "_info_btn"));
    ASSERT_TRUE(only("ZhuLuInfoMediator")) << "screens: " << layer("r");
    EXPECT_EQ(last("zydid"), "4");
    EXPECT_EQ(textOf("r.ZhuLuInfoMediator.txt_title"), "大名府");
    tap("r.ZhuLuInfoMediator.btn_fh");
    ASSERT_TRUE(only("junqing_mc"));
    EXPECT_EQ(layer("a"), "");
    EXPECT_TRUE(quits.empty());
}

} // namespace
