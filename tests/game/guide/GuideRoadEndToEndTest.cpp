// The guides on the player's road, end to end: the real libcurl client on the real
// clock against the scripted local server. A new role comes out of the
// introduction to the first guide on its goal box and on to the goals screen; a player already in the game
// follows the shop guide from the "more" menu to a purchase, a finger on each
// target through the guide's mask.
#include "game/guide/GuideSteps.h"
#include "lang/model/StatusProxyLang.h"
#include "support/ServerRoad.h"
#include "view/TiShiMediator.h"

namespace {

using Names = std::vector<std::string>;

class GuideRoad : public ServerRoad {
  protected:
    std::shared_ptr<TiShiMediator> runner() const {
        return facade().retrieveMediatorAs<TiShiMediator>(TiShiMediator::NAME);
    }
    std::shared_ptr<StatusProxy> guide() const { return facade().retrieve<StatusProxy>(); }
    // The runner shows that cell of its script.
    bool shows(size_t step, size_t cell) {
        return runUntil([&] {
            auto r = runner();
            return r && r->currentCell() && r->step() == step && r->cell() == cell && r->shown();
        });
    }
    bool handArrived() {
        return runUntil([&] { return runner()->passThrough(); }, 3000);
    }
    // A finger on the target while the guide's mask covers the screen: the mask
    // takes it and hands it on.
    void tapThroughMask(const std::string& path) {
        auto* target = need(path);
        ASSERT_NE(target, nullptr);
        const rt::Point at = centreOf(path);
        auto* hit = rt::Stage::instance().objectUnderPoint(at.x, at.y);
        ASSERT_NE(hit, nullptr) << path;
        EXPECT_EQ(hit->name(), TiShiMediator::MASK) << "the mask lies over " << path;
        rt::Stage::instance().tap(at.x, at.y);
        settle();
    }
    rt::Point handAt() const { return {runner()->hand()->x(), runner()->hand()->y()}; }
    bool ringShown() const { return runner()->hand()->getChildByName("mc_circle")->visible(); }
    bool overlaysDown() const {
        auto r = runner();
        return !r->hand()->parent() && !r->bubble()->parent() && !r->mask()->parent();
    }
};

TEST_F(GuideRoad, ANewRoleMeetsTheFirstGuideOnItsGoalBox) {
    chooseServerAs("multi", "secret2");
    ASSERT_TRUE(onTop("ChooseRoleMediator"));
    tap("r.chooserole.role_1");
    ASSERT_TRUE(onTop("CreateRoleMediator"));
    setText("r.CreateRoleMediator.nameTxt", "武松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(runUntil([&] { return find("r.FirstMainMc.hint") != nullptr; }));
    tap("r.FirstMainMc.hint");
    ASSERT_TRUE(runUntil([&] { return find("p.SceneChatMediator.jumpBtn") != nullptr; }));
    tap("p.SceneChatMediator.jumpBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(homeShown());
    ASSERT_TRUE(idle());

    // Script 0's first cell on the goal box: the bubble, the waiting hand, the mask.
    ASSERT_TRUE(shows(0, 0));
    auto r = runner();
    EXPECT_EQ(r->script(), guide()->scripts()[0].data);
    EXPECT_EQ(textOf("r.userHome.mcHead.mcMB.mc.txtMB"), "征收铜币");
    EXPECT_EQ(textOf("r.TishiTalkMc.txt_talk"), StatusProxyLang::talk_0_0_0);
    const auto top = layer("r");
    ASSERT_GE(top.size(), 3u);
    EXPECT_EQ((Names{top.end() - 3, top.end()}), (Names{"TishiMasker", "TishiTalkMc", "TishiTalkPoint"}));
    EXPECT_FALSE(r->passThrough());
    EXPECT_FALSE(ringShown());
    const rt::Point box = centreOf("r.userHome.mcHead.mcMB.mc");
    EXPECT_EQ(r->targetPoint(), box);
    EXPECT_EQ(handAt(), (rt::Point{box.x > 246 ? 318.0 : 228.0, 440}));
    const rt::Point beside{box.x, box.y + 60};
    EXPECT_EQ(rt::Stage::instance().objectUnderPoint(beside.x, beside.y)->name(), TiShiMediator::MASK);

    // The bubble's tap sends the hand to the box; there the mask lets the box through.
    tap("r.TishiTalkMc");
    EXPECT_FALSE(find("r.TishiTalkMc"));
    EXPECT_TRUE(r->travelling());
    ASSERT_TRUE(handArrived());
    EXPECT_EQ(handAt(), box);
    EXPECT_TRUE(ringShown());
    EXPECT_EQ(layer("r").back(), "TishiTalkPoint");

    // The press opens the goals screen, where the guide points at the first row and
    // then at the help button, a finger through the mask each time; the help goes
    // back to the city.
    tapThroughMask("r.userHome.mcHead.mcMB.mc");
    ASSERT_TRUE(onTop("MuBiaoMediator"));
    ASSERT_TRUE(shows(1, 0));
    EXPECT_TRUE(guide()->isGuiding);
    EXPECT_EQ(textOf("r.mubaiMaiUI.bt0"), "升级集市");
    tap("r.TishiTalkMc");
    ASSERT_TRUE(handArrived());
    EXPECT_EQ(handAt(), centreOf("r.mubaiMaiUI.item0"));
    tapThroughMask("r.mubaiMaiUI.item0");
    ASSERT_TRUE(shows(1, 1));
    ASSERT_TRUE(handArrived());
    EXPECT_EQ(handAt(), centreOf("r.mubaiMaiUI.help_btn"));
    tapThroughMask("r.mubaiMaiUI.help_btn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(shows(2, 0));
    EXPECT_EQ(facade().retrieve<CityInfoProxy>()->rw, 0u) << "nothing was claimable";
}

TEST_F(GuideRoad, TheShopGuideLeadsFromTheMoreMenuToAPurchase) {
    enterGame();
    ASSERT_TRUE(runner());
    EXPECT_FALSE(guide()->isGuiding);
    // As the goals screen's help button does once it has switched back.
    guide()->startTishi(5002041);
    EXPECT_TRUE(guide()->isGuiding);
    facade().sendNotification(GameFacade::RENDER_OK);

    ASSERT_TRUE(shows(0, 0));
    EXPECT_EQ(textOf("r.TishiTalkMc.txt_talk"), StatusProxyLang::talk_6_0_0);
    tap("r.TishiTalkMc");
    ASSERT_TRUE(handArrived());
    tapThroughMask("r.userHome.btnMore");
    ASSERT_TRUE(shows(0, 1));
    EXPECT_EQ(runner()->targetPoint(), centreOf("r.userHome.menuMc.btnSC"));
    tapThroughMask("r.userHome.menuMc.btnSC");

    ASSERT_TRUE(onTop("StoreMediator"));
    ASSERT_TRUE(shows(1, 0)) << "once the shop has drawn";
    EXPECT_EQ(layer("r").back(), "TishiTalkPoint");
    tapThroughMask("r.store.type2_btn");
    ASSERT_TRUE(shows(1, 1));
    EXPECT_EQ(textOf("r.TishiTalkMc.txt_talk"), StatusProxyLang::talk_6_1_1);
    tap("r.TishiTalkMc");
    ASSERT_TRUE(handArrived());
    tapThroughMask("r.store.grid.grid2");
    ASSERT_TRUE(shows(1, 2));
    tapThroughMask("r.store.buy_btn");
    ASSERT_TRUE(shows(1, 3)) << "on the trade dialog";
    EXPECT_EQ(layer("p").back(), "TishiTalkPoint");
    EXPECT_EQ(runner()->lastClip(), find("p.jiaoyi"));
    tapThroughMask("p.jiaoyi.ok_btn");

    // The last cell passed: the guide is over and the purchase goes out.
    EXPECT_EQ(runner()->script(), nullptr);
    EXPECT_FALSE(guide()->isGuiding);
    EXPECT_TRUE(overlaysDown());
    ASSERT_TRUE(idle());
    const auto hits = server.hits();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().param("task"), "gmdj");
    EXPECT_EQ(hits.back().param("djid"), "23") << "the third copper good";
    EXPECT_EQ(hits.back().param("djsl"), "1");

    // Every screen takes taps again.
    EXPECT_FALSE(find("p.jiaoyi"));
    tap("r.store.type1_btn");
    tap("r.store.close_btn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"userHome"}; }));
    tap("r.userHome.btnJL");
    EXPECT_TRUE(find("r.userHome.btnJLm"));
}

} // namespace
