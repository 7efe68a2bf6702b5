// The resource points end to end against the local server on the real clock: the
// own free points from the home city's territory, an unheld point's detail, its
// occupation through the general picker and the way back to the free tab, the
// occupied tab's slots, and the harvest of an own point; and another player's
// points from the city of the player who holds one of the own.
#include <algorithm>

#include "GameFacade.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

// Plays the resource-point screens through whole visits, with a local server answering the
// requests that the taps cause. Screens arrive in their own time, so a tap that needs a reply is
// followed by showing, idle or runUntil before anything is read. The requests are then checked
// through tasks and paramOf, and the drawn nodes through textOf, shown and frameOf. As paramOf and
// tasks().back() look at the latest request, those checks must come before the next tap that sends
// one.
class ResPointRoad : public ServerRoad {
  protected:
    // Reads the most recent request, so at least one must have been sent: back() on an empty list
    // is undefined.
    std::string paramOf(const std::string& key) const { return server.hits().back().param(key); }
    static std::string zy(const std::string& path) { return "r.ResListMc." + path; }
    static std::string info(const std::string& path) { return "r.PlunderInfoMc." + path; }
};

TEST_F(ResPointRoad, AFreePointIsOccupiedThroughThePickerAndAnOwnPointHarvested) {
    enterGame();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnLD");
    tap("r.userHome.btnLDm.btnZL");
    ASSERT_TRUE(showing("ResListMc")) << "screens: " << layer("r").size();
    EXPECT_EQ(tasks().back(), "zydlb");
    EXPECT_EQ(paramOf("type"), "1");
    EXPECT_EQ(paramOf("tuid"), "500123");
    EXPECT_EQ(textOf(zy("txtUName")), "宋江");
    EXPECT_EQ(frameOf(zy("tab_zy")), 2);
    EXPECT_EQ(frameOf(zy("mc_zy0.mc_pic")), 1);
    EXPECT_EQ(textOf(zy("mc_zy0.mc_lv.txt_lv")), "3");
    EXPECT_EQ(textOf(zy("mc_zy0.txt_gname")), "");
    EXPECT_EQ(textOf(zy("mc_zy1.txt_gname")), "高俅");
    EXPECT_FALSE(shown(zy("mc_zy1.mc_bh")));
    // A protected point whose holder's name is cut to five double-width characters, as on the free
    // tab of the screen tests.
    EXPECT_EQ(textOf(zy("mc_zy3.txt_gname")), "扈三娘与王");
    EXPECT_TRUE(shown(zy("mc_zy3.mc_bh")));
    EXPECT_TRUE(shown(zy("btn_sx")));
    EXPECT_TRUE(shown(zy("btn_qtzy")));

    tap(zy("mc_zy0"));
    ASSERT_TRUE(showing("PlunderInfoMc"));
    EXPECT_EQ(tasks().back(), "zydxq");
    EXPECT_EQ(paramOf("zydid"), "301");
    EXPECT_EQ(textOf(info("txt_player")), "宋江的3级草原");
    EXPECT_EQ(textOf(info("txt_zsinfo")), "由15级草寇山大王驻守中");
    EXPECT_EQ(textOf(info("cc0.txt_cc")), "粮食");
    EXPECT_TRUE(shown(info("btn_zl")));
    EXPECT_FALSE(shown(info("btn_ld")));

    tap(info("btn_zl"));
    // The picker fills its rows after opening, so the test waits for the first row to exist and
    // then for the traffic to end; a tap before that would find no general to choose.
    ASSERT_TRUE(runUntil([&] { return find("r.Occupy_ChooseWuJiangMediator._soldierItem0") != nullptr; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "sywjzlsj");
    EXPECT_EQ(textOf("r.Occupy_ChooseWuJiangMediator._soldierItem0.soldierMc.nameTxt"), "鲁智深");
    tap("r.Occupy_ChooseWuJiangMediator._soldierItem0");
    tap("r.Occupy_ChooseWuJiangMediator.menuMc.btn0");
    ASSERT_TRUE(showing("ResListMc"));
    // The occupation is no longer the latest request, because the list was asked for after it, so
    // it is searched for by task. The hits are held in one local so that begin and end belong to
    // the same container.
    const auto hits = server.hits();
    const auto sent =
        std::find_if(hits.begin(), hits.end(), [](const auto& h) { return h.param("task") == "zydzd"; });
    ASSERT_NE(sent, hits.end());
    EXPECT_EQ(sent->param("type"), "1");
    EXPECT_EQ(sent->param("zydid"), "301");
    EXPECT_EQ(sent->param("gid"), "64");
    EXPECT_EQ(sent->param("tuid"), "500123");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), rt::Json("您的武将鲁智深已前去占领."));
    // Neither the picker nor the detail may stay on the stack, or going back from the list would
    // lead into a finished occupation.
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "AdSrvMediator", "UserMapMediator", "ResListMediator"}));
    EXPECT_EQ(tasks().back(), "zydlb");
    EXPECT_EQ(paramOf("type"), "1") << "back on the free tab";

    tap(zy("tab_zl"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(paramOf("type"), "2");
    EXPECT_EQ(textOf(zy("mc_zy0.txt_gname")), "青龙岭");
    EXPECT_TRUE(shown(zy("mc_zy0.mc_sh")));
    EXPECT_EQ(textOf(zy("mc_zy1.txt_gname")), "桃花庄");
    EXPECT_TRUE(shown(zy("mc_zy2.mc_kd")));
    // Five slots are open, so tile 5 is slot 6, the first locked one, and its caption names level
    // 6.
    EXPECT_TRUE(shown(zy("mc_zy5.mc_lock")));
    EXPECT_EQ(textOf(zy("mc_zy5.txt_gname")), "领地LV6开启");
    EXPECT_EQ(textOf(zy("txt_pageInfo")), "1/2");

    tap(zy("mc_zy0"));
    ASSERT_TRUE(showing("PlunderInfoMc"));
    EXPECT_EQ(paramOf("zydid"), "401");
    EXPECT_TRUE(shown(info("btn_sh")));
    EXPECT_FALSE(shown(info("btn_cl")));
    EXPECT_TRUE(shown(info("btn_wj2"))) << "a march of 扈三娘 is coming";
    tap(info("btn_sh"));
    ASSERT_TRUE(showing("ResListMc"));
    const auto all = tasks();
    // The list request follows the harvest, so the harvest is counted over all tasks; exactly one
    // shows that the tap did not send it twice.
    EXPECT_EQ(std::count(all.begin(), all.end(), "sqzydsy"), 1);
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), rt::Json("收获成功!"));
    EXPECT_EQ(lastAlertMsg(), "此次收获:木材x1200。");
    EXPECT_EQ(paramOf("type"), "2") << "back on the occupied tab";
    EXPECT_EQ(frameOf(zy("tab_zl")), 2);
    closeAlert();
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "AdSrvMediator", "UserMapMediator", "ResListMediator"}));
}

// The holder of an own free point visited from its detail and left again for the
// detail; visited once more, his points from his city's territory; back in his
// city, which now counts two visits, its home button.
TEST_F(ResPointRoad, AHoldersCityLeadsToHisPoints) {
    enterGame();
    tap("r.userHome.btnLD");
    tap("r.userHome.btnLDm.btnZL");
    ASSERT_TRUE(showing("ResListMc"));
    tap(zy("mc_zy1"));
    ASSERT_TRUE(showing("PlunderInfoMc"));
    EXPECT_EQ(paramOf("zydid"), "302");
    // 08:20:00 is 30000 seconds, past the 28800 at which the shield ends, which agrees with the
    // other test finding no shield on this tile.
    EXPECT_EQ(textOf(info("txt_zsinfo")), "由高俅的史文恭驻守中\n已持续 08:20:00");
    EXPECT_TRUE(shown(info("btn_jl2"))) << "the player's own march";
    EXPECT_FALSE(shown(info("btn_wj2")));

    tap(info("btn_wj"));
    ASSERT_TRUE(showing("otherhome"));
    EXPECT_EQ(tasks().back(), "qqwjccxx");
    EXPECT_EQ(paramOf("tuid"), "600777");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(showing("PlunderInfoMc"));
    EXPECT_EQ(textOf(info("txt_player")), "宋江的5级农田");
    // The latest task is still the city visit, so leaving the city sent no new detail request.
    EXPECT_EQ(tasks().back(), "qqwjccxx") << "the detail is drawn again from what it had";

    tap(info("btn_wj"));
    ASSERT_TRUE(showing("otherhome"));
    tap("r.otherhome.btnLD");
    ASSERT_TRUE(showing("ResListMc"));
    EXPECT_EQ(paramOf("tuid"), "600777");
    EXPECT_EQ(paramOf("type"), "1");
    EXPECT_EQ(textOf(zy("txtUName")), "高俅");
    EXPECT_EQ(textOf(zy("txtID")), "600777");
    EXPECT_EQ(frameOf(zy("mc_tabtxt")), 2);
    EXPECT_EQ(textOf(zy("mc_zy1.txt_gname")), "扈三娘");
    EXPECT_FALSE(shown(zy("mc_zy3"))) << "three points, three tiles";
    EXPECT_FALSE(shown(zy("btn_sx")));
    tap(zy("tab_zl"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(paramOf("type"), "2");
    EXPECT_EQ(paramOf("tuid"), "600777");
    EXPECT_EQ(textOf(zy("mc_zy0.txt_gname")), "二龙山");
    EXPECT_TRUE(shown(zy("mc_zy7.mc_kd"))) << "his territory level 8 opens eight slots";
    // Tile 8 is slot 9, one above his territory level, so it is locked and names level 9. The
    // level must be his and not the player's own, whose sixth slot is already locked.
    EXPECT_EQ(textOf(zy("mc_zy8.txt_gname")), "领地LV9开启");

    tap(zy("btn_fh"));
    ASSERT_TRUE(showing("otherhome"));
    ASSERT_TRUE(shown("r.otherhome.btnToHome"));
    tap("r.otherhome.btnToHome");
    // The home city has to exist before idle is asked; the && keeps that order.
    ASSERT_TRUE(runUntil([&] { return find("r.userHome") != nullptr; }) && idle());
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

} // namespace
