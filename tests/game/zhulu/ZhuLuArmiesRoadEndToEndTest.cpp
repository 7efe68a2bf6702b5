// The armies of a contested site end to end against the local server on the real
// clock: from the home city's intelligence to 秦明's site, 大名府, whose hour it is;
// its own armies, one recalled, 鲁智深 sent through the picker and a fresh list on
// the way back; then every army marching there, watched until the first silent
// poll brings a sixth.
#include <algorithm>

#include "GameFacade.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

const std::string kIntel = "r.junqing_mc.";
const std::string kDetail = "r.ZhuLuInfoMediator.";
const std::string kOwn = "r.ZhuLuJglbMediator.";
const std::string kAll = "r.ZhuLuGjdlMediator.";
const std::string kPicker = "r.Occupy_ChooseWuJiangMediator.";

class ZhuLuArmiesRoad : public ServerRoad {
  protected:
    static std::string own(int k, const std::string& part) {
        return kOwn + "row_" + std::to_string(k) + "." + part;
    }
    static std::string going(const std::string& general) { return "我军的" + general + "正在前往北京大名府进行占领"; }
    bool toasted(const std::string& text) {
        return runUntil([&] { return toasts->last(GameFacade::CAOZUO_OK) == rt::Json(text); });
    }
    // The intelligence's own tab, to 秦明's march and its site's detail.
    void openSite() {
        enterGame();
        toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
        tap("r.userHome.btnJunqing");
        ASSERT_TRUE(showing("junqing_mc"));
        tap(kIntel + "page._next");
        ASSERT_TRUE(runUntil([&] { return textOf(kIntel + "item2._msgTxt").find("秦明") != std::string::npos; }));
        tap(kIntel + "item2._info_btn");
        ASSERT_TRUE(showing("ZhuLuInfoMediator"));
        EXPECT_EQ(textOf(kDetail + "txt_title"), "大名府");
    }
    std::shared_ptr<NotificationLog> toasts;
};

TEST_F(ZhuLuArmiesRoad, OwnArmiesRecalledSentAndAllArmiesWatched) {
    openSite();
    tap(kDetail + "btn_cy");
    ASSERT_TRUE(onTop("ZhuLuJglbMediator"));
    ASSERT_TRUE(showing("ZhuLuJglbMediator"));
    EXPECT_EQ(lastOf("zlzydzkxx", "zydid"), "4");
    EXPECT_EQ(textOf(kOwn + "txt_pageInfo"), "1/2");
    EXPECT_EQ(textOf(own(0, "txt_info")), going("秦明"));
    EXPECT_EQ(textOf(own(2, "txt_info")), going("朱仝"));

    // 朱仝 is recalled: he leaves the list, 雷横 comes up from page 2.
    tap(own(2, "btn_zh"));
    ASSERT_TRUE(toasted("我军派遣的朱仝正在回城"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("zydzd", "type"), "7");
    EXPECT_EQ(lastOf("zydzd", "gid"), "77");
    EXPECT_EQ(lastOf("zydzd", "zydid"), "4");
    EXPECT_EQ(lastOf("zydzd", "tuid"), "0");
    EXPECT_EQ(textOf(kOwn + "txt_pageInfo"), "1/1");
    EXPECT_EQ(textOf(own(2, "txt_info")), going("雷横"));

    // 鲁智深 is sent through the picker; back, the list is asked for again.
    tap(kOwn + "btn_zl");
    ASSERT_TRUE(onTop("Occupy_ChooseWuJiangMediator"));
    ASSERT_TRUE(runUntil([&] { return find(kPicker + "_soldierItem0") != nullptr; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(textOf(kPicker + "_soldierItem0.soldierMc.nameTxt"), "鲁智深");
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(runUntil([&] { return find(kPicker + "menuMc.btn0") != nullptr; }));
    tap(kPicker + "menuMc.btn0");
    ASSERT_TRUE(toasted("您的武将鲁智深已前去占领."));
    EXPECT_EQ(lastOf("zydzd", "type"), "5");
    EXPECT_EQ(lastOf("zydzd", "gid"), "64");
    EXPECT_EQ(lastOf("zydzd", "zydid"), "4");
    ASSERT_TRUE(onTop("ZhuLuJglbMediator"));
    ASSERT_TRUE(runUntil([&] { return hitsOf("zlzydzkxx") == 2; }));
    ASSERT_TRUE(showing("ZhuLuJglbMediator"));
    EXPECT_EQ(textOf(kOwn + "txt_pageInfo"), "1/2");
    tap(kOwn + "btn_pageDown");
    EXPECT_EQ(textOf(own(0, "txt_info")), going("鲁智深"));
    EXPECT_FALSE(shown(kOwn + "row_1"));

    // Every army marching there, until the first silent poll brings a sixth.
    tap(kOwn + "btn_fh");
    ASSERT_TRUE(showing("ZhuLuInfoMediator"));
    tap(kDetail + "btn_gjdl");
    ASSERT_TRUE(onTop("ZhuLuGjdlMediator"));
    ASSERT_TRUE(showing("ZhuLuGjdlMediator"));
    EXPECT_EQ(hitsOf("zlzydgjdl"), 1u);
    EXPECT_EQ(textOf(kAll + "row_0.txt_info"), "高俅派遣的史文恭");
    EXPECT_EQ(textOf(kAll + "row_0.txt_mc"), "北京大名府");
    EXPECT_FALSE(shown(kAll + "row_5"));
    bool overlay = false;
    ASSERT_TRUE(runUntil(
        [&] {
            overlay = overlay || !layer("l").empty();
            return hitsOf("zlzydgjdl") == 2 && rt::Http::pendingCount() == 0;
        },
        15000));
    EXPECT_FALSE(overlay) << "the poll is silent";
    ASSERT_TRUE(runUntil([&] { return shown(kAll + "row_5"); }));
    EXPECT_EQ(textOf(kAll + "row_5.txt_info"), "童贯派遣的酆美");
    tap(kAll + "btn_fh");
    ASSERT_TRUE(showing("ZhuLuInfoMediator"));
    tap(kDetail + "btn_fh");
    ASSERT_TRUE(showing("junqing_mc"));
    EXPECT_EQ(layer("a"), Names{});
}

} // namespace
