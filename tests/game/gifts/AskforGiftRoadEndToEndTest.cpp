// Asking friends for a missing material end to end against the local server on
// the real clock: the market's upgrade lacks its silk, its ask button opens the
// friends with their ask flags, one friend is asked, the second page is seen and
// the first comes back from the cache with that friend still asked, and the list
// closes.
#include <algorithm>

#include "GameFacade.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

class AskforGiftRoad : public ServerRoad {
  protected:
    std::string paramOf(const std::string& key) const { return server.hits().back().param(key); }
    static std::string ask(const std::string& path) { return "p.AskforGiftMediator." + path; }
};

TEST_F(AskforGiftRoad, AFriendIsAskedForTheMarketsSilkAndTheListCloses) {
    enterGame();
    tap("r.userHome.btnZS");
    tap("r.userHome.btnZSm.btnSJ");
    ASSERT_TRUE(runUntil([&] { return find("p.UpgradeMediator") != nullptr; }) && idle());
    ASSERT_TRUE(shown("p.UpgradeMediator.askforBtn")) << "the market lacks its silk";
    tap("p.UpgradeMediator.askforBtn");
    ASSERT_TRUE(runUntil([&] { return find("p.AskforGiftMediator") != nullptr; }) && idle());
    EXPECT_FALSE(find("p.UpgradeMediator"));
    EXPECT_EQ(tasks().back(), "getfriendlist");
    EXPECT_EQ(paramOf("page"), "1");
    EXPECT_EQ(paramOf("ycfjwj"), "1");
    EXPECT_EQ(textOf(ask("nameTxt0")), "阮小二");
    EXPECT_EQ(textOf(ask("nameTxt5")), "扈三娘");
    EXPECT_EQ(textOf(ask("pageTxt")), "1/2");
    EXPECT_TRUE(shown(ask("askBtn0")));
    EXPECT_TRUE(shown(ask("sTxt2")));
    EXPECT_FALSE(shown(ask("askBtn3")));
    EXPECT_TRUE(shown(ask("funBtn")));

    tap(ask("bar1"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "sylw");
    EXPECT_EQ(paramOf("clid"), "1");
    EXPECT_EQ(paramOf("tuid"), "600502");
    EXPECT_FALSE(shown(ask("askBtn1")));
    EXPECT_TRUE(shown(ask("askBtn0")));

    tap(ask("nextBtn"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(paramOf("page"), "2");
    EXPECT_EQ(textOf(ask("nameTxt0")), "童威");
    EXPECT_EQ(textOf(ask("nameTxt2")), "");
    tap(ask("prevBtn"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(hitsOf("getfriendlist"), 2u) << "the first page from the cache";
    EXPECT_EQ(textOf(ask("nameTxt1")), "阮小五");
    EXPECT_FALSE(shown(ask("askBtn1")));

    tap(ask("closeBtn"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(find("p.AskforGiftMediator"));
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

} // namespace
