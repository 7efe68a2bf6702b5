// Another player's city: the load, the view, the action row by visit and relation,
// browsing, the tavern's rules, the occupation box and the ways out.
#include "game/home/OtherCitySteps.h"
#include "view/JiangLingAllListMediator.h"
#include "view/JiangLingJiuGuanMediator.h"
#include "view/LiuyanMediator.h"
#include "view/ResListMediator.h"
#include "view/UserInfoTitleMediator.h"

using rt::Json;
using Row = std::vector<std::string>;

namespace {

class OtherCity : public OtherCitySteps {};

TEST_F(OtherCity, AVisitAsksForTheCityAndDrawsItOnTheReply) {
    // The visit is made by hand here instead of with openVisit, so that the state between the
    // request and the reply can be checked.
    openHome();
    UserMapOtherMediator::depth = 0;
    UserMapOtherMediator::tuid = 600123;
    UserMapOtherMediator::type = 7;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
    EXPECT_EQ(task(), "qqwjccxx");
    EXPECT_EQ(param("tuid"), "600123");
    EXPECT_EQ(param("type"), "7");
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"}) << "the home city stays until the reply";
    EXPECT_TRUE(facade().hasProxy("FriendAndEnemyListProxy"));
    reply(visited());
    EXPECT_EQ(layer("r"), std::vector<std::string>{"otherhome"});
    EXPECT_EQ(UserMapOtherMediator::depth, 1);
    // The owner in the header, the levels, the bubbles; what only the home shows is hidden.
    EXPECT_EQ(frameOf(in("mcHead")), 2);
    EXPECT_EQ(textOf(in("mcHead.txtUName")), "林冲");
    EXPECT_EQ(textOf(in("mcHead.txtID")), "600123");
    EXPECT_EQ(textOf(in("mcHead.zuoci_mc.chTxt")), "第12位");
    EXPECT_EQ(numberIn(in("btnZS.mcDJ.mcNum")), "7");
    EXPECT_EQ(numberIn(in("btnJL.mcDJ.mcNum")), "8");
    // The record's jzzt starts with 1, which gives the mine a bubble of this class but not the
    // hand cursor, as it is not ready to be dug.
    ASSERT_TRUE(other()->bubble(0));
    EXPECT_EQ(other()->bubble(0)->className(), "ovra_bssj");
    for (const char* hidden :
         {"mcJYB", "btnRW", "btnMore", "btnChat", "btnShou", "mcHead.mcZLB", "btnZS.mcQz"})
        EXPECT_FALSE(shown(in(hidden))) << hidden;
    EXPECT_FALSE(find(in("btnKS"))->buttonMode());
    EXPECT_TRUE(facade().hasMediator(UserInfoTitleMediator::NAME));
    EXPECT_EQ(lastBody(GameFacade::RENDER_OK), Json());
}

TEST_F(OtherCity, APlayerWhoIsGoneSendsTheVisitorBack) {
    openHome();
    UserMapOtherMediator::tuid = 1;
    UserMapOtherMediator::type = 7;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
    reply({{"status", 1021}});
    EXPECT_EQ(lastAlertMsg(), "该玩家已不存在！");
    EXPECT_EQ(stack().back(), "UserMapMediator");
    // The home city was not taken off the stage while the request was on its way, so it is still
    // there after a refused visit.
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"});
}

class OtherCityBackground : public OtherCitySteps,
                            public ::testing::WithParamInterface<std::pair<uint32_t, double>> {};

// The slice moves with the last digit of the owner's id: 600120 starts at 0 and 600129 at 315,
// which is nine steps of 35.
TEST_P(OtherCityBackground, IsTheSliceOfTheOwnersLastDigit) {
    const auto [owner, x] = GetParam();
    openHome();
    visit(visited({{"tuid", owner}}), 7, owner);
    ASSERT_TRUE(other()->background());
    EXPECT_EQ(other()->background()->bitmapData()->draws().at(0).source.x, x);
    // Index 0 keeps the background behind everything else in the city's clip.
    EXPECT_EQ(other()->thisMc->getChildIndex(other()->background().get()), 0);
}
INSTANTIATE_TEST_SUITE_P(Owners, OtherCityBackground,
                         ::testing::Values(std::pair<uint32_t, double>{600120, 0},
                                           std::pair<uint32_t, double>{600129, 315}));

struct RowCase {
    uint32_t type;
    Json with;
    Row row;
};
class OtherCityRow : public OtherCitySteps, public ::testing::WithParamInterface<RowCase> {};

// The row depends on the visit kind, the relation gx and the flags. A set is_sl or is_sy adds the
// gift for a friend on kinds 7 and 4; is_jhy adds the friend request for gx 2 but not for 0 or 3;
// is_dj adds the rob button on kind 6 but not on 7. Kind 5 drops even the delete button.
TEST_P(OtherCityRow, FollowsTheVisitAndTheRelation) {
    const RowCase c = GetParam();
    openVisit(visited(c.with), c.type);
    EXPECT_EQ(other()->row(), c.row);
    for (size_t i = 0; i < c.row.size(); ++i) {
        EXPECT_TRUE(shown(in(c.row[i]))) << c.row[i];
        // The buttons close up from the left with no gaps: 50, 112, 174, 236.
        EXPECT_EQ(find(in(c.row[i]))->x(), 50 + 62.0 * i) << c.row[i];
    }
    // btnLY and btnExit are missing from this list because every case has them in its row.
    // btnToHome must stay hidden on a first city.
    for (const char* name : {"btnJia", "btnGift", "btnDel", "btnJie", "btnToHome"})
        if (std::find(c.row.begin(), c.row.end(), name) == c.row.end()) {
            EXPECT_FALSE(shown(in(name))) << name;
        }
}
INSTANTIATE_TEST_SUITE_P(
    Keys, OtherCityRow,
    ::testing::Values(RowCase{7, {{"gx", 1}, {"is_sl", 1}}, {"btnGift", "btnLY", "btnDel", "btnExit"}},
                      RowCase{4, {{"gx", 1}, {"is_sy", 2}}, {"btnGift", "btnLY", "btnDel", "btnExit"}},
                      RowCase{6, {{"gx", 1}}, {"btnLY", "btnDel", "btnExit"}},
                      RowCase{7, {{"gx", 2}, {"is_jhy", 1}}, {"btnJia", "btnLY", "btnExit"}},
                      RowCase{7, {{"gx", 0}, {"is_jhy", 0}}, {"btnLY", "btnExit"}},
                      RowCase{7, {{"gx", 3}, {"is_jhy", 1}, {"is_dj", 1}}, {"btnLY", "btnExit"}},
                      RowCase{6, {{"gx", 2}, {"is_dj", 1}}, {"btnJie", "btnLY", "btnExit"}},
                      RowCase{4, {{"gx", 3}, {"is_dj", 0}}, {"btnLY", "btnExit"}},
                      RowCase{5, {{"gx", 1}}, {"btnLY", "btnExit"}}));

TEST_F(OtherCity, WithoutARelationTheKeyIsTheVisitAlone) {
    Json record = visited({{"is_jhy", 1}});
    // visited() fills in gx 1 by default, so the key has to be erased to get a record without a
    // relation.
    record.erase("gx");
    openVisit(record, 7);
    EXPECT_EQ(other()->row(), (Row{"btnLY", "btnExit"}));
}

TEST_F(OtherCity, ASecondCityOnTheWayEndsTheRowWithTheWayHome) {
    standIns({"LiuyanMediator"});
    openVisit(visited());
    EXPECT_EQ(other()->row().back(), "btnExit");
    tap(in("btnLY"));
    EXPECT_EQ(stack().back(), "LiuyanMediator");
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    // Coming back from the message board loads the city again, and drawing it counts as a second
    // one: the depth goes from 1 to 2, and above 1 the row ends with btnToHome in place of
    // btnExit.
    EXPECT_EQ(task(), "qqwjccxx");
    reply(visited());
    EXPECT_EQ(UserMapOtherMediator::depth, 2);
    EXPECT_EQ(other()->row().back(), "btnToHome");
    tap(in("btnToHome"));
    // The way home clears the whole depth and leaves a single entry on the stack, whereas btnExit
    // takes one step back.
    EXPECT_EQ(UserMapOtherMediator::depth, 0);
    EXPECT_EQ(stack(), (std::vector<std::string>{"UserMapMediator"}));
}

TEST_F(OtherCity, TheBackButtonLowersTheDepthAndGoesBack) {
    openVisit(visited());
    tap(in("btnExit"));
    EXPECT_EQ(UserMapOtherMediator::depth, 0);
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"});
}

TEST_F(OtherCity, TheBoxOpensOnlyWhileItOffersItself) {
    openVisit(visited({{"gx", 1}, {"box", 1}}), 7);
    EXPECT_EQ(frameOf(in("btnBao")), 1);
    tap(in("btnBao"));
    EXPECT_EQ(task(), "openBox");
    EXPECT_EQ(param("toplayersid"), "600123");
    reply({{"status", 0}, {"tq", 50000}, {"hqtq", 300}});
    EXPECT_EQ(lastAlertMsg(), "恭喜您获得300铜钱\n手气不错，明天再来吧！");
    // Frame 1 offers the box and frame 2 shows it as taken. After that a tap must send nothing.
    EXPECT_EQ(frameOf(in("btnBao")), 2);
    closeAlert();
    const size_t sent = http().requests().size();
    tap(in("btnBao"));
    EXPECT_EQ(http().requests().size(), sent);
}

TEST_F(OtherCity, ABoxForNoFriendShowsItsThirdFrame) {
    // The box is on offer in the record (1), but gx 2 is no friend, so the third frame wins.
    openVisit(visited({{"gx", 2}, {"box", 1}}), 7);
    EXPECT_EQ(frameOf(in("btnBao")), 3);
}

// Moves through a list of three from index 0 to 2. The previous button is hidden at the first
// entry and the next button at the last, while the middle one shows both. The F buttons belong to
// friends' visits (kind 1).
TEST_F(OtherCity, BrowsingStopsAtBothEndsOfTheList) {
    openHome();
    const Json list = Json::array(
        {{{"id", 600121}, {"mc", "甲"}}, {{"id", 600122}, {"mc", "乙"}}, {{"id", 600123}, {"mc", "丙"}}});
    visit(visited({{"list", list}, {"index", 0}}), 1, 600121);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600121u);
    EXPECT_FALSE(shown(in("btnPrevF")));
    EXPECT_TRUE(shown(in("btnNextF")));
    EXPECT_FALSE(shown(in("btnPrevB")));
    tap(in("btnNextF"));
    EXPECT_EQ(task(), "qqwjccxx");
    EXPECT_EQ(param("tuid"), "600122");
    // A step along the list asks with type 0, and both id and name come from the list entry.
    EXPECT_EQ(param("type"), "0");
    EXPECT_EQ(UserMapOtherMediator::tuname, "乙");
    reply(visited());
    // The reply names 600123 as its tuid and has no list, yet the id stays at 600122: while
    // browsing, the list loaded first decides which city this is.
    EXPECT_EQ(UserMapOtherMediator::tuid, 600122u);
    EXPECT_TRUE(shown(in("btnPrevF")));
    EXPECT_TRUE(shown(in("btnNextF")));
    tap(in("btnNextF"));
    reply(visited());
    EXPECT_EQ(other()->nowIndex(), 2);
    EXPECT_TRUE(shown(in("btnPrevF")));
    EXPECT_FALSE(shown(in("btnNextF")));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"otherhome"}) << "reloaded in place";
}

TEST_F(OtherCity, EnemiesBrowseWithTheirOwnButtons) {
    openHome();
    const Json list = Json::array({{{"id", 1}, {"mc", "甲"}}, {{"id", 2}, {"mc", "乙"}}});
    // Kind 3 starts at index 1 of two entries, already the end of the list, so the B pair shows
    // just its previous button.
    visit(visited({{"list", list}, {"index", 1}}), 3, 2);
    EXPECT_TRUE(shown(in("btnPrevB")));
    EXPECT_FALSE(shown(in("btnNextB")));
    EXPECT_FALSE(shown(in("btnPrevF")));
}

TEST_F(OtherCity, AFriendsVisitWithoutAListBecomesASingleVisit) {
    openHome();
    // Without a list there is nothing to browse, so kind 1 turns into 6 and the id is taken from
    // the record, 600124, not the 600100 that was asked for.
    visit(visited({{"tuid", 600124}, {"gx", 1}, {"jzzt", "0,0,0,0,0,0"}}), 1, 600100);
    EXPECT_EQ(UserMapOtherMediator::type, 6u);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600124u);
    for (const char* name : {"btnPrevF", "btnNextF", "btnPrevB", "btnNextB"})
        EXPECT_FALSE(shown(in(name))) << name;
    EXPECT_EQ(other()->row(), (Row{"btnLY", "btnDel", "btnExit"})) << "key 61";
    EXPECT_FALSE(other()->tavernOpen()) << "no longer the friends' tavern rule";
}

struct TavernCase {
    uint32_t type;
    Json with;
    bool open;
    int tugx;
};
class OtherCityTavern : public OtherCitySteps, public ::testing::WithParamInterface<TavernCase> {};

TEST_P(OtherCityTavern, OpensByWhoHoldsTheCityTheVisitAndTheTavernsMark) {
    const TavernCase c = GetParam();
    standIns({"JiangLingJiuGuanMediator"});
    // -1 is a value no case expects, so a match below shows that drawing the city has set tugx. In
    // the closed cases tugx is not compared, and their 0 has no meaning.
    JiangLingJiuGuanMediator::tugx = -1;
    openVisit(visited(c.with), c.type);
    EXPECT_EQ(other()->tavernOpen(), c.open);
    if (c.open) {
        EXPECT_EQ(JiangLingJiuGuanMediator::tugx, c.tugx);
    }
    tap(in("btnZM"));
    EXPECT_EQ(stack().back(), c.open ? "JiangLingJiuGuanMediator" : "UserMapOtherMediator");
    if (c.open) {
        EXPECT_EQ(JiangLingJiuGuanMediator::tuid, 600123);
        EXPECT_EQ(JiangLingJiuGuanMediator::tulv, 20);
    }
}
// On kind 7 the tavern opens when the visitor's own general holds the city, with tugx 2, and stays
// shut when nobody does. A friend's visit opens it with tugx 1. On an enemy's visit holding the
// city does not help, but a 4 in entry 4 of jzzt opens it. On kind 6 a 5 there keeps it shut.
INSTANTIATE_TEST_SUITE_P(
    Rules, OtherCityTavern,
    ::testing::Values(
        TavernCase{7, Json::object(), false, 0},
        TavernCase{7, {{"uid", 500123}, {"status", 1001}, {"gid", 3}}, true, 2},
        TavernCase{1, {{"list", {{{"id", 600123}, {"mc", "林冲"}}}}, {"index", 0}}, true, 1},
        TavernCase{3,
                   {{"uid", 500123},
                    {"status", 1001},
                    {"gid", 3},
                    {"list", {{{"id", 600123}, {"mc", "林冲"}}}},
                    {"index", 0}},
                   false,
                   0},
        TavernCase{3,
                   {{"jzzt", "0,0,0,0,4,0"}, {"list", {{{"id", 600123}, {"mc", "林冲"}}}}, {"index", 0}},
                   true,
                   1},
        TavernCase{6, {{"jzzt", "0,0,0,0,5,0"}}, false, 0}));

TEST_F(OtherCity, ACityWithoutAGeneralShowsTheAttackButtonAndNoBox) {
    openVisit(visited());
    EXPECT_FALSE(shown(in("mcHead.mcZLB")));
    EXPECT_TRUE(shown(in("btnZhan")));
}

TEST_F(OtherCity, AHeldCityShowsItsGeneralAndTheBlinkingDeclaration) {
    openVisit(held(700001));
    EXPECT_TRUE(shown(in("mcHead.mcZLB")));
    EXPECT_FALSE(shown(in("btnZhan"))) << "attacked through the garrison pop-up";
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcTX.mcTK")));
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcTX.mcSY")));
    EXPECT_EQ(textOf(in("mcHead.mcZLB.txtZhanXY")), "此城归我");
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcZhanXY")));
    // The declaration blinks: its box is hidden at first, visible after 5 seconds and hidden again
    // after 8.
    advance(5000);
    EXPECT_TRUE(shown(in("mcHead.mcZLB.mcZhanXY")));
    EXPECT_TRUE(shown(in("mcHead.mcZLB.txtZhanXY")));
    advance(3000);
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcZhanXY")));
}

TEST_F(OtherCity, ThePlayersOwnGeneralsReadyMarkShowsAtOnceWithTheTimeOver) {
    openVisit(held(500123, {{"time", 0}}));
    EXPECT_TRUE(shown(in("mcHead.mcZLB.mcTX.mcSY")));
}

TEST_F(OtherCity, ThePlayersOwnGeneralsReadyMarkCountsDownFromTheTime) {
    openVisit(held(500123, {{"time", 90}}));
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcTX.mcSY")));
    // One second short of the 90 the mark must still be hidden; the next second brings it out.
    advance(89000);
    EXPECT_FALSE(shown(in("mcHead.mcZLB.mcTX.mcSY")));
    advance(1000);
    EXPECT_TRUE(shown(in("mcHead.mcZLB.mcTX.mcSY")));
}

TEST_F(OtherCity, TheSecondsCountTheHoldersTimeAndCopper) {
    openVisit(held(500123, {{"time", 10}, {"dzljtq", 12.5}, {"tqzzl", 0.5}}));
    // The body is the number of seconds passed. Four of them take the time from 10 to 6 and add 4
    // × 0.5 copper to 12.5, which makes 14.5.
    facade().sendNotification(GameFacade::SECOND_TIMER, Json(4));
    EXPECT_EQ((*other()->nowRole())["time"], 6);
    EXPECT_DOUBLE_EQ(rt::toNumber((*other()->nowRole())["dzljtq"]), 14.5);
    // Ten seconds pass with 6 left, so the time stops at 0 and copper is earned for those 6 alone:
    // 14.5 + 3 = 17.5.
    facade().sendNotification(GameFacade::SECOND_TIMER, Json(10));
    EXPECT_EQ((*other()->nowRole())["time"], 0);
    EXPECT_DOUBLE_EQ(rt::toNumber((*other()->nowRole())["dzljtq"]), 17.5);
}

TEST_F(OtherCity, TheBuildingsOpenTheirScreensWithTheOwner) {
    standIns({"ResListMediator", "JiangLingAllListMediator"});
    openVisit(visited());
    tap(in("btnLD"));
    EXPECT_EQ(stack().back(), "ResListMediator");
    EXPECT_EQ(ResListMediator::tab, 1);
    EXPECT_EQ(ResListMediator::tuid, 600123);
    EXPECT_EQ(ResListMediator::userInfo, (Json{{"name", "林冲"}, {"level", 20}, {"sex", 0}, {"lddj", 5}}));
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    // Going back has requested the city again, so it needs its record before the next building can
    // be tapped.
    reply(visited());
    tap(in("btnJL"));
    EXPECT_EQ(stack().back(), "JiangLingAllListMediator");
    EXPECT_EQ(JiangLingAllListMediator::tuid, 600123);
}

TEST_F(OtherCity, ALockedTerritoryAndABlockedBoardOpenNothing) {
    standIns({"ResListMediator", "LiuyanMediator"});
    // A locked territory has 锁 where the level would be. Its tap opens no screen and says nothing
    // but still reports RENDER_OK, while the blocked board answers with an alert.
    openVisit(visited({{"lddj", "锁"}, {"isly", 0}}));
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(in("btnLD"));
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    tap(in("btnLY"));
    EXPECT_EQ(lastAlertMsg(), "您已被该玩家屏蔽留言！");
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
}

TEST_F(OtherCity, ThePendingStrategyGoesToTheVisitedCity) {
    // The flag is static and set before the visit. The city uses it up once it is drawn: it clears
    // the flag and sends the strategy request for the visited owner.
    UserMapOtherMediator::isCL = true;
    openVisit(held(500123));
    EXPECT_FALSE(UserMapOtherMediator::isCL);
    EXPECT_EQ(task(), "szgfcl");
    EXPECT_EQ(param("tuid"), "600123");
}

TEST_F(OtherCity, LeavingTakesTheWidgetsAndTimersAlong) {
    standIns({"LiuyanMediator"});
    openVisit(held(500123, {{"time", 90}}));
    // Holding the pointer keeps the mediator alive after it has left the stage, so its emptied
    // record and background can still be checked.
    auto city = other();
    tap(in("btnLY"));
    EXPECT_FALSE(facade().hasMediator(UserInfoTitleMediator::NAME));
    EXPECT_FALSE(city->nowRole());
    EXPECT_FALSE(city->background());
    // 100 seconds run past the 90 of the countdown, so a timer left behind would fire on a city
    // that has already dropped its record.
    advance(100000);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"LiuyanMediator"});
}

} // namespace
