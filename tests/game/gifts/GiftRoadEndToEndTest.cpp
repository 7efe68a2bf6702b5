// Gifts between friends end to end against the local server on the real clock:
// home, the social screen, the friends' second page, 童威's city, its gift
// screen, a gift of clay sent and back in his city; then the gift screen again,
// its ask tab, silk asked for and back in his city.
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

class GiftRoad : public ServerRoad {
  protected:
    bool shows(const std::string& clip) {
        return runUntil([&] { return layer("r") == Names{clip}; }) && idle();
    }
    std::string paramOf(const std::string& key) const { return server.hits().back().param(key); }
    static std::string fl(const std::string& path) { return "r.FriendsListMediator." + path; }
    static std::string gift(const std::string& path) { return "r.GiftOperationMediator." + path; }
};

TEST_F(GiftRoad, AGiftIsSentToAFriendAndAnotherAskedOfHimFromHisCity) {
    enterGame();
    tap("r.userHome.btnMore");
    tap("r.userHome.menuMc.btnShejiao");
    ASSERT_TRUE(shows("FriendsListMediator"));
    tap(fl("topBtn0"));
    ASSERT_TRUE(runUntil([&] { return textOf(fl("bar0.nameTxt")) == "阮小二"; }) && idle());
    tap(fl("nextBtn"));
    ASSERT_TRUE(runUntil([&] { return textOf(fl("bar0.nameTxt")) == "童威"; }) && idle());
    tap(fl("bar0"));
    ASSERT_TRUE(shows("otherhome"));
    EXPECT_EQ(paramOf("tuid"), "600507");

    tap("r.otherhome.btnGift");
    ASSERT_TRUE(shows("GiftOperationMediator"));
    EXPECT_EQ(frameOf(gift("topBtn0")), 2);
    EXPECT_EQ(frameOf(gift("topBtn1")), 1);
    tap(gift("btn3"));
    tap(gift("funBtn"));
    ASSERT_TRUE(shows("otherhome")) << ::testing::PrintToString(tasks());
    const auto hits = server.hits();
    ASSERT_GE(hits.size(), 2u);
    const auto& sent = hits[hits.size() - 2];
    EXPECT_EQ(sent.param("task"), "setGift");
    EXPECT_EQ(sent.param("clid"), "4");
    EXPECT_EQ(sent.param("sltype"), "1");
    EXPECT_EQ(sent.param("toplayersid"), "600507");
    EXPECT_EQ(paramOf("task"), "qqwjccxx") << "the city draws again";

    tap("r.otherhome.btnGift");
    ASSERT_TRUE(shows("GiftOperationMediator"));
    tap(gift("topBtn1"));
    EXPECT_EQ(frameOf(gift("songli")), 2);
    tap(gift("funBtn"));
    ASSERT_TRUE(shows("otherhome"));
    const auto later = server.hits();
    const auto& asked = later[later.size() - 2];
    EXPECT_EQ(asked.param("task"), "sylw");
    EXPECT_EQ(asked.param("clid"), "1");
    EXPECT_EQ(asked.param("tuid"), "600507");
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
}

} // namespace
