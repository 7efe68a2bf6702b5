// The tavern end to end against the local server on the real clock: the own tavern
// from the home city's building, a blue general hired after the confirmation and
// the list refreshed for silver notes; then the tavern of the player who holds the
// multi account's city, where an orange general needs level 40 and a blue one is
// hired with the head-hunting tax.
#include "GameFacade.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

// Both tests read the stage through these helpers. The local server answers in real time, so each
// reply is waited for before what it changes is read.
class TavernRoad : public ServerRoad {
  protected:
    // The r layer is compared as a whole, so a city still standing beside the tavern does not
    // count as shown. idle() is asked only once the clip is there.
    bool tavernShown() {
        return runUntil([&] { return layer("r") == Names{"jiuGuanMc"}; }) && idle();
    }
    // Reads the digits off the stage: each glyph's frame label loses its first character and the
    // rest is joined, "/" included, so "1200/1000" comes from nine glyphs. Without the row the
    // result is "", and a glyph with an empty label would make substr throw.
    std::string prosperity() {
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find("r.jiuGuanMc.mc_frd"));
        std::string out;
        if (row)
            for (const auto& g : row->children())
                if (auto* glyph = dynamic_cast<rt::MovieClip*>(g.get()))
                    out += glyph->currentFrameLabel().substr(1);
        return out;
    }
};

TEST_F(TavernRoad, TheOwnTavernHiresABlueGeneralAndRefreshesForSilverNotes) {
    enterGame();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.userHome.btnZM");
    tap("r.userHome.btnZMm.btnZM");
    ASSERT_TRUE(onTop("JiangLingJiuGuanMediator"));
    ASSERT_TRUE(tavernShown());
    EXPECT_EQ(tasks().back(), "getHireGeneralInfo");
    // The own tavern is asked for without an owner; the holder's tavern below sends tuid and gx.
    EXPECT_EQ(server.hits().back().param("tuid"), "");
    EXPECT_EQ(textOf("r.jiuGuanMc.row_0.mc_tx.nameTxt"), "时迁");
    EXPECT_EQ(textOf("r.jiuGuanMc.row_2.mc_tx.nameTxt"), "徐宁");
    EXPECT_EQ(textOf("r.jiuGuanMc.row_2.txt_tq"), "3000");
    // The value runs past the top because the bar is held at this stage until level 20, as the tip
    // says. The refresh below moves only the value, to 1201.
    EXPECT_EQ(prosperity(), "1200/1000");
    EXPECT_EQ(textOf("r.jiuGuanMc.tip"), "玩家等级达到20级后可以进入紫色阶段");
    EXPECT_EQ(textOf("r.jiuGuanMc.txt_sl"), "6");
    ASSERT_TRUE(runUntil([&] { return shown("r.jiuGuanMc.txt_time_bht"); }, 3000)) << "the protection time";
    // Only hours and minutes are compared, since the seconds run on with the real clock.
    EXPECT_EQ(textOf("r.jiuGuanMc.txt_time_bh").substr(0, 6), "00:09:");

    tap("r.jiuGuanMc.row_2.btn_zm");
    EXPECT_EQ(lastAlertMsg(), "您确定招募长枪武将徐宁?");
    tap("a.alert.ok_btn");
    // The task name alone shows only that the request went out, so idle() follows before the
    // effect and the purse are read.
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "hireGeneral"; }) && idle());
    EXPECT_EQ(server.hits().back().param("generalId"), "903");
    EXPECT_EQ(textOf("r.jiuGuanMc.zhaoJiangEffect.txt_name"), "徐宁");
    EXPECT_EQ(textOf("r.jiuGuanMc.zhaoJiangEffect.txt_info"), "蓝色武将  4星");
    // The 3000 asked in row 2 is gone: 45210 at login less 3000 leaves 42210.
    EXPECT_EQ(userInfo()->tq, 42210u);
    EXPECT_EQ(facade().retrieve<JiangLingProxy>()->workingGenerals.size(), 3u);
    EXPECT_FALSE(shown("r.jiuGuanMc.row_2"));
    EXPECT_EQ(textOf("r.jiuGuanMc.txt_sl"), "5");

    tap("r.jiuGuanMc.btn_sx");
    ASSERT_TRUE(find("p.refreshJL"));
    tap("p.refreshJL.yp_btn");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "quickUpdateHireGeneral"; }) && idle());
    // Paying with silver notes is type 0 and names no item, so djid stays empty.
    EXPECT_EQ(server.hits().back().param("type"), "0");
    EXPECT_EQ(server.hits().back().param("djid"), "");
    ASSERT_TRUE(toasts->heard(GameFacade::CAOZUO_OK));
    EXPECT_EQ(toasts->log.back().body, "刷新成功\n繁荣度+1");
    // The refresh took 5 silver notes: 1380 at login down to 1375.
    EXPECT_EQ(userInfo()->yl, 1375u);
    EXPECT_EQ(textOf("r.jiuGuanMc.row_0.mc_tx.nameTxt"), "呼延灼");
    EXPECT_EQ(textOf("r.jiuGuanMc.row_1.mc_tx.nameTxt"), "关胜");
    EXPECT_EQ(prosperity(), "1201/1000");

    tap("r.jiuGuanMc.btn_fh");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"userHome"}; }));
}

TEST_F(TavernRoad, TheHoldersTavernAsksLevelFortyForOrangeAndTheTaxForBlue) {
    chooseServerAs("multi", "secret2");
    ASSERT_TRUE(onTop("ChooseRoleMediator"));
    tap("r.chooserole.role_0");
    ASSERT_TRUE(homeShown());
    ASSERT_TRUE(idle());
    tap("r.userHome.mcHead.mcZLB.mcTX");
    tap("p.zhushouxxUI.cc_btn");
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"otherhome"}; }) && idle());

    tap("r.otherhome.btnZM");
    ASSERT_TRUE(tavernShown());
    EXPECT_EQ(tasks().back(), "getHireGeneralInfo");
    EXPECT_EQ(server.hits().back().param("tuid"), "600777");
    EXPECT_EQ(server.hits().back().param("gx"), "1");
    EXPECT_FALSE(shown("r.jiuGuanMc.btn_sx"));
    EXPECT_EQ(prosperity(), "8000/10000");
    // The fourth stage has the top 10000, so 8000 stays below it and nothing is held back here.
    EXPECT_EQ(frameOf("r.jiuGuanMc.bar_mc"), 4);
    EXPECT_EQ(textOf("r.jiuGuanMc.row_0.mc_tx.nameTxt"), "秦明");

    tap("r.jiuGuanMc.row_0.btn_zm");
    EXPECT_EQ(lastAlertMsg(), "您确定招募重甲武将秦明?");
    tap("a.alert.ok_btn");
    // The level is checked only after the first confirmation, so the refusal replaces that
    // question. It has to be closed before the next row is tapped.
    EXPECT_EQ(lastAlertMsg(), "您需要达到40级才能招募其他玩家的橙色武将。");
    closeAlert();

    tap("r.jiuGuanMc.row_1.btn_zm");
    // This ok only brings up the tax question; the ok after it sends the request.
    tap("a.alert.ok_btn");
    EXPECT_EQ(lastAlertMsg(), "招募他人的蓝色武将，需要缴纳30银票猎头税，您确认招募并且上缴猎头税吗？");
    tap("a.alert.ok_btn");
    // Hiring from another player goes out as its own task, with the owner in tuid and the general
    // in gid, where the own tavern used generalId.
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "jgtj"; }) && idle());
    EXPECT_EQ(server.hits().back().param("tuid"), "600777");
    EXPECT_EQ(server.hits().back().param("gid"), "912");
    EXPECT_EQ(textOf("r.jiuGuanMc.zhaoJiangEffect.txt_name"), "索超");
    EXPECT_EQ(userInfo()->yl, 2970u);
    EXPECT_EQ(userInfo()->tq, 85200u);

    tap("r.jiuGuanMc.btn_fh");
    // Going back leads to the visited city, not to the player's home.
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"otherhome"}; }));
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
}

} // namespace
