// The campaign on the player's road: from the home screen's war button into a
// campaign fight through the battle screen and its result, and back, first told in
// the harness, then against the local game server through the real HTTP client.
#include "../home/HomeSteps.h"
#include "model/ChuangGuanProxy.h"
#include "support/ServerRoad.h"
#include "view/ChuangGuanMediator.h"
#include "view/RollMediator.h"
#include "view/ZhanDouMediator.h"

namespace {

// The answers are written by hand here, so each step can check the exact request before it is
// answered, and a step that should need no request is checked by nothing being pending.
class CampaignFromHome : public HomeSteps {};

TEST_F(CampaignFromHome, IntoAStageFightAndBackHome) {
    openHome();
    auto general = std::make_shared<Json>(Json{{"gid", 71}});
    // Both lists hold the same object, not two equal ones.
    generals->workingGenerals = {general};
    generals->fightGenerals = {general};

    tap(at("btnZhanzheng"));
    ASSERT_EQ(stack().back(), ChuangGuanMediator::NAME);
    expectRequest({.option = "fight", .task = "qqcgxx"});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"})
        << "the home stays until the campaign is drawn";
    reply({{"status", 0},
           {"nd", 1},
           {"dqdgk", 0},
           {"kqnd", 1},
           {"kqdgk", 1},
           {"cgsx", 5},
           {"cgcs", 0},
           {"t", 1}});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"SmallLevelUI"});
    // The text gives the free runs left over the limit: with cgsx 5 and cgcs 0 it reads 5/5.
    EXPECT_EQ(textOf("r.SmallLevelUI.csTxt"), "今日免费闯关次数:5/5");

    tap("r.SmallLevelUI.level1");
    // Tapping a chapter only asks; the chapter's request goes out once the alert is confirmed.
    tap("a.alert.ok_btn");
    expectRequest({.option = "fight", .task = "qqxgxx", .fields = {{"nd", "1"}, {"dgbh", "1"}}});
    reply({{"status", 0}, {"nd", 1}, {"dqdgk", 1}, {"xgkjd", 1}});
    ASSERT_TRUE(tappable("r.SmallLevelUI.npcContainer.npc1"));

    tap("r.SmallLevelUI.npcContainer.npc1");
    expectRequest(
        {.option = "fight", .task = "qqxggwxx", .fields = {{"nd", "1"}, {"dgbh", "1"}, {"xgbh", "1"}}});
    // This answer has no zbmc or zbiid at all, and the pop-up must still open with its fight
    // button.
    reply(
        {{"status", 0}, {"nd", 1}, {"xgkjd", 1}, {"hpmax", 600}, {"npcdj", 10}, {"khjy", 120}, {"xyjl", 2}});
    ASSERT_TRUE(tappable("p.ReadyBattleUI.jlBtn"));
    tap("p.ReadyBattleUI.jlBtn");
    // The battle lies on the campaign and the campaign on the home city. The two ways back further
    // down depend on this order.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", UserMapMediator::NAME,
                                                 ChuangGuanMediator::NAME, ZhanDouMediator::NAME}));
    EXPECT_EQ(ZhanDouMediator::fightMode, 1);
    EXPECT_EQ(layer("p"), std::vector<std::string>{}) << "the pre-battle pop-up went";

    // One blow wins the stage; played out, its result's OK leaves the battle.
    expectRequest({.option = "fight", .task = "cg", .fields = {{"nd", "1"}, {"dgbh", "1"}}});
    reply({{"status", 0},
           {"cs", 0},
           {"hqjy", 40},
           {"wjxm", "宋江"},
           {"gwxm", "庄丁"},
           {"begin", Json::array({{{"hid", 11}, {"sac", 100}, {"hpmax", 100}, {"st", 1}, {"name", "林冲"}},
                                  {{"hid", 21}, {"sac", 50}, {"hpmax", 50}, {"st", 2}, {"name", "庄丁"}}})},
           {"round", Json::array({"1.11.1.0.100.d:21_0_0"})}});
    const std::string ok = "r.ZhanDouMediator.ZhanDouResultMediator.ok_btn";
    // The fight is played by moving the clock in steps of 20, at most 6000 times, 120000 in all.
    // The loop ends as soon as the OK button is there, and the limit turns a fight without a
    // result into a failed check instead of an endless test.
    for (int t = 0; t < 6000 && !find(ok); ++t)
        advance(20);
    ASSERT_TRUE(find(ok)) << "no result";
    tap(ok);

    // The campaign's stage map comes back from the model, the next stage open.
    EXPECT_EQ(stack().back(), ChuangGuanMediator::NAME);
    EXPECT_FALSE(pending());
    EXPECT_EQ(layer("r"), std::vector<std::string>{"SmallLevelUI"});
    // The last chapter answer had xgkjd 1, which opened stage 1 only, and nothing was requested
    // since the battle. Stage 2 can be tapped only because the win itself moved the model on.
    EXPECT_TRUE(tappable("r.SmallLevelUI.npcContainer.npc2"));

    tap("r.SmallLevelUI.backBtn");
    EXPECT_EQ(stack().back(), UserMapMediator::NAME);
    // Going back may or may not ask for the city again, so the request is answered only if it is
    // there.
    if (pending() && task() == "getCityInfo") reply(city());
    EXPECT_TRUE(home() && home()->built());
    EXPECT_TRUE(find("r.userHome"));
}

// Answers arrive through the real client in their own time, so each step waits with runUntil for
// the view it needs instead of calling reply.
class CampaignRoad : public ServerRoad {};

TEST_F(CampaignRoad, TheLocalServerAnswersTheCampaignFromTheHomeScreen) {
    enterGame();
    tap("r.userHome.btnZhanzheng");
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.level1") != nullptr; }))
        << "screens: " << layer("r").size();
    EXPECT_EQ(frameOf("r.SmallLevelUI.level1.qi"), 2) << "chapter 1 is the one to play";
    EXPECT_EQ(textOf("r.SmallLevelUI.csTxt"), "今日免费闯关次数:5/5");

    tap("r.SmallLevelUI.level1");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.npcContainer.npc1") != nullptr; }));
    EXPECT_EQ(need("r.SmallLevelUI.djmc.icon.dropIcon")->className(), "tb_tiekui");
    // The stage map can be there while layer l still holds something, so the next tap waits for
    // that layer to empty as well.
    ASSERT_TRUE(runUntil([&] { return layer("l").empty(); }));

    tap("r.SmallLevelUI.npcContainer.npc1");
    ASSERT_TRUE(runUntil([&] { return find("p.ReadyBattleUI") != nullptr; }));
    // This level and the item below come from the local server's own data, unlike the scripted
    // values of the test above, and change with it.
    EXPECT_EQ(textOf("p.ReadyBattleUI.npcLV.txt"), "10");
    EXPECT_EQ(textOf("p.ReadyBattleUI.itemTxt"), "小还丹");
    ASSERT_TRUE(runUntil([&] { return layer("l").empty(); }));
    tap("p.ReadyBattleUI.jlBtn");
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
    const std::string ok = "r.ZhanDouMediator.ZhanDouResultMediator.ok_btn";
    // The battle is played out in full before its result shows, so this wait gets its own limit of
    // 30000.
    ASSERT_TRUE(runUntil([&] { return find(ok) != nullptr; }, 30000)) << "no result";
    EXPECT_EQ(tasks().back(), "cg");
    tap(ok);
    // The card draw it grants, put off for later: the player is back on the stage map.
    ASSERT_TRUE(onTop(RollMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return find("r.RollUI.backBtn") && layer("l").empty(); }));
    tap("r.RollUI.backBtn");
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.npcContainer.npc2") != nullptr; }));
    EXPECT_EQ(stack().back(), ChuangGuanMediator::NAME);
    ASSERT_TRUE(find("r.SmallLevelUI.finishBtn"));
    tap("r.SmallLevelUI.finishBtn");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.level1") != nullptr; }));
    // The count was 5/5 before the chapter was entered; one finished run takes one off.
    EXPECT_EQ(textOf("r.SmallLevelUI.csTxt"), "今日免费闯关次数:4/5") << "the run left counts";
    const auto t = tasks();
    // Only the last seven tasks are compared, which leaves out what entering the game sent. In
    // order they are the campaign, the chapter, the opponents, the fight, the card draw, putting
    // it off, and finishing the run. A further request anywhere in between shifts the list and
    // fails the check.
    EXPECT_EQ(std::vector<std::string>(t.end() - 7, t.end()),
              (std::vector<std::string>{"qqcgxx", "qqxgxx", "qqxggwxx", "cg", "hqcjxx", "latecj", "tccg"}));
    ASSERT_TRUE(runUntil([&] { return layer("l").empty(); }));
    tap("r.SmallLevelUI.backBtn");
    ASSERT_TRUE(onTop(UserMapMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return find("r.userHome") != nullptr; }));
}

} // namespace
