// The siege targets: what each tab fetches and when, the page text and arrows by
// tab, the rows with their cut names and marks, a visit and the way back to the
// same tab and page, the refresh, close and what the removal resets.
#include "game/territory/TerritorySteps.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Drives the siege screen with taps and fixed server replies, then checks the requests it sends,
// the six rows it draws and the statics it leaves. Two tabs share those rows: the neighbours come
// from getRandFriend and the enemies from getBlacklist, whose pages the model keeps in
// blacklistback. A test opens the screen, taps a control, answers the waiting request with reply
// and reads the rows again. A tap whose list is already held leaves nothing pending, so reply
// belongs only after taps that ask.
class SiegeTargets : public TerritorySteps {};

TEST_F(SiegeTargets, EachTabFetchesOnceAndSwitchingBackAndForthAsksNothingMore) {
    openTerritory(territory(slots(4)));
    tap(ld("btnZhan"));
    expectRequest({.option = "social", .task = "getRandFriend", .fields = {{"type", "2"}, {"sx", "0"}},
                   .absent = {"page"}});
    reply(page(players(3), 1, 1));
    EXPECT_EQ(layer("r"), Names{"GongChengMediator"});
    EXPECT_EQ(frameOf(gc("topBtn0")), 2);
    EXPECT_EQ(frameOf(gc("topBtn1")), 1);
    EXPECT_EQ(requestsOf("getRandFriend"), 1u);

    tap(gc("topBtn1"));
    // The territory list goes out under the same task with zl, so the absent fields show that this
    // is the enemies' request.
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"page", "1"}}, .absent = {"zl", "tuid"}});
    reply(page(players(4), 1, 3));
    EXPECT_EQ(frameOf(gc("topBtn1")), 2);
    EXPECT_EQ(GongChengMediator::nowTab, 1);
    // Shows each tab twice more, so a tab that forgot its list would leave a request pending.
    for (const char* tab : {"topBtn0", "topBtn1", "topBtn0", "topBtn1"})
        tap(gc(tab));
    EXPECT_FALSE(pending());
    EXPECT_EQ(requestsOf("getRandFriend"), 1u);
    EXPECT_EQ(requestsOf("getBlacklist"), 2u) << "the territory's and the enemies'";
    EXPECT_EQ(presses.back(), "topBtn1");
}

TEST_F(SiegeTargets, ThePageTextAndArrowsBelongToTheEnemiesTab) {
    // Page 2 of 3 gives both arrows on the enemies' tab, so hiding them here has to come from the
    // tab and not from the numbers.
    openSiege(page(players(6), 2, 3));
    EXPECT_FALSE(shown(gc("pageTxt"))) << "never on the neighbours";
    EXPECT_FALSE(shown(gc("prevBtn"))) << "the neighbour request names no page";
    EXPECT_FALSE(shown(gc("nextBtn")));
    EXPECT_TRUE(shown(gc("refreshBtn")));

    struct Case {
        Json answer;
        bool text;
        std::string reads;
        bool prev, next;
    };
    // The arrows follow the page and total, while the text also needs rows: an empty page 1 of 3
    // hides the text but keeps the next arrow. 0 of 0 is raised to 1/1, and "2147483648", one
    // above the int32 maximum, is held at 2147483647.
    const Case cases[] = {
        {page(players(3), 2, 3), true, "2/3", true, true},
        {page(players(3), 3, 3), true, "3/3", true, false},
        {page(players(3), 0, 0), true, "1/1", false, false},
        {page(Json::array(), 1, 3), false, "", false, true},
        {page(players(2), "1", "2147483648"), true, "1/2147483647", false, true},
    };
    tap(gc("topBtn1"));
    bool asked = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        if (!asked) {
            // Showing the tab already asked for the first case. Later cases drop the cache, since
            // a stored page would be answered without a request and leave nothing to reply to.
            social->blacklistback.reset();
            social->getBlackListS();
        }
        asked = false;
        reply(c.answer);
        EXPECT_EQ(shown(gc("pageTxt")), c.text);
        if (c.text) {
            EXPECT_EQ(textOf(gc("pageTxt")), c.reads);
        }
        EXPECT_EQ(shown(gc("prevBtn")), c.prev);
        EXPECT_EQ(shown(gc("nextBtn")), c.next);
        EXPECT_FALSE(shown(gc("refreshBtn")));
    }
}

TEST_F(SiegeTargets, TheArrowsAskForTheNextEnemyPageAndAPageSeenComesFromTheCache) {
    openSiege();
    tap(gc("topBtn1"));
    reply(page(players(6), 1, 3));
    tap(gc("nextBtn"));
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"page", "2"}}});
    reply(page(players(2), 2, 3));
    EXPECT_EQ(textOf(gc("pageTxt")), "2/3");
    tap(gc("prevBtn"));
    EXPECT_FALSE(pending()) << "page 1 was seen";
    EXPECT_EQ(textOf(gc("pageTxt")), "1/3");
    // Page 2 had two players, so a filled sixth row can only come from page 1.
    EXPECT_EQ(playerText(5), "甲6 25");
}

TEST_F(SiegeTargets, RowsShowCutNamesAndTheEnemiesMarks) {
    Json list = Json::array();
    // Six Chinese characters are cut to five and eleven letters to nine, while the mixed name of
    // four stays whole. An empty name reads as a dash without a level, yet keeps its mark among
    // the enemies.
    list.push_back(player(600401, "一二三四五六", {{"is_dj", 1}, {"dj", 40}}));
    list.push_back(player(600402, "Alexanderia", {{"sex", 1}, {"dj", "22"}}));
    list.push_back(player(600403, "", {{"is_dj", 1}}));
    list.push_back(player(600404, "宋A江B", {{"is_dj", "1"}}));
    openSiege(page(list, 1, 1));
    EXPECT_EQ(playerRows(), (Names{"一二三四五 40", "Alexander 22", "-", "宋A江B 25", "-", "-"}))
        << "no marks on the neighbours";
    tap(gc("topBtn1"));
    reply(page(list, 1, 1));
    EXPECT_EQ(playerRows(), (Names{"一二三四五 40 !", "Alexander 22", "- !", "宋A江B 25 !", "-", "-"}));
}

TEST_F(SiegeTargets, ATapVisitsTheRowsPlayerAndAnEmptyPlaceDoesNothing) {
    openSiege();
    tap(gc("playerItem5"));
    EXPECT_EQ(stack().back(), GongChengMediator::NAME);
    EXPECT_FALSE(pending());
    tap(gc("playerItem1"));
    // Rows count from 0 and yIndex from 1, so playerItem1 gives 2. A visit from the neighbours has
    // type 5, one from the enemies type 3.
    EXPECT_EQ(social->yIndex(), 2);
    EXPECT_EQ(UserMapOtherMediator::type, 5u);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600302u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "甲2");
    expectRequest({.option = "city", .task = "qqwjccxx", .fields = {{"tuid", "600302"}}});
}

TEST_F(SiegeTargets, BackFromAVisitShowsTheSameTabFetchedAgainForItsPage) {
    openSiege();
    tap(gc("topBtn1"));
    reply(page(players(6), 1, 3));
    tap(gc("nextBtn"));
    reply(page(players(3, {{"is_dj", 1}}), 2, 3));
    tap(gc("playerItem2"));
    EXPECT_EQ(UserMapOtherMediator::type, 3u);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600303u);
    reply(visited());
    EXPECT_EQ(GongChengMediator::nowTab, 0) << "the removal resets the statics";
    EXPECT_FALSE(social->blacklistback.has_value()) << "and drops the page cache";
    // By now nowTab is 0 and the cache is gone, so neither can tell the exit which tab and page to
    // restore.
    tap(in("btnExit"));
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"page", "2"}}});
    reply(page(players(3, {{"is_dj", 1}}), 2, 3));
    EXPECT_EQ(stack().back(), GongChengMediator::NAME);
    EXPECT_EQ(frameOf(gc("topBtn1")), 2);
    EXPECT_EQ(textOf(gc("pageTxt")), "2/3");
    EXPECT_EQ(playerText(0), "甲1 25 !");
    // The neighbours are fetched again when first shown.
    tap(gc("topBtn0"));
    expectRequest({.option = "social", .task = "getRandFriend", .fields = {{"type", "2"}, {"sx", "0"}}});
}

TEST_F(SiegeTargets, RefreshAsksForANewSetAndCloseLeavesTheEnemiesAtPageOne) {
    openSiege();
    tap(gc("refreshBtn"));
    // A refresh sends sx 1 where the first fetch sends 0.
    expectRequest({.option = "social", .task = "getRandFriend", .fields = {{"type", "2"}, {"sx", "1"}}});
    reply(page(players(2), 1, 1));
    EXPECT_EQ(playerRows(), (Names{"甲1 25", "甲2 25", "-", "-", "-", "-"}));

    tap(gc("topBtn1"));
    reply(page(players(6), 1, 3));
    tap(gc("nextBtn"));
    reply(page(players(6), 2, 3));
    tap(gc("nextBtn"));
    reply(page(players(6), 3, 3));
    tap(gc("closeBtn"));
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"zl", "1"}}});
    reply(territory(slots(4)));
    EXPECT_EQ(stack().back(), LingdiListMediator::NAME);
    // The enemies were left on page 3. A territory reply does not change the page number, so the 1
    // comes from leaving the siege screen.
    EXPECT_EQ(social->nowPage(), 1);
    EXPECT_EQ(GongChengMediator::nowTab, 0);
    EXPECT_TRUE(GongChengMediator::firstOccupy);
    EXPECT_TRUE(GongChengMediator::firstEnemy);
    EXPECT_FALSE(social->blacklistback.has_value());
}

TEST_F(SiegeTargets, RefusedListsAreToldAndTheScreenStays) {
    openSiege();
    social->getNeighborListS(2, 1);
    reply({{"status", 1001}, {"message", "暂无邻居"}});
    EXPECT_EQ(lastAlertMsg(), "暂无邻居");
    EXPECT_EQ(playerRows(), (Names{"-", "-", "-", "-", "-", "-"}));
    closeAlert();
    tap(gc("topBtn1"));
    reply({{"status", 1109}});
    // The neighbours' text is still the last alert, which shows that 1109 raised none.
    EXPECT_EQ(lastAlertMsg(), "暂无邻居") << "no enemies: no alert";
    EXPECT_FALSE(shown(gc("pageTxt")));
    EXPECT_EQ(stack().back(), GongChengMediator::NAME);
}

} // namespace
