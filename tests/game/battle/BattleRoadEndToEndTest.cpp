// Battles end to end: logged in against the local server, from the home city a
// campaign stage is fought and played to its end, and an attack on a city is
// skipped and crowned with a declaration, each back in the home city afterwards.
#include "ModelTable.h"
#include "model/AttackMonsterProxy.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/JiangLingProxy.h"
#include "support/ServerRoad.h"
#include "ui/FightUnit.h"
#include "view/RollMediator.h"
#include "view/StageBodies.h"
#include "view/XuanYanMediator.h"
#include "view/ZhanDouMediator.h"
#include "view/ZhanDouResultMediator.h"

namespace {

class BattleRoad : public ServerRoad {
  protected:
    void openBattle(int mode, rt::Json target = nullptr) {
        ZhanDouMediator::fightMode = mode;
        ZhanDouMediator::attackTarget = std::move(target);
        stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
    }
    // The home city is drawn again and the battle screen has gone.
    bool homeAgain() {
        return runUntil([&] { return layer("r") == std::vector<std::string>{"userHome"}; });
    }
    bool resultOpen() const { return facade().hasMediator("ZhanDouResultMediator"); }
    std::map<int32_t, int32_t> hitPoints() const {
        std::map<int32_t, int32_t> out;
        for (const auto& u : FightUnit::unitList)
            out[u->id] = u->myHp;
        return out;
    }
};

TEST_F(BattleRoad, ACampaignStageIsFoughtToItsEnd) {
    enterGame();
    auto campaign = ModelTable::ensure<ChuangGuanProxy>();
    campaign->getCGInfo();
    campaign->getXGInfo(1, 1);
    ASSERT_TRUE(runUntil([&] { return campaign->dqdgk == 1 && rt::Http::pendingCount() == 0; }));
    campaign->getXGGWInfo(1, 1, 1);
    ASSERT_TRUE(runUntil([&] { return campaign->hpmax == 600; }));

    openBattle(1);
    ASSERT_TRUE(runUntil([&] { return find("r.ZhanDouMediator.splash") != nullptr; }));
    const auto ask = server.hits().back();
    EXPECT_EQ(ask.param("task"), "cg");
    EXPECT_EQ(ask.param("type"), "1");
    EXPECT_EQ(ask.param("nd"), "1");
    EXPECT_EQ(ask.param("dgbh"), "1");
    EXPECT_EQ(ask.param("fast"), "0");
    EXPECT_EQ(textOf("r.ZhanDouMediator.dUserName"), "庄丁");
    EXPECT_EQ(find("r.ZhanDouMediator.npcIcon")->className(), "YX010") << "the stage's icon";
    EXPECT_EQ(FightUnit::unitList.size(), 4u);

    // Played out on the real clock: six actions, a second strike among them.
    ASSERT_TRUE(runUntil([&] { return resultOpen(); }, 30000));
    EXPECT_EQ(hitPoints(), (std::map<int32_t, int32_t>{{11, 250}, {12, 210}, {21, 0}, {22, 0}}));
    auto result = facade().retrieveMediatorAs<ZhanDouResultMediator>(ZhanDouResultMediator::NAME);
    EXPECT_EQ(result->resultType(), 2);
    const std::string at = "r.ZhanDouMediator.ZhanDouResultMediator.";
    EXPECT_EQ(find(at + "title")->className(), "dasheng");
    EXPECT_EQ(textOf(at + "exp"), "40");
    EXPECT_EQ(textOf(at + "mc"), "金疮药");
    EXPECT_EQ(textOf(at + "sl"), "2");
    EXPECT_EQ(textOf(at + "fx"), "您的武将受伤了，将花费35铜钱疗伤");
    auto am = facade().retrieve<AttackMonsterProxy>();
    EXPECT_EQ(am->huoQuJingYan, 40u);
    EXPECT_EQ(am->dlmc, "金疮药");
    EXPECT_EQ(am->xybx, 1u);
    EXPECT_EQ(facade().retrieve<BackageProxy>()->list().size(), 2u);
    EXPECT_EQ((*facade().retrieve<JiangLingProxy>()->getGenById(71))["smz"], 250);
    EXPECT_EQ(campaign->xgkjd, 2u) << "on to the next stage";
    EXPECT_TRUE(ChuangGuanProxy::doneLIst.count("1_1_1"));

    // The result's OK opens the card draw the win grants in the battle's place;
    // drawing later leaves for the home city the battle was opened from.
    tap(at + "ok_btn");
    ASSERT_TRUE(onTop(RollMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return find("r.RollUI.backBtn") && rt::Http::pendingCount() == 0; }));
    EXPECT_EQ(server.hits().back().param("task"), "hqcjxx");
    ASSERT_TRUE(runUntil([&] { return !find("l.loadingMc"); }));
    const size_t beforeBack = server.hits().size();
    tap("r.RollUI.backBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    // The home city may already be asking for its record behind the draw's own ask.
    ASSERT_GT(server.hits().size(), beforeBack);
    EXPECT_EQ(server.hits()[beforeBack].param("task"), "latecj");
    ASSERT_TRUE(homeAgain());
    EXPECT_FALSE(facade().hasProxy(AttackMonsterProxy::NAME));
}

TEST_F(BattleRoad, ACityAttackIsSkippedAndLeavesADeclaration) {
    enterGame();
    openBattle(4, {{"cl", 1}, {"gid", 71}, {"tuid", 600018}, {"cr", 1}});
    ASSERT_TRUE(runUntil(
        [&] {
            auto* skip = find("r.ZhanDouMediator.jszd_btn");
            return skip && skip->visible();
        },
        10000));
    const auto ask = server.hits().back();
    EXPECT_EQ(ask.param("task"), "occupy");
    EXPECT_EQ(ask.param("tuId"), "600018");
    EXPECT_EQ(textOf("r.ZhanDouMediator.gxg_txt"), "攻击+15%");

    tap("r.ZhanDouMediator.jszd_btn");
    ASSERT_TRUE(resultOpen());
    EXPECT_EQ(hitPoints(), (std::map<int32_t, int32_t>{{11, 240}, {21, 0}}));
    const std::string at = "r.ZhanDouMediator.ZhanDouResultMediator.";
    EXPECT_EQ(textOf(at + "ls"), "");
    // An attack brings the item and the war merit (army food comes with a rescue).
    EXPECT_EQ(find(at + "reward0")->className(), "DaoJuGet");
    EXPECT_EQ(textOf(at + "reward0.mc"), "铁盔");
    EXPECT_EQ(textOf(at + "reward1.sl"), "12");
    tap(at + "ok_btn");
    ASSERT_TRUE(runUntil([&] { return find("a.alert") != nullptr; }));
    closeAlert();
    ASSERT_TRUE(runUntil([&] { return find("r.ZhanDouMediator.XuanYanMediator") != nullptr; }));
    EXPECT_EQ(textOf("r.ZhanDouMediator.XuanYanMediator.txt_0"), "替天行道");

    tap("r.ZhanDouMediator.XuanYanMediator.mc_s0");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(homeAgain());
    bool declared = false;
    for (const auto& hit : server.hits())
        if (hit.param("task") == "setWord")
            declared = hit.param("mid") == "0" && hit.param("jsid") == "600018";
    EXPECT_TRUE(declared);
    EXPECT_FALSE(facade().hasMediator(XuanYanMediator::NAME));
}

} // namespace
