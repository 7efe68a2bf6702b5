// The contested sites end to end against the local server: from the home city's
// quest board (a stand-in until the quests are built, with the board's rule for its
// contest tab) to the day's sites, the open site's detail, its hero board, a
// player's city from the board, and back down to the home city; the holding time
// goes on meanwhile and the detail comes back without a request.
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"
#include "utils/ReplyFields.h"
#include "view/HeroListMediator.h"
#include "view/StageBodies.h"
#include "view/ZhuLuInfoMediator.h"
#include "view/ZhuLuListMediator.h"

namespace {

const std::string kBoard = "RenwuListMediator";
const std::string kList = "r.ZhuLuListMediator.";
const std::string kDetail = "r.ZhuLuInfoMediator.";
const std::string kHeroes = "r.HeroListMediator.";

// The quest board as far as its contest tab goes: above level 5 and with a site
// list the tab puts the site list in the board's place; without one it says so.
class BoardStandIn : public FullScreenMediator {
  public:
    explicit BoardStandIn(View view) : FullScreenMediator(kBoard, std::move(view)) {
        thisMc = std::make_shared<rt::MovieClip>();
        thisMc->setName(kBoard);
        // The list's own contest tab stands in for the board's.
        auto tab = createClip("ZhuLuTabZL");
        tab->setName("btnZL");
        tab->moveTo(156, 8);
        thisMc->addChild(tab);
    }
    void onShow() override {
        onTap("btnZL", [] {
            auto& facade = mvc::Facade::instance();
            auto user = facade.retrieve<UserInfoProxy>();
            auto game = facade.retrieve<GameProxy>();
            if (!user || !game || user->level <= 5) return;
            if (!replyfields::present(game->zllist)) {
                stage::showAlert({.msg = "暂无逐鹿信息"});
                return;
            }
            stage::switchTo(ZhuLuListMediator::NAME, stage::ShowLevel::Replace);
        });
        ready();
    }
};

class ZhuLuRoad : public ServerRoad {
  protected:
    void SetUp() override {
        ServerRoad::SetUp();
        ScreenRegistry::addScreen(kBoard, [](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
            return std::make_shared<BoardStandIn>(view);
        });
    }
    bool settled() {
        return runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
    }
    std::string lastParam(const std::string& task, const std::string& key) const {
        const auto hits = server.hits();
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            if (it->param("task") == task) return it->param(key);
        return "";
    }
    // Seconds of a duration text "HH:MM:SS".
    static int secondsOf(const std::string& text) {
        int h = 0, m = 0, s = 0;
        return std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : -1;
    }
};

TEST_F(ZhuLuRoad, TheSitesTheOpenSiteItsBoardAPlayersCityAndBack) {
    enterGame();
    tap("r.userHome.btnRW");
    ASSERT_TRUE(onTop(kBoard));
    tap("r." + kBoard + ".btnZL");
    ASSERT_TRUE(onTop(ZhuLuListMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"ZhuLuListMediator"}; }));
    // In the board's place, above the home city.
    EXPECT_EQ(stack()[stack().size() - 2], "UserMapMediator");
    // The login's server time is 18:33:20 in UTC+8: 大名府's hour.
    EXPECT_EQ(textOf(kList + "mc_zy0.txt_gname"), "祝家庄");
    EXPECT_EQ(textOf(kList + "mc_zy0.txt_time"), "12:00");
    EXPECT_EQ(textOf(kList + "mc_zy3.txt_gname"), "大名府");
    EXPECT_EQ(textOf(kList + "mc_zy3.txt_time"), "进行中");
    EXPECT_EQ(textOf(kList + "mc_zy6.txt_time"), "22:00");

    // The open site, held by 高俅's 史文恭.
    tap(kList + "mc_zy3");
    ASSERT_TRUE(onTop(ZhuLuInfoMediator::NAME));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastParam("zlzydxq", "zydid"), "4");
    EXPECT_EQ(textOf(kDetail + "txt_title"), "大名府");
    EXPECT_EQ(textOf(kDetail + "txt_hdsj"), "18:00-19:00");
    EXPECT_EQ(textOf(kDetail + "txt_hdjb"), "40级及以下玩家");
    EXPECT_EQ(textOf(kDetail + "txt_zsinfo"), "高俅派遣的史文恭");
    EXPECT_TRUE(shown(kDetail + "btn_gjdl"));
    EXPECT_EQ(textOf(kDetail + "txt_dlsl"), "12");
    const std::string countdown = textOf(kDetail + "txt_jssj");
    EXPECT_NE(countdown.find("后活动结束"), std::string::npos) << countdown;
    const int heldAtFirst = secondsOf(textOf(kDetail + "txt_zssj"));
    EXPECT_GE(heldAtFirst, 1200);

    // The site's hero board, and the city of its first player.
    tap(kDetail + "btn_hero");
    ASSERT_TRUE(onTop(HeroListMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return shown(kHeroes + "row_0"); }));
    EXPECT_EQ(lastParam("yxb", "zydid"), "4");
    EXPECT_EQ(textOf(kHeroes + "txt_mc"), "大名府");
    EXPECT_EQ(textOf(kHeroes + "row_0.txt_mc"), "高俅");
    EXPECT_EQ(textOf(kHeroes + "row_0.txt_LV"), "LV35");
    EXPECT_TRUE(shown(kHeroes + "row_5"));
    tap(kHeroes + "btnDFW");
    EXPECT_EQ(textOf(kHeroes + "row_0.txt_mc"), "蔡京");
    EXPECT_FALSE(shown(kHeroes + "row_2"));
    tap(kHeroes + "btnYXB");
    tap(kHeroes + "row_0");
    ASSERT_TRUE(onTop("UserMapOtherMediator"));
    ASSERT_TRUE(
        runUntil([&] { return find("r.otherhome") && layer("r") == std::vector<std::string>{"otherhome"}; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastParam("qqwjccxx", "tuid"), "600777");
    EXPECT_EQ(lastParam("qqwjccxx", "type"), "7");
    EXPECT_EQ(textOf("r.otherhome.mcHead.txtUName"), "高俅");

    // Back: the board is asked for again; the detail is built from its record.
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(onTop(HeroListMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return hitsOf("yxb") == 2 && shown(kHeroes + "row_0"); }));
    ASSERT_TRUE(settled());
    tap(kHeroes + "btnfh");
    ASSERT_TRUE(onTop(ZhuLuInfoMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"ZhuLuInfoMediator"}; }));
    EXPECT_EQ(hitsOf("zlzydxq"), 1u);
    EXPECT_GE(secondsOf(textOf(kDetail + "txt_zssj")), heldAtFirst);
    EXPECT_EQ(textOf(kDetail + "txt_zsinfo"), "高俅派遣的史文恭");

    // The holding general's card.
    tap(kDetail + "btn_jl");
    ASSERT_TRUE(runUntil([&] { return hitsOf("hqdgwj") == 1; }));
    EXPECT_EQ(lastParam("hqdgwj", "gid"), "88");
    EXPECT_EQ(lastParam("hqdgwj", "tuid"), "600777");
    ASSERT_TRUE(settled());
    facade().removeMediator("WuJiangInfo_messageBox_Mediator");

    tap(kDetail + "btn_fh");
    ASSERT_TRUE(onTop(ZhuLuListMediator::NAME));
    tap(kList + "btnfh");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(homeShown());
}

TEST_F(ZhuLuRoad, TheOwnRowOfABoardLeadsHome) {
    enterGame();
    tap("r.userHome.btnRW");
    ASSERT_TRUE(onTop(kBoard));
    tap("r." + kBoard + ".btnZL");
    ASSERT_TRUE(onTop(ZhuLuListMediator::NAME));
    tap(kList + "mc_zy4");
    ASSERT_TRUE(onTop(ZhuLuInfoMediator::NAME));
    ASSERT_TRUE(settled());
    // 青州 is held by no one and opens at 20:00.
    EXPECT_EQ(textOf(kDetail + "txt_zsinfo"), "青州官军");
    EXPECT_FALSE(shown(kDetail + "btn_jl"));
    EXPECT_FALSE(shown(kDetail + "btn_gjdl"));
    EXPECT_EQ(textOf(kDetail + "txt_zssj"), "");
    tap(kDetail + "btn_cy");
    ASSERT_TRUE(runUntil([&] { return lastAlertMsg() == "活动尚未开始"; }));
    closeAlert();
    tap(kDetail + "btn_hero");
    ASSERT_TRUE(runUntil([&] { return shown(kHeroes + "row_1"); }));
    EXPECT_EQ(textOf(kHeroes + "row_1.txt_mc"), "宋江");
    tap(kHeroes + "row_1");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(stack(), std::vector<std::string>{"UserMapMediator"}) << "the home city alone";
}

} // namespace
