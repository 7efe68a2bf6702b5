// The commands of the generals' screens: what each sender puts into the request,
// and what each handler stores and announces for the statuses that reach it.
#include <functional>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "game/generals/GeneralsCommandsFixture.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"

using rt::Json;
using RSE = ReceiveServerEvent;

// Drives the commands of the generals model through a booted game: a test fills the roster, calls
// a sender, feeds in a reply and checks the records, the bag and the announcements. SetUp
// subscribes one log to the listed names, and a name left out of that list would read as never
// announced. Records, bag and log carry over from step to step inside a test, so the counts near
// the end of a test include the announcements of its earlier steps. Only the sender test starts
// each row with an empty log.
class GeneralsCommandsTest : public GeneralsCommandsFixture {
  protected:
    void SetUp() override {
        start({RSE::RECEIVE_SET_GENERAL_NUMBER, RSE::RECEIVE_QUICK_ADD_TROOPS, RSE::RECEIVE_FIRE_GENERAL,
               RSE::RECEIVE_JLCZ, RSE::RECEIVE_QX_JLCZ, RSE::RECEIVE_JL_ZB,
               RSE::RECEIVE_GET_UPGRADE_SKILL_INFO, RSE::RECEIVE_GET_SKILL_INFO,
               RSE::RECEIVE_SEND_FORGET_SKILL, RSE::RECEIVE_GET_UPGRADE_SKILL, RSE::GET_ONE_GENERAL_DATA,
               GameFacade::SHOW_LOADING},
              "GeneralsLog");
        bag->gs = 50;
    }
    // A czzt2 inside extra wins over the parameter, which is used only when extra has none. A
    // czzt2 of 1 puts the general in the team. The base record sets px to gid, and the roster
    // sorts by px, so these generals line up by gid whatever order they are listed in.
    static Json general(int gid, Json czzt2 = 0, Json extra = Json::object()) {
        if (!extra.contains("czzt2")) extra["czzt2"] = std::move(czzt2);
        return record(gid, std::move(extra));
    }
    // Reads the gids in list order, so comparing the result checks the order of a team as well as
    // its members.
    std::vector<int> ids(const JiangLingProxy::Generals& list) const {
        std::vector<int> out;
        for (const auto& g : list)
            out.push_back((*g)["gid"].get<int>());
        return out;
    }
    // The two ids differ on purpose in value: item(9) has wid 9 and djid 909, so a request that
    // sent the wrong one could not match the expected "9".
    static Json item(int wid) { return {{"wid", wid}, {"djid", 900 + wid}, {"num", 1}}; }
};

// Each row pairs a call with the request it must produce. Values are expected as text, and the
// last list names keys that must not be sent. That list matters where a key is renamed, as gid
// becomes generalId when firing, or dropped, as with a gid or hyb of 0.
TEST_F(GeneralsCommandsTest, SendersBuildTheirRequests) {
    // Generals 1 and 2 have czzt2 1 and form the team, which teamOrder joins as "1,2". General 3
    // stays outside it and has an empty zb2.
    roster({general(1, 1, {{"zb1", item(1)}, {"zb2", item(2)}, {"zb3", item(3)}, {"zb4", item(4)}}),
            general(2, 1, {{"zb1", item(5)}, {"zb2", item(6)}, {"zb3", item(7)}, {"zb4", item(8)}}),
            general(3, 0, {{"zb1", item(9)}, {"zb2", 0}, {"zb3", item(10)}, {"zb4", item(11)}})});
    // clang-format off
    std::vector<SenderRow> rows{
        {[&] { model->sendSetGeneralNumber({{"generalId", model->teamOrder()}}); },
         {"city", "setGeneralOrder", {{"generalId", "1,2"}}, {}}, 1},
        {[&] { model->sendQuickAddTroops({{"gid", 7}}); }, {"city", "quickAddTroops", {{"gid", "7"}}, {}}, 1},
        {[&] { model->sendQuickAddTroops(); }, {"city", "quickAddTroops", {}, {"gid"}}, 1},
        {[&] { model->sendFireGeneral({{"gid", 3}}); }, {"city", "fireGerneral", {{"generalId", "3"}}, {"gid"}}, 1},
        {[&] { model->setCZ(3); }, {"city", "szcz", {{"gid", "3"}}, {}}, 1},
        {[&] { model->cancelCZ(2); }, {"city", "qxszcz", {{"gid", "2"}}, {}}, 1},
        // Two generals wear four items each, one only three; an emptied slot goes as 0.
        {[&] { model->setZB({{"gid", 3}, {"zb1", item(9)}, {"zb2", 0}, {"zb3", item(10)}, {"zb4", nullptr}}); },
         {"city", "wjzb",
         {{"gid", "3"}, {"zb1", "9"}, {"zb2", "0"}, {"zb3", "10"}, {"zb4", "0"}, {"cz", "2"}, {"mz", "2"}}, {}}, 1},
        {[&] { model->getUpgradeSkillInfo({{"gid", 1}, {"jnid", 55}}); },
         {"city", "hqjnsjxx", {{"gid", "1"}, {"jnid", "55"}}, {}}, 1},
        {[&] { model->getSkillInfo({{"jndj", 2}, {"jnid", 55}}); },
         {"city", "ckjnxx", {{"jndj", "2"}, {"jnid", "55"}}, {"gid"}}, 1},
        {[&] { model->sendForgetSkill({{"gid", 1}, {"jnbh", 2}}); },
         {"tools", "dkj", {{"gid", "1"}, {"jnbh", "2"}}, {}}, 1},
        {[&] { model->getUpgradeSkill({{"gid", 1}, {"djid", 301}, {"hyb", 0}}); },
         {"tools", "jns", {{"gid", "1"}, {"djid", "301"}}, {"hyb", "jnid"}}, 3},
        {[&] { model->getUpgradeSkill({{"gid", 1}, {"hyb", 1}, {"jnid", 55}}); },
         {"tools", "jns", {{"gid", "1"}, {"hyb", "1"}, {"jnid", "55"}}, {"djid"}}, 3},
        {[&] { model->getOneGeneralData({{"tuid", 88}}); }, {"city", "hqdgwj", {{"tuid", "88"}}, {"gid"}}, 1},
        {[&] { model->getOneGeneralData({{"gid", 0}, {"tuid", 88}}); },
         {"city", "hqdgwj", {{"tuid", "88"}}, {"gid"}}, 1},
        {[&] { model->getOneGeneralData({{"gid", 4}, {"tuid", 88}}); },
         {"city", "hqdgwj", {{"gid", "4"}, {"tuid", "88"}}, {}}, 1},
    };
    // clang-format on
    checkSenders(rows);
    // The setZB row was the last to name gid 3. Later rows name 1, 0 and 4, so neither those sends
    // nor the refusals that answer them may overwrite cgid.
    EXPECT_EQ(model->cgid, 3);
}

// A heal reply comes in two shapes: one general's gid and smz at the top level, or a ginfo list of
// several. Generals that the shape in use does not name keep their values.
TEST_F(GeneralsCommandsTest, HealTouchesOnlyTheGeneralsTheReplyNames) {
    roster({general(7, 0, {{"smz", 10}}), general(8, 0, {{"smz", 20}, {"tuid", 42}}),
            general(9, 0, {{"smz", 30}})});
    model->sendQuickAddTroops({{"gid", 7}});
    reply({{"status", 0}, {"gid", 7}, {"smz", 300}, {"ginfo", {{{"gid", 9}, {"smz", 1}}}}});
    EXPECT_EQ(rec(7)["smz"], 300);
    EXPECT_EQ(rec(9)["smz"], 30) << "with a gid the ginfo list is not read";

    model->sendQuickAddTroops();
    // The tuid of 0 is a value to store, not a missing key: general 8 goes from 42 to 0.
    reply({{"status", 0}, {"ginfo", {{{"gid", 7}, {"smz", 301}}, {{"gid", 8}, {"smz", 120}, {"tuid", 0}}}}});
    EXPECT_EQ(rec(7)["smz"], 301);
    EXPECT_EQ(rec(8)["smz"], 120);
    EXPECT_EQ(rec(8)["tuid"], 0);

    model->sendQuickAddTroops();
    reply({{"status", 1001}});
    EXPECT_EQ(rec(9)["smz"], 30);
    // The body is the bare status, and the refusal is announced along with the two successes.
    EXPECT_EQ(bodies(RSE::RECEIVE_QUICK_ADD_TROOPS), (std::vector<Json>{0, 0, 1001}));
}

TEST_F(GeneralsCommandsTest, TeamOrderJoiningAndLeaving) {
    // Only general 1 starts in the team. The others differ in czzt, because joining treats a
    // general who is away differently from an idle one.
    roster({general(1, 1, {{"czzt", 1}}), general(2, 0, {{"czzt", 3}}), general(3, 0), general(4, 0)});

    // Joining: away at a city keeps czzt 3; the general ends the team.
    model->setCZ(2);
    reply({{"status", 0}, {"gid", 2}});
    EXPECT_EQ(rec(2)["czzt"], 3);
    EXPECT_EQ(rec(2)["czzt2"], 1);
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{1, 2}));
    model->setCZ(3);
    reply({{"status", 0}, {"gid", 3}});
    // An idle general's czzt goes from 0 to 1 on joining, while the 3 of general 2 above was kept.
    EXPECT_EQ(rec(3)["czzt"], 1);
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{1, 2, 3}));

    // The team is full: the server says where each general is.
    model->setCZ(4);
    // The entry's zt is written to that general's czzt. czzt2 stays 0, so general 4 does not join
    // although its state changed.
    reply({{"status", 1021}, {"czzt", {{{"gid", 4}, {"zt", 5}}}}});
    EXPECT_EQ(rec(4)["czzt"], 5);
    EXPECT_EQ(rec(4)["czzt2"], 0);
    // Two successful joins and the 1021 make three; unlike a refused leave, this refusal is
    // announced with its whole reply.
    EXPECT_EQ(bodies(RSE::RECEIVE_JLCZ).size(), 3u);
    EXPECT_EQ(bodies(RSE::RECEIVE_JLCZ)[2]["status"], 1021);

    // Leaving: swapped to the end, then the lists are rebuilt in roster order.
    model->cancelCZ(2);
    reply({{"status", 0}, {"gid", 2}});
    EXPECT_EQ(rec(2)["czzt"], 3);
    EXPECT_EQ(rec(2)["czzt2"], 0);
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{1, 3}));
    // The roster 1, 2, 3, 4 becomes 1, 4, 3, 2 when general 2 swaps with the last one. Splitting
    // that by czzt2 gives the team 1, 3 and the rest 4, 2.
    EXPECT_EQ(ids(model->restGenerals), (std::vector<int>{4, 2}));
    model->cancelCZ(1);
    reply({{"status", 1001}, {"gid", 1}});
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{1, 3}));
    // Still the one from general 2: the refused leave is silent.
    EXPECT_EQ(bodies(RSE::RECEIVE_QX_JLCZ).size(), 1u);

    // Saving the order: the roster comes back, the gold with it, and the guide moves on.
    model->sendSetGeneralNumber({{"generalId", "3,1"}});
    reply({{"status", 0}, {"yb", 77}, {"generals", {general(3, 1), general(1, 1), general(4, 0)}}});
    EXPECT_EQ(user->yb, 77u);
    // The reply lists 3 before 1, but sorting by px puts 1 first again.
    EXPECT_EQ(ids(model->fightGenerals), (std::vector<int>{1, 3}));
    EXPECT_EQ(status->getStatus(13), 1);
    EXPECT_EQ(bodies(RSE::RECEIVE_SET_GENERAL_NUMBER).size(), 1u);
}

TEST_F(GeneralsCommandsTest, FireAndEquipTakeTheBag) {
    roster({general(1), general(2)});
    bag->setList(Json::array({item(1)}));

    model->sendFireGeneral({{"gid", 2}});
    // The refusal carries an empty bag and a shorter roster, so taking either by mistake would
    // show in the next checks.
    reply({{"status", 1001}, {"list", Json::array()}, {"generals", {general(1)}}});
    EXPECT_EQ(model->workingGenerals.size(), 2u);
    EXPECT_EQ(bag->yygs(), 1);
    EXPECT_TRUE(bodies(RSE::RECEIVE_FIRE_GENERAL).empty());

    model->sendFireGeneral({{"gid", 2}});
    // The list replaces the bag instead of adding to it: one item before and two in the reply
    // leave two, not three.
    reply({{"status", 0},
           {"list", {item(1), item(2)}},
           {"generals", {general(1)}},
           {"haveZb", 1},
           {"message", "获得武魂"}});
    EXPECT_EQ(ids(model->workingGenerals), (std::vector<int>{1}));
    EXPECT_EQ(bag->yygs(), 2);
    // The announcement is built anew, with the reply's message under the key msg.
    EXPECT_EQ(bodies(RSE::RECEIVE_FIRE_GENERAL), (std::vector<Json>{{{"haveZb", 1}, {"msg", "获得武魂"}}}));

    // A refused save still takes the bag, and announces nothing.
    model->setZB({{"gid", 1}, {"zb1", item(3)}});
    reply({{"status", 1002}, {"list", {item(4)}}});
    EXPECT_EQ(bag->list()[0]["wid"], 4);
    EXPECT_TRUE(bodies(RSE::RECEIVE_JL_ZB).empty());
    EXPECT_EQ(status->getStatus(10), 0);

    model->setZB({{"gid", 1}, {"zb1", item(3)}});
    // The reply names no general, so the target has to be remembered from the send. Its hp and
    // hpmax are stored as smz and smsx.
    reply({{"status", 0}, {"hp", 480}, {"hpmax", 500}});
    EXPECT_EQ(rec(1)["smz"], 480);
    EXPECT_EQ(rec(1)["smsx"], 500);
    EXPECT_EQ(bag->list()[0]["wid"], 4) << "no list keeps the bag";
    EXPECT_EQ(bodies(RSE::RECEIVE_JL_ZB).size(), 1u);
    EXPECT_EQ(status->getStatus(10), 1);
}

TEST_F(GeneralsCommandsTest, SkillRepliesSetTheSlots) {
    roster({general(1, 0,
                    {{"jniid1", "jn_a"},
                     {"jnid1", 5},
                     {"jndj1", 2},
                     {"jnmc1", "火攻"},
                     {"jniid2", "jn_b"},
                     {"jnid2", 6},
                     {"jndj2", 1},
                     {"jnmc2", "水攻"}})});

    // Forgetting slot 2: slot 1 stays from the reply, slot 2 empties.
    model->sendForgetSkill({{"gid", 1}, {"jnbh", 2}});
    // The reply has no keys for slot 2, and that absence is what empties it. A roster update does
    // the opposite and keeps keys that an entry lacks.
    reply({{"status", 0},
           {"gid", 1},
           {"jniid1", "jn_a"},
           {"jnid1", 5},
           {"jndj1", 2},
           {"jnmc1", "火攻"},
           {"list", {item(7)}}});
    EXPECT_EQ(rec(1)["jnmc1"], "火攻");
    EXPECT_EQ(rec(1)["jniid2"], "");
    EXPECT_EQ(rec(1)["jnmc2"], "");
    EXPECT_EQ(bag->yygs(), 1);

    // Learning into slot 2: the name comes from `mc2`; gold and copper are taken.
    model->getUpgradeSkill({{"gid", 1}, {"djid", 301}});
    // This reply names the skills mc1 and mc2, where the forget reply used jnmc1. Both end up in
    // the record's jnmc keys.
    reply({{"status", 0},
           {"gid", 1},
           {"newjn", 2},
           {"yb", 12},
           {"tq", 3400},
           {"jniid1", "jn_a"},
           {"jnid1", 5},
           {"jndj1", 2},
           {"mc1", "火攻"},
           {"jniid2", "jn_c"},
           {"jnid2", 9},
           {"jndj2", 1},
           {"mc2", "雷击"}});
    EXPECT_EQ(rec(1)["jniid2"], "jn_c");
    EXPECT_EQ(rec(1)["jnid2"], 9);
    EXPECT_EQ(rec(1)["jnmc2"], "雷击");
    EXPECT_EQ(user->yb, 12u);
    EXPECT_EQ(user->tq, 3400u);

    // A failed upgrade changes no slot but is still announced.
    model->getUpgradeSkill({{"gid", 1}, {"jnid", 9}});
    // No slot keys come with this reply. Missing keys emptied a slot after the forget above, so
    // the status must be checked before the slots are touched.
    reply({{"status", 1001}, {"gid", 1}});
    EXPECT_EQ(rec(1)["jniid2"], "jn_c");
    EXPECT_EQ(bodies(RSE::RECEIVE_GET_UPGRADE_SKILL).size(), 2u);
    EXPECT_EQ(bodies(RSE::RECEIVE_SEND_FORGET_SKILL).size(), 1u);

    // A general no longer in the roster: nothing to change.
    model->sendForgetSkill({{"gid", 5}, {"jnbh", 1}});
    // The missing record must be tolerated, and the success is announced all the same.
    reply({{"status", 0}, {"gid", 5}});
    EXPECT_EQ(bodies(RSE::RECEIVE_SEND_FORGET_SKILL).size(), 2u);

    // Information: only success is announced.
    model->getSkillInfo({{"jndj", 1}, {"jnid", 9}});
    reply({{"status", 1001}});
    model->getSkillInfo({{"jndj", 1}, {"jnid", 9}});
    reply({{"status", 0}, {"sm", "x"}});
    model->getUpgradeSkillInfo({{"gid", 1}, {"jnid", 9}});
    reply({{"status", 0}});
    // Two replies came for this command, and only the one with status 0 counts.
    EXPECT_EQ(bodies(RSE::RECEIVE_GET_SKILL_INFO).size(), 1u);
    EXPECT_EQ(bodies(RSE::RECEIVE_GET_UPGRADE_SKILL_INFO).size(), 1u);
}

TEST_F(GeneralsCommandsTest, AnotherPlayersGeneralsGetColoursButStayOutOfTheRoster) {
    model->getOneGeneralData({{"tuid", 88}});
    // The colour counts from tf less llcs: 23 - 3 = 20, the last step of the second group of five,
    // hence colour 2 and star 5. Both are written into the announced body.
    reply({{"status", 0}, {"generals", {{{"gid", 50}, {"tf", 23}, {"llcs", 3}}}}});
    auto got = bodies(RSE::GET_ONE_GENERAL_DATA);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["generals"][0]["color"], 2);
    EXPECT_EQ(got[0]["generals"][0]["star"], 5);
    EXPECT_TRUE(model->workingGenerals.empty());

    model->getOneGeneralData({{"gid", 51}, {"tuid", 88}});
    reply({{"status", 1021}});
    got = bodies(RSE::GET_ONE_GENERAL_DATA);
    ASSERT_EQ(got.size(), 2u);
    // The refusal reaches listeners too, as the second body in the log.
    EXPECT_EQ(got[1]["status"], 1021);
}
