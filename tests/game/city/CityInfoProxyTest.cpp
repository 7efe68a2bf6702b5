// The city record: its reload throttle, what each city reply stores, the treasury
// capacity, building upgrades, levies, mining and the defence strategy.
#include <cmath>
#include <functional>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Loop.h"
#include "support/GameHarness.h"

using rt::Json;

// Runs the city, player and bag records against scripted server replies. A test calls a proxy
// method, inspects the waiting request through task() and param(), answers it with reply(), and
// then reads the proxies' public fields and the notifications collected in `heard`. The order
// matters: fields checked before reply() show what the call itself stored, and those checked after
// it show what the answer changed.
class CityRecordTest : public GameHarness {
  protected:
    // The proxies are retrieved after boot(), and a missing one stops the test here instead of
    // crashing it later on a null pointer. Listening also starts after boot(), so nothing sent
    // during the start-up is in the log. The player id is set because replies about a city are
    // told apart by it: 500123 is the home city, other ids are foreign ones.
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        heard = listen({ReceiveServerEvent::RECEIVE_GET_CITY_INFO, ReceiveServerEvent::RECEIVE_OBJ_UPGRADE,
                        ReceiveServerEvent::RECEIVE_LEVY_RESOURCE, ReceiveServerEvent::RECEIVE_CAI_KUANG,
                        ReceiveServerEvent::SET_FANGSHOU_CELUE, ReceiveServerEvent::RECEIVE_TSYKRL,
                        ReceiveServerEvent::RECEIVE_OCCUPY_INFO, ReceiveServerEvent::RECEIVE_ERROR_TIP,
                        GameFacade::SHOW_LOADING},
                       "CityLog");
        city = facade().retrieve<CityInfoProxy>(CityInfoProxy::NAME);
        user = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
        bag = facade().retrieve<BackageProxy>(BackageProxy::NAME);
        ASSERT_TRUE(city && user && bag);
        user->playerId = 500123;
    }
    // The last body heard under a name (null when none).
    Json last(const std::string& name) const { return heard->last(name); }
    // Texts of the notices shown.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        // A notice without a `msg` still adds an empty text, so the length of the result equals
        // the number of notices logged.
        for (const auto& h : heard->log)
            if (h.name == ReceiveServerEvent::RECEIVE_ERROR_TIP) out.push_back(h.body.value("msg", ""));
        return out;
    }
    // The level is Json and not int because a locked building carries the text "锁" where an open
    // one carries a number. The needs are the same for each building (`wjjb` 5, `zysl` 3), so a
    // test can tell kept needs from replaced ones.
    static Json building(int id, Json level) {
        return {{"jzid", id},   {"jzdj", level}, {"sfmj", 0}, {"wjjb", 5},
                {"sjtq", 1000}, {"zyid", 2},     {"zysl", 3}};
    }

    // Grows through the whole test. Sections that count notifications or compare the full list of
    // notices clear it first, or entries from earlier steps would be counted too.
    std::shared_ptr<NotificationLog> heard;
    std::shared_ptr<CityInfoProxy> city;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<BackageProxy> bag;
};

// These defaults carry meaning in later tests: a zero reload stamp lets the first load through, an
// empty `binfo` means that no city has been loaded, and "..." stands in for a missing slogan.
TEST_F(CityRecordTest, StartsEmpty) {
    EXPECT_TRUE(city->binfo.empty());
    EXPECT_TRUE(city->jzzt.empty());
    EXPECT_EQ(city->ct, 60000u);
    EXPECT_EQ(city->zlxy, "...");
    EXPECT_FALSE(city->tk);
    EXPECT_EQ(city->getCityInfoTimeInterval, 0);
}

TEST_F(CityRecordTest, ReloadIsThrottledOnTheEpochClock) {
    city->getCityInfo(1);
    EXPECT_EQ(task(), "getCityInfo");
    EXPECT_EQ(param("option"), "city");
    EXPECT_EQ(param("more"), "1");
    // The stamp is checked before the reply is given, so the wait runs from the moment of sending
    // and not from the answer.
    EXPECT_EQ(city->getCityInfoTimeInterval, static_cast<double>(rt::Loop::instance().now()));
    reply({{"status", 0}});
    const size_t sent = http().requests().size();

    // Within the minute: no request, the home screen is built from the record.
    heard->log.clear();
    // The limit is inclusive: exactly 60000 ms after the stamp the call is still held back, and
    // the 1 ms added further down is what lets the next one through.
    advance(60000);
    city->getCityInfo(0);
    EXPECT_EQ(http().requests().size(), sent);
    ASSERT_EQ(heard->count(ReceiveServerEvent::RECEIVE_GET_CITY_INFO), 1u);
    // A null body is how listeners can tell a rebuild from the stored record from a fresh reply,
    // which arrives as the body itself.
    EXPECT_TRUE(heard->log[0].body.is_null());

    // Past it, the server is asked again (without `more`).
    advance(1);
    city->getCityInfo(0);
    EXPECT_EQ(http().requests().size(), sent + 1);
    EXPECT_FALSE(pending()->has("more"));
    reply({{"status", 0}});

    // A level-up zeroes the throttle: the next load asks at once.
    advance(1000);
    user->level = 7;
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    EXPECT_EQ(city->getCityInfoTimeInterval, 0);
    city->getCityInfo(0);
    // Two past `sent`: one for the expired minute and one for this call, made only 1000 ms later.
    // The throttle would have held the second back had the level-up not zeroed the stamp.
    EXPECT_EQ(http().requests().size(), sent + 2);
}

// Sends a full reply and then a sparse one, because absent keys follow three rules. Buildings are
// merged by id, the city's own fields fall back to their defaults, and the player and bag records
// keep what they had. Code that treats all absent keys alike would break one of these.
TEST_F(CityRecordTest, CityInfoReplyStoresWhatItCarries) {
    city->getCityInfo(1);
    Json full{{"status", 0},
              {"binfo", Json::array({building(0, 3), building(1, 4), building(2, "锁"), building(3, "锁"),
                                     building(4, 2), building(5, 3)})},
              {"gbnr", "本周六开放逐鹿"},
              {"ltjl", {{{"mc", "武松"}, {"nr", "打虎去"}}, {{"mc", "<b>x</b>"}, {"nr", "a&b"}}}},
              {"xrzsl", 2},
              {"xlysl", 1},
              {"tk", 1},
              {"jzzt", "2,3,0,0,4,1"},
              {"kscd", 120},
              {"sccd", 300},
              {"kczcs", 5},
              {"ykccs", 1},
              {"jq", 1},
              {"vip", 3},
              {"jl", 30},
              {"zg", 12},
              {"zc", 100},
              {"list", {{{"djid", 1}, {"num", 2}}}},
              {"scljtq", 123.45}};
    reply(full);
    ASSERT_EQ(city->binfo.size(), 6u);
    // The lock mark is stored as received, so code reading `jzdj` must be ready for text as well
    // as a number.
    EXPECT_EQ(city->binfo[2]["jzdj"], "锁");
    EXPECT_EQ(city->gbnr, "本周六开放逐鹿");
    ASSERT_EQ(city->ltjl.size(), 2u);
    EXPECT_EQ(city->ltjl[0], "<FONT FACE='新宋体' SIZE='14' COLOR='#ff0000'><b>武松说：打虎去</b></FONT>");
    // A player's name or text is shown as written, never as markup.
    EXPECT_EQ(city->ltjl[1].find("<b>x</b>"), std::string::npos);
    EXPECT_NE(city->ltjl[1].find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(city->xrzsl, 2);
    EXPECT_EQ(city->xlysl, 1u);
    EXPECT_TRUE(city->tk);
    // The comma-separated codes are split but stay strings; comparing them with numbers would not
    // work.
    EXPECT_EQ(city->jzzt, (std::vector<std::string>{"2", "3", "0", "0", "4", "1"}));
    EXPECT_EQ(city->kscd, 120);
    EXPECT_EQ(city->sccd, 300);
    EXPECT_EQ(city->kczcs, 5u);
    EXPECT_EQ(city->ykccs, 1u);
    EXPECT_EQ(city->jq, 1u);
    EXPECT_EQ(user->vipLevel(), 3);
    EXPECT_EQ(user->junliang(), 30u);
    EXPECT_EQ(user->zg, 12);
    EXPECT_EQ(user->zc, 100);
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_DOUBLE_EQ(city->scljtq, 123.45);
    EXPECT_EQ(last(ReceiveServerEvent::RECEIVE_GET_CITY_INFO)["gbnr"], "本周六开放逐鹿");

    // A later reply lists only buildings 1 and 5 and lacks everything else.
    city->getCityInfoTimeInterval = 0;
    // The stamp is zeroed just above because no time has passed since the first load. Otherwise
    // this call would be answered from the record and there would be no request for the reply
    // below.
    city->getCityInfo(0);
    reply({{"status", 0}, {"binfo", Json::array({building(1, 5), building(5, 4)})}, {"vip", 0}});
    // Entries are matched by `jzid`, not by their place in the reply: the first entry sent has id
    // 1 and lands in slot 1, while slots 0 and 4 keep levels 3 and 2.
    EXPECT_EQ(city->binfo[1]["jzdj"], 5);
    EXPECT_EQ(city->binfo[5]["jzdj"], 4);
    EXPECT_EQ(city->binfo[0]["jzdj"], 3);
    EXPECT_EQ(city->binfo[4]["jzdj"], 2);
    EXPECT_EQ(city->gbnr, "");
    EXPECT_TRUE(city->ltjl.empty());
    EXPECT_TRUE(city->jzzt.empty());
    EXPECT_EQ(city->kscd, -1);
    EXPECT_EQ(city->sccd, 0);
    EXPECT_EQ(city->xrzsl, 0);
    EXPECT_FALSE(city->tk);
    // The default is NaN, which is unequal even to itself, so only isnan can detect it. The
    // defaults differ by field: `kscd` goes back to -1, but `sccd` to 0.
    EXPECT_TRUE(std::isnan(city->scljtq));
    // A zero VIP level, and absent food, seat, merit and bag, leave the other records.
    EXPECT_EQ(user->vipLevel(), 3);
    EXPECT_EQ(user->junliang(), 30u);
    EXPECT_EQ(user->zc, 100);
    EXPECT_EQ(bag->list().size(), 1u);
}

// The rows share one city record and must run in this order. The later ones check what the earlier
// ones left behind: "oct absent" expects the general 林冲 and the time 3600 from the rows before it,
// and the last row needs filled fields to show that they are cleared.
TEST_F(CityRecordTest, GarrisonBlockByOct) {
    struct Row {
        std::string what;
        Json fields;
        std::function<void(const CityInfoProxy&)> check;
    };
    const Json general{{"time", 3600}, {"gid", 71}, {"gname", "林冲"}, {"giid", "wj_071"}, {"glevel", 30},
                       {"gxyd", 4},    {"gzy", 2},  {"gxj", "3"},      {"dzljtq", 88.5}};
    // Works on a copy of the general's block and lets the extra fields win. The row with `oct` 7
    // relies on this: it swaps in another `gname`, so a block taken by mistake would show.
    auto with = [&](Json extra) {
        Json r = general;
        for (auto& [k, v] : extra.items())
            r[k] = v;
        return r;
    };
    const std::vector<Row> rows{
        {"own garrison", with({{"oct", 0}, {"zscl", 2}, {"uid", 9}, {"un", "高俅"}}),
         [](const CityInfoProxy& c) {
             EXPECT_EQ(c.occupyType, 0);
             EXPECT_EQ(c.occupyTime, 3600);
             EXPECT_EQ(c.occupyGId, 71);
             EXPECT_EQ(c.gname, "林冲");
             EXPECT_EQ(c.giid, "wj_071");
             // The level is sent as the number 30 but kept as text.
             EXPECT_EQ(c.glevel, "30");
             EXPECT_EQ(c.gxyd, 4u);
             EXPECT_EQ(c.gzy, 2u);
             EXPECT_EQ(c.gxj, "3");
             EXPECT_DOUBLE_EQ(c.dzljtq, 88.5);
             EXPECT_EQ(c.zscl, 2);
             EXPECT_EQ(c.occupyUId, 0) << "the occupier is left as it was";
             EXPECT_EQ(c.occupyUName, "");
         }},
        {"occupied without slogan or strategy", with({{"oct", 1}, {"uid", 9}, {"un", "高俅"}, {"ul", 40}}),
         [](const CityInfoProxy& c) {
             EXPECT_EQ(c.occupyType, 1);
             EXPECT_EQ(c.occupyUId, 9);
             EXPECT_EQ(c.occupyUName, "高俅");
             EXPECT_EQ(c.occupyULevel, 40);
             EXPECT_EQ(c.occupyGId, 71);
             EXPECT_EQ(c.zlxy, "...");
             EXPECT_EQ(c.zscl, 2) << "zscl only when the reply has it";
         }},
        {"occupied with slogan and strategy",
         with({{"oct", "1"}, {"uid", 9}, {"zlxy", "此城归我"}, {"zscl", 3}}),
         [](const CityInfoProxy& c) {
             // Here `oct` arrives as the text "1" and is treated like the number 1.
             EXPECT_EQ(c.zlxy, "此城归我");
             EXPECT_EQ(c.zscl, 3);
         }},
        {"oct absent", Json{{"gname", "鲁智深"}, {"time", 5}},
         [](const CityInfoProxy& c) {
             // Without `oct` the whole block is skipped, although `gname` and `time` are present;
             // type 1 is left from the previous rows.
             EXPECT_EQ(c.occupyType, 1);
             EXPECT_EQ(c.gname, "林冲");
             EXPECT_EQ(c.occupyTime, 3600);
         }},
        {"oct of another value", with({{"oct", 7}, {"gname", "鲁智深"}}),
         [](const CityInfoProxy& c) { EXPECT_EQ(c.gname, "林冲"); }},
        {"nobody", Json{{"oct", 2}, {"gname", "鲁智深"}},
         [](const CityInfoProxy& c) {
             // Type 2 clears the garrison and the occupier alike, and the general's name sent
             // along is ignored.
             EXPECT_EQ(c.occupyType, 2);
             EXPECT_EQ(c.occupyTime, 0);
             EXPECT_EQ(c.occupyGId, 0);
             EXPECT_EQ(c.occupyUId, 0);
             EXPECT_EQ(c.occupyUName, "");
             EXPECT_EQ(c.occupyULevel, 0);
             EXPECT_EQ(c.gname, "");
             EXPECT_EQ(c.giid, "");
             EXPECT_EQ(c.glevel, "");
             EXPECT_EQ(c.gxyd, 0u);
             EXPECT_EQ(c.gzy, 0u);
             EXPECT_EQ(c.gxj, "");
             EXPECT_TRUE(std::isnan(c.dzljtq));
             EXPECT_EQ(c.zscl, -1);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row needs a real request to answer, and all rows run within the same minute, so the
        // throttle is reset every time.
        city->getCityInfoTimeInterval = 0;
        city->getCityInfo(0);
        Json r = row.fields;
        r["status"] = 0;
        reply(r);
        row.check(*city);
    }
}

TEST_F(CityRecordTest, TreasuryCapacityAndItsRaise) {
    struct Row {
        uint32_t base, bonus, capacity;
    };
    // Capacity is the base plus the bonus as a percentage of it, with the fraction dropped: 200
    // with 15 gives 230, and 333 with 10 gives 366.3, stored as 366.
    for (const Row& row : {Row{200, 15, 230}, Row{333, 10, 366}, Row{0, 50, 0}, Row{999, 0, 999}}) {
        city->ykjbrl = row.base;
        city->ykjc = row.bonus;
        city->updateYkrl();
        EXPECT_EQ(city->ykrl, row.capacity) << row.base << " " << row.bonus;
    }
    city->ykjbrl = 200;
    city->ykjc = 10;
    city->xjykjc = 5;
    city->tstj = Json::array({1, 100});
    city->getTSYKRL();
    EXPECT_EQ(task(), "tsykrl");
    reply({{"status", 0}, {"tstj", {2, 300}}, {"xjykjc", 0}, {"ykjc", 15}});
    // The capacity is recomputed from the new bonus and the base already held: 200 plus 15 percent
    // is 230. With the bonus of 20 in the next reply it becomes 240.
    EXPECT_EQ(city->ykrl, 230u);
    EXPECT_EQ(city->tstj, Json::array({2, 300}));
    EXPECT_EQ(city->xjykjc, 0u);
    EXPECT_TRUE(heard->heard(ReceiveServerEvent::RECEIVE_TSYKRL));
    // Taken whatever the status; missing keys keep their fields.
    city->getTSYKRL();
    reply({{"status", 1001}, {"ykjc", 20}});
    EXPECT_EQ(city->ykrl, 240u);
    EXPECT_EQ(city->tstj, Json::array({2, 300}));
    EXPECT_EQ(heard->count(ReceiveServerEvent::RECEIVE_TSYKRL), 2u);
}

TEST_F(CityRecordTest, UpgradeReplies) {
    city->getCityInfo(1);
    // Fills the record first, so that the replies below have old needs to replace or to keep.
    reply({{"status", 0}, {"binfo", Json::array({building(0, 3), building(1, 4), building(5, 3)})}});
    bag->setList(Json::array({{{"djid", 7}, {"num", 1}}}));

    // The general platform to level 4: twice the level, the next needs, the bag.
    city->upgradeBuild(5);
    EXPECT_EQ(param("buildId"), "5");
    reply({{"status", 0},
           {"jzid", 5},
           {"jzdj", 4},
           {"sfmj", 0},
           {"tq", 800},
           {"frd", 3},
           {"xjwjjb", 20},
           {"xjsjtq", 5000},
           {"xjzyid", 4},
           {"xjzysl", 6},
           {"jzzt", "0,0,0,0,0,1"},
           {"list", Json::array({{{"djid", 8}, {"num", 2}}})}});
    EXPECT_EQ(city->kzwjsx, 8);
    EXPECT_EQ(city->binfo[5]["jzdj"], 4);
    // The next level's needs come under keys starting with `xj` and are stored under the
    // building's plain keys: `xjwjjb` 20 becomes `wjjb` 20.
    EXPECT_EQ(city->binfo[5]["wjjb"], 20);
    EXPECT_EQ(city->binfo[5]["zysl"], 6);
    EXPECT_EQ(user->tq, 800u);
    EXPECT_EQ(user->frd, 3);
    EXPECT_EQ(bag->list()[0]["djid"], 8);
    EXPECT_EQ(city->jzzt.back(), "1");
    // On success the body is the building's id, on failure the status code, so a listener has to
    // tell the two apart by value.
    EXPECT_EQ(last(ReceiveServerEvent::RECEIVE_OBJ_UPGRADE), 5);

    // The mine to its top level: the old needs and the old bag stay.
    city->upgradeBuild(0);
    reply({{"status", 0},
           {"jzid", 0},
           {"jzdj", 10},
           {"sfmj", 1},
           {"tq", 700},
           {"frd", 0},
           {"xjwjjb", 99},
           {"list", Json::array()}});
    EXPECT_EQ(city->binfo[0]["jzdj"], 10);
    // With `sfmj` 1 the needs in the reply are not taken: 99 is sent, yet the 5 from building()
    // stays.
    EXPECT_EQ(city->binfo[0]["wjjb"], 5);
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(user->frd, 3) << "a zero favour is not taken";

    // The market: its capacity and growth.
    city->ykjc = 10;
    city->upgradeBuild(1);
    reply({{"status", 0}, {"jzid", 1}, {"jzdj", 5}, {"sfmj", 0}, {"ykjbrl", 333}, {"dwsszl", 120}});
    // The new base is combined with the bonus set before the call: 333 plus 10 percent, cut to
    // 366.
    EXPECT_EQ(city->ykrl, 366u);
    EXPECT_EQ(city->dwsszl, 120u);

    // A failure: the status as body, the codes still taken.
    city->upgradeBuild(4);
    reply({{"status", 1003}, {"jzzt", "1,1,1,1,1,1"}});
    EXPECT_EQ(last(ReceiveServerEvent::RECEIVE_OBJ_UPGRADE), 1003);
    EXPECT_EQ(city->jzzt, std::vector<std::string>(6, "1"));
}

TEST_F(CityRecordTest, LevyReplies) {
    city->qzcs = 2;
    city->qzyb = 10;
    city->qztq = 500;
    city->levyMyTax();
    EXPECT_EQ(task(), "sczs");
    EXPECT_FALSE(pending()->has("hyb"));
    // Being too early puts the remaining wait from `lt` into `sccd` and shows a notice in place of
    // the levy notification. The building codes are still taken from such a reply.
    reply({{"status", 1021}, {"lt", 95}, {"jzzt", "0,0"}});
    EXPECT_EQ(city->sccd, 95);
    EXPECT_EQ(notices(), std::vector<std::string>{"征收时间未到"});
    EXPECT_FALSE(heard->heard(ReceiveServerEvent::RECEIVE_LEVY_RESOURCE));
    EXPECT_EQ(city->jzzt.size(), 2u);

    struct Row {
        Json qzcs, qzyb, qztq;
        int32_t count;
        uint32_t cost, gain;
    };
    // A null means that the key is left out of the reply. A count of zero or more is taken, -1 is
    // not; cost and gain are taken at 20 and 800 but not at 0. Values carry over between rows: the
    // last row sends no cost and expects the 20 from the row before it.
    const std::vector<Row> rows{
        {Json(), Json(), Json(), 2, 10, 500},
        {-1, 0, 0, 2, 10, 500},
        {0, 20, 800, 0, 20, 800},
        {5, Json(), 900, 5, 20, 900},
    };
    for (const auto& row : rows) {
        city->levyMyTax(true);
        EXPECT_EQ(param("hyb"), "1");
        Json r{{"status", 0}, {"scljtq", 0.5}, {"sccd", 3600}, {"tq", 6000}, {"hqtq", 400}};
        if (!row.qzcs.is_null()) r["qzcs"] = row.qzcs;
        if (!row.qzyb.is_null()) r["qzyb"] = row.qzyb;
        if (!row.qztq.is_null()) r["qztq"] = row.qztq;
        reply(r);
        EXPECT_EQ(city->qzcs, row.count) << row.qzcs;
        EXPECT_EQ(city->qzyb, row.cost);
        EXPECT_EQ(city->qztq, row.gain);
    }
    EXPECT_DOUBLE_EQ(city->scljtq, 0.5);
    EXPECT_EQ(city->sccd, 3600);
    EXPECT_EQ(user->tq, 6000u);
    EXPECT_EQ(last(ReceiveServerEvent::RECEIVE_LEVY_RESOURCE)["hqtq"], 400);

    // Another player's city, by its occupier.
    heard->log.clear();
    city->levyOTax(77);
    EXPECT_EQ(task(), "zlzs");
    EXPECT_EQ(param("tuid"), "77");
    reply({{"status", 1021}, {"lt", 30}});
    // The wait for a foreign city goes into the same `sccd` field as the player's own levy,
    // replacing the 3600 stored above.
    EXPECT_EQ(city->sccd, 30);
    EXPECT_EQ(notices(), std::vector<std::string>{"征收时间未到"});
    city->levyOTax(77);
    reply({{"status", 0}, {"tq", 6500}});
    EXPECT_EQ(user->tq, 6500u);
    EXPECT_TRUE(heard->heard(ReceiveServerEvent::RECEIVE_LEVY_RESOURCE));
}

TEST_F(CityRecordTest, MiningReplies) {
    auto guide = facade().retrieve<StatusProxy>(StatusProxy::NAME);
    city->ykccs = 1;
    city->caiKuang();
    EXPECT_EQ(task(), "ksck");
    EXPECT_EQ(guide->getStatus(25), 1) << "the guide flag is set right after sending";
    reply({{"status", 1021}, {"lt", 120}, {"jzzt", "0,3"}});
    EXPECT_EQ(city->kscd, 120);
    EXPECT_EQ(notices(), std::vector<std::string>{"未到开采时间"});
    EXPECT_EQ(city->jzzt, (std::vector<std::string>{"0", "3"}));
    // Unlike the levy, mining sends its notification for a refused attempt too, so the four calls
    // of this part end with a count of 4.
    EXPECT_EQ(heard->count(ReceiveServerEvent::RECEIVE_CAI_KUANG), 1u);
    EXPECT_EQ(city->ykccs, 1u);

    city->caiKuang();
    reply({{"status", 0}, {"list", Json::array({{{"djid", 3}, {"num", 1}}})}});
    // A success without `kscd` resets the wait to -1, clearing the 120 left by the refusal.
    EXPECT_EQ(city->kscd, -1);
    EXPECT_EQ(city->ykccs, 2u);
    EXPECT_EQ(bag->list().size(), 1u);
    city->caiKuang();
    reply({{"status", 0}, {"kscd", 3600}});
    EXPECT_EQ(city->kscd, 3600);
    EXPECT_EQ(bag->list().size(), 1u);
    city->caiKuang();
    reply({{"status", 1002}});
    // Only successes count as mining runs: from 1, the two accepted calls lead to 3, and neither
    // status 1021 nor 1002 adds to it.
    EXPECT_EQ(city->ykccs, 3u);
    EXPECT_EQ(heard->count(ReceiveServerEvent::RECEIVE_CAI_KUANG), 4u);

    // Another player's mine: the notice, but the record is not changed.
    heard->log.clear();
    city->zLCaiKuang(77);
    EXPECT_EQ(task(), "zlck");
    reply({{"status", 1021}, {"lt", 10}});
    EXPECT_EQ(city->kscd, 3600);
    EXPECT_EQ(notices(), std::vector<std::string>{"未到开采时间"});
    EXPECT_TRUE(heard->heard(ReceiveServerEvent::RECEIVE_CAI_KUANG));
}

TEST_F(CityRecordTest, DefenceStrategy) {
    city->szgfcl(2);
    EXPECT_EQ(city->zscl, 2) << "stored before any reply";
    EXPECT_EQ(param("st"), "2");
    EXPECT_FALSE(pending()->has("tuid"));
    reply({{"status", 0}});
    EXPECT_TRUE(heard->heard(ReceiveServerEvent::SET_FANGSHOU_CELUE));

    city->szgfcl(3, 1234);
    EXPECT_EQ(city->tcl, 3u);
    // With a target player the choice goes into `tcl`, and the home city's `zscl` keeps its 2.
    EXPECT_EQ(city->zscl, 2);
    EXPECT_EQ(param("tuid"), "1234");
    reply({{"status", 1021}, {"pid", 1234}});
    EXPECT_EQ(city->tcl, 0u) << "the other city changed hands";

    // The home city changed hands.
    city->szgfcl(1);
    reply({{"status", 1021},
           {"pid", 500123},
           {"uid", 9},
           {"un", "高俅"},
           {"ul", 40},
           {"gid", 81},
           {"gname", "高廉"},
           {"giid", "wj_081"},
           {"glevel", 35},
           {"gxyd", 3},
           {"gzy", 1},
           {"gxj", "2"},
           {"dzljtq", 10}});
    // The `pid` in the reply equals the player's own id, so this refusal is about the home city:
    // its strategy drops to 0 and the occupier and his general are filled in from the reply. With
    // `pid` 1234 above, only the other city's `tcl` was reset.
    EXPECT_EQ(city->zscl, 0);
    EXPECT_EQ(city->occupyType, 1);
    EXPECT_EQ(city->occupyUId, 9);
    EXPECT_EQ(city->occupyUName, "高俅");
    EXPECT_EQ(city->occupyGId, 81);
    EXPECT_EQ(city->gname, "高廉");
    EXPECT_EQ(city->zlxy, "...");
    EXPECT_EQ(last(ReceiveServerEvent::SET_FANGSHOU_CELUE)["status"], 1021);
}

TEST_F(CityRecordTest, OccupyInfoOfAnotherCity) {
    heard->log.clear();
    city->getOccupyInfo(500123);
    EXPECT_EQ(task(), "qqwjccxx");
    EXPECT_EQ(param("type"), "0");
    EXPECT_FALSE(heard->heard(GameFacade::SHOW_LOADING)) << "the own city is asked silently";
    reply({{"status", 0}, {"zlxy", ""}});
    EXPECT_EQ(last(ReceiveServerEvent::RECEIVE_OCCUPY_INFO)["zlxy"], "...");

    city->getOccupyInfo(77, 2);
    EXPECT_EQ(param("tuid"), "77");
    EXPECT_EQ(param("type"), "2");
    EXPECT_TRUE(heard->heard(GameFacade::SHOW_LOADING));
    reply({{"status", 1021}, {"zscl", 3}, {"zlxy", "来者止步"}});
    // The strategy is taken from the reply even though its status is 1021, and the slogan is
    // passed on as well.
    EXPECT_EQ(city->tcl, 3u);
    EXPECT_EQ(last(ReceiveServerEvent::RECEIVE_OCCUPY_INFO)["zlxy"], "来者止步");
}

TEST_F(CityRecordTest, QuestMarkerOfAnyReplySetsRw) {
    city->levyMyTax();
    reply({{"status", 0}, {"rwid", "0_12"}});
    // Only the number after the underscore is kept: "0_12" gives 12.
    EXPECT_EQ(city->rw, 12u);
}

// An absent `tq` must not be read as zero, or the player's coins would vanish from the screen
// after a successful action. The coins are set to 4321 again for each row, so every reply is
// judged on its own.
TEST_F(CityRecordTest, SuccessWithoutCopperKeepsTheCoins) {
    struct Row {
        std::string what;
        std::function<void()> send;
        Json reply;
    };
    const std::vector<Row> rows{
        {"upgrade", [&] { city->upgradeBuild(4); }, Json{{"jzid", 4}, {"jzdj", 3}, {"sfmj", 1}}},
        {"own levy", [&] { city->levyMyTax(); }, Json{{"scljtq", 0}, {"sccd", 3600}}},
        {"other levy", [&] { city->levyOTax(77); }, Json::object()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        user->tq = 4321;
        row.send();
        Json r = row.reply;
        r["status"] = 0;
        reply(r);
        EXPECT_EQ(user->tq, 4321u);
    }
}

// An empty `binfo` is the sign that the full list is still to be asked for. If the level-up put
// even one building into it, the call below would pass 0, leave out `more`, and the other
// buildings would not be requested.
TEST_F(CityRecordTest, LevelUpBeforeTheCityLoadedLeavesTheFirstLoadWhole) {
    // No stub building: the first load still asks for every building, and the
    // server's record tells the blacksmith's level.
    user->level = 3;
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    EXPECT_TRUE(city->binfo.empty());
    EXPECT_EQ(city->getCityInfoTimeInterval, 0);
    city->getCityInfo(city->binfo.empty() ? 1 : 0);
    EXPECT_EQ(param("more"), "1");
    reply({{"status", 0}, {"binfo", Json::array({building(0, 3), building(3, 1)})}});
    EXPECT_EQ(city->binfo[3]["jzdj"], 1);

    // Once loaded, the level-up opens the locked building at once.
    city->binfo[3]["jzdj"] = "锁";
    facade().sendNotification(GameFacade::ROLE_UPGRADE);
    // The player's level is still 3 from the start of the test; the notification alone turns the
    // lock mark into level 1, with no server reply involved.
    EXPECT_EQ(city->binfo[3]["jzdj"], 1);
}
