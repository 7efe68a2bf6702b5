// The armies of a contested site as a player reaches them through the launcher and
// the real game module, against the local server: from the intelligence to 秦明's
// site, its own armies with a recall, 鲁智深 sent through the picker and a fresh
// list, then every army marching there until the first silent poll.
#include "LauncherRoad.h"

namespace {

// Paths of the screens in layer r. Each ends in a dot so that a child's name can be appended
// directly.
const std::string kIntel = "r.junqing_mc.";
const std::string kDetail = "r.ZhuLuInfoMediator.";
const std::string kOwn = "r.ZhuLuJglbMediator.";
const std::string kAll = "r.ZhuLuGjdlMediator.";
const std::string kPicker = "r.Occupy_ChooseWuJiangMediator.";

class ZhuLuArmiesRoadThroughLauncher : public LauncherRoad {
  protected:
    // Rows count from 0 within the page shown, so own(2, "txt_info") is the third army of the
    // current page.
    static std::string own(int k, const std::string& part) {
        return kOwn + "row_" + std::to_string(k) + "." + part;
    }
    static std::string going(const std::string& general) { return "我军的" + general + "正在前往北京大名府进行占领"; }
    bool toasts(const std::string& text) {
        return runUntil([&] { return textOf("czcgMc.txt") == text; });
    }
};

// The steps build on each other: request counts and the list of armies carry over from one screen
// to the next, so a step added or moved changes the numbers expected after it.
TEST_F(ZhuLuArmiesRoadThroughLauncher, OwnArmiesAndAllArmiesOfTheOpenSite) {
    logIn("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome.btnJunqing")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.userHome.btnJunqing");
    ASSERT_TRUE(only("junqing_mc")) << "screens: " << layer("r");
    tap(kIntel + "page._next");
    // The wait is needed before the tap below, since item2 exists on the page before as well and
    // would open another entry.
    ASSERT_TRUE(runUntil([&] { return textOf(kIntel + "item2._msgTxt").find("秦明") != std::string::npos; }));
    tap(kIntel + "item2._info_btn");
    ASSERT_TRUE(only("ZhuLuInfoMediator")) << "screens: " << layer("r");

    tap(kDetail + "btn_cy");
    ASSERT_TRUE(only("ZhuLuJglbMediator")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(last("zydid"), "4");
    EXPECT_EQ(textOf(kOwn + "txt_pageInfo"), "1/2");
    EXPECT_EQ(textOf(own(2, "txt_info")), going("朱仝"));

    tap(own(2, "btn_zh"));
    EXPECT_TRUE(toasts("我军派遣的朱仝正在回城"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("zydzd"), 1u);
    // The recall shortens the list by one: 雷横 moves up into row 2, and the second page, which held
    // a single army, disappears.
    EXPECT_EQ(textOf(kOwn + "txt_pageInfo"), "1/1");
    EXPECT_EQ(textOf(own(2, "txt_info")), going("雷横"));

    tap(kOwn + "btn_zl");
    ASSERT_TRUE(appears(kPicker + "_soldierItem0")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(kPicker + "_soldierItem0.soldierMc.nameTxt"), "鲁智深");
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(appears(kPicker + "menuMc.btn0"));
    tap(kPicker + "menuMc.btn0");
    EXPECT_TRUE(toasts("您的武将鲁智深已前去占领."));
    ASSERT_TRUE(runUntil([&] { return hitsOf("zlzydzkxx") == 2; }));
    ASSERT_TRUE(only("ZhuLuJglbMediator")) << "screens: " << layer("r");
    // The count went from 1 after the recall to 2 with the sending. The list is back to two pages,
    // with 鲁智深 alone in row 0 of the second.
    EXPECT_EQ(hitsOf("zydzd"), 2u);
    EXPECT_EQ(textOf(kOwn + "txt_pageInfo"), "1/2");
    tap(kOwn + "btn_pageDown");
    EXPECT_EQ(textOf(own(0, "txt_info")), going("鲁智深"));

    tap(kOwn + "btn_fh");
    ASSERT_TRUE(only("ZhuLuInfoMediator"));
    tap(kDetail + "btn_gjdl");
    ASSERT_TRUE(only("ZhuLuGjdlMediator")) << "screens: " << layer("r");
    EXPECT_EQ(textOf(kAll + "row_0.txt_info"), "高俅派遣的史文恭");
    EXPECT_EQ(textOf(kAll + "row_0.txt_mc"), "北京大名府");
    // Checked before the poll, so that row 5 showing up later proves the new list was drawn.
    EXPECT_FALSE(showing(kAll + "row_5"));
    bool overlay = false;
    ASSERT_TRUE(runUntil(
        [&] {
            // The flag latches: an overlay seen at one check stays recorded even if it is gone by
            // the next, which a single look after the wait would miss.
            overlay = overlay || layer("l") != "";
            return hitsOf("zlzydgjdl") == 2;
        },
        15000));
    // A second wait, because the request is counted before its answer has necessarily reached the
    // rows.
    ASSERT_TRUE(runUntil([&] { return showing(kAll + "row_5"); }));
    EXPECT_FALSE(overlay) << "the poll is silent";
    EXPECT_EQ(textOf(kAll + "row_5.txt_info"), "童贯派遣的酆美");
    tap(kAll + "btn_fh");
    ASSERT_TRUE(only("ZhuLuInfoMediator"));
    tap(kDetail + "btn_fh");
    ASSERT_TRUE(only("junqing_mc"));
    EXPECT_EQ(layer("a"), "");
    EXPECT_TRUE(quits.empty());
}

} // namespace
