// The resource-point list: the tab it opens on, the header of the own and of
// another player's points, the free tab's tiles, the occupied tab's slots over its
// pages, the refresh, a point's detail and the way back to the same tab and page,
// a refused list, and the tabs of screens not built yet.
#include "game/territory/ResPointSteps.h"
#include "model/StatusProxy.h"
#include "view/FriendsListMediator.h"
#include "view/LingdiListMediator.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Drives the resource-point list as a player would and checks both what it asks the server for and
// what it then draws. A push or a tap leaves a request pending, expectRequest or task looks at it,
// reply answers it, and the tile and text readers report the result. The mediator's statics tab,
// tuid, userInfo and temPage choose whose list opens and where, so the tests set them before the
// push. Tests that go through a table of cases end each one with leaveList, so that the next
// pushes a fresh screen from the home city.
class ResListScreen : public ResPointSteps {};

TEST_F(ResListScreen, TabZeroOpensTheOccupiedTabOnceTheListComes) {
    openHomeWith();
    EXPECT_EQ(ResListMediator::tab, 0) << "as the game module starts";
    stage::switchTo(ResListMediator::NAME, stage::ShowLevel::Push);
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"tuid", "500123"}, {"type", "2"}}});
    // A tab of 0 is settled as 2 while the request goes out, not when the reply comes, so the
    // static already names the occupied tab here and the request carries type 2.
    EXPECT_EQ(ResListMediator::tab, 2);
    EXPECT_EQ(guide->getStatus(29), 1);
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "the home city stays until the list comes";

    // Counted before the reply because opening the home city may have raised RENDER_OK already;
    // the checks below compare against this number and not against zero.
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    reply(listReply(points(2)));
    EXPECT_EQ(layer("r"), Names{"ResListMc"});
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    EXPECT_EQ(frameOf(zy("tab_zl")), 2);
    EXPECT_EQ(frameOf(zy("tab_zy")), 1);
    EXPECT_FALSE(shown(zy("mc_nold")));
    EXPECT_TRUE(heardCount(GameFacade::ON_PRESS) == 0);

    tap(zy("tab_zy"));
    // dyc goes with the free list and not with the occupied one. It is 1 here and would be 0 with
    // status 30 set, as the request table in ResProxyTest shows.
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"tuid", "500123"}, {"type", "1"}, {"dyc", "1"}}});
    // The static and both button frames turn at the tap, before the reply: frame 2 marks the open
    // tab, frame 1 the other.
    EXPECT_EQ(ResListMediator::tab, 1);
    EXPECT_EQ(frameOf(zy("tab_zy")), 2);
    EXPECT_EQ(frameOf(zy("tab_zl")), 1);
    reply(listReply(points(9)));
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1) << "drawn once";
    EXPECT_EQ(heardCount(GameFacade::ON_PRESS), 0u);
}

TEST_F(ResListScreen, TheHeaderAndCaptionsNameWhosePointsTheyAre) {
    struct Case {
        int32_t tuid;
        Json userInfo;
        std::string name, id, level;
        int portrait, captions;
    };
    // A tuid of 0 with a null userInfo stands for the player himself, so the first case expects
    // his own name, id and level. For another player sex picks the portrait: 0 gives frame 1 and 1
    // gives frame 2. The value 2147483647 also gives frame 2, so the frame is kept within range;
    // simply adding one would overflow.
    const Case cases[] = {
        {0, Json(), "宋江", "500123", "12", 1, 1},
        {600123, Json{{"name", "林冲"}, {"level", 20}, {"sex", 1}, {"lddj", 5}}, "林冲", "600123", "20", 2, 2},
        // Six double-width characters keep five; numbers as text.
        {600124, Json{{"name", "一二三四五六"}, {"level", "35"}, {"sex", "0"}, {"lddj", "3"}}, "一二三四五", "600124",
         "35", 1, 2},
        // A range-end sex still names a portrait frame.
        {600125, Json{{"name", "林冲"}, {"level", 20}, {"sex", 2147483647}, {"lddj", 5}}, "林冲", "600125", "20", 2,
         2},
    };
    openHomeWith();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Both statics are set again for each case, because going back clears userInfo and leaving
        // the list puts tuid back to 0.
        ResListMediator::tuid = c.tuid;
        ResListMediator::userInfo = c.userInfo;
        openList(1, listReply(points(3)));
        EXPECT_EQ(textOf(zy("txtUName")), c.name);
        EXPECT_EQ(textOf(zy("txtID")), c.id);
        EXPECT_EQ(frameOf(zy("mcTX")), c.portrait);
        EXPECT_EQ(numberIn(zy("mcDJ.mcNum")), c.level);
        EXPECT_EQ(frameOf(zy("mc_tabtxt")), c.captions);
        EXPECT_EQ(frameOf(zy("mc_tabtxt2")), c.captions);
        EXPECT_FALSE(need(zy("mc_tabtxt"))->mouseEnabled()) << "the captions take no taps";
        EXPECT_TRUE(tappable(zy("tab_zy")));
        EXPECT_TRUE(tappable(zy("tab_zl")));
        leaveList();
    }
}

TEST_F(ResListScreen, TheOtherPlayersListsAskForHisPoints) {
    openHomeWith();
    ResListMediator::tuid = 600123;
    ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}, {"lddj", 5}};
    ResListMediator::tab = 1;
    stage::switchTo(ResListMediator::NAME, stage::ShowLevel::Push);
    // expectRequest checks the fields named and not the whole query: a free list also sends dyc,
    // which is left unmentioned here.
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"tuid", "600123"}, {"type", "1"}}});
    reply(listReply(points(9)));
    EXPECT_FALSE(shown(zy("btn_sx")));
    EXPECT_FALSE(shown(zy("btn_qtzy")));
    tap(zy("tab_zl"));
    // The switch must keep the tuid: with the player's own id this request would fill another
    // player's screen with the wrong points.
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"tuid", "600123"}, {"type", "2"}}});
}

TEST_F(ResListScreen, TheFreeTabShowsEachPointByKindAndLevelWithItsHolder) {
    Json list = Json::array();
    list.push_back(point(1, 1, 3));
    list.push_back(point(2, 2, 5, {{"lx", 1}, {"wjmc1", "高俅"}, {"zssj", 28799}}));
    list.push_back(point(3, 3, 2, {{"lx", 3}, {"wjmc1", "高俅"}, {"zssj", 28800}}));
    list.push_back(point(4, 4, 4, {{"lx", 1}, {"wjmc1", "一二三四五六"}, {"zssj", "1200"}}));
    list.push_back(point(5, 5, 1, {{"lx", 1}, {"wjmc1", "abcdefghi一j"}, {"zssj", 4294967295.0}}));
    // An unheld point shows no holder whatever the record says; the harvest mark
    // belongs to the occupied tab.
    list.push_back(point(6, 1, 6, {{"wjmc1", "山大王"}, {"zssj", 10}, {"sh", 1}}));
    openFree(list);
    // The shield "#" shows on a held point while zssj is below 28800 seconds, which is 8 hours:
    // 28799 has it, 28800 does not, and the text "1200" counts as a number. The holder's name
    // stops once ten columns are reached, a Chinese character taking two. So "一二三四五六" keeps five
    // characters, while "abcdefghi一j" is at nine before 一, keeps it whole and drops the j.
    EXPECT_EQ(tiles(), (Names{"P1 Lv3", "P2 Lv5 高俅 #", "P3 Lv2 高俅", "P4 Lv4 一二三四五 #", "P5 Lv1 abcdefghi一",
                              "P1 Lv6", "-", "-", "-"}))
        << "a short list hides the tiles it has no point for";
    EXPECT_FALSE(shown(zy("btn_pageUp")));
    EXPECT_FALSE(shown(zy("btn_pageDown")));
    EXPECT_EQ(textOf(zy("txt_pageInfo")), "");

    // More than nine: the first nine.
    tap(zy("tab_zy"));
    // Tapping the tab that is already open asks for its list again, so there is a request to
    // answer. Of the eleven points the ninth is the last drawn: kind (9 - 1) % 5 + 1 = 4 at level
    // 9.
    reply(listReply(points(11)));
    const Names nine = tiles();
    EXPECT_EQ(nine.front(), "P1 Lv1");
    EXPECT_EQ(nine.back(), "P4 Lv9");
}

TEST_F(ResListScreen, RefreshAndOtherResourcesAreTheOwnFreeTabsFromLevelSix) {
    struct Case {
        uint32_t level;
        int32_t tuid;
        bool refresh, other;
    };
    openHomeWith();
    // Level 5 lacks the other-resources button and level 6 has it, while level 30 does not help on
    // another player's list. The first two cases also carry a userInfo although their tuid is 0,
    // which shows that the buttons go by tuid.
    for (const Case& c : {Case{5, 0, true, false}, Case{6, 0, true, true}, Case{30, 600123, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.tuid));
        user->level = c.level;
        ResListMediator::tuid = c.tuid;
        ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}, {"lddj", 5}};
        openList(1, listReply(points(9)));
        EXPECT_EQ(shown(zy("btn_sx")), c.refresh);
        EXPECT_EQ(shown(zy("btn_qtzy")), c.other);
        tap(zy("tab_zl"));
        reply(listReply(points(1)));
        EXPECT_FALSE(shown(zy("btn_sx")));
        EXPECT_FALSE(shown(zy("btn_qtzy")));
        leaveList();
    }
}

TEST_F(ResListScreen, TheOccupiedTabFillsTheSlotsPageByPage) {
    struct Case {
        std::string what;
        int32_t limit;
        int territory;
        int count;
        int page; // the page turned to with the next button
        Names tiles;
        std::string pageText;
        bool up, down;
    };
    const std::string l = "L 领地LV";
    // A slot is decided in this order: a point if the list reaches it, else open up to the
    // territory level, else locked up to the slot limit, else hidden. With limit 9, level 5 and
    // two points, tiles 0 and 1 are points, 2 to 4 open, and 5 to 8 locked with captions 6 to 9.
    // Nine slots make a page, so limit 10 gives two pages, and limit 0 still gives one.
    const Case cases[] = {
        {"limit 9: one page", 9, 5, 2, 0,
         {"P1 Lv1 点1", "P2 Lv2 点2", "O", "O", "O", l + "6开启", l + "7开启", l + "8开启", l + "9开启"}, "1/1", false,
         false},
        {"limit 10, points below the open slots", 10, 5, 2, 0,
         {"P1 Lv1 点1", "P2 Lv2 点2", "O", "O", "O", l + "6开启", l + "7开启", l + "8开启", l + "9开启"}, "1/2", false,
         true},
        {"the second page holds the tenth slot, locked", 10, 5, 2, 1, {l + "10开启", "-", "-", "-", "-", "-", "-", "-", "-"},
         "2/2", true, false},
        {"the tenth slot open", 10, 10, 9, 1, {"O", "-", "-", "-", "-", "-", "-", "-", "-"}, "2/2", true, false},
        {"the tenth slot a point", 10, 10, 10, 1, {"P5 Lv10 点10", "-", "-", "-", "-", "-", "-", "-", "-"}, "2/2",
         true, false},
        {"points equal to the open slots", 9, 3, 3, 0,
         {"P1 Lv1 点1", "P2 Lv2 点2", "P3 Lv3 点3", l + "4开启", l + "5开启", l + "6开启", l + "7开启", l + "8开启",
          l + "9开启"},
         "1/1", false, false},
        {"more points than open slots", 9, 2, 4, 0,
         {"P1 Lv1 点1", "P2 Lv2 点2", "P3 Lv3 点3", "P4 Lv4 点4", l + "5开启", l + "6开启", l + "7开启", l + "8开启",
          l + "9开启"},
         "1/1", false, false},
        {"no slot limit: one page", 0, 5, 1, 0, {"P1 Lv1 点1", "O", "O", "O", "O", "-", "-", "-", "-"}, "1/1", false,
         false},
    };
    openHomeWith();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and limit are set before the list opens, as the tiles are drawn from them. They
        // are set for each case because leaveList may have answered a city reload with a city()
        // that was given no territory level.
        setTerritory(c.territory);
        game->lddjsx = c.limit;
        // Held past their protection: no shield.
        Json list = points(c.count, {{"lx", 1}, {"zssj", 90000}});
        // points() gives the same fields to every record, so the names that tell the points apart
        // have to be written in afterwards.
        for (int i = 0; i < c.count; ++i)
            list[static_cast<size_t>(i)]["xm"] = "点" + std::to_string(i + 1);
        openList(2, listReply(list));
        for (int p = 0; p < c.page; ++p)
            tap(zy("btn_pageDown"));
        EXPECT_EQ(tiles(), c.tiles);
        EXPECT_EQ(textOf(zy("txt_pageInfo")), c.pageText);
        EXPECT_EQ(shown(zy("btn_pageUp")), c.up);
        EXPECT_EQ(shown(zy("btn_pageDown")), c.down);
        EXPECT_FALSE(pending()) << "paging asks nothing";
        leaveList();
    }
}

TEST_F(ResListScreen, AnOccupiedPointShowsItsWholeNameItsHarvestAndItsShield) {
    openHomeWith(9, 9);
    Json list = Json::array();
    list.push_back(point(1, 3, 4, {{"lx", 1}, {"xm", "一二三四五六七"}, {"sh", 1}, {"zssj", 4000}}));
    list.push_back(point(2, 2, 2, {{"lx", 1}, {"xm", "桃花庄"}, {"sh", 0}, {"zssj", 28800}}));
    openList(2, listReply(list));
    // The occupied tab shows xm uncut, here seven characters where the free tab would stop a
    // holder's name at five. 4000 seconds is still under the 28800 of the shield; the second point
    // sits exactly on that limit and has none.
    EXPECT_EQ(tileText(0), "P3 Lv4 一二三四五六七 + #");
    EXPECT_EQ(tileText(1), "P2 Lv2 桃花庄");
    // The occupied list answered "none": open slots only.
    tap(zy("tab_zl"));
    reply({{"status", 1021}});
    EXPECT_EQ(tileText(0), "O");
    EXPECT_TRUE(res->zlzydList.empty());
}

TEST_F(ResListScreen, ALockedSlotNamesItsLevelAndAnOpenOneDoesNothing) {
    openHomeWith(5, 10);
    openList(2, listReply(points(1)));
    // Tiles count from 0 and slots from 1. At territory level 5, tile 1 is slot 2 and open, while
    // tile 6 is slot 7 and locked, so its message names level 7.
    tap(zy("mc_zy1"));
    EXPECT_FALSE(pending());
    EXPECT_FALSE(alerts->heard(ReceiveServerEvent::RECEIVE_ERROR_TIP));
    tap(zy("mc_zy6"));
    EXPECT_EQ(lastAlertMsg(), "领地等级达到7级才开启");
    EXPECT_EQ(lastAlert().value("type", 0), 1);
    EXPECT_FALSE(pending());
    closeAlert();
    tap(zy("btn_pageDown"));
    // Tile 0 of the second page is slot 1 * 9 + 0 + 1 = 10, so the level named must take the page
    // into account.
    tap(zy("mc_zy0"));
    EXPECT_EQ(lastAlertMsg(), "领地等级达到10级才开启");
}

TEST_F(ResListScreen, TheRefreshAsksFirstAndNeedsFiveIngots) {
    Json held = points(9, {{"lx", 1}, {"wjmc1", "高俅"}, {"wjid1", 600777}, {"zssj", 100}});
    openFree(held);
    // The log has to listen before the first tap, or the prompt raised with 4 ingots would be
    // missed.
    auto prompts = listen({GameFacade::YB_BZ}, "PromptLog");
    for (const uint32_t ingots : {4u, 5u}) {
        user->yb = ingots;
        tap(zy("btn_sx"));
        EXPECT_EQ(lastAlertMsg(), "花费5元宝可立即刷新资源点，确定刷新？");
        EXPECT_EQ(lastTag(), "ljsx");
        answerOk();
        // With 5 ingots the loop ends before the shortage checks and leaves the refresh request
        // pending for the checks below.
        if (ingots == 5) break;
        // 4: the shortage prompt for 5, nothing sent.
        EXPECT_EQ(prompts->count(GameFacade::YB_BZ), 1u);
        EXPECT_EQ(prompts->last(GameFacade::YB_BZ), Json(5));
        EXPECT_FALSE(pending());
        closeAlert();
    }
    EXPECT_EQ(prompts->count(GameFacade::YB_BZ), 1u);
    expectRequest({.option = "zyd", .task = "sxzyd"});
    reply({{"status", 0}, {"yb", 0}, {"zydlist", held}});
    EXPECT_EQ(lastToast(), "资源点已刷新!");
    // The reply still names 高俅 as the holder of each point; the names are gone because the proxy
    // marks re-rolled points as unheld before the screen draws them.
    for (const auto& t : tiles())
        EXPECT_EQ(t.find("高俅"), std::string::npos) << t;
    EXPECT_EQ(tileText(0), "P1 Lv1");
    EXPECT_EQ(res->zyzydList[0]["tuid"], 500123);
    // Closing the question does nothing.
    user->yb = 100;
    tap(zy("btn_sx"));
    closeAlert();
    EXPECT_FALSE(pending());
}

TEST_F(ResListScreen, ADetailRemembersThePageAndBackReopensTheSameTabAndPage) {
    openHomeWith(10, 18);
    Json list = points(12, {{"lx", 1}, {"zssj", 90000}});
    openList(2, listReply(list));
    tap(zy("btn_pageDown"));
    tap(zy("mc_zy1"));
    // Tile 1 of the second page is list index 9 + 1 = 10, which is the point with zydid 11.
    // Sending the tile number without the page would ask for point 2.
    expectRequest({.option = "zyd", .task = "zydxq", .fields = {{"zydid", "11"}, {"tuid", "500123"}}});
    // temPage counts from 0, so 1 is the page shown as 2/2. It is kept at the tap, before the
    // detail replaces the list.
    EXPECT_EQ(ResListMediator::temPage, 1);
    // Whatever its status, the detail opens with the reply.
    reply({{"status", 1001}, {"zydid", 11}});
    EXPECT_EQ(stack().back(), ZydInfoMediator::NAME);
    EXPECT_EQ(ZydInfoMediator::data.value("zydid", 0), 11);
    EXPECT_EQ(ZydInfoMediator::tuid, 0);
    EXPECT_EQ(layer("r"), Names{"PlunderInfoMc"});

    tap(info("btn_fh"));
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"type", "2"}}});
    reply(listReply(list));
    EXPECT_EQ(stack().back(), ResListMediator::NAME);
    EXPECT_EQ(textOf(zy("txt_pageInfo")), "2/2");
    EXPECT_EQ(tileText(1), "P1 Lv11");
    EXPECT_EQ(frameOf(zy("tab_zl")), 2);

    // The free tab reopens on it.
    tap(zy("tab_zy"));
    reply(listReply(points(9)));
    tap(zy("mc_zy2"));
    reply(detail());
    EXPECT_EQ(ResListMediator::temPage, 0);
    tap(info("btn_fh"));
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"type", "1"}}});
}

TEST_F(ResListScreen, BackGoesHomeAndClearsThePlayerShown) {
    openHomeWith();
    ResListMediator::tuid = 600123;
    ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}, {"lddj", 5}};
    openList(2, listReply(points(3)));
    tap(zy("btn_pageDown"));
    tap(zy("btn_fh"));
    // Going back leaves the tab at 1 and not at the starting 0, so the next opening shows the free
    // tab.
    EXPECT_EQ(ResListMediator::tab, 1);
    EXPECT_EQ(ResListMediator::temPage, 0);
    EXPECT_TRUE(ResListMediator::userInfo.is_null());
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator"}));
    EXPECT_EQ(ResListMediator::tuid, 0) << "put back as the list goes";
}

TEST_F(ResListScreen, ARefusedFirstListLeavesWithTheMessageAndAShownOneStays) {
    openHomeWith();
    ResListMediator::tab = 1;
    stage::switchTo(ResListMediator::NAME, stage::ShowLevel::Push);
    reply({{"status", 1005}, {"message", "领地尚未开放"}});
    EXPECT_EQ(lastAlertMsg(), "领地尚未开放");
    EXPECT_EQ(lastAlert().value("type", 0), 1);
    // A first list that is refused takes the screen off the stack again, since there is nothing
    // drawn to return to; the home city is still on its layer.
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator"}));
    EXPECT_EQ(layer("r"), Names{"userHome"});
    closeAlert();

    openList(1, listReply(points(4)));
    tap(zy("tab_zl"));
    reply({{"status", 1005}, {"message", "稍后再试"}});
    EXPECT_EQ(lastAlertMsg(), "稍后再试");
    EXPECT_EQ(stack().back(), ResListMediator::NAME);
    EXPECT_EQ(layer("r"), Names{"ResListMc"});
    EXPECT_EQ(tileText(3), "P4 Lv4") << "the points shown stay";
}

TEST_F(ResListScreen, ATapOnATilesNameDoesNothing) {
    openFree();
    tap(zy("mc_zy0.txt_gname"));
    EXPECT_FALSE(pending());
    // The picture takes the tap for the whole tile, while the name field above lets none through.
    tap(zy("mc_zy0.mc_pic"));
    EXPECT_EQ(task(), "zydxq");
}

TEST_F(ResListScreen, TheNeighboursLinkOpensTheSocialScreenOnTheNeighbours) {
    openFree();
    ResListMediator::tuid = 0;
    tap(zy("btn_qtzy"));
    ASSERT_TRUE(find(zy("qtzy")));
    tap(zy("qtzy.btn_fh"));
    EXPECT_FALSE(shown(zy("qtzy")));
    EXPECT_EQ(stack().back(), ResListMediator::NAME);
    EXPECT_FALSE(pending());
    tap(zy("btn_qtzy"));
    EXPECT_TRUE(shown(zy("qtzy")));

    // defTab is a static that an earlier test may have changed, so it gets a known value before
    // the link is tapped.
    FriendsListMediator::defTab = 0;
    tap(zy("qtzy.btn_qw"));
    EXPECT_EQ(stack().back(), "FriendsListMediator");
    EXPECT_EQ(task(), "getRandFriend") << "the social screen asks for its neighbours";
}

TEST_F(ResListScreen, TheTerritoryTabHandsTheOwnerOverAndReplacesTheList) {
    standIns({"LingdiListMediator"});
    openHomeWith();
    ResListMediator::tuid = 600123;
    ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}, {"lddj", 5}};
    openList(2, listReply(points(3)));
    tap(zy("btn_pageDown"));
    tap(zy("tab_ld"));
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator", "LingdiListMediator"}));
    // The owner has to be handed over before the list clears its own tuid; in the other order the
    // territory screen would receive 0.
    EXPECT_EQ(LingdiListMediator::tuid, 600123);
    EXPECT_EQ(ResListMediator::tuid, 0);
    EXPECT_EQ(ResListMediator::tab, 1);
    EXPECT_EQ(ResListMediator::temPage, 0);
}

} // namespace
