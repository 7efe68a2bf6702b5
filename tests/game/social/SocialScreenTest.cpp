// The social screen: the tab it opens on, what each tab shows and asks, the
// pager, the rows, a row's visit, the focus, and closing it.
#include "game/social/SocialSteps.h"

using rt::Json;
using Rows = std::vector<std::string>;
using Model = FriendAndEnemyListProxy;

namespace {

// Plays the social screen as a player would: a tap leaves a request pending, reply() answers it,
// and the checks read the model, the screen stack and the rows as short texts such as "友1 21 ~".
// openSocial() or another way onto the screen comes first, and openSocial() also fills `social`.
// openTab() fails when the tab sends nothing, so it fits a tab not yet loaded, while a tab already
// loaded is tapped directly. The default tab and the first-time flags are static, so SetUp resets
// them before each test.
class SocialScreen : public SocialSteps {};

TEST_F(SocialScreen, OpensOnTheNeighboursWithTheGuideFlagAndItsOwnName) {
    openSocial();
    EXPECT_EQ(guide->getStatus(30), 1);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"FriendsListMediator"});
    EXPECT_EQ(screen()->tab(), 1);
    EXPECT_EQ(social->xIndex, Model::kNeighborList);
    EXPECT_EQ(frameOf(fl("topBtn1")), 2);
    EXPECT_EQ(frameOf(fl("topBtn0")), 1);
    EXPECT_EQ(screenRows(), (Rows{"邻1 21", "邻2 22", "邻3 23", "-", "-", "-"}));
    EXPECT_TRUE(shown(fl("funBtn")));
    EXPECT_TRUE(shown(fl("searchBtn")));
    EXPECT_EQ(pager(fl("")), "") << "no page text on the neighbours";
}

// Opens the screen by switchTo because the more menu's path in openSocial() expects the
// neighbours' request. The enemies' request then proves that defTab alone picks the tab when no
// status is saved.
TEST_F(SocialScreen, TheDefaultTabOpensUnlessASavedStatusOfZeroOrMoreWins) {
    openHome();
    UserMapOtherMediator::depth = 0;
    FriendsListMediator::defTab = 2;
    stage::switchTo(FriendsListMediator::NAME, stage::ShowLevel::Push);
    EXPECT_EQ(task(), "getBlacklist");
    reply(page(rows(2, "敌", 600300)));
    EXPECT_EQ(screen()->tab(), 2);
    openTab(0, page(rows(2)));
    tap(fl("bar0"));
    reply(visited());
    EXPECT_EQ(FriendsListMediator::defTab, 1) << "the removal puts the default back";
    // Set apart from the saved tab so that the two can be told from each other. The visit saved
    // tab 0; were 0 taken for "nothing saved", the way back would ask getBlacklist.
    FriendsListMediator::defTab = 2;
    tap(in("btnExit"));
    EXPECT_EQ(task(), "getfriendlist") << "the friends tab saved wins";
    reply(page(rows(2)));
    EXPECT_EQ(screen()->tab(), 0);
    EXPECT_EQ(screen()->status, Json(0));
}

// By the time of the loop each tab has been answered once, tab 1 by openSocial() and tabs 0 and 2
// by openTab(), so no tap there may send anything.
TEST_F(SocialScreen, EachTabShowsItsListAndAsksOnlyTheFirstTime) {
    openSocial();
    // The extra fields go into each row: the vip text "2" gives V2, jiu 1 the J, box 0 no B and
    // feel 9 the ~9. The level 21 is 20 plus the row's number.
    openTab(0, page(rows(6, "友", 600500, {{"jiu", 1}, {"box", 0}, {"feel", 9}, {"vip", "2"}}), 1, 2));
    EXPECT_EQ(social->xIndex, Model::kFriendList);
    EXPECT_EQ(screenRows()[0], "友1 21 V2 J ~9");
    EXPECT_FALSE(shown(fl("funBtn")));
    EXPECT_FALSE(shown(fl("searchBtn")));
    EXPECT_EQ(pager(fl("")), "1/2>");
    openTab(2, page(rows(2, "敌", 600300, {{"is_dj", 1}}), 2, 3));
    EXPECT_EQ(screenRows(), (Rows{"敌1 21 !", "敌2 22 !", "-", "-", "-", "-"}));
    EXPECT_EQ(pager(fl("")), "<2/3>");

    // Shown again, each tab draws what the model holds.
    for (int tab : {0, 1, 2, 1}) {
        SCOPED_TRACE(tab);
        const size_t before = sent();
        tap(fl("topBtn" + std::to_string(tab)));
        EXPECT_EQ(sent(), before);
        // The model numbers its lists one above the tabs: tab 0 is list 1, the friends, and tab 2
        // is list 3, the enemies.
        EXPECT_EQ(social->xIndex, tab + 1);
    }
    EXPECT_EQ(screenRows()[0], "邻1 21");
}

// The left arrow needs a page before this one and the right arrow a page after it: 2 of 3 shows
// both, 3 of 3 only the left, 1 of 1 neither. Both buttons ask for the same task and differ in sx,
// 0 from the arrow and 1 from funBtn.
TEST_F(SocialScreen, TheNeighboursPageArrowsFollowTheirPagesWithoutAPageText) {
    openSocial(page(rows(2, "邻", 600400), 2, 3));
    EXPECT_EQ(pager(fl("")), "<>");
    tap(fl("nextBtn"));
    expectRequest({.option = "social", .task = "getRandFriend", .fields = {{"type", "1"}, {"sx", "0"}}});
    reply(page(rows(1, "邻", 600400), 3, 3));
    EXPECT_EQ(pager(fl("")), "<");
    tap(fl("funBtn"));
    expectRequest({.option = "social", .task = "getRandFriend", .fields = {{"type", "1"}, {"sx", "1"}}});
    reply(page(rows(3, "新", 600400), 1, 1));
    EXPECT_EQ(screenRows()[0], "新1 21");
    EXPECT_EQ(pager(fl("")), "");
}

TEST_F(SocialScreen, TheFriendPagesTurnThroughTheCache) {
    openSocial();
    openTab(0, page(rows(6), 1, 2));
    tap(fl("nextBtn"));
    expectRequest({.option = "social", .task = "getfriendlist", .fields = {{"page", "2"}}});
    reply(page(rows(2, "后"), 2, 2));
    EXPECT_EQ(pager(fl("")), "<2/2");
    const size_t before = sent();
    tap(fl("prevBtn"));
    EXPECT_EQ(sent(), before) << "page 1 from the cache";
    // rows() sends no feel, so the friendship mark shows with no number after it.
    EXPECT_EQ(screenRows()[0], "友1 21 ~");
    EXPECT_EQ(pager(fl("")), "1/2>");
    // No friends: an empty page without its text.
    social->friendCache.reset();
    // With the cache cleared this tap has to ask again; page 2 was answered above, and from the
    // cache it would leave no request for the reply below.
    tap(fl("nextBtn"));
    reply({{"status", 1108}});
    EXPECT_EQ(screenRows(), (Rows{"-", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(pager(fl("")), "<") << "page 2 of 2, no page text over no friends";
}

TEST_F(SocialScreen, RowsDrawTheirMarksByTab) {
    // The vip of 1e300 lies far beyond the badge's frames and must end on the last one. rowText()
    // takes 1 from the frame, so V5 is frame 6.
    openSocial(page(Json::array({{{"jsid", 600401}, {"mc", "林冲"}, {"dj", 24}, {"vip", 1e300}, {"sex", 1},
                                  {"jiu", 1}, {"box", 1}, {"is_dj", 1}}})));
    EXPECT_EQ(screenRows()[0], "林冲 24 V5") << "no marks on the neighbours; the badge's last frame";
    EXPECT_NEAR(need(fl("bar0.nameTxt"))->y(), need(fl("bar0.vipTxt"))->y(), 3) << "badge and name on one line";

    // Numbers sent as text count like numbers: jiu "0" shows no wine, and feel "0" still shows as
    // ~0. The is_dj of the first friend draws nothing, as that mark belongs to the enemies tab.
    const Json friends = Json::array({{{"jsid", 600501}, {"mc", "阮小二"}, {"dj", 24}, {"vip", "3"}, {"jiu", 1},
                                       {"box", 1}, {"feel", 88}, {"is_dj", 1}},
                                      {{"jsid", 600502}, {"mc", "阮小五"}, {"dj", 22}, {"vip", 0}, {"jiu", "0"},
                                       {"box", 0}, {"feel", "0"}}});
    openTab(0, page(friends));
    EXPECT_EQ(screenRows(), (Rows{"阮小二 24 V3 J B ~88", "阮小五 22 ~0", "-", "-", "-", "-"}));
    EXPECT_LT(need(fl("bar0.vipTxt"))->y(), need(fl("bar0.nameTxt"))->y()) << "the badge above the name";
    EXPECT_GT(need(fl("bar0.nameTxt"))->y(), need(fl("bar1.nameTxt"))->y()) << "a VIP's name moves down";
    EXPECT_TRUE(shown(fl("bar0.lvIcon")));
    EXPECT_FALSE(shown(fl("bar2.lvIcon")));

    // A negative vip, here as text, shows no badge. The first enemy also carries jiu and feel,
    // which this tab leaves out, so only is_dj 1 adds a mark.
    openTab(2, page(Json::array({{{"jsid", 600301}, {"mc", "方腊"}, {"dj", 40}, {"vip", "-3"}, {"is_dj", 1},
                                  {"jiu", 1}, {"feel", 5}},
                                 {{"jsid", 600302}, {"mc", "王庆"}, {"dj", 33}, {"is_dj", 0}}})));
    EXPECT_EQ(screenRows(), (Rows{"方腊 40 !", "王庆 33", "-", "-", "-", "-"}));
    EXPECT_EQ(textOf(fl("bar0.shipTxt")), "");
}

// Taps the second row on each tab. Its id is the base plus 2, as in 600400 + 2 = 600402, the
// model's yIndex counts rows from 1, and the visit's type is the tab plus 1.
TEST_F(SocialScreen, ARowVisitsItsPlayersCityFromEachTab) {
    struct Case {
        int tab;
        Json answer;
        uint32_t tuid;
        std::string name;
    };
    const Case cases[] = {
        {1, page(rows(2, "邻", 600400)), 600402, "邻2"},
        {0, page(rows(2, "友", 600500)), 600502, "友2"},
        {2, page(rows(2, "敌", 600300)), 600302, "敌2"},
    };
    openSocial(cases[0].answer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // The neighbours are already on show from openSocial(), and tapping their tab again would
        // send nothing, which openTab() takes as a failure.
        if (screen()->tab() != c.tab) openTab(c.tab, c.answer);
        tap(fl("bar1"));
        EXPECT_EQ(UserMapOtherMediator::tuid, c.tuid);
        EXPECT_EQ(UserMapOtherMediator::tuname, c.name);
        EXPECT_EQ(UserMapOtherMediator::type, static_cast<uint32_t>(c.tab + 1));
        EXPECT_EQ(social->yIndex(), 2);
        EXPECT_EQ(screen()->status, Json(c.tab));
        EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
        expectRequest({.option = "city", .task = "qqwjccxx", .fields = {{"tuid", std::to_string(c.tuid)}}});
        reply(visited());
        // Back on the same tab, which asks again.
        tap(in("btnExit"));
        // The visit took the screen down, so the one made on the way back asks for its list again
        // and needs this answer before its tab can be checked.
        reply(c.answer);
        EXPECT_EQ(screen()->tab(), c.tab);
        EXPECT_EQ(stack().back(), FriendsListMediator::NAME);
    }
}

// The list holds two players, so bar2 is the first row past its end and bar5 the last row on the
// screen.
TEST_F(SocialScreen, ATapBeyondTheListSendsNothing) {
    openSocial(page(rows(2, "邻", 600400)));
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    const size_t before = sent();
    for (const char* row : {"bar2", "bar5"}) {
        tap(fl(row));
        EXPECT_EQ(presses.back(), row) << "the press itself is told";
    }
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders) << "not even RENDER_OK";
    EXPECT_EQ(stack().back(), FriendsListMediator::NAME);
    // This tab is already open, so the tap changes no list; it shows that RENDER_OK follows a tap
    // even then, and is missing only for the empty rows.
    tap(fl("topBtn1"));
    EXPECT_GT(heardCount(GameFacade::RENDER_OK), renders) << "another tap ends with RENDER_OK";
}

TEST_F(SocialScreen, NoTapsWhileTheFocusIsOff) {
    openSocial();
    facade().sendNotification(GameFacade::DISABLE_ALL_FOCUS);
    EXPECT_FALSE(tappable(fl("bar0")));
    EXPECT_FALSE(tappable(fl("topBtn0")));
    facade().sendNotification(GameFacade::ENABLE_ALL_FOCUS);
    EXPECT_TRUE(tappable(fl("bar0")));
    tap(fl("topBtn0"));
    EXPECT_EQ(task(), "getfriendlist");
}

// The page number lives in the model and outlasts the screen. The enemies were left on page 2, so
// the way back asks for page 2 and not for the first.
TEST_F(SocialScreen, BackFromAVisitTheSameTabAsksAgainForItsPage) {
    openSocial();
    openTab(2, page(rows(6, "敌", 600300), 1, 3));
    tap(fl("nextBtn"));
    reply(page(rows(6, "次", 600310), 2, 3));
    tap(fl("bar0"));
    reply(visited());
    ASSERT_EQ(stack().back(), UserMapOtherMediator::NAME);
    EXPECT_FALSE(social->blacklistback) << "dropped with the screen";
    tap(in("btnExit"));
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"page", "2"}}});
    reply(page(rows(6, "次", 600310), 2, 3));
    EXPECT_EQ(screen()->tab(), 2);
    EXPECT_EQ(screenRows()[0], "次1 21");
}

TEST_F(SocialScreen, CloseGoesBackAndResetsTheModel) {
    openSocial();
    openTab(2, page(rows(2, "敌", 600300), 3, 3));
    tap(fl("closeBtn"));
    // The home city may or may not ask for its data here, so the reply is given only when that
    // request is the one waiting.
    if (task() == "getCityInfo") reply(city());
    EXPECT_EQ(stack().back(), UserMapMediator::NAME);
    // The list index returns to the friends, although the enemies tab was open when the screen
    // closed.
    EXPECT_EQ(social->xIndex, Model::kFriendList);
    EXPECT_TRUE(social->blackList.empty());
    EXPECT_EQ(social->pageOf(Model::kBlackList), 3) << "the enemy page stays";
    settle();
    // From the home city again: the enemies ask for that page.
    tap(at("btnMore"));
    tap(at("menuMc.btnShejiao"));
    reply(page(rows(1, "邻", 600400)));
    // The enemy list was emptied by the close but its page number was not, so the first request
    // after it names page 3.
    tap(fl("topBtn2"));
    expectRequest({.option = "social", .task = "getBlacklist", .fields = {{"page", "3"}}});
}

} // namespace
