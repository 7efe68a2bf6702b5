// The social lists as a player reaches them through the launcher and the real game
// module, against the local server: the more menu's social button opens the
// neighbours, the friends tab turns to its second page, a friend's city is visited
// and left back to that page, a search by name from the neighbours lists its
// results, whose second page is turned to and back, and a result's city is
// visited, from which going back leads home.
#include "LauncherRoad.h"

namespace {

class SocialRoadThroughLauncher : public LauncherRoad {
  protected:
    static std::string fl(const std::string& path) { return "r.FriendsListMediator." + path; }
    static std::string sr(const std::string& path) { return "r.FriendSearchResultMediator." + path; }
    bool reads(const std::string& path, const std::string& text) {
        return runUntil([&] { return textOf(path) == text; }) && idle();
    }
};

TEST_F(SocialRoadThroughLauncher, HomeFriendsPageTwoACityNeighboursSearchResultsACityAndHome) {
    logIn("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome.btnMore")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.userHome.btnMore");
    ASSERT_TRUE(appears("r.userHome.menuMc.btnShejiao"));
    tap("r.userHome.menuMc.btnShejiao");
    ASSERT_TRUE(only("FriendsListMediator")) << "screens: " << layer("r");
    EXPECT_EQ(last("task"), "getRandFriend");

    tap(fl("topBtn0"));
    ASSERT_TRUE(reads(fl("bar0.nameTxt"), "阮小二"));
    EXPECT_EQ(textOf(fl("pageTxt")), "1/2");
    tap(fl("nextBtn"));
    ASSERT_TRUE(reads(fl("bar0.nameTxt"), "童威"));
    EXPECT_EQ(hitsOf("getfriendlist"), 2u);

    tap(fl("bar0"));
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");
    EXPECT_EQ(last("tuid"), "600507");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(only("FriendsListMediator")) << "screens: " << layer("r");
    EXPECT_EQ(last("page"), "2");
    EXPECT_EQ(textOf(fl("bar0.nameTxt")), "童威");

    tap(fl("topBtn1"));
    ASSERT_TRUE(reads(fl("bar0.nameTxt"), "林冲"));
    tap(fl("searchBtn"));
    ASSERT_TRUE(appears(fl("searchTypePanel.btn0")));
    tap(fl("searchTypePanel.btn0"));
    ASSERT_TRUE(appears(fl("searchInputPanel.inputTxt")));
    typeInto(fl("searchInputPanel.inputTxt"), "好汉");
    tap(fl("searchInputPanel.funBtn"));
    ASSERT_TRUE(only("FriendSearchResultMediator")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(last("tun"), "好汉");
    EXPECT_EQ(textOf(sr("bar0.nameTxt")), "好汉一");
    tap(sr("nextBtn"));
    ASSERT_TRUE(reads(sr("bar0.nameTxt"), "好汉七"));
    tap(sr("prevBtn"));
    ASSERT_TRUE(reads(sr("bar0.nameTxt"), "好汉一"));

    tap(sr("bar0"));
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");
    EXPECT_EQ(last("tuid"), "600011");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(only("userHome")) << "screens: " << layer("r");
    EXPECT_TRUE(quits.empty());
}

} // namespace
