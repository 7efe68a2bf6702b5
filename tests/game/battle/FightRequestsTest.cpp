// The fight requests: what each sends, who answers statuses 21 to 998, and one
// status table per reply handler (the result, the prompt, the notification, what
// is parsed and what the generals, the bag and the player record get).
#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/AttackMonsterProxy.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"
#include "view/ZhanDouMediator.h"

using rt::Json;
using RSE = ReceiveServerEvent;

namespace {

// The five notifications that count as an answer when replies() filters the log. The alerts, the
// loading overlay and YP_BZ are heard too but stay out of the count. SetUp lists the same five
// again for listen(), so a new reply name has to go in both places, or replies() never finds it.
const std::vector<std::string> kReplyNames{RSE::RECEIVE_ATTACK_MONSTER, RSE::RECEIVE_OCCUPY,
                                           RSE::RECEIVE_ZI_JIU, RSE::RECEIVE_JIU_BR, RSE::DA_LEI_TAT};

// A small record: one unit a side, one round.
Json withRecord(Json reply) {
    // Takes the reply by value and writes over any wjxm, begin or round it already has, so the
    // caller's object stays as it was and each row can add its own fields around the same battle.
    reply["wjxm"] = "宋江";
    reply["begin"] =
        Json::array({{{"hid", 11}, {"sac", 100}, {"hpmax", 100}}, {{"hid", 21}, {"sac", 50}, {"hpmax", 50}}});
    // One action, read from left to right: a plain attack (1) by unit 11 from column 1 with no
    // skill (0), its own hit points at 100, striking unit 21 down to 0 hit points.
    reply["round"] = Json::array({"1.11.1.0.100.d:21_0_0"});
    return reply;
}

} // namespace

// Boots the game, logs its notifications and keeps handles to the proxies that replies write into.
// A test either sends a request and answers it through the connection, or calls a reply handler
// directly with made-up JSON. The battle model is replaced for each row by fresh(), while the
// player, generals, bag and city live through the whole test, so a row that checks one of those
// must reset it first.
class FightRequestsTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        heard = listen({RSE::RECEIVE_ATTACK_MONSTER, RSE::RECEIVE_OCCUPY, RSE::RECEIVE_ZI_JIU,
                        RSE::RECEIVE_JIU_BR, RSE::DA_LEI_TAT, RSE::RECEIVE_ERROR_TIP,
                        GameFacade::SHOW_LOADING, GameFacade::YP_BZ},
                       "FightLog");
        user = facade().retrieve<UserInfoProxy>();
        generals = facade().retrieve<JiangLingProxy>();
        bag = facade().retrieve<BackageProxy>();
        city = facade().retrieve<CityInfoProxy>();
        user->playerId = 500123;
        user->nickname = "宋江";
        // General 71 starts with no hit points and no city, so the 35 and the 880 that later
        // replies bring show up as changes and can't be left over from the start.
        generals->updateGen(
            {{"generals", Json::array({{{"gid", 71}, {"smz", 0}, {"tuid", 0}, {"czzt2", "1"}}})}});
        am = ModelTable::ensure<AttackMonsterProxy>();
    }

    // The command's own fields, in order (the connection's come after `ssn`).
    std::vector<std::pair<std::string, std::string>> sent() const {
        // Reads the request that is still waiting for its answer. It has to be called between the
        // send and the reply, and gives an empty list when nothing is waiting.
        std::vector<std::pair<std::string, std::string>> out;
        if (!pending()) return out;
        for (const auto& kv : pending()->query) {
            // Stops instead of skipping, because everything from ssn onwards belongs to the
            // connection and would make the comparison depend on session values.
            if (kv.first == "ssn") break;
            out.push_back(kv);
        }
        return out;
    }
    // Walks the log backwards so the newest alert wins. The text for no alert differs from the
    // empty string that an alert without a tag gives, so the two cases can be told apart in a
    // table.
    std::string lastTag() const {
        for (auto it = heard->log.rbegin(); it != heard->log.rend(); ++it)
            if (it->name == RSE::RECEIVE_ERROR_TIP) return it->body.value("tag", "");
        return "(no alert)";
    }
    std::string lastMsg() const {
        for (auto it = heard->log.rbegin(); it != heard->log.rend(); ++it)
            if (it->name == RSE::RECEIVE_ERROR_TIP) return it->body.value("msg", "");
        return "";
    }
    // The type field of the newest alert. Here 0 stands both for no alert and for an alert without
    // a type.
    int lastKind() const {
        for (auto it = heard->log.rbegin(); it != heard->log.rend(); ++it)
            if (it->name == RSE::RECEIVE_ERROR_TIP) return it->body.value("type", 0);
        return 0;
    }
    // The reply notifications heard, by name.
    std::vector<std::string> replies() const {
        std::vector<std::string> out;
        for (const auto& h : heard->log)
            if (std::find(kReplyNames.begin(), kReplyNames.end(), h.name) != kReplyNames.end())
                out.push_back(h.name);
        return out;
    }
    // A fresh model for the next row of a table.
    void fresh() {
        // Drops the old log as well as the old model, since a notification left from the row
        // before would be counted by replies() or found by lastTag(). The new model is registered
        // with the facade, so the test and the game hold the same object.
        heard->log.clear();
        am = std::make_shared<AttackMonsterProxy>();
        facade().registerProxy(am);
    }

    // One row of a handler's status table: what a reply of that status yields.
    struct Row {
        int status;
        uint32_t result;
        std::string tag; // the alert raised, "(no alert)"
        bool notified;   // the reply notification went out
        bool parsed;     // the record was read
    };
    // Gives a fresh model the reply (the status and these fields around a small
    // record) through the handler, and checks the row.
    void expectRow(const Row& row, void (AttackMonsterProxy::*handler)(const Json&),
                   Json fields = Json::object()) {
        // fresh() comes first, so result, the parsed units and the log start empty for every row.
        // The status is written after the caller's fields and therefore wins over one they might
        // hold.
        fresh();
        fields["status"] = row.status;
        (am.get()->*handler)(withRecord(fields));
        EXPECT_EQ(am->result, row.result) << row.status;
        EXPECT_EQ(lastTag(), row.tag) << row.status;
        // Compares the exact number, so a handler that notifies twice fails as well as one that
        // stays silent.
        EXPECT_EQ(replies().size(), row.notified ? 1u : 0u) << row.status;
        // withRecord() always supplies two units, so a filled beginArray shows that the handler
        // read the record, and an empty one that it stopped before it.
        EXPECT_EQ(!am->beginArray.empty(), row.parsed) << row.status;
    }

    std::shared_ptr<NotificationLog> heard;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<AttackMonsterProxy> am;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST_F(FightRequestsTest, EachRequestSendsItsFieldsInOrderWithItsOverlay) {
    struct Case {
        const char* what;
        std::function<void()> send;
        Fields fields;
        int overlay;
    } cases[] = {
        {"stage",
         [&] { am->attackMonster(1, 2, 3, 1); },
         {{"option", "fight"}, {"task", "cg"}, {"type", "1"}, {"fast", "1"}, {"nd", "2"}, {"dgbh", "3"}},
         2},
        {"city attack, paid",
         [&] {
             // The keys are given in another order than they are expected in: cl comes first here
             // and last in the request. The order sent is set by the request code and not by the
             // caller's object. The numbers go out as text.
             am->occupyCity({{"cl", 2}, {"gid", 71}, {"tuid", 880}, {"cr", 1}, {"hyp", 1}});
         },
         {{"option", "fight"},
          {"task", "occupy"},
          {"gid", "71"},
          {"tuId", "880"},
          {"cr", "1"},
          {"hyp", "1"},
          {"cl", "2"}},
         2},
        {"city attack",
         [&] {
             // With hyp at 0 the field is left out of the request altogether instead of being sent
             // as 0. Compare the paid case above, where it stands between cr and cl.
             am->occupyCity({{"cl", 3}, {"gid", 71}, {"tuid", 880}, {"cr", 1}, {"hyp", 0}});
         },
         {{"option", "fight"}, {"task", "occupy"}, {"gid", "71"}, {"tuId", "880"}, {"cr", "1"}, {"cl", "3"}},
         2},
        {"counter-attack",
         [&] {
             am->ziJiu({{"cl", 1}, {"gid", 71}});
         },
         {{"option", "fight"}, {"task", "zj"}, {"gid", "71"}, {"cl", "1"}},
         2},
        {"rescue, paid",
         [&] {
             // Here hyp goes after cl, the other way round from the city attack, so the two
             // requests can't share one expected list.
             am->jiuBR({{"cl", 1}, {"gid", 71}, {"tuid", 9}, {"hyp", 1}});
         },
         {{"option", "fight"}, {"task", "jbr"}, {"gid", "71"}, {"tuId", "9"}, {"cl", "1"}, {"hyp", "1"}},
         2},
        {"arena",
         [&] { am->daLeiTai(Json(900)); },
         {{"option", "dalei"}, {"task", "dlt"}, {"tuid", "900"}},
         1},
    };
    for (const auto& c : cases) {
        heard->log.clear();
        c.send();
        EXPECT_EQ(sent(), c.fields) << c.what;
        // An ASSERT, because the next line reads the last log entry, which doesn't exist if
        // nothing was heard. That line also requires the loading notification to be the newest
        // one.
        ASSERT_TRUE(heard->heard(GameFacade::SHOW_LOADING)) << c.what;
        EXPECT_EQ(heard->log.back().body, c.overlay) << c.what;
        // Answers the request before the next case sends its own, as sent() looks at whatever is
        // pending.
        reply({{"status", 0}});
    }
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(9), 1) << "a stage battle was sent";
}

TEST_F(FightRequestsTest, TheStageHandlerAnswersSharedStatusesTheCityFightsLeaveThemToTheConnection) {
    am->attackMonster(1, 1, 1);
    // The price in the question comes from cgxyyp: 12 here appears as 12 in the text below. The
    // handler also sends its reply notification, which the city attack further down does not.
    reply({{"status", 888}, {"cgxyyp", 12}});
    EXPECT_EQ(lastTag(), "qianggong");
    EXPECT_EQ(lastMsg(), "军粮不足！花12银票可以强攻，确定强攻？");
    EXPECT_EQ(replies(), std::vector<std::string>{RSE::RECEIVE_ATTACK_MONSTER});

    // Without this the stage's alert and notification would still be in the log, and the check for
    // no replies would fail on them.
    heard->log.clear();
    am->occupyCity({{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    reply({{"status", 888}, {"message", "x"}});
    EXPECT_EQ(lastTag(), "topUp") << "the connection's army-food alert";
    EXPECT_TRUE(replies().empty());
}

// Runs every status through one model preset to 7. A status that sets the result replaces the 7;
// 888 only asks its question, so the 7 must survive, which the table writes as 99. An unlisted
// status such as 1234 ends as a plain failure without a reply notification.
TEST_F(FightRequestsTest, StageHandlerStatusTable) {
    struct Case {
        int status;
        uint32_t result; // 99: unchanged
        std::string tag;
        bool notified;
        bool parsed;
    } cases[] = {
        {0, 0, "(no alert)", true, true},    {1002, 0, "(no alert)", true, true},
        {1001, 1, "(no alert)", true, true}, {68, 2, "ypbz", false, false},
        {888, 99, "qianggong", true, false}, {1048, 2, "sdbx", true, false},
        {1003, 2, "cgcscz", true, false},    {1234, 2, "fail", false, false},
    };
    // The mode is static and carries over from one test to the next, so each handler test sets its
    // own. In the replay modes 3 and 10 this handler ignores the status, and the table below would
    // not hold.
    ZhanDouMediator::fightMode = 1;
    for (const auto& c : cases) {
        fresh();
        am->result = 7;
        am->attack_MonsterHandler(withRecord({{"status", c.status},
                                              {"cs", 3},
                                              {"lshf", 40},
                                              {"xyxhyp", 15},
                                              {"cgxyyp", 6},
                                              {"message", "今日次数已用完"}}));
        EXPECT_EQ(am->result, c.result == 99 ? 7u : c.result) << c.status;
        EXPECT_EQ(lastTag(), c.tag) << c.status;
        EXPECT_EQ(replies().size(), c.notified ? 1u : 0u) << c.status;
        EXPECT_EQ(!am->beginArray.empty(), c.parsed) << c.status;
        // cs is taken at the two statuses with result 0 and stays 0 elsewhere, although each reply
        // carries 3. The next line separates those two: 1002 sets bbym and 0 does not.
        EXPECT_EQ(am->cs, c.status == 0 || c.status == 1002 ? 3u : 0u) << c.status;
        EXPECT_EQ(am->bbym, c.status == 1002) << c.status;
    }
    fresh();
    am->attack_MonsterHandler({{"status", 68}, {"xyxhyp", 15}});
    // The price of 15 travels as the body of YP_BZ, and that must be the newest notification, so
    // it goes out after the alert tagged ypbz.
    ASSERT_TRUE(heard->heard(GameFacade::YP_BZ));
    EXPECT_EQ(heard->log.back().body, 15);
    fresh();
    am->attack_MonsterHandler({{"status", 1048}, {"lshf", 40}});
    EXPECT_EQ(lastMsg(), "您的武将生命值为零，无法战斗，是否花40铜钱疗伤？");
    EXPECT_EQ(lastKind(), 2);
    fresh();
    // This alert shows the server's own message unchanged, while 1048 above builds its question
    // around the lshf amount. Their types differ too, 1 here and 2 there.
    am->attack_MonsterHandler({{"status", 1003}, {"message", "今日次数已用完"}});
    EXPECT_EQ(lastMsg(), "今日次数已用完");
    EXPECT_EQ(lastKind(), 1);
}

TEST_F(FightRequestsTest, AWonStageTakesItsRewardsTheGeneralsAndTheDrop) {
    ZhanDouMediator::fightMode = 1;
    am->attack_MonsterHandler(
        withRecord({{"status", 0},
                    {"hqjy", 120},
                    {"cj", 1},
                    {"ginfo", Json::array({{{"gid", 71}, {"smz", 35}}})},
                    {"dlmc", "金刚石"},
                    {"dlsl", 2},
                    {"dliid", "Ico012"},
                    {"list", Json::array({{{"wid", 1}, {"djid", 5}, {"mc", "金刚石"}, {"num", 2}}})},
                    {"dhnr1", ""},
                    {"dhnr2", "第二章"}}));
    EXPECT_EQ(am->huoQuJingYan, 120u);
    EXPECT_EQ(am->cj, 1u);
    EXPECT_EQ((*generals->getGenById(71))["smz"], 35);
    EXPECT_EQ(am->dlmc, "金刚石");
    EXPECT_EQ(am->dlsl, 2u);
    EXPECT_EQ(am->dliid, "Ico012");
    ASSERT_EQ(bag->list().size(), 1u);
    // Presence is asserted before the dereference. An empty dhnr1 and a missing one mean different
    // things, which is why the model holds an optional and not a plain string.
    ASSERT_TRUE(am->dhnr1.has_value());
    EXPECT_EQ(*am->dhnr1, "") << "the empty text ends a chapter";
    EXPECT_EQ(am->dhnr2, "第二章");

    // A later reply: no dhnr1 leaves it unset; a drop without a list leaves the bag.
    am->attack_MonsterHandler(withRecord({{"status", 0}, {"dlmc", "铁盔"}, {"cj", 0}}));
    // The second reply goes to the same model on purpose, without fresh(), to show what one reply
    // carries over to the next. The text and the experience are reset, the drop's name is
    // replaced, and cj stays 1 even though this reply says 0.
    EXPECT_FALSE(am->dhnr1.has_value());
    EXPECT_EQ(am->huoQuJingYan, 0u) << "no hqjy: none gained";
    EXPECT_EQ(am->cj, 1u) << "a card draw once granted stays";
    EXPECT_EQ(am->dlmc, "铁盔");
    EXPECT_EQ(bag->list().size(), 1u);
}

// The same number means different things to different handlers: 1002 is result 0 with bbym for a
// stage, but result 1 here, where 1004 plays that part. The statuses can't be moved into one
// shared table.
TEST_F(FightRequestsTest, CityAttackStatusTable) {
    ZhanDouMediator::fightMode = 4;
    const Row rows[] = {
        {0, 0, "(no alert)", true, true},    {1004, 0, "(no alert)", true, true},
        {1002, 1, "(no alert)", true, true}, {1001, 3, "(no alert)", true, false},
        {1048, 2, "zdbx", true, false},      {1005, 2, "sjwd", true, false},
        {1100, 2, "fail", false, false},
    };
    for (const auto& row : rows) {
        expectRow(row, &AttackMonsterProxy::occupyCityHandler, {{"gid", 71}, {"message", "需要等待"}});
        // The general's id is kept at every status, including the refusals, as all rows send gid
        // 71.
        EXPECT_EQ(am->gid, 71u);
        EXPECT_EQ(am->bbym, row.status == 1004) << row.status;
    }
    // Reads the alert of the last row, 1100, so it has to stand before the next fresh() clears the
    // log.
    EXPECT_EQ(lastKind(), 1);

    // Taken without a fight: the army food and the general's city.
    fresh();
    // No record comes with this status, so the handler must not need one. It writes 33 to the
    // player's army food and moves general 71 from city 0 to 880.
    am->occupyCityHandler({{"status", 1001}, {"gid", 71}, {"jl", 33}, {"tuid", 880}});
    EXPECT_EQ(user->junliang(), 33u);
    EXPECT_EQ((*generals->getGenById(71))["tuid"], 880);
    fresh();
    am->occupyCityHandler({{"status", 1005}, {"message", "需要等待"}});
    EXPECT_EQ(lastMsg(), "需要等待");
    EXPECT_EQ(lastKind(), 2);
}

TEST_F(FightRequestsTest, CounterAttackWonAtStatusZeroTakesTheCityBackAt1004ItDoesNot) {
    ZhanDouMediator::fightMode = 5;
    const std::pair<Row, int32_t> rows[] = {
        {{0, 0, "(no alert)", true, true}, 500123}, {{1004, 0, "(no alert)", true, true}, 77},
        {{1001, 1, "(no alert)", true, true}, 77},  {{1048, 2, "zdbx", true, false}, 77},
        {{1200, 2, "fail", false, false}, 77},
    };
    for (const auto& [row, occupier] : rows) {
        // Put back for each row, because the city outlives fresh(). After status 0 it holds the
        // player's id 500123, and the rows that follow would otherwise start from that instead of
        // 77.
        city->occupyUId = 77;
        expectRow(row, &AttackMonsterProxy::ziJiuHandler, {{"gid", 71}});
        EXPECT_EQ(city->occupyUId, occupier) << row.status;
    }
}

TEST_F(FightRequestsTest, RescueStatusTable) {
    ZhanDouMediator::fightMode = 6;
    const Row rows[] = {{0, 0, "(no alert)", true, true},    {1004, 0, "(no alert)", true, true},
                        {1001, 1, "(no alert)", true, true}, {1021, 2, "hypjj", true, false},
                        {1048, 2, "zdbx", true, false},      {1300, 2, "fail", false, false}};
    for (const auto& row : rows) {
        expectRow(row, &AttackMonsterProxy::jiuBRHandler, {{"gid", 71}, {"hqjl", 20}, {"xyxhyp", 8}});
        // All rows send hqjl 20, but it is taken only with results 0 and 1. At 1021, which merely
        // offers a paid rescue, it stays 0.
        EXPECT_EQ(am->hqjl, row.result < 2 ? 20u : 0u) << row.status;
    }
    fresh();
    am->jiuBRHandler({{"status", 1021}, {"xyxhyp", 8}});
    EXPECT_EQ(lastMsg(), "30分钟后可解救！花8银票可立即解救，确定解救？");
}

TEST_F(FightRequestsTest, ArenaChallengeStatusTableAndPointsKeptWithoutThem) {
    ZhanDouMediator::fightMode = 8;
    // Parsed whatever the status, the points taken whatever the status.
    const Row rows[] = {{0, 0, "(no alert)", true, true},
                        {1001, 1, "(no alert)", true, true},
                        {1003, 3, "leitaiFail", true, true},
                        {1002, 2, "fail", false, true},
                        {1004, 2, "fail", false, true}};
    for (const auto& row : rows) {
        // Zeroed for each row, since the player's record is shared by all of them and would
        // otherwise still hold 41 and 3 from the row before.
        user->ltjf = 0;
        user->lscc = 0;
        expectRow(row, &AttackMonsterProxy::daLeiTaiHandler, {{"ltjf", 41}, {"lscc", 3}, {"jcjf", 5}});
        EXPECT_EQ(user->ltjf, 41) << row.status;
        EXPECT_EQ(user->lscc, 3) << row.status;
    }
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(16), 1);

    fresh();
    // The alert adds the streak and the points to the server's message: lscc 4, jcjf 6 and ewjf 2
    // each appear in the text. The streak of 4 is also stored with the player, which the next
    // reply relies on.
    am->daLeiTaiHandler({{"status", 1003}, {"message", "对手不在"}, {"lscc", 4}, {"jcjf", 6}, {"ewjf", 2}});
    EXPECT_EQ(lastMsg(), "对手不在\n您获得4连胜！正在大杀四方！获得积分6，系统额外附送积分2");
    fresh();
    am->daLeiTaiHandler({{"status", 1003}, {"message", "对手不在"}, {"jcjf", 6}});
    EXPECT_EQ(lastMsg(), "对手不在\n您获得4连胜！获得积分6") << "no streak in the reply: the player's stays";
    EXPECT_EQ(user->ltjf, 41) << "a refusal without points keeps them";
    EXPECT_EQ(am->ewjf, 0u);
}

TEST_F(FightRequestsTest, SeatChallengeParsesItsRequestField) {
    ZhanDouMediator::fightMode = 9;
    const Row rows[] = {{0, 0, "(no alert)", true, true},
                        {1001, 1, "(no alert)", true, true},
                        {1048, 2, "sdbx", true, false},
                        {1500, 2, "fail", false, false}};
    for (const auto& row : rows) {
        fresh();
        // The battle sits inside the request field, not at the top of the reply as elsewhere. The
        // outer hqjy of 999 is a decoy: a handler that read the wrong level would give 999 where
        // 30 is expected.
        const Json record = withRecord({{"hqjy", 30}, {"zc", 88}});
        am->attack_ZuociHandler({{"status", row.status}, {"hqjy", 999}, {"request", record}, {"lshf", 1}});
        EXPECT_EQ(am->result, row.result) << row.status;
        EXPECT_EQ(lastTag(), row.tag) << row.status;
        EXPECT_EQ(replies().size(), row.notified ? 1u : 0u) << row.status;
        EXPECT_EQ(!am->beginArray.empty(), row.parsed) << row.status;
        EXPECT_EQ(am->huoQuJingYan, row.result < 2 ? 30u : 0u) << "the record's hqjy: " << row.status;
    }
    EXPECT_EQ(user->zc, 88) << "a seat challenge is no replay";
}

TEST_F(FightRequestsTest, AReplayPlaysItsRecordWhateverItHolds) {
    for (int mode : {3, 10}) {
        fresh();
        ZhanDouMediator::fightMode = mode;
        // Status 1234 is a failure in a normal stage fight, yet here it gives result 0 and a
        // notification. The experience of 5 and the drop are in the reply but must not be taken,
        // so that watching a battle again grants nothing.
        am->attack_MonsterHandler(withRecord({{"status", 1234}, {"hqjy", 5}, {"dlmc", "x"}}));
        EXPECT_EQ(am->result, 0u) << mode;
        EXPECT_EQ(replies(), std::vector<std::string>{RSE::RECEIVE_ATTACK_MONSTER}) << mode;
        EXPECT_EQ(am->beginArray.size(), 2u);
        EXPECT_EQ(am->huoQuJingYan, 0u);
        EXPECT_EQ(am->dlmc, "");
    }
}
