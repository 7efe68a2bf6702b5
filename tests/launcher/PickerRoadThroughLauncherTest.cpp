// The general picker as a player reaches it in the launcher: the home city's
// garrison changed through it, and a bag sword worn through it, against the local
// server, on the stage alone.
#include <algorithm>

#include "LauncherRoad.h"

namespace {

// Ends in a dot so that a child's name can be appended directly. The checks on layer("r") compare
// with the bare name instead.
const std::string kPicker = "r.Occupy_ChooseWuJiangMediator.";

class PickerRoadThroughLauncher : public LauncherRoad {
  protected:
    // Logged in as player1, the home city drawn and nothing waiting.
    void enterHome() {
        // Each step waits for its target to appear before tapping it, since the login form, the
        // server choice and the city follow one another on the same layer.
        ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
        typeInto("r.loginUI.txt_zh", "player1");
        typeInto("r.loginUI.txt_mm", "secret1");
        tap("r.loginUI.btn_dlyx");
        ASSERT_TRUE(appears("r.chooseSrvUi.mc_tj.btn_btn")) << "screens: " << layer("r");
        tap("r.chooseSrvUi.mc_tj.btn_btn");
        ASSERT_TRUE(appears("r.userHome.mcHead.mcZLB.mcTX")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
    // Both conditions are needed: a reply may have arrived while something still lies on the "l"
    // layer, and that layer may be empty while a request is under way. The result is false if they
    // do not hold together in time.
    bool idle() {
        return runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
    }
    // The list is copied first so that begin and end belong to the same container.
    size_t hitsOf(const std::string& task) const {
        const auto all = tasks();
        return static_cast<size_t>(std::count(all.begin(), all.end(), task));
    }
    // Answers from the first request with that task; later ones are not looked at. If there was
    // none, the text names the missing task, so a comparison fails with a readable message.
    std::string paramOf(const std::string& task, const std::string& key) const {
        for (const auto& hit : server.hits())
            if (hit.param("task") == task) return hit.param(key);
        return "(no " + task + ")";
    }
    // Gives an empty name when nothing is at the path, so bag cells without an icon can be asked
    // about like the others.
    std::string classOf(std::string_view path) {
        auto* obj = find(path);
        return obj ? obj->className() : "";
    }
};

TEST_F(PickerRoadThroughLauncher, TheGarrisonIsChangedFromTheHomeCity) {
    enterHome();
    const std::string portrait = "r.userHome.mcHead.mcZLB.mcTX";
    // The first tap collects the profit that waits; the next opens the garrison.
    tap(portrait);
    ASSERT_TRUE(appears("r.userHome.ovra_cc_syts.btnOk"));
    tap("r.userHome.ovra_cc_syts.btnOk");
    ASSERT_TRUE(idle());
    tap(portrait);
    ASSERT_TRUE(appears("p.zhushouxxUI.btnHuan"));
    tap("p.zhushouxxUI.btnHuan");

    ASSERT_TRUE(appears(kPicker + "_soldierItem0"))
        << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(idle());
    // The whole layer is compared, so this also proves that the home city has left it while the
    // picker is open.
    EXPECT_EQ(layer("r"), "Occupy_ChooseWuJiangMediator");
    EXPECT_EQ(hitsOf("sywjzlsj"), 1u);
    EXPECT_EQ(textOf(kPicker + "_soldierItem0.soldierMc.nameTxt"), "林冲");
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(appears(kPicker + "menuMc.btn0"));
    tap(kPicker + "menuMc.btn0");

    ASSERT_TRUE(appears(portrait)) << "screens: " << layer("r");
    // Waits for the request itself, because idle() could already hold in the moment before it is
    // sent.
    ASSERT_TRUE(runUntil([&] { return hitsOf("szgfcl") == 1 && layer("l").empty(); }));
    EXPECT_EQ(paramOf("szzf", "gid"), "71");
    EXPECT_EQ(layer("r"), "userHome");
    EXPECT_EQ(layer("a"), "");
    EXPECT_EQ(hitsOf("getCityInfo"), 1u) << "the city is drawn from the garrison just taken";
    auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(find(portrait + ".iconMc"));
    // Exactly one child means the new portrait replaced whatever was there and was not laid over
    // it.
    ASSERT_TRUE(icon && icon->numChildren() == 1);
    EXPECT_EQ(icon->getChildAt(0)->className(), "WJ_linchong");
    EXPECT_FALSE(showing(portrait + ".mcSY"));
}

TEST_F(PickerRoadThroughLauncher, ABagSwordIsWornIntoTheEquipmentScreen) {
    enterHome();
    tap("r.userHome.btnBeibao");
    ASSERT_TRUE(appears("r.package.grid.grid0")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    std::string sword;
    // The sword's cell is not assumed: the 20 cells are searched by the class of their icon, and
    // the loop ends at the first match.
    for (int j = 0; j < 20 && sword.empty(); ++j) {
        const std::string cell = "r.package.grid.grid" + std::to_string(j);
        if (classOf(cell + ".icon") == "tb_bintiedao") sword = cell;
    }
    ASSERT_FALSE(sword.empty()) << "the sword is in the bag";
    tap(sword);
    ASSERT_TRUE(appears("r.package.zb_btn"));
    tap("r.package.zb_btn");

    ASSERT_TRUE(appears(kPicker + "_soldierItem0")) << "screens: " << layer("r");
    EXPECT_EQ(layer("r"), "Occupy_ChooseWuJiangMediator");
    // Here a tap on the general is enough, while the garrison road above still has to choose btn0
    // from the menu.
    tap(kPicker + "_soldierItem0");

    ASSERT_TRUE(appears("r.zhuangBeiMc.btn_fh")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    // The equipment screen can appear before the picker is gone, so the test waits until it is
    // alone on the layer.
    ASSERT_TRUE(runUntil([&] { return layer("r") == "zhuangBeiMc"; }));
    EXPECT_EQ(textOf("r.zhuangBeiMc.txt_gj"), "180");
    EXPECT_EQ(textOf("r.zhuangBeiMc.txt_gja"), "+45");
    tap("r.zhuangBeiMc.btn_fh");
    ASSERT_TRUE(appears("r.package.grid.grid0")) << "screens: " << layer("r");
    // The bag has to be fully drawn before the search below, which looks for an absence: cells
    // still without icons would pass it too.
    ASSERT_TRUE(idle());
    // The same id as in the garrison test: the picker's first row stands for general 71 on both
    // roads.
    EXPECT_EQ(paramOf("wjzb", "gid"), "71");
    for (int j = 0; j < 20; ++j)
        EXPECT_NE(classOf("r.package.grid.grid" + std::to_string(j) + ".icon"), "tb_bintiedao") << j;
}

} // namespace
