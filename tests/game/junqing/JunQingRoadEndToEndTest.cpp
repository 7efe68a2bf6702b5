// The military intelligence end to end against the local server on the real
// clock: from the home city's intelligence button, a march recalled, another
// watched as it arrives, a third sped up, the enemy tab with an enemy's arrival, a
// point's detail from it and back to that tab, and a contested site's detail from
// a site entry with the site's hero board.
#include <algorithm>

#include "GameFacade.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

const std::string kIntel = "r.junqing_mc.";

class JunQingRoad : public ServerRoad {
  protected:
    static std::string row(int i, const std::string& part) {
        return kIntel + "item" + std::to_string(i) + "." + part;
    }
    bool says(int i, const std::string& words) {
        return runUntil([&] { return textOf(row(i, "_msgTxt")).find(words) != std::string::npos; });
    }
    static bool toasted(const NotificationLog& log, const std::string& text) {
        return std::any_of(log.log.begin(), log.log.end(), [&](const auto& h) { return h.body == rt::Json(text); });
    }
    void answerQuestion(const std::string& msg) {
        ASSERT_TRUE(runUntil([&] { return find("a.alert.ok_btn") != nullptr; }));
        EXPECT_EQ(textOf("a.alert.msg_txt"), msg);
        tap("a.alert.ok_btn");
    }
};

TEST_F(JunQingRoad, MarchesRecalledSpedUpArrivingAndTheDetails) {
    enterGame();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnJunqing");
    ASSERT_TRUE(onTop("JunQingMediator"));
    ASSERT_TRUE(showing("junqing_mc")) << "screens: " << layer("r").size();
    EXPECT_EQ(tasks().back(), "wfjq");
    EXPECT_EQ(textOf(kIntel + "page._txt"), "1/3");
    EXPECT_EQ(textOf(kIntel + "newMc1.txt"), "3");
    EXPECT_EQ(textOf(kIntel + "newMc2.txt"), "2");
    EXPECT_NE(textOf(row(1, "_msgTxt")).find("我军的林冲正在驻守4级森林\n已持续 01:06:4"), std::string::npos);
    EXPECT_EQ(textOf(row(1, "_dayTxt")), "今天");
    EXPECT_NE(textOf(row(2, "_msgTxt")).find("我军的武松正在前往5级农田进行掠夺"), std::string::npos);

    // 武松 is recalled: the list comes again with him on his way home.
    tap(row(2, "_back_btn"));
    answerQuestion("确定要召回武松吗?");
    ASSERT_TRUE(runUntil([&] { return hitsOf("wfjq") == 2; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("zydzd", "type"), "3");
    EXPECT_EQ(lastOf("zydzd", "gid"), "72");
    EXPECT_EQ(lastOf("zydzd", "zydid"), "302");
    EXPECT_EQ(lastOf("zydzd", "tuid"), "600777");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), rt::Json("我军派遣的武松正在回城"));
    ASSERT_TRUE(says(2, "我军派遣的武松正在回城中"));

    // 鲁智深 reaches the free 草原 within seconds of the list.
    tap(kIntel + "page._next");
    tap(kIntel + "page._next");
    ASSERT_TRUE(runUntil([&] { return toasted(*toasts, "我军派去占领宋江的草原的鲁智深已经到达，开始进入战斗"); }));
    EXPECT_EQ(textOf(kIntel + "page._txt"), "3/3");
    EXPECT_FALSE(shown(kIntel + "item2"));
    EXPECT_NE(textOf(row(1, "_msgTxt")).find("呼延灼"), std::string::npos);

    // 秦明's march to 大名府 is sped up.
    tap(kIntel + "page._pre");
    ASSERT_TRUE(says(2, "秦明"));
    tap(row(2, "_fastgo_btn"));
    answerQuestion("确定要花费10元宝缩短一半行军路程吗?");
    ASSERT_TRUE(runUntil([&] { return hitsOf("jxj") == 1; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastOf("jxj", "gid"), "74");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), rt::Json("您花费了10元宝缩短了一半行军时间!"));
    ASSERT_TRUE(runUntil([&] {
        const std::string text = textOf(row(2, "_msgTxt"));
        return text.find("将于 00:19:") != std::string::npos || text.find("将于 00:20:00") != std::string::npos;
    })) << textOf(row(2, "_msgTxt"));

    // The enemy tab: 高俅's 史文恭 arrives, then 王英's target opens and comes back.
    tap(kIntel + "typeBtn2");
    ASSERT_TRUE(runUntil([&] { return hitsOf("dfjq") == 1; }));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(says(1, "扈三娘的王英正在前往4级森林进行占领"));
    EXPECT_EQ(frameOf(kIntel + "typeBtn2"), 1);
    ASSERT_TRUE(runUntil([&] { return toasted(*toasts, "高俅派来掠夺我方的草原(3级)的史文恭已经到达，开始进入战斗"); }));
    EXPECT_FALSE(shown(kIntel + "item2"));
    tap(row(1, "_info_btn"));
    ASSERT_TRUE(showing("PlunderInfoMc"));
    EXPECT_EQ(lastOf("zydxq", "zydid"), "401");
    EXPECT_EQ(textOf("r.PlunderInfoMc.txt_player"), "宋江的4级森林");
    tap("r.PlunderInfoMc.btn_fh");
    ASSERT_TRUE(onTop("JunQingMediator"));
    ASSERT_TRUE(showing("junqing_mc"));
    EXPECT_EQ(hitsOf("dfjq"), 2u) << "the enemy tab asked again";
    EXPECT_EQ(frameOf(kIntel + "typeBtn2"), 1);
    EXPECT_EQ(frameOf(kIntel + "typeBtn1"), 2);
    ASSERT_TRUE(says(1, "王英"));

    // The own tab again: 秦明's site opens, and its hero board.
    tap(kIntel + "typeBtn1");
    ASSERT_TRUE(runUntil([&] { return hitsOf("wfjq") == 3; }));
    ASSERT_TRUE(idle());
    tap(kIntel + "page._next");
    ASSERT_TRUE(says(2, "秦明"));
    tap(row(2, "_info_btn"));
    ASSERT_TRUE(showing("ZhuLuInfoMediator"));
    EXPECT_EQ(lastOf("zlzydxq", "zydid"), "4");
    EXPECT_EQ(textOf("r.ZhuLuInfoMediator.txt_title"), "大名府");
    tap("r.ZhuLuInfoMediator.btn_hero");
    ASSERT_TRUE(runUntil([&] { return shown("r.HeroListMediator.row_0"); }));
    EXPECT_EQ(textOf("r.HeroListMediator.row_0.txt_mc"), "高俅");
    tap("r.HeroListMediator.btnfh");
    ASSERT_TRUE(showing("ZhuLuInfoMediator"));
    tap("r.ZhuLuInfoMediator.btn_fh");
    ASSERT_TRUE(showing("junqing_mc"));
    EXPECT_EQ(hitsOf("wfjq"), 4u);
    tap(kIntel + "backBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(homeShown());
}

} // namespace
