// The general picker end to end against the local server: the home city's garrison
// changed through the picker, and a bag sword worn through it into the equipment
// screen.
#include "support/ServerRoad.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"

namespace {

// Both prefixes end in a dot, so a child's name can be appended as it is.
const std::string kPicker = "r.Occupy_ChooseWuJiangMediator.";
const std::string kPortrait = "r.userHome.mcHead.mcZLB.mcTX.";

// Fixture for runs against the local server, where answers take time: steps that depend on one
// wait with runUntil before they read the screen.
class PickerRoad : public ServerRoad {
  protected:
    bool settled() {
        // Both conditions must hold in the same check: layer "l" is empty and no request is still
        // pending.
        return runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
    }
    std::string iconOf(const std::string& holder) const {
        auto* box = dynamic_cast<rt::DisplayObjectContainer*>(find(holder));
        // Gives the class name only for a holder with exactly one child. A missing or empty holder
        // yields "", and so does one where a new icon was laid over the old, so comparing the name
        // also catches a leftover icon.
        return box && box->numChildren() == 1 ? box->getChildAt(0)->className() : "";
    }
    // The last n entries of the screen stack.
    std::vector<std::string> top(size_t n) const {
        const auto all = stack();
        // The min keeps the start inside the vector: with n = 3 and two screens on the stack, both
        // are returned.
        return {all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end()};
    }
};

TEST_F(PickerRoad, TheHomeGarrisonIsChangedThroughThePicker) {
    enterGame();
    EXPECT_EQ(iconOf(kPortrait + "iconMc"), "TX071");
    // The period is over: the first tap collects, the next opens the garrison.
    tap("r.userHome.mcHead.mcZLB.mcTX");
    ASSERT_TRUE(runUntil([&] { return find("r.userHome.ovra_cc_syts") != nullptr; }));
    tap("r.userHome.ovra_cc_syts.btnOk");
    // The same portrait is tapped twice with different effects, so the collecting has to be
    // finished before the second tap.
    ASSERT_TRUE(settled());
    tap("r.userHome.mcHead.mcZLB.mcTX");
    ASSERT_TRUE(find("p.zhushouxxUI"));
    tap("p.zhushouxxUI.btnHuan");

    ASSERT_TRUE(onTop(Occupy_ChooseWuJiangMediator::NAME));
    // The picker is on the stack at once, but its cells exist only after the generals' states have
    // arrived.
    ASSERT_TRUE(runUntil([&] { return find(kPicker + "_soldierItem0") != nullptr; }));
    EXPECT_EQ(tasks().back(), "sywjzlsj");
    EXPECT_EQ(top(2), (std::vector<std::string>{"UserMapMediator", Occupy_ChooseWuJiangMediator::NAME}));
    EXPECT_EQ(textOf(kPicker + "_soldierItem0.soldierMc.nameTxt"), "林冲");
    EXPECT_EQ(textOf(kPicker + "_soldierItem1.soldierMc.nameTxt"), "鲁智深");
    EXPECT_EQ(textOf(kPicker + "pageTxt"), "1/1");

    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(find(kPicker + "menuMc.btn0"));
    tap(kPicker + "menuMc.btn0");
    ASSERT_TRUE(onTop("UserMapMediator"));
    // Waits for szgfcl to be hit once and for layer "l" to empty; the server's hits are read only
    // after that.
    ASSERT_TRUE(runUntil([&] { return hitsOf("szgfcl") == 1 && layer("l").empty(); }));
    const auto hits = server.hits();
    const auto szzf =
        std::find_if(hits.begin(), hits.end(), [](const auto& h) { return h.param("task") == "szzf"; });
    // An assertion that stops the test, because the iterator is dereferenced next.
    ASSERT_NE(szzf, hits.end());
    // 71 is 林冲, the general of the tapped cell 0.
    EXPECT_EQ(szzf->param("gid"), "71");
    // The city drawn from the garrison just taken: its general, its period begun.
    EXPECT_EQ(hitsOf("getCityInfo"), 1u);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"});
    // The portrait was TX071 at the start, so this shows that the icon was really exchanged.
    EXPECT_EQ(iconOf(kPortrait + "iconMc"), "WJ_linchong");
    EXPECT_EQ(textOf(kPortrait + "lvTxt"), "30");
    EXPECT_FALSE(shown(kPortrait + "mcSY"));
}

TEST_F(PickerRoad, ABagSwordIsWornThroughThePicker) {
    enterGame();
    tap("r.userHome.btnBeibao");
    ASSERT_TRUE(runUntil([&] { return find("r.package") && layer("l").empty(); }));
    std::string sword;
    // Looks for the sword by its icon's class and stops at the first match, so the test does not
    // depend on its place in the bag. Empty cells have no icon and are passed over.
    for (int j = 0; j < 20 && sword.empty(); ++j) {
        const std::string cell = "r.package.grid.grid" + std::to_string(j);
        if (auto* icon = find(cell + ".icon"); icon && icon->className() == "tb_bintiedao") sword = cell;
    }
    ASSERT_FALSE(sword.empty()) << "the sword is in the bag";
    tap(sword);
    tap("r.package.zb_btn");

    ASSERT_TRUE(runUntil([&] { return find(kPicker + "_soldierItem0") != nullptr; }));
    // A plain choice shows the title frame of its type plus one, so frame 2 means the picker was
    // opened with type 1.
    EXPECT_EQ(frameOf(kPicker + "mcTitle"), 2);
    // One tap is enough here: a plain choice opens no menu over the general.
    tap(kPicker + "_soldierItem0");

    ASSERT_TRUE(onTop(JiangLingZhuangBeiMediator::NAME));
    // Waiting for a single entry in layer "r" makes sure that the screen before it has gone.
    ASSERT_TRUE(runUntil([&] { return find("r.zhuangBeiMc") && layer("r").size() == 1; }));
    // The equipment screen took the picker's place and so lies directly on the bag, which is where
    // leaving it leads.
    EXPECT_EQ(top(3), (std::vector<std::string>{"UserMapMediator", "BackageMediator",
                                                JiangLingZhuangBeiMediator::NAME}));
    EXPECT_EQ(textOf("r.zhuangBeiMc.txt_wjmc"), "林冲");
    EXPECT_EQ(textOf("r.zhuangBeiMc.txt_gj"), "180");
    EXPECT_EQ(textOf("r.zhuangBeiMc.txt_gja"), "+45");
    EXPECT_EQ(textOf("r.zhuangBeiMc.mc_info.txt_djmc"), "镔铁刀");

    // Leaving saves the slots, back to the bag without the sword.
    tap("r.zhuangBeiMc.btn_fh");
    ASSERT_TRUE(onTop("BackageMediator"));
    ASSERT_TRUE(settled());
    const auto hits = server.hits();
    const auto save =
        std::find_if(hits.begin(), hits.end(), [](const auto& h) { return h.param("task") == "wjzb"; });
    ASSERT_NE(save, hits.end());
    EXPECT_EQ(save->param("gid"), "71");
    // Looks for the id anywhere in the field, so the rest of its format is left open.
    EXPECT_NE(save->param("zb3").find("9021"), std::string::npos);
    // Goes through the same twenty cells as the search above, so the sword would also be found if
    // it had come back to another cell.
    for (int j = 0; j < 20; ++j) {
        if (auto* icon = find("r.package.grid.grid" + std::to_string(j) + ".icon")) {
            EXPECT_NE(icon->className(), "tb_bintiedao") << j;
        }
    }
}

} // namespace
