// The social lists end to end against the local server on the real clock: the
// more menu's social button opens the neighbours, the friends tab pages to its
// second page, a friend's city is visited and left back to the friends tab, the
// neighbours search by name, the results page through the server and a result's
// city is visited, from which going back leads home.
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

class SocialRoad : public ServerRoad {
  protected:
    bool idle() {
        return runUntil([&] { return rt::Http::pendingCount() == 0 && !find("l.loadingMc"); });
    }
    static std::string fl(const std::string& path) { return "r.FriendsListMediator." + path; }
    static std::string sr(const std::string& path) { return "r.FriendSearchResultMediator." + path; }
    bool shows(const std::string& clip) {
        return runUntil([&] { return layer("r") == Names{clip}; }) && idle();
    }
    std::string lastParam(const std::string& key) const { return server.hits().back().param(key); }
};

TEST_F(SocialRoad, HomeFriendsPageTwoAFriendsCityNeighboursSearchResultsACityAndHome) {
    enterGame();
    tap("r.userHome.btnMore");
    tap("r.userHome.menuMc.btnShejiao");
    ASSERT_TRUE(shows("FriendsListMediator")) << ::testing::PrintToString(tasks());
    EXPECT_EQ(lastParam("task"), "getRandFriend");
    EXPECT_EQ(textOf(fl("bar0.nameTxt")), "林冲");

    tap(fl("topBtn0"));
    ASSERT_TRUE(runUntil([&] { return textOf(fl("bar0.nameTxt")) == "阮小二"; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastParam("task"), "getfriendlist");
    EXPECT_EQ(textOf(fl("pageTxt")), "1/2");
    EXPECT_EQ(textOf(fl("bar0.shipTxt")), "88");
    tap(fl("nextBtn"));
    ASSERT_TRUE(runUntil([&] { return textOf(fl("bar0.nameTxt")) == "童威"; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastParam("page"), "2");
    EXPECT_EQ(textOf(fl("pageTxt")), "2/2");

    tap(fl("bar0"));
    ASSERT_TRUE(shows("otherhome")) << ::testing::PrintToString(tasks());
    EXPECT_EQ(lastParam("task"), "qqwjccxx");
    EXPECT_EQ(lastParam("tuid"), "600507");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(shows("FriendsListMediator"));
    EXPECT_EQ(lastParam("task"), "getfriendlist");
    EXPECT_EQ(lastParam("page"), "2") << "back on the friends page left";
    EXPECT_EQ(textOf(fl("bar0.nameTxt")), "童威");

    tap(fl("topBtn1"));
    ASSERT_TRUE(runUntil([&] { return textOf(fl("bar0.nameTxt")) == "林冲"; }));
    ASSERT_TRUE(idle());
    tap(fl("searchBtn"));
    tap(fl("searchTypePanel.btn0"));
    setText(fl("searchInputPanel.inputTxt"), "好汉");
    tap(fl("searchInputPanel.funBtn"));
    ASSERT_TRUE(shows("FriendSearchResultMediator"));
    EXPECT_EQ(lastParam("task"), "sslj");
    EXPECT_EQ(lastParam("tun"), "好汉");
    EXPECT_EQ(textOf(sr("bar0.nameTxt")), "好汉一");
    EXPECT_EQ(textOf(sr("pageTxt")), "1/2");
    tap(sr("nextBtn"));
    ASSERT_TRUE(runUntil([&] { return textOf(sr("bar0.nameTxt")) == "好汉七"; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastParam("page"), "2");
    tap(sr("prevBtn"));
    ASSERT_TRUE(runUntil([&] { return textOf(sr("bar0.nameTxt")) == "好汉一"; }));
    ASSERT_TRUE(idle());

    tap(sr("bar0"));
    ASSERT_TRUE(shows("otherhome"));
    EXPECT_EQ(lastParam("tuid"), "600011");
    const auto screens = stack();
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[screens.size() - 2], "UserMapMediator") << "the city replaced the results";
    EXPECT_EQ(screens.back(), "UserMapOtherMediator");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(shows("userHome"));
}

} // namespace
