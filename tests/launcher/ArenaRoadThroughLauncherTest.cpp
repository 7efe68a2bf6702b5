// The arena as a player reaches it through the launcher and the real game module,
// against the local server: the home city's arena button, the opponents, a
// challenge fought to its result and the arena asked anew afterwards.
#include "LauncherRoad.h"

namespace {

const std::string kMain = "r.LeitaiMainMediator.";
const std::string kPop = "p.LeitaiTiaoZhanMediator.";

class ArenaRoadThroughLauncher : public LauncherRoad {
  protected:
    void enterHome() {
        logIn("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome.btnLT")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
};

TEST_F(ArenaRoadThroughLauncher, AChallengeIsFoughtAndTheArenaAskedAgain) {
    enterHome();
    tap("r.userHome.btnLT");
    ASSERT_TRUE(only("LeitaiMainMediator")) << "screens: " << layer("r");
    EXPECT_EQ(textOf(kMain + "ccTxt"), "10");
    EXPECT_TRUE(showing(kMain + "dtBtn0"));

    tap(kMain + "tiaozhanBtn");
    ASSERT_TRUE(appears(kPop + "btn3"));
    EXPECT_EQ(textOf(kPop + "btn0.nameTxt"), "扈三娘");
    tap(kPop + "btn0");
    ASSERT_TRUE(appears(kPop + "menuMc2.btn_tz"));
    tap(kPop + "menuMc2.btn_tz");
    ASSERT_TRUE(appears("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn", 30000)) << "screens: " << layer("r");
    EXPECT_EQ(server.hits().back().param("tuid"), "600101");
    tap("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn");
    ASSERT_TRUE(only("LeitaiMainMediator")) << "screens: " << layer("r");
    EXPECT_EQ(hitsOf("hqltxx"), 2u);
    EXPECT_EQ(textOf(kMain + "ccTxt"), "9");
    EXPECT_EQ(textOf(kMain + "klTxt"), "您可以领取20点声望和2个玄铁");

    tap(kMain + "closeBtn");
    ASSERT_TRUE(appears("r.userHome.btnLT"));
    EXPECT_TRUE(quits.empty());
}

} // namespace
