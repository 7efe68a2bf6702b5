// The training-slot model: the slot list and what a reply that lacks parts of it
// gives, the idle generals and a general's slot, the requests of its five
// commands, the expected experience of the offer chosen, and what the start, the
// freeing and the purchase replies change.
#include "ModelTable.h"
#include "game/generals/GeneralsCommandsFixture.h"
#include "lang/model/WJXLProxyLang.h"
#include "model/WJXLProxy.h"
#include "utils/ReplyFields.h"

using rt::Json;
using RSE = ReceiveServerEvent;
using L = WJXLProxyLang;

namespace {

class TrainingModel : public GeneralsCommandsFixture {
  protected:
    // Listening starts first so that nothing the model sends is missed, and the roster is filled
    // before the model is made, since idle generals are drawn from it.
    void SetUp() override {
        start({RSE::RECEIVE_GET_WJXLINFO, RSE::RECEIVE_NOW_XUNLIANWEI, RSE::RECEIVE_WJXL,
               RSE::RECEIVE_WJXL_COMPLETE, RSE::RECEIVE_KAIQI_XUNLIANWEI, RSE::RECEIVE_ERROR_TIP,
               GameFacade::CAOZUO_OK, GameFacade::SHOW_LOADING},
              "TrainingLog");
        // The skills differ on purpose: 71 has its first skill set and 64 has none, which decides
        // where a skill gained in training goes. The order given here is not the one the roster
        // returns.
        roster(Json::array({record(71, {{"jniid1", "jn_huogong"}, {"jniid2", ""}, {"jb", 30}}),
                            record(64, {{"jniid1", ""}, {"jniid2", ""}, {"jb", 28}}),
                            record(80, {{"jniid1", ""}, {"jniid2", ""}, {"jb", 5}})}));
        xl = ModelTable::ensure<WJXLProxy>();
        ASSERT_TRUE(xl);
    }
    // Builds a complete record of an open, empty slot. Fields in with replace the defaults or are
    // added, so a test names just what differs.
    static Json slot(int bh, const Json& with = Json::object()) {
        Json s{{"bh", bh}, {"gid", 0}, {"xlsysj", 0}, {"sfky", 0}, {"mcdyp", 0}};
        s.update(with);
        return s;
    }
    // 71 running in 1, 64 done in 2, the others open and empty, 9 locked.
    static Json nine() {
        Json list =
            Json::array({slot(1, {{"gid", 71}, {"xlsysj", 3600}, {"mcdyp", 20}}), slot(2, {{"gid", 64}})});
        // Slots 3 to 8 stay at the defaults. A price other than 0 is what makes slot 9 locked.
        for (int bh = 3; bh <= 8; ++bh)
            list.push_back(slot(bh));
        list.push_back(slot(9, {{"sfky", 500}}));
        return list;
    }
    // Goes through the real request instead of setting the list, so each use also checks that the
    // model asks correctly. The parameter hides the fixture's reply(), hence this->.
    void list(const Json& reply) {
        xl->sendWJXLInfo();
        expectRequest({"city", "wjxlxx", {}, {"gid"}});
        this->reply(reply);
    }
    // Reduces the idle generals to their ids, in the order the model gives them.
    std::vector<int> idle() const {
        std::vector<int> out;
        for (const auto& g : xl->restHeroList())
            out.push_back(rt::toInt((*g)["gid"]));
        return out;
    }
    // What was heard, the loading overlays left out.
    std::vector<std::string> names() const {
        // Requests bring loading notifications with them. Without those, the list can be compared
        // exactly, order included.
        std::vector<std::string> out;
        for (const auto& name : heard->names())
            if (name != GameFacade::SHOW_LOADING) out.push_back(name);
        return out;
    }
    // Takes the words from the msg field of the last error tip. With none heard it gives an empty
    // text, which the tables below use for "no alert".
    std::string lastAlertMsg() const {
        return replyfields::asText(heard->last(RSE::RECEIVE_ERROR_TIP), "msg");
    }

    std::shared_ptr<WJXLProxy> xl;
};

TEST_F(TrainingModel, ASlotListGivesTenEntriesTheFirstAnEmptyRecord) {
    // Before a list arrives positionList is null, and both lookups have to cope with that: no slot
    // is found and the whole roster counts as idle.
    EXPECT_TRUE(xl->positionList.is_null()) << "nothing before the first list";
    EXPECT_EQ(xl->getTileIdByGid(71), -1);
    EXPECT_EQ(idle(), (std::vector<int>{64, 71, 80})) << "in roster order";

    list({{"status", 0}, {"list", nine()}});
    // Nine slots give ten entries, because the slot number is used directly as the index: slot 9
    // is found at 9, and the unused place 0 gets an empty record.
    ASSERT_EQ(xl->positionList.size(), 10u);
    EXPECT_EQ(xl->positionList[0], Json::object());
    EXPECT_EQ(xl->positionList[1]["gid"], 71);
    EXPECT_EQ(xl->positionList[9]["sfky"], 500);
    EXPECT_EQ(names(), std::vector<std::string>{RSE::RECEIVE_GET_WJXLINFO});
    // General 64 has finished in slot 2 but has not been freed, so it is still busy just like the
    // running 71, and 80 alone is idle.
    EXPECT_EQ(idle(), std::vector<int>{80});
    EXPECT_EQ(xl->getTileIdByGid(64), 2);
    EXPECT_EQ(xl->getTileIdByGid("71"), 1) << "an id as text";
    EXPECT_EQ(xl->getTileIdByGid(80), -1);

    Json all = nine();
    // The server's list counts from 0, so its entry 2 is slot 3. With 80 placed there, no general
    // is left idle.
    all[2]["gid"] = 80;
    list({{"status", 0}, {"list", all}});
    EXPECT_TRUE(idle().empty());
    EXPECT_EQ(xl->getTileIdByGid(80), 3);
}

TEST_F(TrainingModel, SlotsLeftOutOrNamedWronglyHaveNoRecord) {
    struct Case {
        std::string name;
        Json reply;
        std::vector<int> withRecord;
    };
    // A record is placed by its bh, not by its position. Numbers outside 1 to 9, a missing one,
    // the fraction 2.5 and values too large are dropped, as are entries that are no records. "4"
    // as text is accepted, so slot 4 is the one left of the stray numbers.
    const Case cases[] = {
        {"no list", {{"status", 0}}, {}},
        {"a list that is no list", {{"status", 0}, {"list", "x"}}, {}},
        {"slot 2 left out",
         {{"status", 0}, {"list", Json::array({slot(1, {{"gid", 71}}), slot(3, {{"gid", 64}})})}},
         {1, 3}},
        {"stray numbers",
         {{"status", 0},
          {"list", Json::array({slot(0, {{"gid", 71}}), slot(10, {{"gid", 64}}), slot(-1), Json{{"gid", 80}},
                                Json{{"bh", 2.5}, {"gid", 80}}, Json{{"bh", "4294967295"}, {"gid", 80}},
                                Json{{"bh", 1e300}}, 7, "x", Json{{"bh", "4"}, {"gid", 64}}})}},
         {4}},
        {"a refusal is taken as it comes",
         {{"status", 1500}, {"list", Json::array({slot(5, {{"gid", 80}})})}},
         {5}},
    };
    // The rows share one model, so each list must replace the one before entirely: slots 1 and 3
    // of the third row may not show up in the fourth.
    for (const auto& c : cases) {
        list(c.reply);
        ASSERT_EQ(xl->positionList.size(), 10u) << c.name;
        EXPECT_EQ(xl->positionList[0], Json::object()) << c.name;
        std::vector<int> withRecord;
        // slot() gives null where a place has no record, even though positionList keeps its ten
        // entries after any reply.
        for (int bh = 1; bh <= 9; ++bh)
            if (xl->slot(bh)) withRecord.push_back(bh);
        EXPECT_EQ(withRecord, c.withRecord) << c.name;
    }
    // This is what the last row left behind: its status is not 0, but its list was taken, with 80
    // in slot 5.
    EXPECT_EQ(idle(), (std::vector<int>{64, 71})) << "only slot 5 holds a general";
    EXPECT_EQ(xl->getTileIdByGid(80), 5);
    EXPECT_EQ(xl->getTileIdByGid(71), -1);
    EXPECT_EQ(xl->slot(0), nullptr) << "the placeholder is no slot";
    EXPECT_EQ(xl->slot(10), nullptr);
}

TEST_F(TrainingModel, TheCommandsSendTheirRequests) {
    list({{"status", 0}, {"list", nine()}});
    // The offers are set by hand because sendXLWJ() works out the expected experience from them as
    // it sends.
    xl->xlhf = Json::array({Json{{"sc", 8}, {"jy", 10}}});
    // The bonus flag becomes yb "1" or "0". The last argument of sendXLWJ() picks an offer and is
    // not sent. The second start names offer 1, which the single offer set above does not contain,
    // and its request goes out all the same.
    checkSenders({
        {[&] { xl->sendWJXLInfo(); }, {"city", "wjxlxx", {}, {"gid"}}, 1},
        {[&] { xl->sendNowTile(80); }, {"city", "hqwjxlxx", {{"gid", "80"}}}, 1},
        {[&] { xl->sendXLWJ(80, 3, 8, true, 0); },
         {"city", "xlwj", {{"gid", "80"}, {"xlwbh", "3"}, {"sc", "8"}, {"yb", "1"}}},
         3},
        {[&] { xl->sendXLWJ(80, 4, 24, false, 1); },
         {"city", "xlwj", {{"gid", "80"}, {"xlwbh", "4"}, {"sc", "24"}, {"yb", "0"}}},
         3},
        {[&] { xl->sendKaiQi_XunLianWei(9); }, {"city", "kqxlw", {{"type", "9"}}, {"xlwbh"}}, 1},
    });
    // The refused list above left the slots without records.
    list({{"status", 0}, {"list", nine()}});
    // The caller gives the slot and whether to pay. The general's id, 71, is read from the slot's
    // record, so this command needs a list with records in place.
    checkSenders({
        {[&] { xl->sendXLWJcomplete(1, 1); },
         {"city", "wcxl", {{"xlwbh", "1"}, {"gid", "71"}, {"yp", "1"}}},
         1},
    });
    // The slot last sent for freeing is remembered in the model.
    EXPECT_EQ(xl->xlCompleteBh, 1);
    // That refusal asks for the slots again.
    expectRequest({"city", "wjxlxx"});
    reply({{"status", 0}, {"list", nine()}});

    // Without a second argument nothing is paid, and yp goes out as "0".
    xl->sendXLWJcomplete(2);
    expectRequest({"city", "wcxl", {{"xlwbh", "2"}, {"gid", "64"}, {"yp", "0"}}});
    reply({{"status", 1001}});
    EXPECT_EQ(xl->xlCompleteBh, 2);
    // A slot without a general, or without a record, has nothing to free.
    for (int bh : {3, 9, 0, 10}) {
        // Slots 3 and 9 have a record whose gid is 0, and 0 and 10 have no record at all. Neither
        // kind sends a request.
        xl->sendXLWJcomplete(bh);
        EXPECT_FALSE(pending()) << bh;
    }
    // The calls that sent nothing also left the remembered slot alone.
    EXPECT_EQ(xl->xlCompleteBh, 2);
}

TEST_F(TrainingModel, TheExpectedExperienceIsTheChosenOffersAtTheBonusRate) {
    struct Case {
        std::string name;
        Json offers, bonus;
        size_t offer;
        bool withBonus;
        int32_t expected;
    };
    // Offer 0 gives 333 and offer 1 gives 1200, a number that divides evenly and one that does
    // not, so the rounding shows.
    const Json usual =
        Json::array({Json{{"sc", 8}, {"tq", 2000}, {"jy", 333}}, Json{{"sc", 24}, {"jy", 1200}}});
    // The bonus is a percentage of the offer's experience: 150 means one and a half times as much.
    const Json bonus{{"jy", 150}, {"yb", 10}};
    // With the bonus 333 becomes 333 * 150 / 100 = 499.5, cut to 499, and -333 becomes -499. The
    // offer is picked by its index, not by its hours: offer 0 with 12 hours gives its 400 although
    // 8 hours are sent. Too large a result stops at 2147483647, and a missing offer, or a missing
    // bonus that was asked for, gives 0.
    const Case cases[] = {
        {"offer 0 with the bonus", usual, bonus, 0, true, 499},
        {"offer 0 without", usual, bonus, 0, false, 333},
        {"offer 1 with the bonus", usual, bonus, 1, true, 1800},
        {"an offer 0 of 12 hours gives its own",
         Json::array({Json{{"sc", 12}, {"jy", 400}}, Json{{"sc", 8}, {"jy", 90}}}), bonus, 0, false, 400},
        {"an offer 1 of 8 hours gives its own",
         Json::array({Json{{"sc", 12}, {"jy", 400}}, Json{{"sc", 8}, {"jy", 90}}}), bonus, 1, true, 135},
        {"numbers as text", Json::array({Json{{"sc", "8"}, {"jy", "333"}}}), Json{{"jy", "150"}}, 0, true,
         499},
        {"a negative one truncates toward zero", Json::array({Json{{"jy", -333}}}), bonus, 0, true, -499},
        {"too much for 32 bits", Json::array({Json{{"jy", 1e300}}}), bonus, 0, true, 2147483647},
        {"an offer the reply lacks", usual, bonus, 2, true, 0},
        {"no bonus record", usual, Json(), 0, true, 0},
    };
    for (const auto& c : cases) {
        xl->xlhf = c.offers;
        xl->ybjjy = c.bonus;
        xl->sendXLWJ(80, 3, 8, c.withBonus, c.offer);
        // The value is already there before the reply arrives, so a refusal plays no part in it.
        EXPECT_EQ(xl->yhqjy, c.expected) << c.name;
        // Ends the request with a refusal, so the next row can send its own and no slot is changed
        // in between.
        reply({{"status", 1021}});
    }
}

TEST_F(TrainingModel, TheOfferReplyIsKeptAndHandedOn) {
    xl->sendNowTile(80);
    const Json answer{{"status", 0},
                      {"gid", 80},
                      {"xlhf", Json::array({Json{{"sc", 8}, {"jy", 333}}, Json{{"sc", 24}, {"jy", 1200}}})},
                      {"ybjjy", {{"jy", 150}, {"yb", 10}}}};
    reply(answer);
    // The offers and the bonus stay in the model because a later start computes its expected
    // experience from both.
    EXPECT_EQ(xl->xlhf.size(), 2u);
    EXPECT_EQ(xl->ybjjy["jy"], 150);
    EXPECT_EQ(heard->last(RSE::RECEIVE_NOW_XUNLIANWEI)["gid"], 80);
    xl->sendNowTile(80);
    // A reply with neither field empties both: the offers become an empty list and the bonus null.
    // Otherwise offers fetched earlier could be used for the wrong general. The listeners are told
    // in this case too.
    reply({{"status", 1500}, {"gid", 80}});
    EXPECT_TRUE(xl->xlhf.is_array() && xl->xlhf.empty()) << "replaced by each, whatever it carries";
    EXPECT_TRUE(xl->ybjjy.is_null());
    EXPECT_EQ(heard->count(RSE::RECEIVE_NOW_XUNLIANWEI), 2u);
}

TEST_F(TrainingModel, AStartUpdatesTheGeneralAndItsSlotUnlessRefused) {
    list({{"status", 0}, {"list", nine()}});
    // The reply has two parts that are applied separately: ginfo updates the general in the
    // roster, and the fields beside it update the slot named by bh.
    const Json started{
        {"status", 0},
        {"ginfo", Json::array({Json{{"gid", 80}, {"jb", 12}, {"jy", 30}, {"tf", 18}, {"llcs", 0}}})},
        {"bh", 3},
        {"xlsysj", 28800},
        {"gid", 80},
        {"mcdyp", 40},
        {"hqjy", 333},
        {"hqjn", ""}};
    // The log is emptied before each start, so names() lists what that one reply caused.
    auto start = [&](const Json& answer) {
        heard->log.clear();
        xl->sendXLWJ(80, 3, 8, false, 0);
        reply(answer);
    };

    Json refused = started;
    // The refusal carries the same general and slot data as a success. The status alone must keep
    // them out, so level 5 and the empty slot 3 stay.
    refused["status"] = 1021;
    refused["message"] = "该训练位已被占用";
    start(refused);
    EXPECT_EQ(names(), std::vector<std::string>{RSE::RECEIVE_ERROR_TIP});
    EXPECT_EQ(lastAlertMsg(), "该训练位已被占用");
    EXPECT_EQ(rec(80)["jb"], 5);
    EXPECT_EQ((*xl->slot(3))["gid"], 0);
    refused.erase("message");
    start(refused);
    EXPECT_TRUE(names().empty()) << "a refusal without words shows nothing";
    EXPECT_EQ((*xl->slot(3))["gid"], 0);

    Json noted = started;
    // Unlike 1021, status 1022 counts as a start that succeeded with something to say: the data
    // are applied and the message is shown too.
    noted["status"] = 1022;
    noted["message"] = "今日训练次数已用完";
    start(noted);
    EXPECT_EQ(names(), (std::vector<std::string>{RSE::RECEIVE_WJXL, RSE::RECEIVE_ERROR_TIP}))
        << "applied and heard, then the server's words";
    EXPECT_EQ(lastAlertMsg(), "今日训练次数已用完");
    EXPECT_EQ(rec(80)["jb"], 12);
    EXPECT_EQ(rec(80)["color"], 2) << "colour and stars derived";
    // Slot 3 takes gid, xlsysj and mcdyp from the reply and keeps its sfky. The experience gained
    // is not stored in the slot; it goes to the listeners with the reply.
    EXPECT_EQ(*xl->slot(3), (Json{{"bh", 3}, {"gid", 80}, {"xlsysj", 28800}, {"sfky", 0}, {"mcdyp", 40}}));
    EXPECT_EQ(heard->last(RSE::RECEIVE_WJXL)["hqjy"], 333);
    EXPECT_EQ(xl->getTileIdByGid(80), 3);
    EXPECT_TRUE(idle().empty());

    // Fields left out change nothing of theirs, and the screen still hears.
    start({{"status", 0}, {"bh", 4}, {"xlsysj", 100}});
    EXPECT_EQ(names(), std::vector<std::string>{RSE::RECEIVE_WJXL});
    // The reply gave a time but no general, so xlsysj becomes 100 while gid and mcdyp keep their
    // 0.
    EXPECT_EQ(*xl->slot(4), (Json{{"bh", 4}, {"gid", 0}, {"xlsysj", 100}, {"sfky", 0}, {"mcdyp", 0}}));
    // None of these names a slot from 1 to 9. The list has to stay exactly as it was, compared
    // with a copy taken before the start, and the event still goes out.
    for (const Json& bh : {Json(0), Json(10), Json("x"), Json()}) {
        const Json before = xl->positionList;
        start({{"status", 0},
               {"bh", bh},
               {"gid", 64},
               {"ginfo", Json::array({7, Json{{"gid", 64}, {"jb", 29}}})}});
        EXPECT_EQ(xl->positionList, before) << bh;
        // General 64 keeps level 28 although a fitting record with 29 comes second: the first
        // entry of ginfo is the one used, and here it is the number 7.
        EXPECT_EQ(rec(64)["jb"], 28) << "the first entry is no record";
        EXPECT_EQ(names(), std::vector<std::string>{RSE::RECEIVE_WJXL});
    }
}

TEST_F(TrainingModel, FreeingASlot) {
    struct Case {
        std::string name;
        int bh;
        Json reply;
        std::string jniid1, jniid2; // of the slot's general after the reply
        bool freed;
        std::string toast, alert; // "" none
    };
    // A skill goes into the first empty place. 71 already has one, so jniid2 is taken and the
    // reply's jniid1 ignored; 64 has none, so jniid1 is taken and jniid2 ignored. A cost above 0
    // is added to the toast and held at 2147483647. Status 1001 shows the model's own text and not
    // the message "x", while 1002 shows the server's.
    const Case cases[] = {
        {"0, the first skill set: the second",
         1,
         {{"status", 0}, {"gid", 71}, {"jniid1", "jn_x"}, {"jniid2", "jn_tiebi"}, {"xhyp", 20}},
         "jn_huogong",
         "jn_tiebi",
         true,
         "训练完成,银票-20",
         ""},
        {"0, no first skill: the first",
         2,
         {{"status", 0}, {"gid", 64}, {"jniid1", "jn_luanwu"}, {"jniid2", "jn_x"}, {"xhyp", 0}},
         "jn_luanwu",
         "",
         true,
         L::lang3,
         ""},
        {"0 without a skill or a cost", 2, {{"status", 0}, {"gid", 64}}, "", "", true, L::lang3, ""},
        {"0, the cost as text",
         1,
         {{"status", 0}, {"gid", 71}, {"xhyp", "4294967295"}},
         "jn_huogong",
         "",
         true,
         "训练完成,银票-2147483647",
         ""},
        {"1001: the shortage",
         1,
         {{"status", 1001}, {"gid", 71}, {"jniid2", "jn_tiebi"}, {"message", "x"}},
         "jn_huogong",
         "",
         false,
         "",
         L::lang1},
        {"1002: the server's words",
         2,
         {{"status", 1002}, {"gid", 64}, {"jniid1", "jn_luanwu"}, {"message", "已完成"}},
         "",
         "",
         false,
         "",
         "已完成"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The roster and the slots are set afresh for each row, because an earlier row may have
        // given a general a skill or emptied the slot.
        roster(Json::array({record(71, {{"jniid1", "jn_huogong"}, {"jniid2", ""}}),
                            record(64, {{"jniid1", ""}, {"jniid2", ""}})}));
        list({{"status", 0}, {"list", nine()}});
        // Emptied after the list, so the events checked below come from the freeing alone.
        heard->log.clear();
        // This has to be a copy, since the reply changes the record that slot() points to.
        const Json before = *xl->slot(c.bh);
        xl->sendXLWJcomplete(c.bh, c.bh == 1 ? 1 : 0);
        reply(c.reply);
        const Json& g = rec(c.bh == 1 ? 71 : 64);
        EXPECT_EQ(g["jniid1"], c.jniid1);
        EXPECT_EQ(g["jniid2"], c.jniid2);
        if (c.freed) {
            // Freeing removes gid from the record instead of setting it to 0, and sets the time to
            // 0. The old speed-up price stays: slot 1 keeps its 20.
            EXPECT_EQ(*xl->slot(c.bh),
                      (Json{{"bh", c.bh}, {"xlsysj", 0}, {"sfky", 0}, {"mcdyp", before["mcdyp"]}}));
            EXPECT_EQ(heard->last(GameFacade::CAOZUO_OK), c.toast);
            EXPECT_TRUE(heard->heard(RSE::RECEIVE_WJXL_COMPLETE));
            EXPECT_FALSE(pending());
        } else {
            // A refusal changes nothing in the slot, and the skill it carried is not given to the
            // general either, as the two skill checks above show.
            EXPECT_EQ(*xl->slot(c.bh), before);
            EXPECT_FALSE(heard->heard(GameFacade::CAOZUO_OK));
            EXPECT_FALSE(heard->heard(RSE::RECEIVE_WJXL_COMPLETE));
        }
        EXPECT_EQ(lastAlertMsg(), c.alert);
        // Only a refusal other than the shortage asks for the slots again.
        if (c.reply["status"] == 1002) {
            expectRequest({"city", "wjxlxx"});
            // The answer puts the slots back and leaves nothing outstanding for the next row.
            reply({{"status", 0}, {"list", nine()}});
        } else {
            EXPECT_FALSE(pending());
        }
    }
    // A refusal without words shows nothing and still asks again.
    list({{"status", 0}, {"list", nine()}});
    heard->log.clear();
    xl->sendXLWJcomplete(2);
    reply({{"status", 1003}});
    EXPECT_FALSE(heard->heard(RSE::RECEIVE_ERROR_TIP));
    expectRequest({"city", "wjxlxx"});
}

TEST_F(TrainingModel, BuyingASlot) {
    list({{"status", 0}, {"list", nine()}});
    xl->sendKaiQi_XunLianWei(9);
    // For a purchase, status 1001 shows the server's words, unlike freeing, where the same number
    // has a text of its own. The price of 500 stays, so the slot remains locked.
    reply({{"status", 1001}, {"xlwbh", 9}, {"message", "元宝不足"}});
    EXPECT_EQ(lastAlertMsg(), "元宝不足");
    EXPECT_EQ((*xl->slot(9))["sfky"], 500);
    EXPECT_FALSE(heard->heard(RSE::RECEIVE_KAIQI_XUNLIANWEI));
    // Without this, the tip of the first refusal would still be in the log and the check for no
    // alert would fail.
    heard->log.clear();
    xl->sendKaiQi_XunLianWei(9);
    reply({{"status", 1002}, {"xlwbh", 9}});
    EXPECT_FALSE(heard->heard(RSE::RECEIVE_ERROR_TIP)) << "no words, no alert";
    EXPECT_EQ((*xl->slot(9))["sfky"], 500);
    EXPECT_FALSE(heard->heard(RSE::RECEIVE_KAIQI_XUNLIANWEI));

    xl->sendKaiQi_XunLianWei(9);
    // The slot number comes as text and still finds slot 9. Setting its price from 500 to 0 is
    // what opens it.
    reply({{"status", 0}, {"xlwbh", "9"}});
    EXPECT_EQ((*xl->slot(9))["sfky"], 0);
    EXPECT_EQ(heard->count(RSE::RECEIVE_KAIQI_XUNLIANWEI), 1u);
    // A success naming no slot opens none.
    const Json before = xl->positionList;
    xl->sendKaiQi_XunLianWei(9);
    reply({{"status", 0}, {"xlwbh", 12}});
    // Number 12 matches no slot, so the list stays the same, but the event is sent all the same,
    // which brings its count to 2.
    EXPECT_EQ(xl->positionList, before);
    EXPECT_EQ(heard->count(RSE::RECEIVE_KAIQI_XUNLIANWEI), 2u);
}

} // namespace
