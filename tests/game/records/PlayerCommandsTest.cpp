// What the player record's carried commands store from their replies and what
// they tell the screens: the arena, the VIP gift box, intelligence, the exchange.
#include <algorithm>

#include "CarriedFixture.h"
#include "model/StatusProxy.h"
#include "support/LoginSteps.h"
#include "view/ScreenRegistry.h"
#include "view/ZhanDouMediator.h"

namespace {

// Builds one row of a top list reply. The place is in both fields, so a row found later in the
// list tells which reply it came from.
Json rank(int place) {
    return {{"mc", "好汉" + std::to_string(place)}, {"pm", place}};
}

} // namespace

// The record keeps one flat list for the whole top list, and each reply fills the slots of its own
// page. The test fetches pages 0 and 2 and leaves a hole between them.
TEST_F(CarriedCommands, TopListIsFilledPageByPage) {
    hear({ReceiveServerEvent::RECEIVE_GET_LEITAI_TOP100});
    // The page is set on the record before the request and settles where the reply lands: page p
    // covers slots 5p to 5p + 4, so page 0 takes 0 to 4 and page 2 takes 10 to 14.
    user->paihang100Page = 0;
    user->getTop100S();
    reply({{"status", 0}, {"ph", {rank(1), rank(2), rank(3), rank(4), rank(5)}}});
    user->paihang100Page = 2;
    user->getTop100S();
    // A short page: the places it lacks stay empty.
    reply({{"status", 0}, {"ph", {rank(11), rank(12), rank(13)}}});

    // Three pages of five make 15, although the replies brought 5 + 3 = 8 rows. The list grows to
    // the end of the fetched page, not to its last row. The size is asserted because the checks
    // below index up to 14.
    ASSERT_EQ(user->paihang100Arr.size(), 15u);
    EXPECT_EQ(user->paihang100Arr[0]["pm"], 1) << "page 0 stays";
    EXPECT_EQ(user->paihang100Arr[4]["pm"], 5);
    EXPECT_TRUE(user->paihang100Arr[5].is_null()) << "page 1 was never fetched";
    EXPECT_EQ(user->paihang100Arr[10]["pm"], 11);
    EXPECT_EQ(user->paihang100Arr[12]["pm"], 13);
    EXPECT_TRUE(user->paihang100Arr[13].is_null());
    EXPECT_TRUE(user->paihang100Arr[14].is_null());
    // Neither reply carries a total, so this value does not come from the server's answer.
    EXPECT_EQ(user->paihang100PageTotal, 19);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_GET_LEITAI_TOP100).size(), 2u);

    // Clearing resets the page along with the list and the total; the page was still 2 from the
    // last fetch.
    user->clearLeiTai();
    EXPECT_TRUE(user->paihang100Arr.empty());
    EXPECT_EQ(user->paihang100PageTotal, 0);
    EXPECT_EQ(user->paihang100Page, 0);
}

// Checks how the arena reply is turned into the record's fields, some copied and some calculated,
// and that a failed reply leaves those values alone.
TEST_F(CarriedCommands, ArenaInformationAndItsFailure) {
    hear({ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO});
    user->getLeitaiInfoS();
    reply({{"status", 0},
           {"fwqsj", 1719830000},
           {"sycs", 3},
           {"ztzcs", 15},
           {"yzjcs", 1},
           {"xyyb", 20},
           {"klxt", 7},
           {"klsw", 40},
           {"sxsj", 58},
           {"sjlist", {{{"djid", 301}}}},
           {"dslist", {{{"pid", 9}, {"cd", 30}}}}});
    // 58 from the reply plus 2 gives 60.
    EXPECT_EQ(user->xcsxsj, 60) << "the server's waiting time and 2 seconds";
    // The reply has no such field: it is the total less what is left, 15 - 3 = 12.
    EXPECT_EQ(user->ytzcs, 12);
    EXPECT_EQ(user->sycs, 3);
    EXPECT_EQ(user->zjccyb, 20);
    EXPECT_EQ(user->klsw, 40);
    // The reply above has no "dt" key. The record must then hold an empty array and not null, so
    // that a reader can go through it without a check.
    EXPECT_TRUE(user->ltdt.is_array() && user->ltdt.empty()) << "no news is an empty list";
    EXPECT_EQ(user->dsList[0]["pid"], 9);

    // A failure stores nothing, says so and still lets the screen redraw.
    user->getLeitaiInfoS();
    // The refused reply carries values on purpose. Were they stored, sycs would become 0 and
    // xcsxsj 1 + 2 = 3, and the two checks below would show it.
    reply({{"status", 1001}, {"sycs", 0}, {"sxsj", 1}});
    EXPECT_EQ(user->sycs, 3);
    EXPECT_EQ(user->xcsxsj, 60);
    EXPECT_EQ(notices(), std::vector<std::string>{"获取挑战信息失败"});
    // One notification for each of the two replies, the failed one included.
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO).size(), 2u);
}

TEST_F(CarriedCommands, PurchaseOfTenChallenges) {
    hear({ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO});
    // The success reply does not carry this count, so the record has to raise it by itself, from 1
    // to 2.
    user->yzjcs = 1;
    user->zjdlcsS();
    // The two prices go different ways: "xyyb" (40) is stored in zjccyb, while "xhyb" (20) appears
    // in the notice as what was spent.
    reply({{"status", 0}, {"yb", 230}, {"sycs", 13}, {"ztzcs", 25}, {"xyyb", 40}, {"xhyb", 20}});
    EXPECT_EQ(user->yb, 230u);
    EXPECT_EQ(user->sycs, 13);
    // Calculated as for the arena information: 25 - 13 = 12.
    EXPECT_EQ(user->ytzcs, 12);
    EXPECT_EQ(user->zjccyb, 40);
    EXPECT_EQ(user->yzjcs, 2);
    EXPECT_EQ(notices(), std::vector<std::string>{"您花了20元宝补充了10次挑战次数！"});
    // The purchase has no notification of its own here. It is told under the arena information's
    // name, so a screen listening for that redraws for both.
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO).size(), 1u);

    // The day's four purchases are used up: a notice and nothing else.
    user->zjdlcsS();
    reply({{"status", 1002}});
    EXPECT_EQ(notices().back(), "您今天增加次数的机会已用完，每天最多有4次补充机会！");
    EXPECT_EQ(user->yzjcs, 2);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO).size(), 1u);
}

// Collecting empties the two waiting amounts, adds the prestige to the player's own, puts the
// items in the bag and shows a toast. A full bag gives a notice instead.
TEST_F(CarriedCommands, CollectionOfDarkIronAndPrestige) {
    hear({ReceiveServerEvent::RECEIVE_DUIHUAN_XUANTIE});
    user->shengwang = 1260;
    user->klsw = 40;
    user->klxt = 7;
    user->lqclS();
    // The prestige comes as a fraction. 1260 must become 1300 and the toast must say 40, so 40.6
    // loses its fraction; rounding would give 1301.
    reply({{"status", 0}, {"swzj", 40.6}, {"xtzj", 7}, {"list", {{{"djid", 601}, {"num", 7}}}}});
    EXPECT_EQ(user->klsw, 0);
    EXPECT_EQ(user->klxt, 0);
    EXPECT_EQ(user->shengwang, 1300);
    // The items arrive in the same reply and go into the bag model without another request.
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_DUIHUAN_XUANTIE).size(), 1u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"声望+40，玄铁+7"});

    user->lqclS();
    reply({{"status", 1001}});
    EXPECT_EQ(notices(), std::vector<std::string>{"不能领取！背包已满，请先整理或扩容！"});
    // The count is still the one from the first collection: the refusal sends the screens nothing
    // beyond its notice.
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_DUIHUAN_XUANTIE).size(), 1u);
}

TEST_F(CarriedCommands, CoolDownPurchaseClearsTheOpponentAmongTheFirstFour) {
    hear({ReceiveServerEvent::MIAO_LEITAI_CD});
    user->dsList = Json::array();
    // The id 9 stands at index 1 and again at index 4. The second one lies outside the first four,
    // so it shows where the search ends.
    for (int pid : {7, 9, 11, 12, 9})
        user->dsList.push_back({{"pid", pid}, {"cd", 30}});
    // The id is given as text here and as a number below. Both forms have to match the numeric
    // "pid" in the list.
    user->mLeiTaiCDS("9");
    reply({{"status", 0}});
    EXPECT_EQ(user->dsList[1]["cd"], 0);
    EXPECT_EQ(user->dsList[0]["cd"], 30);
    EXPECT_EQ(user->dsList[4]["cd"], 30) << "only the four opponents shown";
    EXPECT_EQ(bodies(ReceiveServerEvent::MIAO_LEITAI_CD).size(), 1u);

    // An id that is none of them changes nothing but is still reported.
    user->mLeiTaiCDS(404);
    reply({{"status", 0}});
    EXPECT_EQ(user->dsList[0]["cd"], 30);
    EXPECT_EQ(bodies(ReceiveServerEvent::MIAO_LEITAI_CD).size(), 2u);

    // Opponent 7 is in the list at index 0, so it is the status alone that keeps its waiting time
    // at 30 and holds back the notification.
    user->mLeiTaiCDS(7);
    reply({{"status", 1003}});
    EXPECT_EQ(user->dsList[0]["cd"], 30);
    EXPECT_EQ(bodies(ReceiveServerEvent::MIAO_LEITAI_CD).size(), 2u);
}

// A success replaces the opponents and the waiting time, here 298 + 2 = 300. A refusal changes
// neither and is not passed on to the screens.
TEST_F(CarriedCommands, OpponentRefreshAddsTwoSecondsToTheWait) {
    hear({ReceiveServerEvent::SHUAXIN_LEITAI_DUISHOU});
    user->updateLeiTaiDs();
    reply({{"status", 0}, {"dslist", {{{"pid", 3}}}}, {"sxsj", 298}});
    EXPECT_EQ(user->xcsxsj, 300);
    EXPECT_EQ(user->dsList[0]["pid"], 3);
    user->updateLeiTaiDs(1);
    // Had this reply been stored, the list would be empty and the wait 5 + 2 = 7.
    reply({{"status", 1002}, {"dslist", Json::array()}, {"sxsj", 5}});
    EXPECT_EQ(user->xcsxsj, 300);
    EXPECT_EQ(bodies(ReceiveServerEvent::SHUAXIN_LEITAI_DUISHOU).size(), 1u);
}

TEST_F(CarriedCommands, ArenaReplayOpensOnlyWithABattleRecord) {
    ScreenRegistry::addScreen(ZhanDouMediator::NAME, [](const auto& view) {
        return std::make_shared<StandInScreen>(ZhanDouMediator::NAME, view);
    });
    hear({ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO});
    // Kept for comparison after the refusal, which must leave the open screens exactly as they
    // are.
    const auto stackBefore = stack();

    // An expired entry: the notice and the fresh news.
    user->lthfS(5);
    // This failure still carries "dt". The record takes the fresh list from it and tells the arena
    // screen, unlike the refusal that follows.
    reply({{"status", 1001}, {"dt", {{{"id", 6}}}}});
    EXPECT_EQ(notices(), std::vector<std::string>{"此条信息已过期！"});
    EXPECT_EQ(user->ltdt[0]["id"], 6);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO).size(), 1u);

    // A refusal carries no battle: the server's message, no battle screen.
    user->lthfS(6);
    reply({{"status", 1005}, {"message", "录像不存在"}});
    EXPECT_EQ(notices().back(), "录像不存在");
    EXPECT_TRUE(bodies(GameFacade::SWITCH_WINDOW).empty());
    EXPECT_EQ(stack(), stackBefore);

    // The two sides of the recorded battle. The whole object is compared below, so it must reach
    // the battle screen unchanged.
    const Json battle{{"gf", {{"xm", "林冲"}}}, {"fy", {{"xm", "高俅"}}}};
    user->lthfS(6);
    reply({{"status", 0}, {"zdsj", battle}});
    // The mode and the target are static members of the battle screen, through which the replay is
    // handed over.
    EXPECT_EQ(ZhanDouMediator::fightMode, 10);
    EXPECT_EQ(ZhanDouMediator::attackTarget, battle);
    ASSERT_EQ(bodies(GameFacade::SWITCH_WINDOW).size(), 1u);
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
}

TEST_F(CarriedCommands, TitleUpgradeOnlyOnSuccess) {
    hear({ReceiveServerEvent::RECEIVE_TISHENG_JUEWEI, ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO});
    user->upgradeJueWeiS();
    // The refusal names a title as well. It must not be stored, so the optional stays without a
    // value.
    reply({{"status", 1002}, {"dqjw", "都尉"}});
    EXPECT_FALSE(user->juewei);
    // Compares the length of the log with the number of loading notifications in it. Equal sizes
    // mean that nothing else was sent, however many times the loading sign was switched.
    EXPECT_TRUE(heard->log.size() == bodies(GameFacade::SHOW_LOADING).size());

    user->upgradeJueWeiS();
    reply({{"status", 0},
           {"dqjw", "都尉"},
           {"xjjw", "校尉"},
           {"dqjc", 8},
           {"xjjc", 12},
           {"swz", 300},
           {"sjlist", Json::array()},
           {"list", Json::array()}});
    EXPECT_EQ(user->juewei, std::optional<std::string>("都尉"));
    EXPECT_EQ(user->jwjcNext, 12);
    EXPECT_EQ(user->shengwang, 300);
    const auto names = heard->names();
    // The order matters here, not just the presence: the entry right after the title's
    // notification must be the arena's, with nothing between them.
    const auto tisheng = std::find(names.begin(), names.end(), ReceiveServerEvent::RECEIVE_TISHENG_JUEWEI);
    ASSERT_NE(tisheng, names.end());
    EXPECT_EQ(*(tisheng + 1), ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO);
}

// The three answers to a claim differ in whom they tell: 1001 gives a notice, 1002 goes to the
// pop-up, and 0 marks the box, fills the bag and also goes to the pop-up.
TEST_F(CarriedCommands, DailyGiftBoxClaim) {
    hear({ReceiveServerEvent::RECEIVE_LINGQULIBAO});
    // Two unclaimed boxes. Box number 2 is the entry at index 1, so a mix-up of number and index
    // would mark the wrong one.
    user->bxlist = Json{{{"bh", 1}, {"zt", 0}}, {{"bh", 2}, {"zt", 0}}};

    user->sendLQLB(2);
    reply({{"status", 1001}, {"message", "今天已经领过了"}});
    EXPECT_EQ(notices(), std::vector<std::string>{"今天已经领过了"});
    EXPECT_TRUE(bodies(ReceiveServerEvent::RECEIVE_LINGQULIBAO).empty());

    // Short of a recharge: the pop-up hears it, the boxes stay as they were.
    user->sendLQLB(2);
    reply({{"status", 1002}, {"je", 50}});
    ASSERT_EQ(bodies(ReceiveServerEvent::RECEIVE_LINGQULIBAO).size(), 1u);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_LINGQULIBAO)[0]["je"], 50);
    EXPECT_EQ(user->bxlist[1]["zt"], 0);

    user->sendLQLB(2);
    reply({{"status", 0}, {"list", {{{"djid", 31}, {"num", 1}}}}});
    EXPECT_EQ(user->lbIndex, 2);
    EXPECT_EQ(user->bxlist[1]["zt"], 1);
    EXPECT_EQ(user->bxlist[0]["zt"], 0);
    EXPECT_EQ(bag->list().size(), 1u);
    // One from the recharge answer and one from this success; the 1001 answer added none.
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_LINGQULIBAO).size(), 2u);
}

TEST_F(CarriedCommands, VipInformationGoesThroughTheLevelProperty) {
    hear({ReceiveServerEvent::RECEIVE_GET_VIPINFO});
    // Starts the level below the reply's 3, so that the reply counts as a rise. The second half of
    // the test repeats the same level to show the other case.
    user->setVipLevel(1); // the login's
    user->sendGetVipInfo();
    reply({{"status", 0}, {"vip", 3}, {"yxq", "2024-09-30"}, {"xjcz", 500}});
    EXPECT_EQ(user->vipLevel(), 3);
    EXPECT_EQ(user->vipLeftTime, "2024-09-30");
    EXPECT_EQ(user->vipNextLvYB, 500);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_GET_VIPINFO).size(), 1u);
    // The rise asked the city record for the gift boxes.
    EXPECT_EQ(task(), "hqmrjllb");
    reply({{"status", 0}, {"bxlist", {{{"bh", 3}, {"zt", 0}}}}});
    ASSERT_EQ(user->bxlist.size(), 1u);
    EXPECT_EQ(user->bxlist[0]["bh"], 3);

    // The same level again asks nothing.
    const size_t sent = http().requests().size();
    user->sendGetVipInfo();
    reply({{"status", 0}, {"vip", 3}});
    EXPECT_EQ(http().requests().size(), sent + 1);
}

TEST_F(CarriedCommands, IntelligenceFailureEmptiesTheList) {
    hear({ReceiveServerEvent::RECEIVE_JUNQING});
    user->getJunQing(0);
    reply({{"status", 0}, {"wfjqlist", {{{"id", 1}}, {{"id", 2}}}}});
    EXPECT_EQ(user->wjjqList.size(), 2u);
    user->getJunQing(1);
    // The failed reply brings a list too. The record must end up empty, with neither the two old
    // entries nor this one.
    reply({{"status", 1001}, {"wfjqlist", {{{"id", 3}}}}});
    EXPECT_TRUE(user->wjjqList.empty());
    ASSERT_EQ(bodies(ReceiveServerEvent::RECEIVE_JUNQING).size(), 2u);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_JUNQING)[1]["status"], 1001);
}

// Every reply empties both lists; only a success fills them, each from its own key
// when the reply carries it.
TEST_F(CarriedCommands, IntelligenceFillsBothListsOnlyOnSuccess) {
    hear({ReceiveServerEvent::RECEIVE_JUNQING});
    // Json::array makes an array whatever is put in it, so the enemy's single entry stays a list
    // of one.
    const Json own = Json::array({Json{{"jqid", 1}}, Json{{"jqid", 2}}});
    const Json enemy = Json::array({Json{{"jqid", 7}}});
    // One reply with the list sizes expected after it. The label is printed when a check fails,
    // since the rows share the same lines of code.
    struct Row {
        const char* what;
        Json reply;
        size_t own, enemy;
    } rows[] = {
        {"both", {{"status", 0}, {"wfjqlist", own}, {"dfjqlist", enemy}}, 2, 1},
        {"the enemy list alone", {{"status", 0}, {"dfjqlist", enemy}}, 0, 1},
        {"the own list alone", {{"status", 0}, {"wfjqlist", own}}, 2, 0},
        {"a list that is none", {{"status", 0}, {"wfjqlist", "x"}, {"dfjqlist", 5}}, 0, 0},
        {"refused", {{"status", 1001}, {"wfjqlist", own}, {"dfjqlist", enemy}}, 0, 0},
    };
    size_t sent = 0;
    for (const auto& row : rows) {
        // Each list starts with an old entry, so a size of 0 proves that the list was emptied and
        // not merely left unfilled.
        user->wjjqList = Json::array({Json{{"jqid", 99}}});
        user->djjqList = Json::array({Json{{"jqid", 98}}});
        user->getJunQing(1);
        reply(row.reply);
        EXPECT_EQ(user->wjjqList.size(), row.own) << row.what;
        EXPECT_EQ(user->djjqList.size(), row.enemy) << row.what;
        // The count goes up by one in each round, so every row must send exactly one notification,
        // the refused one too.
        ASSERT_EQ(bodies(ReceiveServerEvent::RECEIVE_JUNQING).size(), ++sent) << row.what;
        EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_JUNQING).back()["status"], row.reply["status"]) << row.what;
    }
}

TEST_F(CarriedCommands, ExchangeSucceedsOnlyOnStatusZero) {
    auto guide = facade().retrieve<StatusProxy>();
    // Expected outcome of one exchange. A null notification means none at all, which differs from
    // one whose body is 0.
    struct Row {
        int status;
        Json notified; // null: none
        const char* notice;
        bool flag;
        const char* toast;
    };
    // The success has to be the last row: it sets guide flag 15, and nothing clears the flag
    // between the rounds, so a later row expecting 0 would read 1.
    for (const Row& row :
         {Row{1050, nullptr, "铜钱不足", false, nullptr}, Row{1045, 0, "今日兑换已满", false, nullptr},
          Row{0, 1, nullptr, true, "兑换成功"}}) {
        SCOPED_TRACE(row.status);
        // A new listener for each row, taken away at the end of the round. The exact lists checked
        // below would otherwise still hold the earlier rows' entries.
        hear({ReceiveServerEvent::RECEIVE_EXCHANGE});
        user->exchange(Json{{"rId", 3}, {"tId", 2}, {"tAm", 500}});
        reply({{"status", row.status}, {"message", row.notice ? row.notice : ""}});
        const auto told = bodies(ReceiveServerEvent::RECEIVE_EXCHANGE);
        if (row.notified.is_null()) {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0], row.notified);
        }
        EXPECT_EQ(notices(), row.notice ? std::vector<std::string>{row.notice} : std::vector<std::string>{});
        EXPECT_EQ(guide->getStatus(15), row.flag ? 1 : 0);
        EXPECT_EQ(toasts(), row.toast ? std::vector<std::string>{row.toast} : std::vector<std::string>{});
        facade().removeMediator("CarriedLog");
    }
}

// Covers commands that store little and mainly forward. The point is which ones pass a failed
// reply to the screens and which keep it back.
TEST_F(CarriedCommands, ChatAndLotteryPassTheirRepliesOn) {
    hear({GameFacade::RECEIVE_WORLD_MSG, GameFacade::FERESH_WORLD_MSG, GameFacade::SEND_MSG_SUCCESS,
          GameFacade::CANCEL_PINGBI_CHAT, ReceiveServerEvent::CHOUJIANG_INFO,
          ReceiveServerEvent::LATE_CHOUJIANG, ReceiveServerEvent::CHOU_JIANG});
    user->getWorldMsg();
    reply({{"status", 1003}, {"lt", {"a"}}});
    user->circleWorldMsg();
    reply({{"status", 0}, {"lt", {"b"}}});
    user->sendPrivateMsg2("hi", "林冲");
    reply({{"status", 1001}});
    user->CancelPingBi(0, 1, 88);
    reply({{"status", 0}});
    // The chat answers are forwarded whatever their status: world messages with 1003 and even the
    // message named for success with 1001.
    EXPECT_EQ(bodies(GameFacade::RECEIVE_WORLD_MSG)[0]["status"], 1003);
    EXPECT_EQ(bodies(GameFacade::FERESH_WORLD_MSG)[0]["lt"][0], "b");
    EXPECT_EQ(bodies(GameFacade::SEND_MSG_SUCCESS)[0]["status"], 1001);
    EXPECT_EQ(bodies(GameFacade::CANCEL_PINGBI_CHAT).size(), 1u);

    user->getCJInfo();
    reply({{"status", 1002}});
    // The lottery's information is passed on with a failure too, whereas the two commands below
    // stay silent unless the status is 0.
    EXPECT_EQ(bodies(ReceiveServerEvent::CHOUJIANG_INFO)[0]["status"], 1002);
    user->lateCJ();
    reply({{"status", 1001}});
    EXPECT_TRUE(bodies(ReceiveServerEvent::LATE_CHOUJIANG).empty());
    user->lateCJ();
    reply({{"status", 0}});
    EXPECT_EQ(bodies(ReceiveServerEvent::LATE_CHOUJIANG).size(), 1u);
    user->chouJiang(5, "");
    reply({{"status", 1001}, {"yp", 1}});
    EXPECT_TRUE(bodies(ReceiveServerEvent::CHOU_JIANG).empty());
    user->chouJiang(5, "2");
    reply({{"status", 0}, {"yp", 990}, {"list", {{{"djid", 31}}}}});
    // A draw that succeeds also brings the silver that is left, and the record takes it over: 990.
    EXPECT_EQ(user->yl, 990u);
    EXPECT_EQ(bodies(ReceiveServerEvent::CHOU_JIANG).size(), 1u);
}
