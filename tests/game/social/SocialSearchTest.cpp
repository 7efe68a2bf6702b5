// The player search of the social screen: the kind and text panels, the checks
// before the request, the results screen with its pages and visits, and the way
// back to the social screen.
#include "game/social/SocialSteps.h"

using rt::Json;
using Rows = std::vector<std::string>;
using Model = FriendAndEnemyListProxy;

namespace {

// Walks the search from the social screen: searchBtn opens the kind panel, a kind opens the text
// panel, and its button either raises an alert or sends the search. A successful answer puts the
// results screen in place of the social screen, so the social screen has to be open before
// openInput() or searchByName() is called. Search answers are built with found(), whose list and
// page keys differ from those page() uses for the other lists. What the model holds, and the tab
// saved by an earlier visit, decide what shows when the results close.
class SocialSearch : public SocialSteps {
  protected:
    // The text panel of that kind (0 by name, 1 by id) over the social screen.
    void openInput(int kind) {
        tap(fl("searchBtn"));
        ASSERT_TRUE(find(fl("searchTypePanel")));
        tap(typePanel("btn" + std::to_string(kind)));
        ASSERT_TRUE(find(fl("searchInputPanel")));
    }
    // A search by name from the neighbours tab, its first page answered.
    void searchByName(const std::string& text, const Json& answer) {
        openInput(0);
        type(inputPanel("inputTxt"), text);
        tap(inputPanel("funBtn"));
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks may fail as well.
        ASSERT_EQ(task(), "sslj");
        reply(answer);
    }
};

TEST_F(SocialSearch, TheKindPanelHasNoCloseAndTheTextPanelFollowsTheKind) {
    openSocial();
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(fl("searchBtn"));
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders);
    EXPECT_FALSE(find(fl("searchTypePanel.closeBtn"))) << "a kind must be chosen";
    EXPECT_FALSE(tappable(fl("bar0"))) << "the panel lies over the rows";

    struct Case {
        int kind;
        std::string typed, kept, tip;
    };
    // By name the text is kept as typed, with its space. By id only the digits stay: "60a0-7 12"
    // loses the a, the dash and the space and becomes 600712.
    const Case cases[] = {
        {0, "林冲 ab12", "林冲 ab12", "请输入角色名"},
        {1, "60a0-7 12", "600712", "请输入角色ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The first round finds the kind panel open from the tap above. Closing the text panel
        // does not bring it back, so the second round has to open it.
        if (!find(fl("searchTypePanel"))) tap(fl("searchBtn"));
        const size_t pressesBefore = presses.size();
        const size_t rendersBefore = heardCount(GameFacade::RENDER_OK);
        tap(typePanel("btn" + std::to_string(c.kind)));
        EXPECT_EQ(presses.size(), pressesBefore) << "the panels' buttons press nothing";
        EXPECT_GT(heardCount(GameFacade::RENDER_OK), rendersBefore);
        EXPECT_FALSE(find(fl("searchTypePanel")));
        EXPECT_EQ(social->ssType, c.kind);
        EXPECT_EQ(textOf(inputPanel("tipTxt")), c.tip);
        EXPECT_EQ(textOf(inputPanel("inputTxt")), "");
        EXPECT_FALSE(shown(inputPanel("gxcj_txt")));
        type(inputPanel("inputTxt"), c.typed);
        EXPECT_EQ(textOf(inputPanel("inputTxt")), c.kept);
        tap(inputPanel("closeBtn"));
        EXPECT_FALSE(find(fl("searchInputPanel")));
    }
    EXPECT_FALSE(pending());
}

TEST_F(SocialSearch, TheTextGoesTrimmedUnlessItIsTooWide) {
    struct Case {
        std::string typed;
        std::string sent; // "" nothing sent
        std::string alert;
    };
    // Two limits work together. The input keeps at most 24 characters, so 26 letters are cut to a
    // through x. The check on sending counts a wide character as 2, so 13 of them fit the input
    // but measure 26 and are refused. Spaces go from inside the text too, and one of spaces alone
    // counts as empty.
    const Case cases[] = {
        {" 好 汉 ", "好汉", ""},
        {"梁山泊一百单八将聚义厅前", "梁山泊一百单八将聚义厅前", ""},   // 12 wide ones: 24
        {"梁山泊一百单八将聚义厅前好", "", "最多输入24个字符"},        // 13: 26
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx", ""}, // cut at 24 as typed
        {"   ", "", "请输入角色名或ID号！"},
        {"宋江", "", "不能搜索自己的ID和角色名！"},
    };
    openSocial();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t before = sent();
        openInput(0);
        type(inputPanel("inputTxt"), c.typed);
        tap(inputPanel("funBtn"));
        // The panel closes whether the text is sent or refused, so each case can start again from
        // searchBtn.
        EXPECT_FALSE(find(fl("searchInputPanel"))) << "the panel closes";
        if (!c.alert.empty()) {
            EXPECT_EQ(sent(), before);
            EXPECT_EQ(lastAlertMsg(), c.alert);
            while (find("a.alert")) closeAlert();
            continue;
        }
        ASSERT_EQ(sent(), before + 1);
        EXPECT_EQ(param("type"), "0");
        EXPECT_EQ(param("tun"), c.sent);
        EXPECT_EQ(param("page"), "1");
        // With this status no results screen opens, and the next case goes on from the same social
        // screen.
        reply({{"status", 1001}});
        EXPECT_EQ(lastAlertMsg(), "此角色昵称不存在！");
        EXPECT_EQ(stack().back(), FriendsListMediator::NAME) << "nobody found: the screen stays";
        while (find("a.alert")) closeAlert();
    }
}

TEST_F(SocialSearch, ResultsReplaceTheScreenAndPageThroughTheServer) {
    openSocial();
    const Json first = Json::array({{{"jsid", 600011}, {"mc", "好汉一"}, {"dj", 11}, {"vip", 2}, {"sex", 1}},
                                    {{"jsid", 600012}, {"mc", "好汉二"}, {"dj", 12}, {"vip", 0}, {"sex", 0}}});
    searchByName("好汉", found(first, 1, 1));
    EXPECT_EQ(top(2), (std::vector<std::string>{UserMapMediator::NAME, FriendSearchResultMediator::NAME}));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"FriendSearchResultMediator"});
    EXPECT_EQ(social->xIndex, Model::kResultList);
    // The results show the sex mark, its frame one above the value sent: sex 1 gives S2 and sex 0
    // gives S1. A vip of 0 gives no badge.
    EXPECT_EQ(resultRows(), (Rows{"好汉一 11 V2 S2", "好汉二 12 S1", "-", "-", "-", "-"}));
    // pager() reads the page text only when it is visible. The field is filled with 1/1 all the
    // same, as the next line reads it directly.
    EXPECT_EQ(pager(sr("")), "") << "1/1: no page text";
    EXPECT_EQ(textOf(sr("pageTxt")), "1/1");

    // The second of three pages, by the page asked.
    struct Case {
        const char* button;
        std::string page;
    };
    // Asks the model directly for page 2, as the single page answered above shows no arrows to
    // tap.
    social->searchFriendS("好汉", 0, 2);
    reply(found(rows(6, "汉", 600020), 2, 3));
    EXPECT_EQ(pager(sr("")), "<2/3>");
    for (const Case& c : {Case{"prevBtn", "1"}, Case{"nextBtn", "3"}}) {
        SCOPED_TRACE(c.button);
        const size_t renders = heardCount(GameFacade::RENDER_OK);
        tap(sr(c.button));
        EXPECT_EQ(presses.back(), c.button);
        EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders) << "no RENDER_OK after a results tap";
        expectRequest({.option = "social", .task = "sslj", .fields = {{"type", "0"}, {"tun", "好汉"}, {"page", c.page}}});
        // Each round is answered as page 2 of 3, even the one that asked for page 1. nextBtn then
        // asks for 3 and not 2, so the arrows count from the page the answer names, not from the
        // last one asked.
        reply(found(rows(6, "汉", 600020), 2, 3));
    }
    social->searchFriendS("好汉", 0, 3);
    reply(found(rows(1, "末", 600030), 3, 3));
    EXPECT_EQ(pager(sr("")), "<3/3");
    EXPECT_EQ(resultRows()[0], "末1 21 S2");
}

// The answer succeeds but its list is empty. The alert is the same as for status 1001, yet here
// the results screen opens, with six blank rows.
TEST_F(SocialSearch, AnEmptyResultStillOpensSixEmptyRows) {
    openSocial();
    searchByName("无名", found(Json::array()));
    EXPECT_EQ(lastAlertMsg(), "此角色昵称不存在！");
    closeAlert();
    EXPECT_EQ(stack().back(), FriendSearchResultMediator::NAME);
    EXPECT_EQ(resultRows(), (Rows{"-", "-", "-", "-", "-", "-"}));
    EXPECT_FALSE(shown(sr("bar0.sexMc")));
    EXPECT_FALSE(shown(sr("bar0.lvIcon")));
    const size_t before = sent();
    tap(sr("bar0"));
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(stack().back(), FriendSearchResultMediator::NAME) << "a row beyond the list does nothing";
}

TEST_F(SocialSearch, AResultRowOpensTheCityInPlaceOfTheResults) {
    openSocial();
    searchByName("好汉", found(rows(2, "好汉", 600010)));
    tap(sr("bar1"));
    EXPECT_EQ(UserMapOtherMediator::tuid, 600012u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "好汉2");
    // A visit from the results has its own type, apart from the 1 to 3 that the tabs of the social
    // screen pass.
    EXPECT_EQ(UserMapOtherMediator::type, 7u);
    // The city takes the place of the results on the stack, so only the home city lies below it
    // and the exit leads there.
    EXPECT_EQ(top(2), (std::vector<std::string>{UserMapMediator::NAME, UserMapOtherMediator::NAME}));
    EXPECT_EQ(task(), "qqwjccxx");
    reply(visited({{"gx", 2}}));
    tap(in("btnExit"));
    if (task() == "getCityInfo") reply(city());
    EXPECT_EQ(stack().back(), UserMapMediator::NAME) << "back leaves the social lists";
}

// No city was visited, so no tab is saved and the default one, the neighbours, opens. The social
// screen is a new one but draws the three neighbours already in the model. The friends were never
// loaded, so their tab asks for page 1.
TEST_F(SocialSearch, ClosedFromHomeTheNeighboursShowWithoutARequestAndTheFriendsAsk) {
    openSocial(page(rows(3, "邻", 600400)));
    searchByName("好汉", found(rows(2, "好汉", 600010)));
    const size_t before = sent();
    tap(sr("closeBtn"));
    EXPECT_EQ(top(2), (std::vector<std::string>{UserMapMediator::NAME, FriendsListMediator::NAME}));
    EXPECT_EQ(sent(), before) << "the neighbours the model holds";
    EXPECT_EQ(screen()->tab(), 1);
    EXPECT_EQ(screenRows()[0], "邻1 21");
    EXPECT_EQ(social->xIndex, Model::kNeighborList);
    tap(fl("topBtn0"));
    expectRequest({.option = "social", .task = "getfriendlist", .fields = {{"page", "1"}}});
    reply(page(rows(2)));
    EXPECT_EQ(screenRows()[0], "友1 21 ~");
}

TEST_F(SocialSearch, AfterAVisitFromTheFriendsTabClosingTheResultsOpensTheFriends) {
    openSocial();
    openTab(0, page(rows(2)));
    tap(fl("bar0"));
    reply(visited());
    tap(in("btnExit"));
    ASSERT_EQ(task(), "getfriendlist");
    reply(page(rows(2)));
    // After the visit the neighbours are asked for again, though openSocial() had loaded them, so
    // openTab() finds the request it needs.
    openTab(1, page(rows(3, "邻", 600400)));
    searchByName("好汉", found(rows(2, "好汉", 600010)));
    const size_t before = sent();
    tap(sr("closeBtn"));
    // Only the visit saved a tab. Moving to the neighbours and searching from there did not change
    // it, so the results close onto tab 0 and not onto the tab the search began on.
    EXPECT_EQ(screen()->tab(), 0) << "the friends tab saved before the visit";
    EXPECT_EQ(sent(), before) << "the friends the model holds";
    EXPECT_EQ(screenRows()[1], "友2 22 ~");
}

} // namespace
