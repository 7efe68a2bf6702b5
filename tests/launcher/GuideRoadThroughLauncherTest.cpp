// The first guide as a new player meets it through the launcher and the real game
// module: a role created, the introduction played into the city, and there the
// guide's bubble, waiting hand and mask over the goal box; the bubble's tap sends
// the hand to the box, which the mask then lets a finger reach.
#include "LauncherRoad.h"

namespace {

class GuideRoadThroughLauncher : public LauncherRoad {
  protected:
    rt::Point centreOf(std::string_view path) {
        auto* obj = find(path);
        if (!obj) return {};
        const rt::Rect b = obj->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // What a finger at that point of the stage reaches, by instance name.
    std::string under(rt::Point at) {
        auto* hit = rt::Stage::instance().objectUnderPoint(at.x, at.y);
        return hit ? hit->name() : "(nothing)";
    }
    // A point of the game root in its own coordinates.
    rt::Point inGame(rt::Point stagePoint) { return gameRoot()->globalToLocal(stagePoint); }
};

TEST_F(GuideRoadThroughLauncher, ANewRoleMeetsTheFirstGuideOnItsGoalBox) {
    ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
    typeInto("r.loginUI.txt_zh", "multi");
    typeInto("r.loginUI.txt_mm", "secret2");
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(appears("r.chooseSrvUi")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.chooserole"));
    tap("r.chooserole.role_1");
    ASSERT_TRUE(appears("r.CreateRoleMediator"));
    typeInto("r.CreateRoleMediator.nameTxt", "武松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(appears("r.FirstMainMc.hint")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    tap("r.FirstMainMc.hint");
    ASSERT_TRUE(appears("p.SceneChatMediator.jumpBtn"));
    tap("p.SceneChatMediator.jumpBtn");

    // Script 0's first cell over the home city, once it has drawn.
    ASSERT_TRUE(appears("r.TishiTalkMc")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(layer("r"), "userHome,TishiMasker,TishiTalkMc,TishiTalkPoint");
    EXPECT_EQ(textOf("r.userHome.mcHead.mcMB.mc.txtMB"), "征收铜币");
    EXPECT_EQ(textOf("r.TishiTalkMc.txt_talk"), "主公，军师的吩咐都写在目标里。点这里看看眼下的目标吧！");
    EXPECT_TRUE(showing("r.TishiTalkPoint.mc_hand"));
    EXPECT_FALSE(showing("r.TishiTalkPoint.mc_circle"));
    const rt::Point box = centreOf("r.userHome.mcHead.mcMB.mc");
    const rt::Point boxInGame = inGame(box);
    auto* hand = find("r.TishiTalkPoint");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ((rt::Point{hand->x(), hand->y()}), (rt::Point{boxInGame.x > 246 ? 318.0 : 228.0, 440}))
        << "the hand waits at its talk point";
    EXPECT_EQ(under(box), "TishiMasker") << "the mask covers the city, the box too";

    // The bubble's tap: the hand goes to the box, the ring shows, the mask lets it through.
    tap("r.TishiTalkMc");
    EXPECT_FALSE(find("r.TishiTalkMc"));
    ASSERT_TRUE(appears("r.TishiTalkPoint.mc_circle", 3000));
    EXPECT_DOUBLE_EQ(hand->x(), boxInGame.x);
    EXPECT_DOUBLE_EQ(hand->y(), boxInGame.y);
    EXPECT_EQ(layer("r"), "userHome,TishiMasker,TishiTalkPoint");
    const rt::Point beside{box.x, box.y + 90};
    EXPECT_EQ(under(beside), "TishiMasker");
    rt::Stage::instance().tap(beside.x, beside.y);
    runFor(200);
    EXPECT_EQ(layer("r"), "userHome,TishiMasker,TishiTalkPoint") << "a tap away from the box does nothing";
    EXPECT_TRUE(quits.empty());
}

} // namespace
