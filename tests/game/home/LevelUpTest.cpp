// The level-up pop-up: the picture of what the level opens, the next opening with
// its coloured text and its level, and one pop-up for several level-ups.
#include "game/home/HomeSteps.h"
#include "ui/GlyphText.h"
#include "view/RoleLevelUpInfoMediator.h"

using rt::Json;

namespace {

// Writes a level into the user record, sends ROLE_UPGRADE and compares the pop-up this opens with
// a table of expected pictures, texts and digits. The parameterised test runs the same checks for
// every LevelCase and then closes the pop-up; the two tests after it cover the colouring of the
// text and two level-ups in a row. The pop-up tests call bootHome before they write user->level,
// and the level must be set before the notification goes out.
struct LevelCase {
    uint32_t level;
    int picture; // 0: none
    std::string next;
    std::string nextLevel; // "": none
};

class LevelUp : public HomeSteps, public ::testing::WithParamInterface<LevelCase> {
  protected:
    // Gives "" for a hidden digit field, so the two fields of a number can simply be joined: level
    // 18 must read "1" + "8", and level 8 needs one field hidden or empty.
    std::string glyphs(const std::string& path) const {
        auto* text = dynamic_cast<GlyphText*>(need(path));
        return text && text->visible() ? glyphsOf(text->row().get()) : "";
    }
};

TEST_P(LevelUp, ShowsWhatTheLevelOpensAndWhatComesNext) {
    const LevelCase c = GetParam();
    bootHome();
    user->level = c.level;
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    ASSERT_TRUE(facade().hasMediator(RoleLevelUpInfoMediator::NAME));
    const std::string pop = "p.RoleLevelUpInfoMediator";
    EXPECT_EQ(shown(pop + ".funMc"), c.picture != 0);
    EXPECT_EQ(shown(pop + ".upBg"), c.picture != 0);
    if (c.picture) {
        EXPECT_EQ(frameOf(pop + ".funMc"), c.picture);
    }
    const std::string level = std::to_string(c.level);
    EXPECT_EQ(glyphs(pop + ".nowLv0") + glyphs(pop + ".nowLv1"), level);
    EXPECT_EQ(textOf(pop + ".downTxt"), c.next);
    EXPECT_EQ(glyphs(pop + ".nextLv0") + glyphs(pop + ".nextLv1"), c.nextLevel);
    // With nextLevel "" (levels 32 and 40) the lock, the level icon and the first digit must all
    // be hidden.
    for (const char* icon : {".lockIcon", ".lvIcon", ".nextLv0"})
        EXPECT_EQ(shown(pop + icon), !c.nextLevel.empty()) << icon;
    tap(pop + ".closeBtn");
    EXPECT_FALSE(facade().hasMediator(RoleLevelUpInfoMediator::NAME));
    EXPECT_TRUE(layer("p").empty());
}
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelUp,
    ::testing::Values(LevelCase{2, 1, "开启闯关", "3"}, LevelCase{8, 0, "开启座次和武将培养", "18"},
                      LevelCase{18, 7, "开启武将合成", "32"}, LevelCase{32, 9, "已开启全部功能", ""},
                      LevelCase{40, 0, "已开启全部功能", ""}, LevelCase{3, 2, "开启矿山\n开启铁匠铺", "4"}));

TEST(LevelUpColours, TheFirstOpenAndUpgradeAreBlackTheRestDarkRed) {
    using Runs = std::vector<Lang::ColorRun>;
    const uint32_t red = RoleLevelUpInfoMediator::kDarkRed, black = RoleLevelUpInfoMediator::kBlack;
    // The second 开启 stays in the red run: a word turns black at its first occurrence and not
    // again.
    EXPECT_EQ(RoleLevelUpInfoMediator::colouredRuns("开启矿山\n开启铁匠铺"),
              (Runs{{"开启", black}, {"矿山\n开启铁匠铺", red}}));
    EXPECT_EQ(RoleLevelUpInfoMediator::colouredRuns("开启座次和武将培养"),
              (Runs{{"开启", black}, {"座次和武将培养", red}}));
    EXPECT_EQ(RoleLevelUpInfoMediator::colouredRuns("武将升级后开启"),
              (Runs{{"武将", red}, {"升级", black}, {"后", red}, {"开启", black}}));
}

class LevelUpTwice : public HomeSteps {};

TEST_F(LevelUpTwice, OnlyTheLastPopUpShows) {
    bootHome();
    user->level = 4;
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    user->level = 5;
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    // The first pop-up is still open when the second notification comes, so one entry here means
    // they did not pile up. Frame 4 is the picture expected for level 5.
    EXPECT_EQ(layer("p"), std::vector<std::string>{"RoleLevelUpInfoMediator"});
    EXPECT_EQ(frameOf("p.RoleLevelUpInfoMediator.funMc"), 4);
}

} // namespace
