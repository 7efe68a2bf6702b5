// The card lottery and the treasure hunt end to end against the local server on
// the real clock: a won campaign stage grants a draw, one card is discarded, the
// draw is made and its prize taken, back to the stage map; and from the home
// city's mine menu the hunt is dug a level down and cashed out.
#include "GameFacade.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"
#include "ui/roll/SBoxItem.h"
#include "view/ChuangGuanMediator.h"
#include "view/RollMediator.h"
#include "view/TanbaoMediator.h"

namespace {

// Walks the screens by tapping named elements, waits for what each tap brings, then checks the
// last request sent, the texts and frames shown and the user's record. Network and card moves take
// real time, so a tap that opens a screen is followed by runUntil() on an element of that screen
// and often by idle(). Cards need a further wait, because one that lies face down may still be
// moving. The steps build on each other, so the waits are ASSERTs that end the test where the road
// first breaks.
class LotteryRoad : public ServerRoad {
  protected:
    // Both conditions must hold in the same poll: no request outstanding and nothing left on layer
    // l.
    bool idle() {
        return runUntil([&] { return rt::Http::pendingCount() == 0 && layer("l").empty(); });
    }
    SBoxItem* card(const std::string& path) const { return dynamic_cast<SBoxItem*>(need(path)); }
    // The status alone is not enough: cards turn face down as soon as the draw starts, but take
    // taps only once they are back in place.
    bool faceDownAndTappable(const std::string& path) {
        return runUntil([&] { return card(path)->getStatus() == SBoxItem::STATUS_OFF && tappable(path); }, 10000);
    }
};

TEST_F(LotteryRoad, AWonStageGrantsADrawThatIsDrawnWithOneDiscard) {
    enterGame();
    tap("r.userHome.btnZhanzheng");
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.level1") != nullptr; }));
    tap("r.SmallLevelUI.level1");
    tap("a.alert.ok_btn");
    // The element is awaited before idle(), since idle() alone could already hold before the new
    // screen has begun to load.
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.npcContainer.npc1") != nullptr; }) && idle());
    tap("r.SmallLevelUI.npcContainer.npc1");
    ASSERT_TRUE(runUntil([&] { return find("p.ReadyBattleUI") != nullptr; }) && idle());
    tap("p.ReadyBattleUI.jlBtn");
    const std::string ok = "r.ZhanDouMediator.ZhanDouResultMediator.ok_btn";
    // The battle plays out in real time before its result shows, hence the longer limit.
    ASSERT_TRUE(runUntil([&] { return find(ok) != nullptr; }, 30000)) << "no result";
    tap(ok);

    ASSERT_TRUE(onTop(RollMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return find("r.RollUI.box6") != nullptr; }) && idle());
    EXPECT_EQ(server.hits().back().param("task"), "hqcjxx");
    // The battle's draw has id 0, which the information request leaves out, so the parameter reads
    // as empty.
    EXPECT_EQ(server.hits().back().param("xxid"), "");
    EXPECT_EQ(textOf("r.RollUI.box2._txt"), "兵书");
    EXPECT_EQ(textOf("r.RollUI.costMc.next_mc.huafei_txt"), "100");
    EXPECT_EQ(layer("r"), std::vector<std::string>{"RollUI"}) << "the battle has gone";

    tap("r.RollUI.qp4");
    // One discard turns the quoted 100 into the silver price due, and the next discard is quoted
    // at 10.
    EXPECT_EQ(textOf("r.RollUI.costMc.yp_mc.huafei_txt"), "100");
    EXPECT_EQ(textOf("r.RollUI.costMc.next_mc.huafei_txt"), "10");
    tap("r.RollUI.rollBtn");
    EXPECT_FALSE(shown("r.RollUI.box4"));
    ASSERT_TRUE(faceDownAndTappable("r.RollUI.box1"));
    EXPECT_EQ(frameOf("r.RollUI.tipMc"), 1);
    tapAt(centreOf("r.RollUI.box1"));
    ASSERT_TRUE(runUntil([&] { return shown("r.RollUI.okBtn"); }) && idle());
    // Copied, so that the checks below read one and the same request.
    const auto drawn = server.hits().back();
    EXPECT_EQ(drawn.param("task"), "cqjl");
    EXPECT_EQ(drawn.param("xxid"), "0");
    EXPECT_EQ(drawn.param("qpbh"), "4");
    EXPECT_EQ(card("r.RollUI.box1")->getStatus(), SBoxItem::STATUS_ON_OVER);
    EXPECT_EQ(textOf("r.RollUI.box1._txt"), "小还丹");
    EXPECT_EQ(userInfo()->yl, 1280u);
    EXPECT_EQ(frameOf("r.RollUI.tipMc"), 2);

    // A prize without a description: OK goes back to the stage map.
    tap("r.RollUI.okBtn");
    ASSERT_TRUE(onTop(ChuangGuanMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return find("r.SmallLevelUI.npcContainer.npc2") != nullptr; }));
    // The draw filled this record; leaving the lottery has to empty it again.
    EXPECT_TRUE(userInfo()->cjjg.is_null());
}

TEST_F(LotteryRoad, TheHuntIsDugALevelDownAndCashedOut) {
    enterGame();
    tap("r.userHome.btnKS");
    // This button sits inside the menu that the tap before it opens.
    tap("r.userHome.btnKSm.btnTB");
    ASSERT_TRUE(onTop(TanbaoMediator::NAME));
    ASSERT_TRUE(runUntil([&] { return find("r.TanbaoUI.tanbaoBtn") != nullptr; }) && idle());
    EXPECT_EQ(server.hits().back().param("task"), "tbxx");
    EXPECT_EQ(textOf("r.TanbaoUI.gczsTxt"), "6");
    EXPECT_EQ(textOf("r.TanbaoUI.qsMc.csTxt"), "(2/5)");
    EXPECT_FALSE(shown("r.TanbaoUI.jhjsBtn")) << "level 1";

    tap("r.TanbaoUI.tanbaoBtn");
    ASSERT_TRUE(faceDownAndTappable("r.TanbaoUI.pai1"));
    tapAt(centreOf("r.TanbaoUI.pai1"));
    ASSERT_TRUE(runUntil([&] { return find("r.TanbaoUI.TanbaoJieguoUI2") != nullptr; }) && idle());
    EXPECT_EQ(server.hits().back().param("task"), "tb");
    EXPECT_EQ(userInfo()->gk, 2);
    EXPECT_EQ(userInfo()->kgcs, 5);
    tap("r.TanbaoUI.TanbaoJieguoUI2.xiaguanBtn");
    EXPECT_FALSE(find("r.TanbaoUI.TanbaoJieguoUI2"));
    // Frame 2 marks the level reached: gun2 after this dig, gun1 again once the hunt is cashed
    // out.
    EXPECT_EQ(frameOf("r.TanbaoUI.gun2"), 2);
    EXPECT_EQ(textOf("r.TanbaoUI.gczsTxt"), "5");
    ASSERT_TRUE(tappable("r.TanbaoUI.jhjsBtn"));

    // The listener has to be in place before the tap, or the toast could pass unheard.
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap("r.TanbaoUI.jhjsBtn");
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }) && idle());
    EXPECT_EQ(server.hits().back().param("task"), "tbjhjs");
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "金刚石x2");
    EXPECT_EQ(frameOf("r.TanbaoUI.gun1"), 2);
    EXPECT_FALSE(shown("r.TanbaoUI.jhjsBtn"));

    tap("r.TanbaoUI.backBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    EXPECT_FALSE(facade().retrieve<CityInfoProxy>()->inTanbao);
    ASSERT_TRUE(runUntil([&] { return find("r.userHome") != nullptr; }));
}

} // namespace
