// The seat ladder's model: the constant seat table, the seven "rank" commands and
// what each handler copies into the player record and passes on.
#include <functional>
#include <limits>
#include <set>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/UserInfoProxy.h"
#include "model/ZuoCiProxy.h"
#include "rt/Assets.h"
#include "support/GameHarness.h"

namespace {

using rt::Json;
using RSE = ReceiveServerEvent;
using Keys = std::vector<std::string>;

// Sends the seat model's commands through a booted game and checks what goes out and what comes
// back. A test calls a command, reads the pending request through keys(), param() and task(),
// answers it with reply(), and then looks at the player record and the notification log. SetUp
// makes the record, the model and the log that the helpers and tests share. A command has to be
// sent before the request is read, and its reply has to come before the record or log is checked.
// The two table tests send nothing and read the constant table directly.
class SeatModel : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        user = facade().retrieve<UserInfoProxy>();
        // The model is registered and then fetched back through the facade, so the tests hold the
        // object the facade hands out. Should either lookup fail, the fatal assertion in SetUp
        // keeps the test body from running on a null pointer.
        facade().registerProxy(std::make_shared<ZuoCiProxy>());
        model = facade().retrieve<ZuoCiProxy>();
        ASSERT_TRUE(user && model);
        // The log takes in these eight names, so an empty log says something about these alone.
        // RECEIVE_ERROR_TIP is among them, which lets a test show that a refusal raised no alert
        // either.
        heard = listen({RSE::RECEIVE_ZUOCI, RSE::RECEIVE_ZUOCI_DETAIL, RSE::RECEIVE_ZUOCI_FIGHT,
                        RSE::RECEIVE_ZUOCI_HERO_LIST, RSE::RECEIVE_ZUOCI_REPLAY, RSE::RECEIVE_ZUOCI_TIP,
                        RSE::RECEIVE_ZHANGONG_RIZHI, RSE::RECEIVE_ERROR_TIP},
                       "SeatLog");
    }
    // The query's own keys in order, without the connection's.
    Keys keys() const {
        // Needs a request to be out, since pending() is dereferenced unchecked. The keys keep the
        // order of the query, so comparing them with a list also catches a missing, extra or
        // misplaced field.
        Keys out;
        for (const auto& [k, v] : pending()->query)
            if (k != "ssn" && k != "userId" && k != "loginKey" && k != "r") out.push_back(k);
        return out;
    }
    size_t heardOf(const std::string& name) const { return heard->count(name); }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<ZuoCiProxy> model;
    std::shared_ptr<NotificationLog> heard;
};

TEST_F(SeatModel, TheTableHoldsHundredAndEightSeatsOfEightFieldsInSeatOrder) {
    const Json& table = ZuoCiProxy::zuociInfo;
    // The size checks are fatal because the indexing below relies on them.
    ASSERT_EQ(table.size(), 108u);
    const std::set<std::string> troops{"重甲", "长枪", "弓箭", "轻骑", "连弩"};
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("seat " + std::to_string(i + 1));
        const Json& row = table[i];
        ASSERT_TRUE(row.is_array());
        ASSERT_EQ(row.size(), 8u);
        // Seats count from 1 and rows from 0: row 0 holds seat 1 and row 107 holds seat 108.
        EXPECT_EQ(row[0], i + 1);
        EXPECT_TRUE(row[1].is_number_integer());
        for (size_t f = 2; f < 8; ++f)
            EXPECT_TRUE(row[f].is_string() && !row[f].get<std::string>().empty()) << "field " << f;
        EXPECT_TRUE(troops.count(row[6].get<std::string>()));
        EXPECT_TRUE(rt::Assets::instance().has(row[2].get<std::string>())) << "a portrait the catalogue has";
    }
}

TEST_F(SeatModel, TheTableClosesSeatsToSeventyTwoAndItsThresholdsFallSeatBySeat) {
    const Json& table = ZuoCiProxy::zuociInfo;
    // Seat s sits at index s - 1. These 72 rows share one threshold, portrait and troop, so a
    // single changed row shows up under its seat number.
    for (size_t s = 1; s <= 72; ++s) {
        EXPECT_EQ(table[s - 1][1], 9999999) << s;
        EXPECT_EQ(table[s - 1][2], "QuestIco") << s;
        EXPECT_EQ(table[s - 1][6], "长枪") << s;
    }
    // Thirty-six thresholds for seats 73 to 108: merit[0] is 2046789 for seat 73 and merit[35] is
    // 1048 for seat 108. Each is lower than the one before it.
    const std::vector<int> merit{2046789, 1898811, 1755376, 1616458, 1482031, 1352068, 1226541, 1105421, 992295,
                                 886366,  787375,  695064,  609178,  529462,  458084,  394573,  338096,  287880,
                                 243541,  204699,  170978,  141730,  116363,  94584,   76104,   60640,   47718,
                                 36916,   28028,   20852,   15192,   10735,   7217,    4511,    2494,    1048};
    for (size_t s = 73; s <= 108; ++s) {
        EXPECT_EQ(table[s - 1][1], merit[s - 73]) << s;
        const std::string portrait = table[s - 1][2];
        EXPECT_TRUE(portrait.rfind("YX", 0) == 0 || portrait.rfind("BJ", 0) == 0) << s;
        EXPECT_EQ(portrait.size(), 5u) << s;
    }
}

TEST_F(SeatModel, EachCommandSendsItsTaskAndFieldsInOrder) {
    // fields names what follows option and task, and values pairs with it by index. Values are
    // text, as the query carries them: getZCFight(39) leaves out its second argument and sends hyp
    // as "0", and getZuociRizhi() sends page "1".
    struct Case {
        std::function<void()> send;
        std::string task;
        Keys fields;
        std::vector<std::string> values;
    };
    const std::vector<Case> cases{
        {[&] { model->getZCInfo(); }, "qqzcxx", {}, {}},
        {[&] { model->getZCDetail(39); }, "qqzcxq", {"zc"}, {"39"}},
        {[&] { model->getZCFight(39); }, "qqzczd", {"zc", "hyp"}, {"39", "0"}},
        {[&] { model->getZCFight(39, 1); }, "qqzczd", {"zc", "hyp"}, {"39", "1"}},
        {[&] { model->getZuociHeroListS(108, 2); }, "qqzcyxb", {"zc", "lx"}, {"108", "2"}},
        {[&] { model->getZuociReplayS(108, 1, 5, Json("9a")); }, "qqyxbzd", {"zc", "lx", "mc", "tzid"},
         {"108", "1", "5", "9a"}},
        {[&] { model->getZuociTips(); }, "qqzctsxx", {}, {}},
        {[&] { model->getZuociRizhi(); }, "hqzgxx", {"page"}, {"1"}},
        {[&] { model->getZuociRizhi(3); }, "hqzgxx", {"page"}, {"3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        c.send();
        Keys want{"option", "task"};
        want.insert(want.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(keys(), want);
        EXPECT_EQ(param("option"), "rank");
        EXPECT_EQ(task(), c.task);
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(param(c.fields[i]), c.values[i]) << c.fields[i];
        // A bare success with no data is enough for each handler to notify, which the counts below
        // depend on. It also settles this request before the next command is sent.
        reply({{"status", 0}});
    }
    EXPECT_EQ(heardOf(RSE::RECEIVE_ZUOCI), 1u);
    EXPECT_EQ(heardOf(RSE::RECEIVE_ZUOCI_DETAIL), 1u);
    // Two, because the table sends the challenge twice, once with and once without its second
    // argument. The log command appears twice for the same reason.
    EXPECT_EQ(heardOf(RSE::RECEIVE_ZUOCI_FIGHT), 2u);
    EXPECT_EQ(heardOf(RSE::RECEIVE_ZUOCI_HERO_LIST), 1u);
    EXPECT_EQ(heardOf(RSE::RECEIVE_ZUOCI_REPLAY), 1u);
    EXPECT_EQ(heardOf(RSE::RECEIVE_ZUOCI_TIP), 1u);
    EXPECT_EQ(heardOf(RSE::RECEIVE_ZHANGONG_RIZHI), 2u);
}

// Seat and merit come over only when the reply has them; the detail also on its
// refusals, the challenge with the silver notes as well.
TEST_F(SeatModel, SeatAndMeritCopiedOnlyWhenPresent) {
    // zc, zg and yl are the values expected in the record after the reply. A null heard means that
    // no notification may come.
    struct Case {
        std::function<void()> send;
        Json reply;
        int32_t zc, zg;
        uint32_t yl;
        const char* heard;
    };
    // The cases share one record and run in order, so expectations carry over: the first sets 98
    // and 1500, and the second, whose reply has neither, still expects them. Moving or inserting a
    // case changes what the later ones must expect.
    const std::vector<Case> cases{
        {[&] { model->getZCInfo(); }, {{"status", 0}, {"zc", 98}, {"zg", 1500}}, 98, 1500, 100, RSE::RECEIVE_ZUOCI.c_str()},
        {[&] { model->getZCInfo(); }, {{"status", 0}}, 98, 1500, 100, RSE::RECEIVE_ZUOCI.c_str()},
        {[&] { model->getZCInfo(); }, {{"status", 1001}, {"zc", 5}, {"zg", 5}}, 98, 1500, 100, nullptr},
        {[&] { model->getZCDetail(97); }, {{"status", 1001}, {"zc", 97}}, 97, 1500, 100, RSE::RECEIVE_ZUOCI_DETAIL.c_str()},
        {[&] { model->getZCDetail(97); }, {{"status", 1002}, {"zg", 1400}}, 97, 1400, 100, RSE::RECEIVE_ZUOCI_DETAIL.c_str()},
        {[&] { model->getZCDetail(97); }, {{"status", 1003}, {"zc", "96"}, {"zg", 2147483648.0}}, 96,
         std::numeric_limits<int32_t>::min(), 100, RSE::RECEIVE_ZUOCI_DETAIL.c_str()},
        {[&] { model->getZCDetail(97); }, {{"status", 1004}, {"zc", 95}, {"zg", 10}}, 95, 10, 100, RSE::RECEIVE_ZUOCI_DETAIL.c_str()},
        {[&] { model->getZCFight(94); }, {{"status", 0}, {"zc", 94}, {"yp", 95}}, 94, 10, 95, RSE::RECEIVE_ZUOCI_FIGHT.c_str()},
        {[&] { model->getZCFight(94); }, {{"status", 1001}, {"zg", 8}}, 94, 8, 95, RSE::RECEIVE_ZUOCI_FIGHT.c_str()},
    };
    // Starting values that differ from the first reply, so that its copy can be seen: 109 and 0
    // become 98 and 1500.
    user->zc = 109;
    user->zg = 0;
    user->yl = 100;
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        // Emptied before each send, so the count below speaks for this reply alone.
        heard->log.clear();
        c.send();
        reply(c.reply);
        EXPECT_EQ(user->zc, c.zc);
        // In case 5 the merit 2147483648.0 is one past the int32 range and wraps to -2147483648,
        // while the seat given as the text "96" is read as 96.
        EXPECT_EQ(user->zg, c.zg);
        // The reply names this amount yp. Case 7 brings 95, and case 8 has no yp and keeps it.
        EXPECT_EQ(user->yl, c.yl);
        ASSERT_EQ(heard->log.size(), c.heard ? 1u : 0u);
        // A silent case has no entry 0 to read.
        if (!c.heard) continue;
        EXPECT_EQ(heard->log[0].name, c.heard);
        // The default -1 matches no status in the table, so a body that lost its status fails
        // here.
        EXPECT_EQ(heard->log[0].body.value("status", -1), c.reply["status"]) << "the whole reply";
    }
}

TEST_F(SeatModel, RefusalsDroppedSilentlyButAReplayAlertsAndABoardPassesOn) {
    for (const auto& send : std::vector<std::function<void()>>{[&] { model->getZCInfo(); },
                                                                [&] { model->getZuociTips(); },
                                                                [&] { model->getZuociRizhi(2); }}) {
        send();
        reply({{"status", 1001}, {"message", "不行"}});
    }
    EXPECT_TRUE(heard->log.empty()) << "the ladder, rules and log drop refusals";

    model->getZuociReplayS(100, 0, 1, 9001);
    // The server's own message is replaced by a fixed text, and the comparison of the whole body
    // rules out extra keys.
    reply({{"status", 1001}, {"message", "无"}});
    ASSERT_EQ(heard->log.size(), 1u);
    EXPECT_EQ(heard->log[0].name, RSE::RECEIVE_ERROR_TIP);
    EXPECT_EQ(heard->log[0].body, (Json{{"type", 1}, {"msg", "此战斗数据已失效！"}})) << "no tag";

    // A refused board still reaches the boards, which keep only status 0.
    heard->log.clear();
    model->getZuociHeroListS(100, 1);
    reply({{"status", 1005}});
    ASSERT_EQ(heard->log.size(), 1u);
    EXPECT_EQ(heard->log[0].name, RSE::RECEIVE_ZUOCI_HERO_LIST);
    // The default 0 would differ from 1005, so the status must really have been passed on.
    EXPECT_EQ(heard->log[0].body.value("status", 0), 1005);

    // Statuses of the connection's own never reach the model.
    heard->log.clear();
    model->getZCDetail(100);
    reply({{"status", 500}, {"message", "服务器忙"}});
    // The detail passes on its own refusals such as 1001, so a single entry that is an error tip
    // shows this reply stopped before the model's handler.
    ASSERT_EQ(heard->log.size(), 1u);
    EXPECT_EQ(heard->log[0].name, RSE::RECEIVE_ERROR_TIP);
    EXPECT_EQ(heard->log[0].body.value("tag", ""), "fail");
}

} // namespace
