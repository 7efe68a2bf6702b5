// The VIP daily gift and a finished goal end to end against the local server on the
// real clock: the vip account's login asks for the gift, which shows once the city
// has come; a box is claimed, another asks for a recharge; the city's gift icon opens
// the gift again; back from the bag the city names a finished goal, which the header
// collects through the completion pop-up, and the next goal takes its place. The
// quest board: a finished quest claimed, a box not yet reached, the events tab with
// an event's detail and its claim, and back home.
#include "GameFacade.h"
#include "model/RenwuProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

class QuestRoad : public ServerRoad {
  protected:
    bool idle() {
        return runUntil([&] { return rt::Http::pendingCount() == 0 && !find("l.loadingMc"); });
    }
    static std::string gift(const std::string& path) { return "l.EveryDayGiftMediator." + path; }
    void enterAsVip() {
        chooseServerAs("vip", "secret4");
        ASSERT_TRUE(onTop("UserMapMediator"));
        ASSERT_TRUE(runUntil([&] { return find("r.userHome") && find(gift("item1")); }));
        ASSERT_TRUE(idle());
    }
};

TEST_F(QuestRoad, TheDailyGiftOpensOnceTheCityHasComeAndItsIconOpensItAgain) {
    enterAsVip();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    EXPECT_EQ(tasks().back(), "getCityInfo") << "the gift waited for the city";
    EXPECT_TRUE(shown("l.EveryDayGiftMediator"));
    EXPECT_TRUE(shown(gift("item2")));
    EXPECT_FALSE(shown(gift("item3")));
    EXPECT_EQ(textOf(gift("item1.t1")), "铜钱 x5000");
    EXPECT_EQ(textOf(gift("item2.t2")), "小还丹 x2");
    EXPECT_FALSE(tappable("r.userHome.btnRW")) << "the gift lies over the city";

    tap(gift("item1.lqBtn"));
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }));
    EXPECT_EQ(tasks().back(), "kzjlb");
    EXPECT_EQ(server.hits().back().param("lblx"), "1");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "领取成功！");
    EXPECT_FALSE(shown(gift("item1.lqBtn")));

    // Box 2 wants a higher VIP level: the tip tells the recharge it takes.
    tap(gift("item2.lqBtn"));
    ASSERT_TRUE(runUntil([&] { return find(gift("EveryDayTipUI")) != nullptr; }));
    EXPECT_EQ(textOf(gift("EveryDayTipUI.t2")), "100");
    ASSERT_TRUE(runUntil([&] { return tappable(gift("EveryDayTipUI.backBtn")); }));
    tap(gift("EveryDayTipUI.backBtn"));
    EXPECT_TRUE(tappable(gift("item2.lqBtn")));
    tap(gift("backBtn"));
    EXPECT_TRUE(layer("l").empty());
    EXPECT_TRUE(tappable("r.userHome.btnRW"));

    tap("r.userHome.rwIcon.iGift");
    ASSERT_TRUE(find(gift("item1")));
    EXPECT_FALSE(shown(gift("item1.lqBtn"))) << "claimed today";
    EXPECT_TRUE(tappable(gift("item2.lqBtn")));
    tap(gift("backBtn"));
    EXPECT_TRUE(layer("l").empty());
}

TEST_F(QuestRoad, AFinishedGoalNamedByTheCityIsCollectedFromTheHeader) {
    enterAsVip();
    tap(gift("item1.lqBtn"));
    ASSERT_TRUE(runUntil([&] { return !shown(gift("item1.lqBtn")); }) && idle());
    tap(gift("backBtn"));

    // Back from the bag the city is asked again and names the finished goal.
    tap("r.userHome.btnBeibao");
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"package"}; }));
    tap("r.package.close_btn");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "getRWInfo"; })) << ::testing::PrintToString(tasks());
    const auto asked = server.hits().back();
    EXPECT_EQ(asked.param("id"), "5004010");
    EXPECT_EQ(asked.param("ht"), "1");
    EXPECT_EQ(facade().retrieve<RenwuProxy>()->dlqMbId, 5004010u);

    ASSERT_TRUE(runUntil([&] { return find("rw.renwu.btnOk2") && rt::Http::pendingCount() == 0; }));
    EXPECT_EQ(textOf("rw.renwu.txtName"), "集市升到6级");
    ASSERT_TRUE(runUntil([&] { return tappable("rw.renwu.btnOk2"); }));
    tap("rw.renwu.btnOk2");
    ASSERT_TRUE(runUntil([&] { return tasks().back() == "OnAward"; }));
    const auto claimed = server.hits().back();
    EXPECT_EQ(claimed.param("id"), "5004010");
    EXPECT_EQ(claimed.param("page"), "") << "no board is open";
    EXPECT_EQ(claimed.param("hyb"), "");
    EXPECT_TRUE(layer("rw").empty());

    // The reward is the main goal's: the header moves on to the next goal.
    ASSERT_TRUE(runUntil([&] { return textOf("r.userHome.mcHead.mcMB.mc.txtMB") == "招募武将"; }));
    EXPECT_EQ(facade().retrieve<RenwuProxy>()->dlqMbId, 0u);
    EXPECT_EQ(userInfo()->jingyan, 3450u);
    EXPECT_EQ(userInfo()->tq, 35000u);
    ASSERT_TRUE(runUntil([&] { return tappable("r.userHome.mcHead.mcMB.mc") && idle(); }));
}

TEST_F(QuestRoad, TheQuestBoardAQuestsClaimABoxTheEventsAndBackHome) {
    enterAsVip();
    tap(gift("backBtn"));
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    const std::string board = "r.rwlist.";
    tap("r.userHome.btnRW");
    ASSERT_TRUE(runUntil([&] { return find(board + "mcItem2") && find(board + "mcItem2")->visible(); }) && idle());
    EXPECT_EQ(tasks().back(), "getRWList");
    EXPECT_EQ(layer("r"), Names{"rwlist"});
    EXPECT_EQ(textOf(board + "mcItem0.txtRWMC"), "剿灭山贼");
    EXPECT_TRUE(shown(board + "mcItem0.btnLJ"));
    EXPECT_TRUE(shown(board + "mcItem1.btnLJWC"));
    EXPECT_TRUE(shown(board + "btnRelist"));

    // The finished quest: its pop-up at once, its claim for the board's page.
    tap(board + "mcItem0.btnLJ");
    ASSERT_TRUE(find("rw.renwu.btnOk2"));
    EXPECT_EQ(textOf("rw.renwu.txtName"), "剿灭山贼");
    tap("rw.renwu.btnOk2");
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }) && idle());
    EXPECT_EQ(server.hits().back().param("task"), "OnAward");
    EXPECT_EQ(server.hits().back().param("id"), "3001");
    EXPECT_EQ(server.hits().back().param("page"), "1");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "活跃度 + 5 经验+100 铜钱+2000");
    EXPECT_EQ(textOf(board + "mcItem0.txtRWMC"), "巡视城防");
    EXPECT_FALSE(shown(board + "mcItem2"));
    EXPECT_EQ(facade().retrieve<RenwuProxy>()->dqhyd, 25u);

    // Box 2 wants 30 points: it tells what it gives.
    tap(board + "mcBoxHYD.box2");
    ASSERT_TRUE(runUntil([&] { return find(board + "renwubox") != nullptr; }) && idle());
    EXPECT_EQ(server.hits().back().param("id"), "2");
    EXPECT_EQ(textOf(board + "renwubox.txtKQHYD"), "30");
    tap(board + "renwubox.btnOk");
    EXPECT_FALSE(find(board + "renwubox"));

    // The events: seven, two pages; the daily claim's detail and its claim.
    tap(board + "btnHD");
    ASSERT_TRUE(runUntil([&] { return textOf(board + "txtCp") == "1/2"; }) && idle());
    EXPECT_EQ(tasks().back(), "hqhdlb");
    EXPECT_EQ(textOf(board + "mcHDI0.txt"), "每日登录送铜钱");
    EXPECT_TRUE(shown(board + "mcHDI0.mcLingqu"));
    EXPECT_TRUE(shown(board + "mcHDI1.mcDuihuan"));
    tap(board + "mcHDI0");
    ASSERT_TRUE(find(board + "ovra_rw_hd"));
    EXPECT_EQ(textOf(board + "ovra_rw_hd.txtJS"), "每日登录送铜钱");
    EXPECT_EQ(textOf(board + "ovra_rw_hd.txtDX"), "全体玩家");
    tap(board + "ovra_rw_hd.btnLQ");
    ASSERT_TRUE(runUntil([&] { return toasts->last(GameFacade::CAOZUO_OK) == "已领奖"; }) && idle());
    EXPECT_EQ(server.hits().back().param("hdid"), "101");
    EXPECT_FALSE(shown(board + "mcHDI0.mcLingqu"));
    EXPECT_EQ(userInfo()->tq, 35000u);

    tap(board + "btnClose");
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"userHome"}; }) && idle());
    EXPECT_TRUE(onTop("UserMapMediator"));
}

} // namespace
