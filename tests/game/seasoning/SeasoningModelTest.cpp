// The seasoning model: the subject taken from the information, its colour and
// stars, the helps given, the friend pages and their cache, the invitations and
// the two seasonings with what each request carries and each reply changes.
#include "ModelTable.h"
#include "game/generals/GeneralsCommandsFixture.h"
#include "game/seasoning/SeasoningSteps.h"
#include "model/JiangLingLiLianProxy.h"

using rt::Json;
using RSE = ReceiveServerEvent;

namespace {

// Drives the seasoning proxy with handwritten replies. A test calls one of its send methods,
// checks the pending request, feeds an answer through reply and then reads the proxy's fields, the
// roster's records and the notes logged in heard. Most tests call receive first, because the later
// commands act on the general that the information has set as the subject. SetUp provides a roster
// of two generals, 64 and 71, whose levels and talents differ so that a value taken from the wrong
// one shows.
class SeasoningModel : public GeneralsCommandsFixture {
  protected:
    void SetUp() override {
        // These are the notes the tests count or read in heard; a test that checks another has to
        // add it here.
        start({RSE::RECEIVE_CULTIVATE_GENERAL, RSE::RECEIVE_CULTIVATE_FRIEND_LIST,
               RSE::RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE, RSE::RECEIVE_START_CULTIVATE_GENERAL,
               RSE::RECEIVE_START_PAY_CULTIVATE_GENERAL, RSE::RECEIVE_ERROR_TIP, GameFacade::SHOW_LOADING},
              "SeasoningLog");
        lilian = ModelTable::ensure<JiangLingLiLianProxy>();
        ASSERT_TRUE(lilian);
        roster(Json::array({record(64, {{"jb", 28}, {"tf", 31}}), record(71, {{"jb", 30}, {"tf", 23}})}));
    }
    static Json info(const Json& with = Json::object(), const Json& invited = Json::array()) {
        return seasoning::info(64, with, invited);
    }
    void receive(const Json& answer) {
        // The id is taken from the answer, so the request and its reply speak of the same general.
        // The answer needs a first record with a wjid, or at() throws.
        lilian->SendCultivateGeneral(answer.at("xxinfo").at(0).at("wjid"));
        reply(answer);
    }
    // The keys of the pending request among those named, in the order sent.
    std::vector<std::string> sentOrder(const std::vector<std::string>& keys) const {
        std::vector<std::string> out;
        // The loop runs over the query and not over keys, so the order in which a caller names the
        // keys does not matter. A request must be pending.
        for (const auto& [k, v] : pending()->query)
            if (std::find(keys.begin(), keys.end(), k) != keys.end()) out.push_back(k);
        return out;
    }
    size_t heardCount(const std::string& name) const { return bodies(name).size(); }

    std::shared_ptr<JiangLingLiLianProxy> lilian;
};

TEST_F(SeasoningModel, TheNewCommandsActOnTheSubjectInTheirOrderAndOverlay) {
    receive(info());
    // The commands below are not told the general; they send this id as generalid.
    ASSERT_EQ(lilian->wjid, 64);
    // request ends with the keys that must not be sent: the friend list is called with gid 9, yet
    // only generalid and page go out. An invitation whose toplayersid is empty or missing loses
    // its page too. order holds the keys expected after option and task.
    struct Row {
        std::function<void()> send;
        Expected request;
        std::vector<std::string> order;
        int overlay;
    };
    // clang-format off
    const std::vector<Row> rows{
        {[&] { lilian->sendCultivateFriendList({{"page", 2}, {"gid", 9}}); },
         {"social", "getFriendsNotRepeat", {{"generalid", "64"}, {"page", "2"}}, {"gid"}}, {"generalid", "page"}, 1},
        {[&] { lilian->sendAskFriendForHelpCultivate({{"toplayersid", "600101,600105"}, {"page", 3}}); },
         {"social", "setPractice", {{"generalid", "64"}, {"toplayersid", "600101,600105"}, {"page", "3"}}, {}},
         {"generalid", "toplayersid", "page"}, 1},
        {[&] { lilian->sendAskFriendForHelpCultivate({{"toplayersid", ""}, {"page", 3}}); },
         {"social", "setPractice", {{"generalid", "64"}}, {"toplayersid", "page"}}, {"generalid"}, 1},
        {[&] { lilian->sendAskFriendForHelpCultivate({{"page", 3}}); },
         {"social", "setPractice", {{"generalid", "64"}}, {"toplayersid", "page"}}, {"generalid"}, 1},
        {[&] { lilian->sendStartCultivateGeneral(); },
         {"social", "submitPractice", {{"generalid", "64"}}, {"gid"}}, {"generalid"}, 3},
        {[&] { lilian->sendStartPayCultivateGeneral(); },
         {"social", "submitLessPractice", {{"generalid", "64"}}, {"gid"}}, {"generalid"}, 3},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request.task);
        // Without this the overlays of earlier rows would be counted below.
        heard->log.clear();
        row.send();
        expectRequest(row.request);
        std::vector<std::string> order{"option", "task"};
        order.insert(order.end(), row.order.begin(), row.order.end());
        EXPECT_EQ(sentOrder({"option", "task", "generalid", "toplayersid", "page"}), order);
        ASSERT_EQ(bodies(GameFacade::SHOW_LOADING).size(), 1u);
        // The friend commands ask for overlay 1, the two seasonings for 3.
        EXPECT_EQ(bodies(GameFacade::SHOW_LOADING)[0], row.overlay);
        // Answers the request so that the next row starts with none pending.
        reply({{"status", 1000}});
    }
}

TEST_F(SeasoningModel, TheSubjectComesFromTheFirstRecordWithTheSelectedGeneralsLevel) {
    // The selected general is deliberately not the subject, 64, whose level is 28.
    model->curIndex = 1; // 71, level 30
    // The 7 and the string are no records and are dropped, which leaves two entries.
    const Json invited = Json::array({{{"mc", "晁盖"}, {"s", 2}}, 7, "hostile", {{"mc", "吴用"}, {"s", 1}}});
    receive(info({{"tf", 33}, {"llcs", 2}, {"jj", 3}, {"llrs", 4}}, invited));
    const auto& m = *lilian;
    EXPECT_EQ(m.mc, "鲁智深");
    EXPECT_EQ(m.tx, "WJ_luzhishen");
    EXPECT_EQ(m.zy, 1);
    EXPECT_EQ(m.lv, 30) << "the level is the selected general's";
    EXPECT_EQ(m.tf, 33);
    EXPECT_EQ(m.llcs, 2);
    EXPECT_EQ(m.jj, 3);
    EXPECT_EQ(m.llrs, 4);
    EXPECT_EQ(std::vector<int32_t>({m.gj, m.fy, m.tl, m.mj, m.gj_a, m.fy_a, m.tl_a, m.mj_a}),
              (std::vector<int32_t>{160, 170, 200, 60, 4, 5, 6, 2}));
    EXPECT_EQ(m.yyqhy.size(), 2u) << "only the records";
    EXPECT_EQ(heardCount(RSE::RECEIVE_CULTIVATE_GENERAL), 1u);
    // The note has no body; whoever hears it reads the values from the proxy.
    EXPECT_TRUE(heard->last(RSE::RECEIVE_CULTIVATE_GENERAL).is_null());
    EXPECT_EQ(rec(64)["sfll"], 1) << "marked on the subject";
    EXPECT_FALSE(rec(71).contains("sfll"));

    // A refusal changes nothing and tells nobody.
    heard->log.clear();
    lilian->SendCultivateGeneral(71);
    // The refusal still brings a record for 71, so it is the status alone that keeps it out.
    reply({{"status", 1001}, {"xxinfo", Json::array({{{"wjid", 71}, {"mc", "林冲"}}})}});
    EXPECT_EQ(m.wjid, 64);
    EXPECT_EQ(m.mc, "鲁智深");
    EXPECT_FALSE(rec(71).contains("sfll"));
    EXPECT_EQ(heardCount(RSE::RECEIVE_CULTIVATE_GENERAL), 0u);
}

TEST_F(SeasoningModel, ColourAndStarsComeFromTheTalentWithoutTheSeasonings) {
    struct Case {
        Json tf, llcs;
        int32_t color, star;
    };
    // The talent less the seasonings falls into bands of five from 11 up: the band gives the
    // colour, the place in it the star. 18 - 2 = 16 opens the second band, so colour 2 and star 1;
    // 35 closes the fifth, so 5 and 5. Numbers written as strings count as well: 27 - 1 = 26 gives
    // 4 and 1.
    for (const Case& c : {Case{15, 0, 1, 5}, Case{18, 2, 2, 1}, Case{11, 0, 1, 1}, Case{35, 0, 5, 5},
                          Case{"27", "1", 4, 1}}) {
        SCOPED_TRACE(c.tf.dump() + " " + c.llcs.dump());
        receive(info({{"tf", c.tf}, {"llcs", c.llcs}}));
        EXPECT_EQ(lilian->color, c.color);
        EXPECT_EQ(lilian->star, c.star);
    }
    // Numbers out of range are stored by truncation; the difference never overflows.
    struct Range {
        Json tf, llcs;
        int32_t storedTf;
    };
    // Only the low 32 bits are kept: 4294967295 becomes -1, 2147483648 the smallest int32, and
    // 1e300 becomes 0. In the second case the difference, -2147483648 - 2147483647, would not fit
    // an int32.
    for (const Range& r : {Range{4294967295.0, 0, -1}, Range{2147483648.0, 2147483647, -2147483648},
                           Range{1e300, -2147483648.0, 0}, Range{"2147483647", -2147483648.0, 2147483647}}) {
        SCOPED_TRACE(r.tf.dump());
        receive(info({{"tf", r.tf}, {"llcs", r.llcs}}));
        EXPECT_EQ(lilian->tf, r.storedTf);
    }
}

TEST_F(SeasoningModel, TheHelpsGivenCountOnlyPositiveTimes) {
    EXPECT_EQ(lilian->getYyqhyrc(), 0) << "no list";
    struct Case {
        Json invited;
        int32_t helps;
    };
    // 2 and "4" make 6, while zero, a negative and a missing s add nothing. The sum stops at
    // 2147483647 instead of wrapping, and 1e300 counts as that maximum here, unlike the talent,
    // where it is stored as 0.
    const Case cases[] = {
        {Json::array(), 0},
        {Json::array({{{"s", 2}}, {{"s", 0}}, {{"s", -3}}, {{"s", "4"}}, Json::object()}), 6},
        {Json::array({{{"s", 2147483647}}, {{"s", 5}}}), 2147483647},
        {Json::array({{{"s", 1e300}}, {{"s", -1e300}}}), 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invited.dump());
        receive(info(Json::object(), c.invited));
        EXPECT_EQ(lilian->getYyqhyrc(), c.helps);
    }
    Json noList = info();
    noList.erase("yyqhy");
    receive(noList);
    // The list of the case before must not survive an answer that has none.
    EXPECT_TRUE(lilian->yyqhy.is_null());
    EXPECT_EQ(lilian->getYyqhyrc(), 0);
}

TEST_F(SeasoningModel, FriendPagesAreServedFromTheCacheOnceFetched) {
    receive(info());
    const Json page1 = Json::array({{{"jsid", 1}, {"type", 1}}, {{"jsid", 2}, {"type", 0}}});
    lilian->sendCultivateFriendList({{"page", 1}});
    // The reply does not name its page, so the number asked for is remembered on sending.
    EXPECT_EQ(lilian->tempPage, 1);
    reply({{"status", 0}, {"list", page1}, {"zs", 7}});
    EXPECT_EQ(*lilian->kyqhy, page1);
    EXPECT_EQ(lilian->kyqhysl, 7);
    lilian->sendCultivateFriendList({{"page", 2}});
    reply({{"status", 0}, {"list", Json::array()}, {"zs", 9}});
    EXPECT_TRUE(lilian->kyqhy->empty());
    EXPECT_EQ(lilian->kyqhysl, 9);
    const auto fetched = heardCount(RSE::RECEIVE_CULTIVATE_FRIEND_LIST);

    // Both pages again, the empty one too: at once, without a request or a new count.
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        lilian->sendCultivateFriendList({{"page", page}});
        EXPECT_EQ(pending(), nullptr);
        // Page shown and page kept are the same object, not equal copies; the mark set further
        // down relies on it.
        EXPECT_EQ(lilian->kyqhy, lilian->kyqhyCache.at(page));
        // The count stays that of the last reply, 9, even for page 1, which came with 7.
        EXPECT_EQ(lilian->kyqhysl, 9);
    }
    // A page from the cache is announced like a fetched one, once for each of the two.
    EXPECT_EQ(heardCount(RSE::RECEIVE_CULTIVATE_FRIEND_LIST), fetched + 2);
    // A mark on the page shown is a mark on the page kept.
    lilian->sendCultivateFriendList({{"page", 1}});
    (*lilian->kyqhy)[0]["type"] = 0;
    EXPECT_EQ((*lilian->kyqhyCache.at(1))[0]["type"], 0);

    // A reply without a list or a count: an empty page, 0, nothing kept, whatever
    // its status.
    for (const Json& bare : {Json{{"status", 1001}}, Json{{"status", 0}, {"list", "none"}}}) {
        SCOPED_TRACE(bare.dump());
        lilian->sendCultivateFriendList({{"page", 3}});
        // On the second pass this also proves that the first bare reply left no page 3 behind.
        ASSERT_NE(pending(), nullptr) << "the page was not kept";
        reply(bare);
        EXPECT_TRUE(lilian->kyqhy->empty());
        EXPECT_EQ(lilian->kyqhysl, 0);
        EXPECT_EQ(lilian->kyqhyCache.count(3), 0u);
    }
    // Emptying the cache is enough to have page 1 fetched again.
    lilian->kyqhyCache.clear();
    lilian->sendCultivateFriendList({{"page", 1}});
    EXPECT_EQ(task(), "getFriendsNotRepeat");
}

TEST_F(SeasoningModel, AnInvitationRefusedShowsTheServersMessage) {
    receive(info());
    lilian->sendAskFriendForHelpCultivate({{"toplayersid", "600101"}, {"page", 1}});
    reply({{"status", 0}});
    EXPECT_EQ(heardCount(RSE::RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE), 1u);
    lilian->sendAskFriendForHelpCultivate({{"toplayersid", "600108"}, {"page", 1}});
    reply({{"status", 1001}, {"message", "该好友今天已经帮助过别人了"}});
    // Still the one from the accepted invitation; the refusal is heard only as an error tip.
    EXPECT_EQ(heardCount(RSE::RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE), 1u);
    EXPECT_EQ(heard->last(RSE::RECEIVE_ERROR_TIP),
              (Json{{"type", 1}, {"msg", "该好友今天已经帮助过别人了"}}));
}

TEST_F(SeasoningModel, ASeasoningReachesTheScreenAtEveryStatusAndChangesTheGeneralOnlyOnSuccess) {
    struct Case {
        bool paid;
        int status;
    };
    for (const Case& c : {Case{false, 1002}, Case{true, 1002}, Case{false, 0}, Case{true, 0}}) {
        SCOPED_TRACE(std::string(c.paid ? "paid " : "free ") + std::to_string(c.status));
        // A success changes the record and status 17, so both are set back before each case.
        roster(Json::array({record(64, {{"jb", 28}, {"tf", 31}})}));
        status->setStatus(17, false);
        receive(info());
        // Drops the notes caused by receive, leaving only those of the seasoning.
        heard->log.clear();
        c.paid ? lilian->sendStartPayCultivateGeneral() : lilian->sendStartCultivateGeneral();
        const Json answer{{"status", c.status},
                          {"ginfo", Json::array({{{"gid", 64}, {"tf", 32}, {"llcs", 1}}})}};
        reply(answer);
        const std::string name =
            c.paid ? RSE::RECEIVE_START_PAY_CULTIVATE_GENERAL : RSE::RECEIVE_START_CULTIVATE_GENERAL;
        ASSERT_EQ(heardCount(name), 1u);
        EXPECT_EQ(heard->last(name)["status"], c.status);
        // The answer is passed on whole, so the screen gets ginfo even when the roster ignores it.
        EXPECT_EQ(heard->last(name)["ginfo"], answer["ginfo"]);
        const bool done = c.status == 0;
        EXPECT_EQ(rec(64)["tf"], done ? 32 : 31);
        EXPECT_EQ(rec(64)["llcs"], done ? 1 : 0);
        // Talent and seasonings rise together: 32 - 1 is 31 as before, which stays in the fifth
        // band.
        EXPECT_EQ(rec(64)["color"], 5) << "the seasoning keeps the colour";
        EXPECT_EQ(status->getStatus(17), done ? 1 : 0);
        // Only the roster's record moves to 32.
        EXPECT_EQ(lilian->tf, 31) << "the subject waits for the next information";
    }
}

} // namespace
