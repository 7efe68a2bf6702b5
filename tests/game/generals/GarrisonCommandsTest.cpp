// The generals model's garrison, occupation and line-up commands: requests, and
// what each reply does to the generals and to the home city's occupation fields.
#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"
#include "view/UserMapMediator.h"

using rt::Json;
using RSE = ReceiveServerEvent;

// Each test sends one or more commands through the model, feeds in a reply, and then reads the
// generals, the city's occupation fields and the notifications heard. The model, city and user
// come from the facade, so a reply changes the same objects that the assertions look at.
class GarrisonCommandsTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        model = facade().retrieve<JiangLingProxy>();
        city = facade().retrieve<CityInfoProxy>();
        user = facade().retrieve<UserInfoProxy>();
        // A successful garrison writes this id into the general's tuid, and a profit reply's pid
        // is compared with it, so 42 stands for the own city in the tests below.
        user->playerId = 42;
        heard = listen({RSE::RECEIVE_SET_OCCUPY, RSE::RECEIVE_CANCEL_OCCUPY, RSE::RECEIVE_CANCEL_ZHANLING,
                        RSE::RECEIVE_CANCEL_ZHANLING_1002, RSE::RECEIVE_PROFIT, RSE::RECEIVE_All_GEN_ZL_INFO,
                        RSE::GET_LEITAI_ZHENRONG, RSE::RECEIVE_ERROR_TIP},
                       "GarrisonLog");
        // The three records differ so that each rule has something to act on: 5 starts with the
        // scg mark, 12 has the name, portrait and level that are copied to the city, and 20 is
        // already in player 77's city.
        model->updateGen(
            {{"generals",
              {general(5, {{"scg", 1}, {"tuid", 0}}),
               general(12, {{"xm", "林冲"}, {"tx", "WJ_linchong"}, {"jb", 30}, {"zy", 2}, {"tf", 23}}),
               general(20, {{"tuid", 77}, {"czzt", 3}})}}});
    }
    // Values in extra overwrite the defaults: general(12, ...) passes tf 23, which replaces 11,
    // while llcs stays 0.
    static Json general(int gid, Json extra) {
        Json g{{"gid", gid}, {"px", gid}, {"tf", 11}, {"llcs", 0}, {"czzt2", 0}, {"czzt", 0}};
        g.update(extra);
        return g;
    }
    // Returns the live record, so a test can prepare a field as well as read it. The gid must be
    // in the roster, because the result is dereferenced unchecked.
    Json& rec(int gid) { return *model->getGenById(gid); }
    std::vector<std::string> names() const { return heard->names(); }
    Json last(const std::string& name) const { return heard->last(name); }

    std::shared_ptr<JiangLingProxy> model;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<NotificationLog> heard;
};

TEST_F(GarrisonCommandsTest, RequestsOfTheGarrisonCommands) {
    model->setOccupy(12);
    expectRequest({"city", "szzf", {{"gid", "12"}}});
    // Reads the status while the request is still unanswered, which shows that the mark does not
    // depend on the reply.
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(14), 1) << "set before the request goes";
    reply({{"status", 1500}});
    model->cancelOccupy(12);
    expectRequest({"city", "qxzf", {{"gid", "12"}}});
    reply({{"status", 0}});
    model->cancelZhanling(20, 77);
    // Without the third argument the request must not carry hyp at all; with true, further down,
    // it carries hyp as 1.
    expectRequest({"city", "qxzl", {{"gid", "20"}, {"tuid", "77"}}, {"hyp"}});
    reply({{"status", 1002}});
    model->cancelZhanling(20, 77, true);
    expectRequest({"city", "qxzl", {{"gid", "20"}, {"tuid", "77"}, {"hyp", "1"}}});
    reply({{"status", 1002}});
    model->getProfit(12, 42);
    expectRequest({"city", "sqsy", {{"gid", "12"}, {"pid", "42"}}});
    reply({{"status", 1002}});
    model->getAllGenZLStatus();
    expectRequest({"city", "sywjzlsj", {}, {"gid"}});
    reply({{"status", 1500}});
    model->getLeiTaiZhenRong(88);
    expectRequest({"dalei", "hqdlzr", {{"tuid", "88"}}});
    reply({{"status", 0}, {"generals", {{{"gid", 1}, {"tf", 26}, {"llcs", 0}}}}});
    // The reply has no colour, so the model works out the 4 from tf 26 and llcs 0 before passing
    // the line-up on.
    EXPECT_EQ(last(RSE::GET_LEITAI_ZHENRONG)["generals"][0]["color"], 4);
    // The other player's general is only passed to listeners and must not enter the own roster.
    EXPECT_FALSE(model->getGenById(1));
}

TEST_F(GarrisonCommandsTest, AGarrisonMovesTheDefenderMarkAndFillsTheCity) {
    // The flag is static and outlives a test, so it is cleared here to make the later check for
    // true mean something.
    UserMapMediator::isCL = false;
    model->setOccupy(12);
    reply({{"status", 0}, {"gid", 12}, {"time", 3600}});
    // Only one general defends the city: the mark leaves 5 as 12 receives it.
    EXPECT_EQ(rec(5)["scg"], 0);
    EXPECT_EQ(rec(12)["scg"], 1);
    EXPECT_EQ(rec(12)["tuid"], 42);
    // The type is 0 for an own garrison, 1 when another player holds the city, and 2 after a
    // withdrawal.
    EXPECT_EQ(city->occupyType, 0);
    EXPECT_EQ(city->occupyGId, 12);
    EXPECT_EQ(city->occupyTime, 3600);
    EXPECT_EQ(city->gname, "林冲");
    EXPECT_EQ(city->giid, "WJ_linchong");
    EXPECT_EQ(city->glevel, "30");
    EXPECT_EQ(city->gzy, 2u);
    // Neither the reply nor the record given to updateGen has a colour or star count, so both 3s
    // are derived; the city keeps the colour as a number and the stars as text.
    EXPECT_EQ(city->gxyd, 3u);
    EXPECT_EQ(city->gxj, "3");
    EXPECT_TRUE(UserMapMediator::isCL);

    // Another player holds the city: the occupier is kept and the server's text shown.
    city->getCityInfoTimeInterval = 5;
    model->setOccupy(20);
    reply({{"status", 1001},
           {"time", 50},
           {"uid", 9},
           {"un", "高俅"},
           {"ul", 40},
           {"message", "城池已被占领"}});
    EXPECT_EQ(city->occupyType, 1);
    EXPECT_EQ(city->occupyUName, "高俅");
    EXPECT_EQ(city->zlxy, "...");
    // The interval was set to 5 before the command so that its return to 0 can be seen.
    EXPECT_EQ(city->getCityInfoTimeInterval, 0);
    EXPECT_EQ(last(RSE::RECEIVE_ERROR_TIP)["msg"], "城池已被占领");
    // The event is sent for the 1001 reply as well as for the success, so hearing it does not
    // prove that the garrison took place.
    EXPECT_EQ(heard->count(RSE::RECEIVE_SET_OCCUPY), 2u);
}

TEST_F(GarrisonCommandsTest, RefusedWithdrawalsChangeNothing) {
    // Sets up a garrisoned city directly, so that a refusal has values it could wrongly clear.
    city->occupyGId = 12;
    city->occupyType = 0;
    rec(12)["tuid"] = 42;

    model->cancelOccupy(12);
    reply({{"status", 1001}, {"gid", 12}, {"message", "不能撤防"}});
    EXPECT_EQ(city->occupyGId, 12);
    EXPECT_EQ(city->occupyType, 0);
    EXPECT_EQ(rec(12)["tuid"], 42);
    // The error tip is the only event heard: a refusal must not also announce a withdrawal.
    EXPECT_EQ(names(), (std::vector<std::string>{RSE::RECEIVE_ERROR_TIP}));
    model->cancelOccupy(12);
    reply({{"status", 0}, {"gid", 12}, {"oi", 3}});
    EXPECT_EQ(city->occupyGId, 0);
    EXPECT_EQ(city->occupyType, 2);
    EXPECT_EQ(rec(12)["tuid"], 0);
    // The body is the bare oi value, not the whole reply.
    EXPECT_EQ(last(RSE::RECEIVE_CANCEL_OCCUPY), 3);

    // Another player's city: the early leave only reports its price; a refusal
    // shows the server's text; only a withdrawal clears the mark.
    heard->log.clear();
    model->cancelZhanling(20, 77);
    reply({{"status", 1002}, {"xyyp", 20}});
    EXPECT_EQ(last(RSE::RECEIVE_CANCEL_ZHANLING_1002), 20);
    EXPECT_EQ(rec(20)["tuid"], 77);
    model->cancelZhanling(20, 77, true);
    reply({{"status", 1003}, {"message", "银票不足"}});
    EXPECT_EQ(rec(20)["tuid"], 77);
    EXPECT_EQ(heard->count(RSE::RECEIVE_CANCEL_ZHANLING), 0u);
    EXPECT_EQ(last(RSE::RECEIVE_ERROR_TIP)["msg"], "银票不足");
    model->cancelZhanling(20, 77, true);
    reply({{"status", 0}, {"hqtq", 300}});
    EXPECT_EQ(rec(20)["tuid"], 0);
    EXPECT_EQ(last(RSE::RECEIVE_CANCEL_ZHANLING)["hqtq"], 300);
}

TEST_F(GarrisonCommandsTest, ProfitOfATakenCityAppliesOnlyToTheOwnCity) {
    auto bag = facade().retrieve<BackageProxy>();
    // The bag starts with an item so that the empty list of a later collection has something to
    // remove.
    bag->setList(Json::array({{{"wid", 1}, {"djid", 1}}}));
    city->occupyType = 0;
    Json taken{{"status", 1021},    {"uid", 9},       {"un", "高俅"},   {"ul", 40},  {"gid", 3},
               {"gname", "史文恭"}, {"giid", "WJ_x"}, {"glevel", "45"}, {"gxyd", 4}, {"dzljtq", 120}};
    model->getProfit(12, 77);
    // Works on a copy, so that pid 77 does not leak into the reply used for the own city below.
    Json other = taken;
    other["pid"] = 77;
    reply(other);
    EXPECT_EQ(city->occupyType, 0);
    EXPECT_EQ(city->occupyUName, "");
    // The event is still sent although the city fields were left alone, so a view can show the
    // result for another player's city.
    EXPECT_EQ(heard->count(RSE::RECEIVE_PROFIT), 1u);

    model->getProfit(12, 42);
    taken["pid"] = 42;
    reply(taken);
    EXPECT_EQ(city->occupyType, 1);
    EXPECT_EQ(city->occupyUId, 9);
    EXPECT_EQ(city->occupyGId, 3);
    EXPECT_EQ(city->gname, "史文恭");
    EXPECT_EQ(city->zlxy, "...");
    EXPECT_EQ(city->dzljtq, 120);

    model->getProfit(12, 42);
    reply({{"status", 0}, {"hqtq", 500}, {"list", Json::array()}});
    EXPECT_EQ(bag->yygs(), 0);
    model->getProfit(12, 42);
    // This list holds an item, so taking it over by mistake would move the count away from the 0
    // left by the collection.
    reply({{"status", 1002}, {"ltt", 60}, {"list", {{{"wid", 2}, {"djid", 2}}}}});
    EXPECT_EQ(bag->yygs(), 0) << "only a collection takes the bag";
    EXPECT_EQ(last(RSE::RECEIVE_PROFIT)["ltt"], 60);
}

TEST_F(GarrisonCommandsTest, StatusRefreshAppliesTheOwnCityRule) {
    // The city names 9 as its occupier. The reply puts general 5 in the own city with tuid 42,
    // which contradicts that, so 5 must end with tuid 0.
    city->occupyGId = 9;
    rec(12)["smz"] = 100;
    model->getAllGenZLStatus();
    // The last entry, gid 99, has no general in the roster, and the refresh has to get past it.
    reply({{"status", 0},
           {"ginfo",
            {{{"gid", 5}, {"tuid", 42}, {"scg", 0}},
             {{"gid", 12},
              {"tuid", 0},
              {"scg", 0},
              {"czzt", 1},
              {"czzt2", 1},
              {"smz", 80},
              {"smsx", 90},
              {"jb", 31},
              {"jy", 5},
              {"xjjy", 60}},
             {{"gid", 99}, {"tuid", 1}}}}});
    EXPECT_EQ(rec(5)["tuid"], 0);
    EXPECT_EQ(rec(5)["scg"], 0);
    EXPECT_EQ(rec(5)["czzt"], 0) << "an entry without smz changes only tuid and scg";
    EXPECT_EQ(rec(12)["smz"], 80);
    EXPECT_EQ(rec(12)["czzt2"], 1);
    EXPECT_EQ(rec(12)["jb"], 31);
    EXPECT_TRUE(model->fightGenerals.empty()) << "the team lists are not rebuilt";
    model->getAllGenZLStatus();
    reply({{"status", 1001}});
    // One event for the applied refresh and one for the 1001 reply.
    EXPECT_EQ(heard->count(RSE::RECEIVE_All_GEN_ZL_INFO), 2u);
}
