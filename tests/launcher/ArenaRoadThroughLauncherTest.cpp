// The arena as a player reaches it through the launcher and the real game module,
// against the local server: the home city's arena button, the opponents, a
// challenge fought to its result and the arena asked anew afterwards; the noble
// title raised, the rankings with two pages of the top 100, a ranked player's city
// and the rules.
#include "LauncherRoad.h"

namespace {

// Plays two visits to the arena from the home city, one through a challenge and one through the
// title, the rankings and the rules. Each step taps a display path and then waits for the next
// screen, or for the traffic to settle, before it reads texts or taps again. The server's hit
// counts and last parameters tell what was really asked for.
const std::string kMain = "r.LeitaiMainMediator.";
const std::string kPop = "p.LeitaiTiaoZhanMediator.";
const std::string kTitle = "p.LeitaiUpgradeJueweiMediator.";
const std::string kRanks = "r.LeitaiPaihangMediator.";

class ArenaRoadThroughLauncher : public LauncherRoad {
  protected:
    // A failed ASSERT leaves only this helper, not the test that called it. The wait for idle
    // keeps the login's own requests out of the steps that follow.
    void enterHome() {
        logIn("player1", "secret1");
        ASSERT_TRUE(appears("r.userHome.btnLT")) << "screens: " << layer("r");
        ASSERT_TRUE(idle());
    }
    void closeNotice() {
        ASSERT_TRUE(appears("a.alert"));
        // A notice may offer either button, so the close button is preferred and the ok button is
        // the fallback.
        tap(showing("a.alert.close_btn") ? "a.alert.close_btn" : "a.alert.ok_btn");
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
    // The fight has to play to its end before the result shows, hence the much longer wait.
    ASSERT_TRUE(appears("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn", 30000)) << "screens: " << layer("r");
    EXPECT_EQ(server.hits().back().param("tuid"), "600101");
    tap("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn");
    ASSERT_TRUE(only("LeitaiMainMediator")) << "screens: " << layer("r");
    // One request from opening the arena and one from coming back after the fight; the second
    // brings the count of 10 down to 9.
    EXPECT_EQ(hitsOf("hqltxx"), 2u);
    EXPECT_EQ(textOf(kMain + "ccTxt"), "9");
    EXPECT_EQ(textOf(kMain + "klTxt"), "您可以领取20点声望和2个玄铁");

    tap(kMain + "closeBtn");
    ASSERT_TRUE(appears("r.userHome.btnLT"));
    EXPECT_TRUE(quits.empty());
}

TEST_F(ArenaRoadThroughLauncher, TheTitleTheRankingsAVisitAndTheRules) {
    enterHome();
    tap("r.userHome.btnLT");
    ASSERT_TRUE(only("LeitaiMainMediator")) << "screens: " << layer("r");

    tap(kMain + "tishengBtn");
    ASSERT_TRUE(appears(kTitle + "funBtn"));
    EXPECT_EQ(textOf(kTitle + "jwNextTxt"), "都尉");
    tap(kTitle + "funBtn");
    ASSERT_TRUE(appears("a.alert")) << "alerts: " << layer("a");
    // The title's reply and what follows it must be in before the hits and the text behind the
    // notice are read.
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("tsjw"), 1u);
    EXPECT_EQ(textOf(kMain + "swTxt"), "760");
    closeNotice();

    tap(kMain + "topBtn1");
    ASSERT_TRUE(only("LeitaiPaihangMediator")) << "screens: " << layer("r");
    EXPECT_EQ(textOf(kRanks + "listItem2.nameTxt"), "宋江");
    tap(kRanks + "btnTop100");
    // The page text is waited for first and idle second, so the tap on the next page does not meet
    // a request still under way.
    ASSERT_TRUE(runUntil([&] { return textOf(kRanks + "pageTxt") == "1/20"; }) && idle());
    tap(kRanks + "nextBtn");
    ASSERT_TRUE(runUntil([&] { return textOf(kRanks + "pageTxt") == "2/20"; }) && idle());
    EXPECT_EQ(last("ys"), "2");

    tap(kRanks + "listItem1");
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");
    EXPECT_EQ(hitsOf("qqwjccxx"), 1u);
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(only("LeitaiPaihangMediator")) << "screens: " << layer("r");
    // The visit to the city must not throw the rankings back to page 1.
    EXPECT_EQ(textOf(kRanks + "pageTxt"), "2/20");
    EXPECT_EQ(hitsOf("qybm"), 2u);

    tap(kRanks + "topBtn2");
    ASSERT_TRUE(only("LeitaiGuizeMediator")) << "screens: " << layer("r");
    tap("r.LeitaiGuizeMediator.closeBtn");
    // Closing the rules leads to the home city, not back to the rankings they were opened from.
    ASSERT_TRUE(appears("r.userHome.btnLT"));
    EXPECT_TRUE(quits.empty());
}

} // namespace
