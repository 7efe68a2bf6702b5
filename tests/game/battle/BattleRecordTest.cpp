// The battle record: how its rounds read in the compact and the object form, which
// header field wins and which keep their start values, what a replay leaves alone,
// the two opening battles, and records no server should send.
#include <set>

#include "GameFacade.h"
#include "ModelTable.h"
#include "game/battle/BattleTestSupport.h"
#include "model/AttackMonsterProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "model/battle/BattleRecordReader.h"
#include "support/GameHarness.h"
#include "view/ZhanDouMediator.h"

using battletest::describe;
using rt::Json;

namespace {

// The text reads act:hid@pos, then e with eff and s with the actor's hit points, then the lists d,
// j and z. So "1:11@2e0s90 d21/5/0 z22/0/1" is act 1 by unit 11 at position 2. Actions are joined
// by commas and rounds by " | ", and "s-" means that no hit points were given.
std::string read(const Json& round) {
    return describe(BattleRecordReader::rounds(round));
}

} // namespace

TEST(BattleRounds, CompactFormTable) {
    // Commas part the actions, dots the fields and underscores the list entries. Lists d and z are
    // read in threes and j in twos. Act 2 has no eff field, so its fourth field is the hit points,
    // yet its lists still begin at the sixth field like those of the other acts.
    struct Case {
        const char* what;
        // The outer array holds the rounds, so each case here is a record of one round.
        Json round;
        // Hit points are held between 0 and 2147483647: -40 reads as 0 and 99999999999 as the
        // upper end. Within a wave the first mention of a unit wins, so 21_4_0_21_3_0 keeps 4 and
        // the 21 under j is dropped, while z is a wave of its own and may name 21 again.
        std::string parsed;
    } cases[] = {
        {"a skill with a triple, then a move", Json::array({"3.11.0.13.200.d:21_450_2,2.22.5.500"}),
         "3:11@0e13s200 d21/450/2, 2:22@5e0s500"},
        {"pairs for the own side", Json::array({"3.12.0.8.3000.j:11_10_13_20"}),
         "3:12@0e8s3000 j11/10;13/20"},
        {"second strike triples", Json::array({"1.11.2.0.90.d:21_5_0.z:22_0_1"}),
         "1:11@2e0s90 d21/5/0 z22/0/1"},
        {"an incomplete triple is dropped", Json::array({"1.11.0.0.100.d:21_450_2_22_1"}),
         "1:11@0e0s100 d21/450/2"},
        {"only an incomplete triple: no list", Json::array({"1.11.0.0.100.d:21_450"}), "1:11@0e0s100"},
        {"a tag alone: no list", Json::array({"1.11.0.0.100.d:"}), "1:11@0e0s100"},
        {"a move's fifth field is no list", Json::array({"2.22.5.500.d:21_1_0"}), "2:22@5e0s500"},
        {"lists start at the sixth field for moves too", Json::array({"2.22.5.500.x.d:21_1_0"}),
         "2:22@5e0s500 d21/1/0"},
        {"a list of texts reads as their join",
         Json::array({Json::array({"3.11.0.13.200.d:21_450_2", "2.22.5.500"})}),
         "3:11@0e13s200 d21/450/2, 2:22@5e0s500"},
        {"a move without hit points keeps them", Json::array({"2.22.5"}), "2:22@5e0s-"},
        {"an act of no kind names no unit", Json::array({"4.11.0.0.100,1.12.0.0.5"}), "1:12@0e0s5"},
        {"negative and huge values are held", Json::array({"1.11.0.0.-40.d:21_99999999999_0"}),
         "1:11@0e0s0 d21/2147483647/0"},
        {"a unit once a wave", Json::array({"3.11.0.1.5.d:21_4_0_21_3_0.j:21_9_12_2.z:21_1_0_21_0_0"}),
         "3:11@0e1s5 d21/4/0 j12/2 z21/1/0"},
        {"ids that name no unit are skipped", Json::array({"1.31.0.0.1,1.11.0.0.1.d:20_1_0_21_2_0_1x_3_0"}),
         "1:11@0e0s1 d21/2/0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.round), c.parsed) << c.what;
}

TEST(BattleRounds, ObjectFormKeyedOutOfOrder) {
    // The targets are keyed "1" before "0" and must come out by key, 21 ahead of 22. Target 21 has
    // no eff, which reads as 0.
    const Json first{
        {"act", 1},
        {"hid", 11},
        {"pos", 1},
        {"eff", 0},
        {"sac", 80},
        {"dfxg", {{"1", {{"hid", 22}, {"sac", 5}, {"eff", 0}}}, {"0", {{"hid", 21}, {"sac", 9}}}}}};
    // Ids, positions and hit points may arrive as texts and have to read like numbers.
    const Json second{{"act", 2}, {"hid", "12"}, {"pos", "4"}, {"sac", "70"}};
    // The two levels use different forms on purpose: round "1" is an array and round "0" an object
    // with its keys reversed. Each level is put in order by itself, which gives first and second
    // in the first round and second alone in the next.
    const Json round{{"1", Json::array({second})}, {"0", {{"1", second}, {"0", first}}}};
    EXPECT_EQ(read(round), "1:11@1e0s80 d21/9/0;22/5/0, 2:12@4e0s70 | 2:12@4e0s70");
}

TEST(BattleRounds, EveryRoundIsKeptWhateverTheFormOfTheOthers) {
    const Json rounds = Json::array({
        "1.11.0.0.100.d:21_50_0",
        Json::array({{{"act", 2}, {"hid", 21}, {"pos", 3}, {"sac", 50}}}),
        "",
        Json::array(),
        "2.12.3.100",
        nullptr,
        Json::array({"3.11.0.13.90.d:21_0_2"}),
    });
    // Seven rounds go in and seven come out. The empty text, the empty array and null each keep
    // their place as an empty round, so the rounds after them do not move up.
    EXPECT_EQ(read(rounds),
              "1:11@0e0s100 d21/50/0 | 2:21@3e0s50 |  |  | 2:12@3e0s100 |  | 3:11@0e13s90 d21/0/2");
}

TEST(BattleRounds, ListsAreBounded) {
    std::string longRound;
    // Far more actions than one record may hold, all of them valid, so only the bound can shorten
    // the list.
    for (int i = 0; i < 5000; ++i)
        longRound += (i ? "," : "") + std::string("1.11.0.0.1.d:21_1_0");
    std::string manyTargets = "1.11.0.0.1.d:";
    // One unit named 100000 times in a single list, to run the reader over a very long text.
    for (int i = 0; i < 100000; ++i)
        manyTargets += (i ? "_" : "") + std::string("21_1_0");
    Json rounds = Json::array({longRound, manyTargets});
    for (int i = 0; i < 1000; ++i)
        rounds.push_back("2.12.1.1");
    const auto parsed = BattleRecordReader::rounds(rounds);
    ASSERT_EQ(parsed.size(), battle::kMaxRounds);
    // The limit on actions is for the whole record, not for each round. The first round uses it
    // up, so the later ones stay in the result but are empty.
    EXPECT_EQ(parsed[0].size(), battle::kMaxActions) << "the first round takes all there may be";
    EXPECT_TRUE(parsed[1].empty());
    EXPECT_TRUE(parsed.back().empty());

    Json begin = Json::array();
    // The ids run over 11 to 19 and 21 to 29: i = 0 gives 11, i = 1 gives 22 and i = 9 gives 21.
    // That makes 18 different ids among 500 entries, and each may be taken once.
    for (int i = 0; i < 500; ++i)
        begin.push_back({{"hid", 11 + i % 9 + (i % 2) * 10}, {"sac", 5}, {"hpmax", 5}});
    EXPECT_EQ(BattleRecordReader::units(begin).size(), battle::kMaxUnits) << "each id once";
}

TEST(BattleRounds, UnitsAreCheckedAndKeyedInIndexOrder) {
    // Key "2" is written first but must come last. Entry "0" goes beyond several limits at once:
    // negative hit points, too many stars and a name of 100 letters. It is cut to the limits and
    // kept, whereas entries with a bad key or a bad or repeated id are dropped.
    const Json begin{
        {"2", {{"hid", 21}, {"sac", 500}, {"hpmax", 500}, {"name", "官兵"}}},
        {"0", {{"hid", "11"}, {"sac", -3}, {"hpmax", 0}, {"xx", 40}, {"name", std::string(100, 'x')}}},
        {"1", {{"hid", 11}, {"sac", 1}}},
        {"x", {{"hid", 12}}},
        {"3", {{"hid", 30}}}};
    const auto units = BattleRecordReader::units(begin);
    // The entry with the lower key wins for a repeated id: the 11 that stays is the one from "0"
    // with its long name, not the one from "1".
    ASSERT_EQ(units.size(), 2u) << "the second 11, a key that is no index and id 30 are skipped";
    EXPECT_EQ(units[0].hid, 11);
    EXPECT_EQ(units[0].sac, 0);
    EXPECT_EQ(units[0].hpmax, 0);
    EXPECT_EQ(units[0].xx, battle::kMaxStars);
    EXPECT_EQ(units[0].name.size(), battle::kMaxNameLength);
    EXPECT_EQ(units[1].hid, 21);
    EXPECT_EQ(units[1].name, "官兵");
}

class BattleRecordTest : public GameHarness {
  protected:
    // The base class is set up and the game booted before anything is looked up, since the proxies
    // are fetched from the facade. The nickname matters to the tests: the opening battles use it
    // for the player's own unit.
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        user = facade().retrieve<UserInfoProxy>();
        generals = facade().retrieve<JiangLingProxy>();
        user->nickname = "宋江";
        user->sex = 1;
        am = ModelTable::ensure<AttackMonsterProxy>();
        ASSERT_TRUE(am);
    }
    // A won stage battle's reply around a record.
    void stageReply(Json record, int mode = 1) {
        // The mode is set before the handler runs, because the handler looks at it to tell a
        // replay from a real fight. It is static and stays set after the call.
        ZhanDouMediator::fightMode = mode;
        // The record was passed by value, so callers can send the same one several times without
        // finding a status in it.
        record["status"] = 0;
        am->attack_MonsterHandler(record);
    }
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<JiangLingProxy> generals;
    std::shared_ptr<AttackMonsterProxy> am;
};

TEST_F(BattleRecordTest, HeaderFieldsTakeTheirOwnRules) {
    // Every field gets a value other than 0, so that the second record can show which are kept and
    // which fall back. The defender's level comes as text and must still read as 9.
    stageReply({{"fsxm", "扈三娘"},
                {"gwxm", "祝彪"},
                {"gkpf", 70},
                {"lshf", 50},
                {"zgz", 5},
                {"wjzx", 900},
                {"a_level", 12},
                {"d_level", "9"},
                {"a_sex", 1},
                {"wjxm", "宋江"},
                {"gfcl", 2},
                {"djpfzb", 8}});
    EXPECT_EQ(am->gwxm, "祝彪") << "gwxm wins over fsxm";
    EXPECT_EQ(am->gkpf, 70);
    EXPECT_EQ(am->lshf, 50u);
    EXPECT_EQ(am->zgz, 5);
    EXPECT_EQ(am->aMaxHp, 900u);
    EXPECT_EQ(am->defenderLevel, 9u);
    EXPECT_EQ(am->tg, 1u) << "no tg: skipping stays allowed";

    // A second record: fields taken when not zero keep their values, the others not.
    stageReply(
        {{"fsxm", "扈三娘"}, {"gwxm", ""}, {"gkpf", 0}, {"zgz", 0}, {"wjzx", "0"}, {"tg", 0}, {"djpfzb", 3}});
    // An empty gwxm does not count as a name, so the other field is used, although gwxm won in the
    // first record.
    EXPECT_EQ(am->gwxm, "扈三娘") << "only fsxm names the defender";
    EXPECT_EQ(am->gkpf, 70) << "0 keeps the value";
    // The "0" was sent as text and is treated like the number: it does not overwrite the 900.
    EXPECT_EQ(am->aMaxHp, 900u);
    // gfcl is not in the second record at all, and it is kept just as a zero would be.
    EXPECT_EQ(am->gfcl, 2u);
    EXPECT_EQ(am->djpfzb, 3);
    EXPECT_EQ(am->lshf, 0u) << "no lshf: no healing cost";
    EXPECT_EQ(am->zgz, 0) << "zgz is taken when present, 0 included";
    // Unlike the fields above, the levels are not carried over: a record without a_level sets this
    // one back to 0.
    EXPECT_EQ(am->attackerLevel, 0u);
    EXPECT_EQ(am->wjxm, "") << "no attacker name: no record";
    EXPECT_EQ(am->tg, 0u);
}

TEST_F(BattleRecordTest, TheFightUpdatesThePlayerButAReplayDoesNot) {
    generals->lsdj = 0.5;
    user->level = 12;
    user->jingyan = 100;
    user->zg = 7;
    user->zc = 60;
    // Every value differs from the player's, and zc is lower than before, 55 against 60, so taking
    // the larger of the two would not pass.
    const Json record{{"jy", 900},    {"upgrade", 1}, {"lsdj", 0.8}, {"tqzzl", 0.4},
                      {"xjjy", 5000}, {"level", 13},  {"zg", 40},    {"zc", 55}};
    // The replays come first, while the starting values still stand; after the real fight there
    // would be nothing left to tell the two apart.
    for (int replay : {3, 10}) {
        stageReply(record, replay);
        EXPECT_EQ(user->jingyan, 100u) << "mode " << replay;
        EXPECT_EQ(user->level, 12u);
        EXPECT_EQ(user->zg, 7);
        EXPECT_EQ(user->zc, 60);
        EXPECT_EQ(generals->lsdj, 0.5);
        EXPECT_EQ(am->upgrade, 0u);
    }
    stageReply(record, 1);
    EXPECT_EQ(user->jingyan, 900u);
    EXPECT_EQ(user->level, 13u);
    EXPECT_EQ(user->xjjy, 5000u);
    EXPECT_EQ(user->tqzzl, 0.4);
    EXPECT_EQ(user->zg, 40);
    EXPECT_EQ(user->zc, 55);
    EXPECT_EQ(generals->lsdj, 0.8);
    EXPECT_EQ(am->upgrade, 1u);
}

TEST_F(BattleRecordTest, OpeningBattlesPlayRecordOneOnceThenRecordZero) {
    // kpzd is static, so this test needs it untouched by an earlier opening battle.
    EXPECT_EQ(AttackMonsterProxy::kpzd, 1u);
    // Takes the first opening record and lowers kpzd to 0, which decides the record that later
    // calls get.
    am->initFirstFight();
    EXPECT_EQ(AttackMonsterProxy::kpzd, 0u);
    EXPECT_EQ(am->beginArray.size(), 6u);
    EXPECT_EQ(am->beginArray[0].name, "宋江");
    EXPECT_EQ(am->beginArray[5].name, "官兵戊");
    EXPECT_EQ(am->defenderLevel, 10u);
    EXPECT_EQ(am->attackerLevel, 1u);
    EXPECT_EQ(am->wjxm, "宋江");
    EXPECT_EQ(am->gwxm, "官兵");
    EXPECT_EQ(am->npcIcon, "YX005");
    EXPECT_EQ(am->aSex, 1u);
    EXPECT_EQ(describe(am->roundArray),
              "3:11@0e13s200 d21/450/2, 2:22@5e0s500, 2:23@5e0s500, 1:24@0e1s500 d11/60/0, 2:25@5e0s500 | "
              "3:11@0e3s10 d21/300/3");

    // Each pass registers a new proxy, so the choice of record must come from the static kpzd and
    // not from the object. The second pass shows that kpzd stays at 0 and the same record comes
    // again.
    for (int again = 0; again < 2; ++again) {
        auto fresh = std::make_shared<AttackMonsterProxy>();
        facade().registerProxy(fresh);
        fresh->initFirstFight();
        EXPECT_EQ(AttackMonsterProxy::kpzd, 0u);
        EXPECT_EQ(fresh->defenderLevel, 5u);
        ASSERT_EQ(fresh->beginArray.size(), 9u);
        EXPECT_EQ(fresh->beginArray[1].name, "林冲");
        // This unit starts wounded, 300 of 500, so hit points and full strength have to be read
        // from separate fields.
        EXPECT_EQ(fresh->beginArray[4].sac, 300);
        EXPECT_EQ(fresh->beginArray[4].hpmax, 500);
        EXPECT_EQ(describe(fresh->roundArray),
                  "3:12@0e8s3000 j11/10, 2:13@10e0s3000, 3:14@0e7s3000 d22/0/0;23/0/0;24/0/0, "
                  "3:21@0e1s300 d11/9/1, 1:25@0e0s500 d13/3000/1 | 3:12@0e7s3000 d21/0/0;25/0/0");
    }
}

// Records no server should send parse without a fault into a record the field can
// play: every id a unit id, every unit once, hit points from 0, every list bounded.
TEST_F(BattleRecordTest, HostileRecordsParseIntoPlayableRecords) {
    battletest::HostileRecords hostile(20240601);
    for (int i = 0; i < 300; ++i) {
        const Json record = hostile.next();
        // Sent as a replay, so that the records cannot alter the player's values while 300 of them
        // go through the same proxy.
        stageReply(record, 3);
        // A new set for each record: an id may come back in the next record but not within one.
        std::set<int32_t> ids;
        for (const auto& unit : am->beginArray) {
            ASSERT_TRUE(battle::validHid(unit.hid)) << i;
            ASSERT_TRUE(ids.insert(unit.hid).second) << i;
            ASSERT_GE(unit.sac, 0);
            ASSERT_GE(unit.hpmax, 0);
            ASSERT_LE(unit.xx, battle::kMaxStars);
            // size() counts bytes, and a UTF-8 character can take up to four of them, hence the
            // factor.
            ASSERT_LE(unit.name.size(), 4 * battle::kMaxNameLength);
        }
        ASSERT_LE(am->roundArray.size(), battle::kMaxRounds);
        size_t actions = 0;
        for (const auto& round : am->roundArray)
            for (const auto& action : round) {
                ++actions;
                ASSERT_TRUE(action && battle::validHid(action->hid)) << i;
                // Hit points may be absent, which leaves the unit's own as they are. Only a value
                // that is there must not be negative.
                ASSERT_TRUE(!action->sac || *action->sac >= 0);
                // All three lists are held to the same rules, since each of them names units the
                // field will look up.
                for (const auto* list : {&action->dfxg, &action->jfxg, &action->zdfxg}) {
                    ASSERT_LE(list->size(), battle::kMaxTargets);
                    for (const auto& t : *list) {
                        ASSERT_TRUE(battle::validHid(t.hid)) << i;
                        ASSERT_TRUE(!t.sac || *t.sac >= 0);
                    }
                }
            }
        // Summed over all rounds, because the limit is shared by the whole record.
        ASSERT_LE(actions, battle::kMaxActions) << i;
    }
}
