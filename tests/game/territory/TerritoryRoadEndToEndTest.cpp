// The territory and the siege targets end to end against the local server on the
// real clock: the own territory from the resource points' third tab, a conquered
// city visited and left again, the siege targets with their neighbours, the
// enemies paged to page 2, one of them visited and the way back to the same tab
// and page, then back to the territory and the resource points.
#include "GameFacade.h"
#include "support/ServerRoad.h"

namespace {

using Names = std::vector<std::string>;

// Walks one long road through the screens as a player would, tapping buttons and checking after a
// step which screen shows, what the latest request carried and what the fields read. The request
// helpers look at the server's last hit, so a check belongs right after the tap that caused the
// request and needs at least one hit before it. Later steps build on earlier ones: a visit starts
// from the page left open before it, and its exit must lead back there.
class TerritoryRoad : public ServerRoad {
  protected:
    std::string paramOf(const std::string& key) const { return server.hits().back().param(key); }
    // Looks for the key itself, so a parameter sent with an empty value still counts as sent.
    bool sent(const std::string& key) const {
        // Kept in a local so that the query walked below outlives the loop's header.
        const auto hits = server.hits();
        for (const auto& [k, v] : hits.back().query)
            if (k == key) return true;
        return false;
    }
    static std::string ld(const std::string& path) { return "r.lindi." + path; }
    static std::string gc(const std::string& path) { return "r.GongChengMediator." + path; }
    std::string name(int k) const {
        return textOf(gc("playerItem" + std::to_string(k) + ".soldierMc.nameTxt"));
    }
};

TEST_F(TerritoryRoad, ACityAndAnEnemyAreVisitedAndEachBackLeadsWhereItCameFrom) {
    enterGame();
    tap("r.userHome.btnLD");
    tap("r.userHome.btnLDm.btnZL");
    ASSERT_TRUE(showing("ResListMc"));
    tap("r.ResListMc.tab_ld");
    ASSERT_TRUE(showing("lindi")) << "screens: " << layer("r").size();
    EXPECT_EQ(tasks().back(), "getBlacklist");
    EXPECT_EQ(paramOf("zl"), "1");
    EXPECT_FALSE(sent("tuid"));
    EXPECT_EQ(textOf(ld("txtUName")), "宋江");
    EXPECT_EQ(textOf(ld("mcItem0.txtMingzi")), "高俅");
    EXPECT_TRUE(shown(ld("mcItem0.mcTJ")));
    EXPECT_EQ(frameOf(ld("mcItem1.mcTX")), 2);
    EXPECT_EQ(textOf(ld("mcItem4.txtStatus")), "领地LV5开启");
    EXPECT_EQ(textOf(ld("txtCp")), "1/2");
    // The second page starts with a locked slot, and its hidden second row shows that one slot is
    // left for it.
    tap(ld("btnRight"));
    EXPECT_EQ(textOf(ld("mcItem0.txtStatus")), "领地LV7开启");
    EXPECT_FALSE(shown(ld("mcItem1")));
    // The first page has to be back before the next tap, which expects 高俅 in row 0.
    tap(ld("btnLeft"));

    tap(ld("mcItem0"));
    ASSERT_TRUE(showing("otherhome"));
    EXPECT_EQ(tasks().back(), "qqwjccxx");
    EXPECT_EQ(paramOf("tuid"), "600777");
    // The territory visits with type 4, the enemy rows further down with type 3, though both lead
    // to player 600777.
    EXPECT_EQ(paramOf("type"), "4");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(showing("lindi"));
    EXPECT_EQ(tasks().back(), "getBlacklist");
    EXPECT_FALSE(sent("tuid")) << "the own territory again";
    EXPECT_TRUE(shown(ld("btnZhan")));

    tap(ld("btnZhan"));
    ASSERT_TRUE(showing("GongChengMediator"));
    EXPECT_EQ(tasks().back(), "getRandFriend");
    EXPECT_EQ(paramOf("type"), "2");
    EXPECT_EQ(paramOf("sx"), "0");
    EXPECT_EQ(name(0), "林冲");
    EXPECT_EQ(name(1), "孙二娘");
    EXPECT_EQ(name(3), "");
    // Neighbours have no page count; the enemies' tab shows one.
    EXPECT_FALSE(shown(gc("pageTxt")));
    tap(gc("refreshBtn"));
    // A refresh or a change of tab keeps the same screen, so idle() takes the place of showing()
    // before the request and rows are read.
    ASSERT_TRUE(idle());
    EXPECT_EQ(paramOf("sx"), "1");
    EXPECT_EQ(name(0), "武松");

    tap(gc("topBtn1"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(tasks().back(), "getBlacklist");
    EXPECT_EQ(paramOf("page"), "1");
    EXPECT_EQ(name(0), "方腊");
    EXPECT_TRUE(shown(gc("djIcon0")));
    EXPECT_FALSE(shown(gc("djIcon1")));
    EXPECT_EQ(textOf(gc("pageTxt")), "1/3");
    tap(gc("nextBtn"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(paramOf("page"), "2");
    EXPECT_EQ(textOf(gc("pageTxt")), "2/3");
    EXPECT_EQ(name(0), "高俅");

    tap(gc("playerItem0"));
    ASSERT_TRUE(showing("otherhome"));
    EXPECT_EQ(paramOf("tuid"), "600777");
    EXPECT_EQ(paramOf("type"), "3");
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(showing("GongChengMediator"));
    EXPECT_EQ(tasks().back(), "getBlacklist");
    EXPECT_EQ(paramOf("page"), "2") << "the same page fetched again";
    // The second tab must be marked again too, as the siege screen otherwise opens on the
    // neighbours.
    EXPECT_EQ(frameOf(gc("topBtn1")), 2);
    EXPECT_EQ(textOf(gc("pageTxt")), "2/3");
    EXPECT_EQ(name(1), "蔡京");

    tap(gc("closeBtn"));
    ASSERT_TRUE(showing("lindi"));
    tap(ld("btnZhanling"));
    ASSERT_TRUE(showing("ResListMc"));
    EXPECT_EQ(tasks().back(), "zydlb");
    EXPECT_EQ(paramOf("type"), "2");
    // Neither the territory nor the siege targets may be left on the stack after the round trip.
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "AdSrvMediator", "UserMapMediator", "ResListMediator"}));
}

} // namespace
