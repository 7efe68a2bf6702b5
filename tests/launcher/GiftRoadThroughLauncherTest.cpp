// Gifts between friends as a player reaches them through the launcher and the
// real game module, against the local server: home, the social screen, the
// friends' second page, 童威's city, its gift screen, a gift of clay sent and back
// in his city.
#include "LauncherRoad.h"

namespace {

const std::string kFriends = "r.FriendsListMediator.";
const std::string kGift = "r.GiftOperationMediator.";

class GiftRoadThroughLauncher : public LauncherRoad {};

TEST_F(GiftRoadThroughLauncher, AGiftIsSentToAFriendFromHisCity) {
    logIn("player1", "secret1");
    ASSERT_TRUE(appears("r.userHome.btnMore")) << "screens: " << layer("r");
    ASSERT_TRUE(idle());
    tap("r.userHome.btnMore");
    ASSERT_TRUE(appears("r.userHome.menuMc.btnShejiao", 2000));
    tap("r.userHome.menuMc.btnShejiao");
    ASSERT_TRUE(only("FriendsListMediator")) << "screens: " << layer("r");
    tap(kFriends + "topBtn0");
    ASSERT_TRUE(runUntil([&] { return textOf(kFriends + "bar0.nameTxt") == "阮小二"; }) && idle());
    tap(kFriends + "nextBtn");
    ASSERT_TRUE(runUntil([&] { return textOf(kFriends + "bar0.nameTxt") == "童威"; }) && idle());
    tap(kFriends + "bar0");
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r");

    tap("r.otherhome.btnGift");
    ASSERT_TRUE(only("GiftOperationMediator")) << "screens: " << layer("r");
    tap(kGift + "btn3");
    tap(kGift + "funBtn");
    ASSERT_TRUE(only("otherhome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(hitsOf("setGift"), 1u);
    EXPECT_EQ(tasks().back(), "qqwjccxx");
    EXPECT_EQ(last("tuid"), "600507");
}

} // namespace
