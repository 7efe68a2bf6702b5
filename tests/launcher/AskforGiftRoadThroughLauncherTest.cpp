// Asking friends for a missing material as a player reaches it through the
// launcher and the real game module, against the local server: the market's
// upgrade lacks its silk, its ask button opens the friends, one is asked and the
// list closes.
#include "LauncherRoad.h"

namespace {

const std::string kAsk = "p.AskforGiftMediator.";

class AskforGiftRoadThroughLauncher : public LauncherRoad {};

TEST_F(AskforGiftRoadThroughLauncher, AFriendIsAskedForTheMarketsSilkAndTheListCloses) {
    logIn("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome.btnZS")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.userHome.btnZS");
    ASSERT_TRUE(appears("r.userHome.btnZSm.btnSJ", 2000));
    tap("r.userHome.btnZSm.btnSJ");
    ASSERT_TRUE(appears("p.UpgradeMediator.askforBtn")) << "popups: " << layer("p");
    ASSERT_TRUE(idle());
    tap("p.UpgradeMediator.askforBtn");
    ASSERT_TRUE(appears(kAsk + "bar0")) << "popups: " << layer("p");
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "getfriendlist");
    EXPECT_EQ(last("ycfjwj"), "1");
    EXPECT_EQ(textOf(kAsk + "nameTxt0"), "阮小二");
    EXPECT_TRUE(showing(kAsk + "askBtn0"));
    EXPECT_TRUE(showing(kAsk + "sTxt2"));

    tap(kAsk + "bar0");
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "sylw");
    EXPECT_EQ(last("clid"), "1");
    EXPECT_EQ(last("tuid"), "600501");
    EXPECT_FALSE(showing(kAsk + "askBtn0"));
    EXPECT_EQ(hitsOf("sylw"), 1u);

    tap(kAsk + "closeBtn");
    ASSERT_TRUE(runUntil([&] { return find("p.AskforGiftMediator") == nullptr; }));
    EXPECT_TRUE(showing("r.userHome"));
}

} // namespace
