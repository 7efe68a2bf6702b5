// The growth commands of the generals model: the tavern, cultivation, the
// inheritance ratio, inheritance and fusion; what each request carries and what
// each reply stores for the statuses that reach it.
#include <functional>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "game/generals/GeneralsCommandsFixture.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "view/JiangLingPeiYangMediator.h"

using rt::Json;
using RSE = ReceiveServerEvent;

// Runs the growth commands against a booted game: each send is answered by a hand-written reply,
// and the tests check what reaches the roster, the tavern list, the bag, the purse and the
// inheritance settings. The settings live in the game proxy, which SetUp fetches after start has
// booted the game. Replies often carry data that must be ignored for their status, so that a
// handler reading too much is caught. State and log build up within a test, and the order of the
// steps therefore matters.
class GrowthCommandsTest : public GeneralsCommandsFixture {
  protected:
    void SetUp() override {
        start({RSE::RECEIVE_GET_HIRE_GENERAL_INFO, RSE::RECEIVE_RECRUIT_GENERAL,
               RSE::RECEIVE_QUICK_UPDATE_HIRE_GENERAL, RSE::RECEIVE_PEIYANG, RSE::RECEIVE_SAVE_PEIYANG,
               RSE::RECEIVE_UPGRADE_JICHENG_BILI, RSE::RECEIVE_JICHENG, RSE::RECEIVE_GET_JLHC_INFO,
               RSE::RECEIVE_JLHC_OK, RSE::RECEIVE_ERROR_TIP, GameFacade::SHOW_LOADING},
              "GrowthLog");
        game = facade().retrieve<GameProxy>();
        ASSERT_TRUE(game);
    }
    // With czzt2 left at 0, none of these generals is in the team unless extra says so.
    static Json general(int gid, Json extra = Json::object()) { return record(gid, std::move(extra)); }
    // Reads the tavern's list, which is separate from the roster, so a general can be on offer
    // without being owned.
    std::vector<int> hirable() const {
        std::vector<int> out;
        for (const auto& g : model->worklessGenerals)
            out.push_back((*g)["gid"].get<int>());
        return out;
    }
    // One entry with num 2, so a bag size of 1 in the tests counts entries and not pieces.
    static Json bagList() { return Json::array({{{"wid", 5}, {"djid", 905}, {"num", 2}}}); }

    std::shared_ptr<GameProxy> game;
};

// Several senders choose the request by their arguments. A tuid of 0 sends neither tuid nor gx,
// and a hire with a tuid goes to another command that takes gid instead of generalId. A refresh of
// type 0 sends no djid, type 1 sends -1 when none is given, and a fusion without hyb sends 0.
TEST_F(GrowthCommandsTest, SendersBuildTheirRequests) {
    // clang-format off
    std::vector<SenderRow> rows{
        {[&] { model->sendGetHireGeneralInfo(); }, {"city", "getHireGeneralInfo", {}, {"tuid", "gx"}}, 1},
        {[&] { model->sendGetHireGeneralInfo({{"tuid", 0}, {"gx", 1}}); },
         {"city", "getHireGeneralInfo", {}, {"tuid", "gx"}}, 1},
        {[&] { model->sendGetHireGeneralInfo({{"tuid", 77}, {"gx", 2}}); },
         {"city", "getHireGeneralInfo", {{"tuid", "77"}, {"gx", "2"}}, {}}, 1},
        {[&] { model->sendRecruitGeneral({{"gid", 31}}); },
         {"city", "hireGeneral", {{"generalId", "31"}}, {"gid", "tuid"}}, 1},
        {[&] { model->sendRecruitGeneral({{"gid", 31}, {"tuid", 77}}); },
         {"social", "jgtj", {{"tuid", "77"}, {"gid", "31"}}, {"generalId"}}, 1},
        {[&] { model->sendQuickUpdateHireGeneral(0); }, {"city", "quickUpdateHireGeneral", {{"type", "0"}}, {"djid"}}, 1},
        {[&] { model->sendQuickUpdateHireGeneral(1); },
         {"city", "quickUpdateHireGeneral", {{"type", "1"}, {"djid", "-1"}}, {}}, 1},
        {[&] { model->sendQuickUpdateHireGeneral(2, 66); },
         {"city", "quickUpdateHireGeneral", {{"type", "2"}, {"djid", "66"}}, {}}, 1},
        {[&] { model->sendPeiYang({{"gid", 3}, {"type", 6}}); }, {"city", "pywj", {{"gid", "3"}, {"type", "6"}}, {}}, 1},
        {[&] { model->sendSavePeiYang({{"gid", 3}}); }, {"city", "bcpy", {{"gid", "3"}}, {}}, 1},
        {[&] { model->sendUpgradeJiChengBili(); }, {"city", "tsjcbl", {{"yjjc", "0"}}, {}}, 1},
        {[&] { model->sendUpgradeJiChengBiliAll(); }, {"city", "tsjcbl", {{"yjjc", "1"}}, {}}, 1},
        {[&] { model->sendJiCheng({{"ccgid", 3}, {"jcgid", 4}}); },
         {"city", "wjjc", {{"ccgid", "3"}, {"jcgid", "4"}}, {}}, 1},
        {[&] { model->getHcInfo({{"gid", 3}}); }, {"city", "wjhcxx", {{"gid", "3"}}, {}}, 1},
        {[&] { model->sendHc({{"mid", 3}, {"sid", 4}, {"hyb", 1}}); },
         {"city", "wjhc", {{"mid", "3"}, {"sid", "4"}, {"hyb", "1"}}, {}}, 3},
        {[&] { model->sendHc({{"mid", 3}, {"sid", 4}}); }, {"city", "wjhc", {{"hyb", "0"}}, {}}, 3},
    };
    // clang-format on
    checkSenders(rows);
}

TEST_F(GrowthCommandsTest, TheTavernTakesItsListProsperityAndTimers) {
    user->frd = 120;
    // A prosperity of 0 leaves the one shown; the hirable colours come from tf alone.
    model->sendGetHireGeneralInfo();
    // The "junk" entry is not a record and must be skipped without losing general 32 behind it.
    reply({{"status", 0},
           {"frd", 0},
           {"nextUpdate", 600},
           {"hirableGeneral", {general(31, {{"tf", 23}, {"llcs", 3}}), "junk", general(32)}}});
    EXPECT_EQ(user->frd, 120);
    EXPECT_EQ(hirable(), (std::vector<int>{31, 32}));
    // The tavern ignores llcs: 23 - 11 = 12, which is two full groups of five and two steps, so
    // colour 3 and star 3.
    EXPECT_EQ((*model->worklessGenerals[0])["color"], 3);
    EXPECT_EQ((*model->worklessGenerals[0])["star"], 3);
    EXPECT_EQ(model->nextUpdate, 600);
    EXPECT_EQ(model->bhsj, 0) << "an absent protection time is 0";
    roster({general(40, {{"tf", 23}, {"llcs", 3}})});
    // The same figures in the roster take llcs off first: 23 - 3 = 20, and 20 - 11 = 9 gives
    // colour 2 and star 5.
    EXPECT_EQ(rec(40)["color"], 2) << "a roster general counts its seasonings";
    EXPECT_EQ(rec(40)["star"], 5);

    // A friend's tavern with a prosperity of 350.
    model->sendGetHireGeneralInfo({{"tuid", 77}, {"gx", 1}});
    reply(
        {{"status", 0}, {"frd", 350}, {"nextUpdate", 60}, {"tjbhsj", 30}, {"hirableGeneral", Json::array()}});
    EXPECT_EQ(user->frd, 350);
    EXPECT_EQ(model->bhsj, 30);

    // A failure empties the tavern and still announces the reply.
    model->sendGetHireGeneralInfo();
    // The list and both timers are reset before the announcement counts for anything, so a failed
    // visit does not go on showing the friend's tavern.
    reply({{"status", 1001}, {"message", "酒馆未开放"}});
    EXPECT_TRUE(model->worklessGenerals.empty());
    EXPECT_EQ(model->nextUpdate, 0);
    EXPECT_EQ(model->bhsj, 0);
    ASSERT_EQ(bodies(RSE::RECEIVE_GET_HIRE_GENERAL_INFO).size(), 3u);
    EXPECT_EQ(bodies(RSE::RECEIVE_GET_HIRE_GENERAL_INFO)[2]["message"], "酒馆未开放");
}

TEST_F(GrowthCommandsTest, AHireTakesTheGeneralAndARefusalChangesNothing) {
    roster({general(1)});
    user->tq = 900;
    model->sendGetHireGeneralInfo();
    reply(
        {{"status", 0}, {"nextUpdate", 600}, {"tjbhsj", 40}, {"hirableGeneral", {general(31), general(32)}}});

    model->sendRecruitGeneral({{"gid", 31}});
    // The refusal carries a roster that already includes 31. Reading it would add a general who
    // was not hired.
    reply({{"status", 1001}, {"message", "人数已满"}, {"generals", {general(1), general(31)}}});
    EXPECT_EQ(hirable(), (std::vector<int>{31, 32}));
    EXPECT_EQ(model->workingGenerals.size(), 1u);
    EXPECT_EQ(model->nextUpdate, 600);
    EXPECT_EQ(model->bhsj, 40);
    EXPECT_EQ(status->getStatus(12), 0);
    ASSERT_EQ(bodies(RSE::RECEIVE_RECRUIT_GENERAL).size(), 1u);
    // The refusal is announced with its message although nothing was stored.
    EXPECT_EQ(bodies(RSE::RECEIVE_RECRUIT_GENERAL)[0]["message"], "人数已满");

    model->sendRecruitGeneral({{"gid", 31}});
    // The reply has no tavern list; its id tells which general to take off the one held. The
    // timers, in contrast, are overwritten even when absent.
    reply({{"status", 0}, {"tq", 500}, {"id", 31}, {"generals", {general(1), general(31)}}});
    EXPECT_EQ(hirable(), (std::vector<int>{32}));
    EXPECT_EQ(model->workingGenerals.size(), 2u);
    EXPECT_EQ(model->nextUpdate, 0) << "absent timers are 0";
    EXPECT_EQ(model->bhsj, 0);
    EXPECT_EQ(user->tq, 500u);
    EXPECT_EQ(status->getStatus(12), 1);
    EXPECT_EQ(bodies(RSE::RECEIVE_RECRUIT_GENERAL).size(), 2u);
}

TEST_F(GrowthCommandsTest, AQuickRefreshTakesTheBagOnlyForIngotsOrACard) {
    bag->setList(Json::array());
    model->sendQuickUpdateHireGeneral(0);
    // The reply does carry a bag, but its type is 0, so the list is ignored while the generals on
    // offer are replaced.
    reply({{"status", 0}, {"type", 0}, {"list", bagList()}, {"hirableGeneral", {general(31)}}});
    EXPECT_TRUE(bag->list().empty()) << "a silver-note refresh leaves the bag";
    EXPECT_EQ(hirable(), (std::vector<int>{31}));
    EXPECT_EQ(status->getStatus(11), 1);

    model->sendQuickUpdateHireGeneral(2, 5);
    reply({{"status", 0}, {"type", 2}, {"list", bagList()}, {"frd", 80}, {"hirableGeneral", {general(33)}}});
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(user->frd, 80);
    EXPECT_EQ(hirable(), (std::vector<int>{33}));

    model->sendQuickUpdateHireGeneral(1);
    // An empty list comes with this status, so reading it would wipe general 33 from the tavern.
    reply({{"status", 1021}, {"hirableGeneral", Json::array()}});
    EXPECT_EQ(hirable(), (std::vector<int>{33})) << "1021 only announces";
    model->sendQuickUpdateHireGeneral(1);
    reply({{"status", 1005}});
    // The two successes and the 1021 make three; the 1005 is not announced.
    EXPECT_EQ(bodies(RSE::RECEIVE_QUICK_UPDATE_HIRE_GENERAL).size(), 3u);
}

TEST_F(GrowthCommandsTest, ASavedRollReplacesTheCultivatedParts) {
    // The values include their cultivated parts: of gj 500, 40 is the part gjp. General 3 has no
    // mjp, which has to count as 0.
    roster({general(
        3, {{"gj", 500}, {"gjp", 40}, {"fy", 300}, {"fyp", 0}, {"tl", 200}, {"tlp", 10}, {"mj", 100}})});
    model->curPeiYangGen = model->getGenById(3);
    model->sendPeiYang({{"gid", 3}, {"type", 2}});
    reply({{"status", 0}, {"gj", 55}, {"fy", 12}, {"tl", 0}, {"mj", 7}, {"list", bagList()}});
    // A roll is kept in pydata until it is saved or dropped, while the bag that paid for it is
    // taken at once.
    EXPECT_EQ(model->pydata["gj"], 55);
    EXPECT_EQ(bag->list().size(), 1u);

    model->sendSavePeiYang({{"gid", 3}});
    reply({{"status", 0}, {"gj", 55}, {"fy", 12}, {"tl", 0}, {"mj", 7}});
    // The new part replaces the old one inside the total: 500 - 40 + 55 = 515. Adding without
    // taking off the old part would give 555.
    EXPECT_EQ(rec(3)["gj"], 515);
    EXPECT_EQ(rec(3)["gjp"], 55);
    EXPECT_EQ(rec(3)["fy"], 312);
    // A rolled 0 is a result too and removes the old part: 200 - 10 + 0 = 190.
    EXPECT_EQ(rec(3)["tl"], 190);
    EXPECT_EQ(rec(3)["tlp"], 0);
    // With no earlier part the whole roll is added: 100 + 7 = 107.
    EXPECT_EQ(rec(3)["mj"], 107);
    EXPECT_TRUE(model->pydata.empty());

    // Refusals change nothing.
    model->sendPeiYang({{"gid", 3}, {"type", 2}});
    reply({{"status", 1001}, {"gj", 99}});
    model->sendSavePeiYang({{"gid", 3}});
    reply({{"status", 1001}, {"gj", 99}});
    EXPECT_EQ(rec(3)["gj"], 515);
    // The refused roll of 99 must not be stored, or a later save could show or apply it.
    EXPECT_TRUE(model->pydata.empty());
    EXPECT_EQ(bodies(RSE::RECEIVE_PEIYANG).size(), 1u);
    EXPECT_EQ(bodies(RSE::RECEIVE_SAVE_PEIYANG).size(), 1u);
}

TEST_F(GrowthCommandsTest, InheritanceMovesThePartsAtTheRatioBeforeTheReply) {
    struct Case {
        int sourcePart, heirPart, heirAfter;
    };
    // At a ratio of 80 a part of 100 passes on as 80, and 33 as 26.4, cut to 26. From 50 comes 40,
    // which is below the heir's 70, so the heir keeps 70: the higher part wins.
    for (const Case& c : {Case{100, 50, 80}, Case{33, 0, 26}, Case{50, 70, 70}}) {
        // Updates merge into the existing records, so each round has to set gj and gjp again;
        // otherwise the results of the round before would remain.
        roster({general(3, {{"gj", 1000}, {"gjp", c.sourcePart}, {"tl", 10}, {"tlp", 0}}),
                general(4, {{"gj", 600}, {"gjp", c.heirPart}, {"mj", 20}, {"mjp", 5}})});
        // Set back each round because the reply below stores 90. If the new ratio were used too
        // early, 100 would pass on as 90 instead of 80.
        game->jcbl = 80;
        model->curCcGen = model->getGenById(3);
        model->curJcGen = model->getGenById(4);
        model->curPeiYangGen = model->getGenById(4);
        model->pydata = {{"gj", 9}};
        // This is a static member and outlives each round, so it is set to 3 again before every
        // send to show that the reply changes it to 2.
        JiangLingPeiYangMediator::st = 3;
        model->sendJiCheng({{"ccgid", 3}, {"jcgid", 4}});
        reply({{"status", 0}, {"jcbl", 90}, {"xcyb", 20}, {"yjyb", 100}});
        EXPECT_EQ(rec(4)["gjp"], c.heirAfter) << c.sourcePart;
        // The heir's total swaps the old part for the new one: 600 - 50 + 80 = 630 in the first
        // case, and 600 unchanged in the last.
        EXPECT_EQ(rec(4)["gj"], 600 - c.heirPart + c.heirAfter) << c.sourcePart;
        EXPECT_EQ(rec(3)["gjp"], 0);
        // The source loses its part even when the heir's was higher and nothing was passed on.
        EXPECT_EQ(rec(3)["gj"], 1000 - c.sourcePart);
        EXPECT_EQ(rec(4)["mjp"], 5) << "a source without a part leaves the heir's";
        EXPECT_EQ(game->jcbl, 90);
        EXPECT_EQ(game->jcblyb, 20);
        EXPECT_EQ(game->yjblyb, 100);
        EXPECT_TRUE(model->pydata.empty());
        EXPECT_EQ(JiangLingPeiYangMediator::st, 2);
    }
    model->sendJiCheng({{"ccgid", 3}, {"jcgid", 4}});
    reply({{"status", 1001}, {"jcbl", 10}});
    EXPECT_EQ(game->jcbl, 90);

    model->sendUpgradeJiChengBili();
    // The reply's xcyb and yjyb are stored as jcblyb and yjblyb, the same mapping that the
    // inheritance reply uses.
    reply({{"status", 0}, {"jcbl", 95}, {"xcyb", 30}, {"yjyb", 50}});
    EXPECT_EQ(game->jcbl, 95);
    EXPECT_EQ(game->jcblyb, 30);
    EXPECT_EQ(game->yjblyb, 50);
    model->sendUpgradeJiChengBiliAll();
    reply({{"status", 1001}, {"jcbl", 100}});
    EXPECT_EQ(game->jcbl, 95);
    // Both upgrade senders share this announcement, and the refused one adds nothing to the count.
    EXPECT_EQ(bodies(RSE::RECEIVE_UPGRADE_JICHENG_BILI).size(), 1u);
}

TEST_F(GrowthCommandsTest, FusionResultsRebuildTheRosterAndKeepTheMainGeneral) {
    roster({general(1), general(2), general(3)});
    user->yb = 70;
    user->tq = 800;
    model->curIndex = 1;
    struct Case {
        int status;
        Json gid;
        int index;
    };
    // 2200 (tried and failed) is a result as 0 is; a gid outside the roster moves nothing.
    for (const Case& c : {Case{0, 3, 1}, Case{2200, 1, 0}, Case{0, 99, 0}}) {
        heard->log.clear();
        model->sendHc({{"mid", 3}, {"sid", 2}});
        // tq is the new balance, not a cost, so it replaces the old 800.
        reply({{"status", c.status}, {"gid", c.gid}, {"tq", 600}, {"generals", {general(1), general(3)}}});
        EXPECT_EQ(model->workingGenerals.size(), 2u) << c.status;
        EXPECT_EQ(model->curIndex, c.index) << c.status << " " << c.gid;
        EXPECT_EQ(bodies(RSE::RECEIVE_JLHC_OK).size(), 1u);
        EXPECT_EQ(user->tq, 600u);
        EXPECT_EQ(user->yb, 70u) << "no yb in the reply leaves the ingots";
    }
    EXPECT_EQ(status->getStatus(18), 1);

    heard->log.clear();
    model->sendHc({{"mid", 3}, {"sid", 1}});
    // For 1030 the purse and the bag are still taken, but the roster in the reply is not, since no
    // fusion took place. Listeners get an error tip in place of the result.
    reply({{"status", 1030}, {"yb", 50}, {"list", bagList()}, {"generals", {general(3)}}});
    EXPECT_EQ(user->yb, 50u);
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(model->workingGenerals.size(), 2u);
    ASSERT_EQ(bodies(RSE::RECEIVE_ERROR_TIP).size(), 1u);
    EXPECT_EQ(bodies(RSE::RECEIVE_ERROR_TIP)[0]["msg"],
              "不能合成，副武将所穿戴的装备无法返回背包！背包已满，请先整理或扩容！");
    EXPECT_EQ(bodies(RSE::RECEIVE_ERROR_TIP)[0]["type"], 1);
    EXPECT_TRUE(bodies(RSE::RECEIVE_JLHC_OK).empty());

    model->getHcInfo({{"gid", 3}});
    reply({{"status", 1001}});
    model->getHcInfo({{"gid", 3}});
    reply({{"status", 0}, {"hctq", 5000}, {"xyyb", 20}, {"cgl", 0.5}});
    // The first of the two replies was refused and left no announcement, so the single body here
    // is the successful one.
    ASSERT_EQ(bodies(RSE::RECEIVE_GET_JLHC_INFO).size(), 1u);
    EXPECT_EQ(bodies(RSE::RECEIVE_GET_JLHC_INFO)[0]["hctq"], 5000);
}
