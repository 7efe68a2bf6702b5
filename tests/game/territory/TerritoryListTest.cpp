// The territory list: its request by owner, the header, the slots over their
// pages, the locked slot's caption and notice, the city rows' marks, the taps by
// slot on the own and on another player's territory, the way back from a visit
// to the territory that was shown, the tabs and close that drop the social
// lists, and the focus switch.
#include "game/territory/TerritorySteps.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Opens the territory screen on fixed replies and checks what it draws, where each tap leads and
// what remains after it closes. LingdiListMediator::tuid selects the owner: 0 is the player's own
// territory, another value that player's, and the request, the header and the meaning of a tap all
// depend on it. The reply lands in the social model, and the screen draws it six slots at a time.
// Tests that need a fresh start for each case call TearDown and then SetUp themselves, which
// leaves a prepared fixture for the framework's own TearDown.
class TerritoryList : public TerritorySteps {};

TEST_F(TerritoryList, TheRequestNamesTheOwnerAndTheClipWaitsForTheList) {
    openHome();
    stage::switchTo(LingdiListMediator::NAME, stage::ShowLevel::Push);
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"zl", "1"}}, .absent = {"tuid", "page"}});
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "the home city stays until the list comes";
    // Index 3 is the enemies' place in the social model, and the territory list is held there too.
    EXPECT_EQ(facade().retrieve<FriendAndEnemyListProxy>()->xIndex, 3);
    reply(territory(slots(3)));
    EXPECT_EQ(layer("r"), Names{"lindi"});
    EXPECT_EQ(textOf(ld("txtUName")), "宋江");
    EXPECT_EQ(textOf(ld("txtID")), "500123");
    EXPECT_EQ(numberIn(ld("mcDJ.mcNum")), "12");
    EXPECT_EQ(frameOf(ld("mcLingdi")), 2);
    EXPECT_EQ(frameOf(ld("mcZi1")), 1);
    EXPECT_TRUE(shown(ld("btnZhan")));
    EXPECT_GE(heardCount(GameFacade::RENDER_OK), 1u);
}

TEST_F(TerritoryList, AnotherPlayersTerritoryHasHisHeaderAndNoSiegeButton) {
    ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", "20"}, {"sex", 1}, {"lddj", 5}};
    openHome();
    // Has to be set before the switch, because the request is built from it while the screen
    // opens. The header's name, level and portrait come from userInfo, so that is filled
    // beforehand as well.
    LingdiListMediator::tuid = 600123;
    stage::switchTo(LingdiListMediator::NAME, stage::ShowLevel::Push);
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"tuid", "600123"}, {"zl", "1"}}});
    const auto& query = pending()->query;
    // Looks up both positions in the query, since their order matters here as well as their
    // values.
    const auto tuidAt = std::find_if(query.begin(), query.end(), [](const auto& f) { return f.first == "tuid"; });
    const auto zlAt = std::find_if(query.begin(), query.end(), [](const auto& f) { return f.first == "zl"; });
    EXPECT_LT(tuidAt - query.begin(), zlAt - query.begin()) << "tuid, then zl";
    reply(territory(slots(3)));
    EXPECT_EQ(textOf(ld("txtUName")), "林冲");
    EXPECT_EQ(textOf(ld("txtID")), "600123");
    // Sex 1 selects the second portrait.
    EXPECT_EQ(frameOf(ld("mcTX")), 2);
    EXPECT_EQ(numberIn(ld("mcDJ.mcNum")), "20");
    EXPECT_EQ(frameOf(ld("mcZi1")), 2);
    EXPECT_FALSE(shown(ld("btnZhan")));
}

TEST_F(TerritoryList, SixSlotsAPage) {
    struct Case {
        Json answer;
        std::string firstPage;
        bool right;
        std::vector<std::string> lastPage; // after paging to the end
        std::string lastText;
    };
    // The page count is the slots divided by six, rounded up: 7 slots make 2 pages and 13 make 3.
    // No territory at all still reads 1/1. Both longer lists end with a single slot on the last
    // page, so its other five rows have to be blank.
    const Case cases[] = {
        {territory(slots(6)), "1/1", false, {}, ""},
        {territory(slots(7)), "1/2", true, {"L 领地LV7开启", "-", "-", "-", "-", "-"}, "2/2"},
        {territory(slots(13)), "1/3", true, {"L 领地LV13开启", "-", "-", "-", "-", "-"}, "3/3"},
        {Json{{"status", 1109}}, "1/1", false, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        openTerritory(c.answer);
        EXPECT_EQ(textOf(ld("txtCp")), c.firstPage);
        EXPECT_FALSE(shown(ld("btnLeft")));
        EXPECT_EQ(shown(ld("btnRight")), c.right);
        if (c.right) {
            // The right arrow disappears on the last page, which ends the loop.
            while (shown(ld("btnRight")))
                tap(ld("btnRight"));
            EXPECT_EQ(rows(), c.lastPage);
            EXPECT_EQ(textOf(ld("txtCp")), c.lastText);
            EXPECT_TRUE(shown(ld("btnLeft")));
            tap(ld("btnLeft"));
            // One step back from page 3 of 13 slots is page 2, which starts at slot 7. From page 2
            // of 7 slots it is page 1, which starts with a city. The answer without a list has no
            // right arrow and never gets here.
            EXPECT_EQ(rowText(0), c.answer["list"].size() > 12 ? "L 领地LV7开启" : "C 高俅 30");
        }
        tap(ld("btnClose"));
        EXPECT_EQ(stack().back(), "UserMapMediator");
        // Each case opens the territory from the beginning, so the fixture is rebuilt between
        // them.
        TearDown();
        SetUp();
    }
}

TEST_F(TerritoryList, RowsShowTheirSlotsAndALockedSlotTellsItsLevel) {
    openTerritory(territory(slots(6)));
    // A locked slot opens at the level equal to its place counted from 1, so mcItem4 names level 5
    // both in its caption and in the notice.
    EXPECT_EQ(rows(), (Names{"C 高俅 30", "C 扈三娘 30 F", "E", "E", "L 领地LV5开启", "L 领地LV6开启"}));
    tap(ld("mcItem4"));
    EXPECT_EQ(lastAlertMsg(), "领地等级达到5级才开启");
    EXPECT_EQ(stack().back(), LingdiListMediator::NAME);
    EXPECT_FALSE(pending());
}

TEST_F(TerritoryList, ACitysMarkerShowsForAnyOfItsThreeFlags) {
    struct Case {
        Json flags;
        bool marked;
    };
    // A flag counts as a number or as a string, while "0", 0 and an empty string leave it unset.
    // The six cases fill exactly one page, so case k is row k; a seventh would fall on the next
    // page.
    const Case cases[] = {
        {Json::object(), false},
        {{{"tj", 1}}, true},
        {{{"zs", "1"}}, true},
        {{{"is_dj", 1}}, true},
        {{{"tj", "0"}, {"zs", 0}, {"is_dj", ""}}, false},
        // Sex other than 1 keeps the first portrait.
        {{{"sex", 2147483648.0}}, false},
    };
    Json list = Json::array();
    for (const auto& c : cases)
        list.push_back(cityRow(600900, "王英", c.flags));
    openTerritory(territory(list));
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown(ld("mcItem" + std::to_string(k) + ".mcTJ")), cases[k].marked);
        // The zs flag lights mcTJ like the other two, and mcZS stays hidden even then.
        EXPECT_FALSE(shown(ld("mcItem" + std::to_string(k) + ".mcZS")));
        EXPECT_EQ(frameOf(ld("mcItem" + std::to_string(k) + ".mcTX")), 1);
    }
}

TEST_F(TerritoryList, TheOwnCityLeadsHomeAndAnotherCityIsVisited) {
    standIns({GongChengMediator::NAME});
    auto roots = listen({GameFacade::SWITCH_TO_ROOT}, "RootLog");
    Json list = slots(4);
    // 500123 is the player's own number, so this fifth row is the own city inside the own
    // territory.
    list.push_back(cityRow(500123, "宋江"));
    openTerritory(territory(list));
    tap(ld("mcItem4"));
    EXPECT_EQ(roots->count(GameFacade::SWITCH_TO_ROOT), 1u);
    // Another request may be waiting at this point; only a visit would be wrong.
    EXPECT_FALSE(pending() && task() == "qqwjccxx");
    EXPECT_EQ(presses.back(), "mcItem4");
    TearDown();
    SetUp();

    openTerritory(territory(slots(4)));
    tap(ld("mcItem0"));
    // Visits from the own territory have type 4 and those from another player's have type 6.
    EXPECT_EQ(UserMapOtherMediator::type, 4u);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600777u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "高俅");
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    expectRequest({.option = "city", .task = "qqwjccxx", .fields = {{"tuid", "600777"}}});
}

TEST_F(TerritoryList, EmptySlotsAndTheSiegeButtonOpenTheSiegeTargetsOnTheOwnTerritoryOnly) {
    standIns({GongChengMediator::NAME});
    for (const char* control : {"btnZhan", "mcItem2"}) {
        SCOPED_TRACE(control);
        openTerritory(territory(slots(6)));
        // Cleared after opening, so that only the tap below is counted.
        presses.clear();
        tap(ld(control));
        EXPECT_EQ(stack().back(), GongChengMediator::NAME);
        // The empty slot is recorded under the siege button's name, so both controls take the same
        // path.
        EXPECT_EQ(presses, Names{"btnZhan"});
        TearDown();
        SetUp();
    }

    ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}};
    openTerritory(territory(slots(6)), 600123);
    presses.clear();
    const size_t alertsBefore = alerts->log.size();
    // Rows 2 and 3 are empty and 4 and 5 locked. On another player's territory neither kind
    // reacts, and the locked ones do not even show their level notice.
    for (const char* row : {"mcItem2", "mcItem3", "mcItem4", "mcItem5"})
        tap(ld(row));
    EXPECT_EQ(stack().back(), LingdiListMediator::NAME);
    EXPECT_EQ(alerts->log.size(), alertsBefore);
    EXPECT_TRUE(presses.empty());
    EXPECT_FALSE(pending());
    tap(ld("mcItem1"));
    EXPECT_EQ(UserMapOtherMediator::type, 6u);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600888u);
}

TEST_F(TerritoryList, BackFromAVisitShowsTheTerritoryThatWasShown) {
    ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}};
    openTerritory(territory(slots(4)), 600123);
    tap(ld("mcItem0"));
    ASSERT_EQ(task(), "qqwjccxx");
    reply(visited());
    // The static is already 0 when the exit is tapped, so the 600123 in the next request was kept
    // elsewhere for the way back.
    EXPECT_EQ(LingdiListMediator::tuid, 0) << "the removal resets it";
    tap(in("btnExit"));
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"tuid", "600123"}, {"zl", "1"}}});
    reply(territory(slots(4)));
    EXPECT_EQ(stack().back(), LingdiListMediator::NAME);
    EXPECT_EQ(textOf(ld("txtUName")), "林冲");
    EXPECT_FALSE(shown(ld("btnZhan")));

    // And the own one from the own.
    TearDown();
    SetUp();
    openTerritory(territory(slots(4)));
    tap(ld("mcItem1"));
    reply(visited());
    tap(in("btnExit"));
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"zl", "1"}}, .absent = {"tuid"}});
}

TEST_F(TerritoryList, TheTabsAndCloseDropTheSocialListsAndHandTheOwnerOn) {
    struct Case {
        const char* control;
        int32_t tab;
    };
    for (const Case& c : {Case{"btnZiyou", 1}, Case{"btnZhanling", 2}}) {
        SCOPED_TRACE(c.control);
        ResListMediator::userInfo = Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}, {"lddj", 5}};
        openTerritory(territory(slots(4)), 600123);
        tap(ld(c.control));
        // The model is gone before the resource list has been answered.
        EXPECT_FALSE(facade().hasProxy(FriendAndEnemyListProxy::NAME));
        EXPECT_EQ(ResListMediator::tab, c.tab);
        // The owner is handed on in the request, and the type is the number of the tab.
        expectRequest({.option = "zyd", .task = "zydlb",
                       .fields = {{"tuid", "600123"}, {"type", std::to_string(c.tab)}}});
        reply({{"status", 0}, {"zydlist", Json::array()}});
        EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator", "ResListMediator"}));
        // Checked after the reply, once the resource list has replaced the territory on the stack.
        EXPECT_EQ(LingdiListMediator::tuid, 0);
        TearDown();
        SetUp();
    }
    openTerritory(territory(slots(4)));
    tap(ld("btnClose"));
    EXPECT_FALSE(facade().hasProxy(FriendAndEnemyListProxy::NAME));
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator"}));
}

TEST_F(TerritoryList, NothingReactsWhileTheFocusIsOff) {
    standIns({GongChengMediator::NAME});
    openTerritory(territory(slots(13)));
    facade().sendNotification(GameFacade::DISABLE_ALL_FOCUS);
    // Covers paging, a city, an empty slot, a locked slot, the siege button, close and a tab, so
    // each kind of tap is tried.
    for (const char* control : {"btnRight", "mcItem0", "mcItem2", "mcItem4", "btnZhan", "btnClose", "btnZiyou"})
        tapAt(centreOf(ld(control)));
    EXPECT_EQ(textOf(ld("txtCp")), "1/3");
    EXPECT_EQ(stack().back(), LingdiListMediator::NAME);
    EXPECT_FALSE(pending());
    facade().sendNotification(GameFacade::ENABLE_ALL_FOCUS);
    tap(ld("btnRight"));
    // Exactly one page further: the taps made while the focus was off were dropped, not saved up.
    EXPECT_EQ(textOf(ld("txtCp")), "2/3");
}

TEST_F(TerritoryList, ARefusedListKeepsTheRowsShownAndANewOneStartsAtPageOne) {
    openTerritory(territory(slots(13)));
    tap(ld("btnRight"));
    // Owner 0 asks for the own territory again while page 2 is on show.
    social->getZhanListS(0);
    reply({{"status", 1005}, {"message", "稍后再试"}});
    // A refusal leaves the model's list alone but still notifies, so the screen redraws the 13
    // slots from the start.
    EXPECT_EQ(textOf(ld("txtCp")), "1/3") << "the list it holds, from page 1";
    EXPECT_EQ(rowText(0), "C 高俅 30");
    social->getZhanListS(0);
    reply({{"status", 1109}});
    // Status 1109 does empty the list, so the old rows become blank and the page count falls back
    // to one.
    EXPECT_EQ(textOf(ld("txtCp")), "1/1");
    EXPECT_EQ(rows(), (Names{"-", "-", "-", "-", "-", "-"}));
}

} // namespace
