// Cultivation and inheritance as a player reaches them through the launcher and the
// real game module: the multi account's first role opens cultivation from the
// home city's general platform, picks a general by its portrait, rolls with a
// green soul and keeps the roll, then on the inheritance tab chooses a source and
// an heir and inherits; both tabs drawn on the stage alone.
#include <algorithm>

#include "LauncherRoad.h"

namespace {

// Drives one general through both tabs, with the state made on the first used on the second: the
// roll kept there raises the attack that inheritance then takes its share of. The helpers divide
// the work: settled() waits until a given request is the newest and answered, param() reads that
// request, and digits() turns rows of picture digits into text that can be compared. The same
// picker screen serves three choices, so each tap on its first item relies on the button that
// opened it.
const std::string kPicker = "r.Occupy_ChooseWuJiangMediator.";

class CultivationRoadThroughLauncher : public LauncherRoad {
  protected:
    // Goes through the login form step by step because this account lands on a role list, where
    // role_0 has to be tapped before the city opens.
    void enterAsTheHeldRole() {
        ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
        typeInto("r.loginUI.txt_zh", "multi");
        typeInto("r.loginUI.txt_mm", "secret2");
        tap("r.loginUI.btn_dlyx");
        ASSERT_TRUE(appears("r.chooseSrvUi.mc_tj.btn_btn")) << "screens: " << layer("r");
        tap("r.chooseSrvUi.mc_tj.btn_btn");
        ASSERT_TRUE(appears("r.chooserole.role_0")) << "screens: " << layer("r");
        tap("r.chooserole.role_0");
        ASSERT_TRUE(appears("r.userHome.btnJL")) << "screens: " << layer("r") << "; alerts: " << layer("a");
        ASSERT_TRUE(idle());
    }
    // Quiet means both that layer "l" is empty and that no HTTP request is pending.
    bool idle() {
        return runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
    }
    // Checking the newest task as well as the quiet keeps the wait from passing in the moment
    // before a tap's request has gone out. The empty check must come before back().
    bool settled(const std::string& task) {
        return runUntil([&] {
            auto t = tasks();
            return !t.empty() && t.back() == task && rt::Http::pendingCount() == 0 && layer("l").empty();
        });
    }
    // Reads the newest request, so call it after settled() and before another tap; with no hits
    // yet, back() would be undefined.
    std::string param(const std::string& key) const { return server.hits().back().param(key); }
    bool toasted(const std::string& text) {
        return runUntil([&] { return textOf("czcgMc.txt") == text; }, 3000);
    }
    // A row of digit clips, left to right.
    std::string digits(std::string_view path) {
        // The cast gives null both for a missing path and for an object without children, and
        // either reads as an empty string.
        auto* row = dynamic_cast<rt::DisplayObjectContainer*>(find(path));
        if (!row) return "";
        std::vector<std::pair<double, std::string>> glyphs;
        // The glyph is the frame label without its first character; substr(1) throws on an empty
        // label, so each digit clip needs a labelled frame.
        for (const auto& g : row->children())
            if (auto* clip = dynamic_cast<rt::MovieClip*>(g.get()))
                glyphs.emplace_back(clip->x(), clip->currentFrameLabel().substr(1));
        // Children come in tree order, which need not be reading order, so the pairs are sorted by
        // x first.
        std::sort(glyphs.begin(), glyphs.end());
        std::string out;
        for (const auto& [x, c] : glyphs)
            out += c;
        return out;
    }
};

TEST_F(CultivationRoadThroughLauncher, AGeneralIsCultivatedThenItsPartsInherited) {
    enterAsTheHeldRole();
    tap("r.userHome.btnJL");
    ASSERT_TRUE(appears("r.userHome.btnJLm.btnPY", 2000));
    tap("r.userHome.btnJLm.btnPY");
    ASSERT_TRUE(appears("r.peiYangMc.mc_tx")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    // The new screen can appear while the old one is still up; this waits until it is the only
    // one.
    ASSERT_TRUE(runUntil([&] { return layer("r") == "peiYangMc"; }));
    EXPECT_TRUE(showing("r.peiYangMc.mc_none"));
    EXPECT_FALSE(showing("r.peiYangMc.btn_py"));
    EXPECT_EQ(digits("r.peiYangMc.btn_wh1.icon.num"), "3");

    tap("r.peiYangMc.mc_tx");
    ASSERT_TRUE(appears(kPicker + "_soldierItem0")) << "screens: " << layer("r");
    EXPECT_EQ(textOf(kPicker + "_soldierItem0.soldierMc.nameTxt"), "花荣");
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(appears("r.peiYangMc.btn_py")) << "screens: " << layer("r");
    ASSERT_TRUE(runUntil([&] { return layer("r") == "peiYangMc"; }));
    EXPECT_EQ(textOf("r.peiYangMc.mc_tx.nameTxt"), "花荣");
    EXPECT_EQ(textOf("r.peiYangMc.mc_pysx.txt_gjs"), "12/60");

    tap("r.peiYangMc.btn_py");
    ASSERT_TRUE(settled("pywj"));
    EXPECT_EQ(param("gid"), "72");
    EXPECT_EQ(param("type"), "1");
    ASSERT_TRUE(appears("r.peiYangMc.btn_bc"));
    // These are the roll's offered changes, not yet part of the general; they count only once
    // btn_bc is tapped.
    EXPECT_EQ(digits("r.peiYangMc.mc_pysx.cz_gj"), "+3");
    EXPECT_EQ(digits("r.peiYangMc.mc_pysx.cz_fy"), "-2");
    tap("r.peiYangMc.btn_bc");
    ASSERT_TRUE(settled("bcpy"));
    EXPECT_TRUE(toasted("属性已生效"));
    EXPECT_FALSE(showing("r.peiYangMc.btn_bc"));
    // 12 before the roll plus the kept 3 gives 15, with the limit of 60 unchanged.
    EXPECT_EQ(textOf("r.peiYangMc.mc_pysx.txt_gjs"), "15/60");

    tap("r.peiYangMc.tab_jc");
    ASSERT_TRUE(appears("r.jiChengMc.btn_ccwj")) << "screens: " << layer("r");
    ASSERT_TRUE(runUntil([&] { return layer("r") == "jiChengMc"; }));
    EXPECT_EQ(textOf("r.jiChengMc.txt_jcbl"), "58%");
    EXPECT_TRUE(showing("r.jiChengMc.btn_jc_d"));

    tap("r.jiChengMc.btn_ccwj");
    ASSERT_TRUE(appears(kPicker + "_soldierItem0")) << "screens: " << layer("r");
    EXPECT_EQ(textOf(kPicker + "_soldierItem1.soldierMc.nameTxt"), "武松") << "燕青 has nothing to pass on";
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(appears("r.jiChengMc.btn_jcwj")) << "screens: " << layer("r");
    tap("r.jiChengMc.btn_jcwj");
    ASSERT_TRUE(appears(kPicker + "_soldierItem0")) << "screens: " << layer("r");
    EXPECT_EQ(textOf(kPicker + "_soldierItem0.soldierMc.nameTxt"), "燕青");
    tap(kPicker + "_soldierItem0");
    ASSERT_TRUE(appears("r.jiChengMc.btn_jc")) << "screens: " << layer("r");
    ASSERT_TRUE(runUntil([&] { return layer("r") == "jiChengMc"; }));
    EXPECT_EQ(textOf("r.jiChengMc.mc_cctx.nameTxt"), "花荣");
    EXPECT_EQ(textOf("r.jiChengMc.mc_jctx.nameTxt"), "燕青");

    tap("r.jiChengMc.btn_jc");
    ASSERT_TRUE(appears("r.jiChengMc.jiChengOvMc.btn_ok"));
    // 15 x 0.58 is 8.7, cut to 8. The 15 needs the roll kept earlier: from the old 12 it would be
    // 6.96, shown as +6.
    EXPECT_EQ(textOf("r.jiChengMc.jiChengOvMc.txt_gjp"), "+8") << "floor(15 x 0.58)";
    tap("r.jiChengMc.jiChengOvMc.btn_ok");
    ASSERT_TRUE(settled("wjjc"));
    // The source is the general cultivated above, the same id 72 that the roll was sent with; 73
    // is the heir.
    EXPECT_EQ(param("ccgid"), "72");
    EXPECT_EQ(param("jcgid"), "73");
    EXPECT_TRUE(toasted("继承成功"));
    // After success the panel is gone from the tree and the tab is back to asking for a source,
    // its ratio down from 58% to 50%.
    EXPECT_EQ(find("r.jiChengMc.jiChengOvMc"), nullptr);
    EXPECT_TRUE(showing("r.jiChengMc.mc_xzcctxt"));
    EXPECT_TRUE(showing("r.jiChengMc.btn_jc_d"));
    EXPECT_EQ(textOf("r.jiChengMc.txt_jcbl"), "50%");

    tap("r.jiChengMc.btn_fh");
    ASSERT_TRUE(appears("r.userHome.btnJL")) << "screens: " << layer("r");
    ASSERT_TRUE(runUntil([&] { return layer("r") == "userHome"; }));
    EXPECT_EQ(layer("a"), "");
    EXPECT_TRUE(quits.empty());
}

} // namespace
