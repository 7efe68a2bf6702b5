// The goals screen end to end against the local server on the real clock: from the
// home city's header to the goals, the claimable sub-goal chosen at the opening,
// leaving it waiting puts the header's claim mark up; claimed, its toast and row,
// and the mark is down once the player is back home.
#include "GameFacade.h"
#include "model/CityInfoProxy.h"
#include "support/ServerRoad.h"
#include "view/MuBiaoMediator.h"

namespace {

using Names = std::vector<std::string>;

class GoalsRoad : public ServerRoad {
  protected:
    bool idle() {
        return runUntil([&] { return rt::Http::pendingCount() == 0 && !find("l.loadingMc"); });
    }
    static std::string in(const std::string& path) { return "r.mubaiMaiUI." + path; }
    static constexpr const char* kBox = "r.userHome.mcHead.mcMB.mc";
    static constexpr const char* kMark = "r.userHome.mcHead.mcMB.mc.mcLJ";
    void openGoals() {
        ASSERT_TRUE(runUntil([&] { return tappable(kBox); }));
        tap(kBox);
        ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"mubaiMaiUI"}; }) && idle());
        EXPECT_EQ(tasks().back(), "hqmbxx");
    }
    void close() {
        tap(in("btnClose"));
        ASSERT_TRUE(runUntil([&] { return find("r.userHome") && layer("r") == Names{"userHome"}; }) && idle());
    }
    uint32_t rw() const { return facade().retrieve<CityInfoProxy>()->rw; }
};

TEST_F(GoalsRoad, FromTheHeaderAClaimableSubGoalIsClaimedAndTheMarkFollowsTheWaitingGoal) {
    enterGame();
    ASSERT_TRUE(idle());
    EXPECT_FALSE(shown(kMark));
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");

    openGoals();
    EXPECT_EQ(textOf(in("bt")), "升级铁匠铺");
    EXPECT_TRUE(shown(in("zhelp_btn"))) << "the main goal has a guide";
    EXPECT_FALSE(shown(in("zlq_btn")));
    EXPECT_EQ(textOf(in("bt2")), "强化装备");
    EXPECT_EQ(frameOf(in("status2")), 2);
    EXPECT_EQ(frameOf(in("status0")), 3);
    EXPECT_TRUE(shown(in("btnDown")));
    EXPECT_FALSE(shown(in("btnUp")));
    EXPECT_EQ(textOf(in("zmx")), "在铁匠铺强化一件装备。");
    EXPECT_TRUE(tappable(in("lq_btn")));

    // Left waiting: the header's claim mark.
    close();
    EXPECT_EQ(rw(), 5002036u);
    EXPECT_TRUE(shown(kMark));

    openGoals();
    tap(in("lq_btn"));
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }) && idle());
    EXPECT_EQ(tasks().back(), "OnAward");
    EXPECT_EQ(server.hits().back().param("id"), "5002036");
    EXPECT_EQ(server.hits().back().param("page"), "1");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "铜钱+1000  经验+150");
    EXPECT_EQ(frameOf(in("status2")), 3);
    EXPECT_FALSE(shown(in("lq_btn")));
    EXPECT_EQ(textOf(in("zmx")), "在商城里买一件道具。") << "on to the first goal in progress";
    EXPECT_TRUE(shown(in("help_btn")));
    EXPECT_EQ(userInfo()->tq, 46210u);

    tap(in("btnDown"));
    EXPECT_EQ(textOf(in("bt1")), "升级市场");
    EXPECT_FALSE(shown(in("item2")));
    close();
    EXPECT_EQ(rw(), 0u);
    EXPECT_FALSE(shown(kMark));
}

} // namespace
