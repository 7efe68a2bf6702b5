// The resource-point model: every command's request, which statuses each handler
// passes on, the four lists it keeps, a re-roll's points marked unheld and the
// force plunder's order of effects.
#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/ResProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"

using rt::Json;
using Event = ReceiveServerEvent;

namespace {

// Every field a command of the family carries.
const std::vector<std::string> kCommandFields{"tuid", "type", "dyc", "zydid", "gid"};

// Sends commands straight to the resource-point model, without screens, and checks three things:
// the request that goes out, the notifications a reply raises, and the data left in the lists, the
// bag and the player's count. Most tests run a table whose rows hold the command as a function, so
// that one loop sends it, answers it and compares. The proxy and the log live through all rows of
// a test, so the loops clear the log, and a row that needs a given bag or count sets it first.
class ResProxyTest : public GameHarness {
  protected:
    // The model is booted before any proxy is fetched. The player's id matters later, as a re-roll
    // writes it into the points. One log hears the loading overlay and the family's notifications
    // together, so their order is kept, and a test can tell that nothing else of the family was
    // raised.
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        user = facade().retrieve<UserInfoProxy>();
        user->playerId = 500123;
        guide = facade().retrieve<StatusProxy>();
        bag = facade().retrieve<BackageProxy>();
        bag->gs = 40;
        res = ModelTable::ensure<ResProxy>();
        ASSERT_TRUE(res);
        heard =
            listen({GameFacade::SHOW_LOADING, Event::RECEIVE_GET_ZYZYD_LIST, Event::RECEIVE_GET_ZLZYD_LIST,
                    Event::RECEIVE_REFRESH_ZYD, Event::RECEIVE_GET_ZYD_INFO, Event::RECEIVE_OCCUPY_ZYD,
                    Event::RECEIVE_PLUNDER_ZYD, Event::RECEIVE_FORCE_PLUNDER_ZYD, Event::RECEIVE_ABANDON_ZYD,
                    Event::RECEIVE_LEAVE_ZYD, Event::RECEIVE_HARVEST_ZYD, Event::RECEIVE_COST_ABANDON_ZYD,
                    Event::JIXINGJUN, Event::RECEIVE_GET_ZHULU_INFO, Event::RECEIVE_OCCUPY_ZHULU,
                    Event::RECEIVE_GET_ZHULU_HEROS, Event::RECEIVE_ZHULU_JGLB, Event::RECEIVE_ZHULU_GJDL},
                   "ResLog");
    }

    // The command's own fields of the pending request, in the order sent.
    std::vector<std::pair<std::string, std::string>> commandFields() const {
        // Keeps the query's own order, so comparing the result with a row checks the order as well
        // as the values. A field that is not in kCommandFields is passed over without a word, so a
        // command with a new field needs it added there. With no request pending the result is
        // empty.
        std::vector<std::pair<std::string, std::string>> out;
        if (auto* p = pending())
            for (const auto& [key, value] : p->query)
                if (std::find(kCommandFields.begin(), kCommandFields.end(), key) != kCommandFields.end())
                    out.emplace_back(key, value);
        return out;
    }
    // The overlay is left out because sending a command raises it before any reply, which would
    // hide whether the reply itself raised something.
    std::vector<std::string> notifications() const {
        std::vector<std::string> out;
        for (const auto& h : heard->log)
            if (h.name != GameFacade::SHOW_LOADING) out.push_back(h.name);
        return out;
    }

    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<StatusProxy> guide;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<ResProxy> res;
    std::shared_ptr<NotificationLog> heard;
};

using Send = std::function<void(ResProxy&)>;

// The defaults describe the usual command: it shows the overlay, and the social screen has not
// been opened. The fields are filled by position, so a row that sets socialOpened has to spell out
// overlay too.
struct RequestRow {
    std::string what;
    Send send;
    std::string task;
    std::vector<std::pair<std::string, std::string>> fields;
    bool overlay = true;
    bool socialOpened = false;
};

TEST_F(ResProxyTest, EveryCommandSendsItsTaskAndFieldsInOrder) {
    const std::vector<RequestRow> rows{
        {"free list, social screen opened",
         [](ResProxy& r) { r.sendGetZyZydList(600); },
         "zydlb",
         {{"tuid", "600"}, {"type", "1"}, {"dyc", "0"}},
         true,
         true},
        {"free list",
         [](ResProxy& r) { r.sendGetZyZydList(600); },
         "zydlb",
         {{"tuid", "600"}, {"type", "1"}, {"dyc", "1"}}},
        {"occupied list",
         [](ResProxy& r) { r.sendGetZlZydList(600); },
         "zydlb",
         {{"tuid", "600"}, {"type", "2"}}},
        {"re-roll", [](ResProxy& r) { r.sendRefreshZyd(); }, "sxzyd", {}},
        {"point detail",
         [](ResProxy& r) { r.sendGetZydInfo(11, 600); },
         "zydxq",
         {{"zydid", "11"}, {"tuid", "600"}}},
        {"occupy",
         [](ResProxy& r) { r.sendOccupyZyd(11, 71, 600); },
         "zydzd",
         {{"type", "1"}, {"zydid", "11"}, {"gid", "71"}, {"tuid", "600"}}},
        // Ids go out as the screens hold them, range ends and texts included.
        {"occupy, ids at the range ends",
         [](ResProxy& r) { r.sendOccupyZyd(Json(4294967295u), Json("71"), Json(2147483648u)); },
         "zydzd",
         {{"type", "1"}, {"zydid", "4294967295"}, {"gid", "71"}, {"tuid", "2147483648"}}},
        {"plunder",
         [](ResProxy& r) { r.sendPlunderZyd(11, 71, 600); },
         "zydzd",
         {{"type", "2"}, {"zydid", "11"}, {"gid", "71"}, {"tuid", "600"}}},
        {"force plunder, gold ingots",
         [](ResProxy& r) { r.sendForcePlunderZyd(11, 71, 600, 8); },
         "zydzd",
         {{"type", "8"}, {"zydid", "11"}, {"gid", "71"}, {"tuid", "600"}}},
        {"force plunder, tokens",
         [](ResProxy& r) { r.sendForcePlunderZyd(11, 71, 600, ResProxy::FORCE_BY_TOKENS); },
         "zydzd",
         {{"type", "9"}, {"zydid", "11"}, {"gid", "71"}, {"tuid", "600"}}},
        // The general comes first among the recall's arguments, the point among the occupation's.
        {"recall",
         [](ResProxy& r) { r.sendAbandonZyd(71, 11, 600); },
         "zydzd",
         {{"type", "3"}, {"zydid", "11"}, {"gid", "71"}, {"tuid", "600"}}},
        {"withdraw",
         [](ResProxy& r) { r.sendLeaveZyd(11, 71, 600); },
         "zydcf",
         {{"zydid", "11"}, {"gid", "71"}, {"tuid", "600"}}},
        {"harvest",
         [](ResProxy& r) { r.sendHarvestZyd(11, 600); },
         "sqzydsy",
         {{"zydid", "11"}, {"tuid", "600"}}},
        {"paid recall", [](ResProxy& r) { r.sendCostAbandonZyd(71); }, "ldzh", {{"gid", "71"}}},
        {"speed-up", [](ResProxy& r) { r.sendCostGoZyd(71); }, "jxj", {{"gid", "71"}}},
        {"site detail", [](ResProxy& r) { r.sendGetZhuLuInfo(3); }, "zlzydxq", {{"zydid", "3"}}},
        {"army to a site",
         [](ResProxy& r) { r.sendOccupyZhuLu(3, 71); },
         "zydzd",
         {{"type", "5"}, {"zydid", "3"}, {"gid", "71"}}},
        {"recall from a site",
         [](ResProxy& r) { r.sendAbandonZhuLu(71, 3, 0); },
         "zydzd",
         {{"type", "7"}, {"zydid", "3"}, {"gid", "71"}, {"tuid", "0"}}},
        {"hero board", [](ResProxy& r) { r.sendGetZhuLuHeros(3); }, "yxb", {{"zydid", "3"}}},
        {"own armies", [](ResProxy& r) { r.getZhuLuJglb(3); }, "zlzydzkxx", {{"zydid", "3"}}},
        {"all armies", [](ResProxy& r) { r.getZhuLuGjdl(3); }, "zlzydgjdl", {{"zydid", "3"}}},
        {"all armies, polled",
         [](ResProxy& r) { r.getZhuLuGjdl(3, true); },
         "zlzydgjdl",
         {{"zydid", "3"}},
         false},
    };
    for (const auto& row : rows) {
        // Set for every row and not just where it is true, so that the first row's status does not
        // turn dyc to 0 for the free list after it.
        guide->setStatus(30, row.socialOpened);
        heard->log.clear();
        row.send(*res);
        // Checks the option and the task; the fields are compared in full on the next line, so a
        // missing, extra or misplaced one fails there.
        expectRequest({.option = "zyd", .task = row.task});
        EXPECT_EQ(commandFields(), row.fields) << row.what;
        // The polled form of the army list must stay silent, or each poll would flash the overlay
        // over the screen.
        EXPECT_EQ(heard->count(GameFacade::SHOW_LOADING), row.overlay ? 1u : 0u) << row.what;
        if (row.overlay) {
            EXPECT_EQ(heard->last(GameFacade::SHOW_LOADING), Json(1)) << row.what;
        }
        // Answers the request so that the next row's command is the one pending. Status 1000 is a
        // refusal that leaves the kept lists as they are.
        reply({{"status", 1000}});
    }
}

// notifying holds the statuses that must reach the listeners; for the other statuses tried, the
// handler has to stay silent.
struct StatusRow {
    std::string what;
    Send send;
    std::string notification;
    std::vector<int> notifying;
};

// Each handler against the statuses that reach it; the four lists tell every one.
TEST_F(ResProxyTest, EachHandlerPassesOnTheStatusesItNames) {
    // Every row is tried with each of these six, so the 18 commands make 108 exchanges. A status a
    // row does not name is thereby checked too, not just the ones it passes on.
    const std::vector<int> all{0, 1000, 1001, 1002, 1003, 1021};
    const std::vector<StatusRow> rows{
        {"free list", [](ResProxy& r) { r.sendGetZyZydList(600); }, Event::RECEIVE_GET_ZYZYD_LIST, all},
        {"occupied list", [](ResProxy& r) { r.sendGetZlZydList(600); }, Event::RECEIVE_GET_ZLZYD_LIST, all},
        {"re-roll", [](ResProxy& r) { r.sendRefreshZyd(); }, Event::RECEIVE_REFRESH_ZYD, {0}},
        {"point detail",
         [](ResProxy& r) { r.sendGetZydInfo(11, 600); },
         Event::RECEIVE_GET_ZYD_INFO,
         {0, 1001}},
        {"occupy", [](ResProxy& r) { r.sendOccupyZyd(11, 71, 600); }, Event::RECEIVE_OCCUPY_ZYD, {0}},
        {"plunder",
         [](ResProxy& r) { r.sendPlunderZyd(11, 71, 600); },
         Event::RECEIVE_PLUNDER_ZYD,
         {0, 1001, 1002}},
        {"force plunder",
         [](ResProxy& r) { r.sendForcePlunderZyd(11, 71, 600, 9); },
         Event::RECEIVE_FORCE_PLUNDER_ZYD,
         {0, 1003}},
        {"recall", [](ResProxy& r) { r.sendAbandonZyd(71, 11, 600); }, Event::RECEIVE_ABANDON_ZYD, {0}},
        {"withdraw", [](ResProxy& r) { r.sendLeaveZyd(11, 71, 600); }, Event::RECEIVE_LEAVE_ZYD, {0, 1001}},
        {"harvest", [](ResProxy& r) { r.sendHarvestZyd(11, 600); }, Event::RECEIVE_HARVEST_ZYD, {0, 1001}},
        {"paid recall", [](ResProxy& r) { r.sendCostAbandonZyd(71); }, Event::RECEIVE_COST_ABANDON_ZYD, {0}},
        {"speed-up", [](ResProxy& r) { r.sendCostGoZyd(71); }, Event::JIXINGJUN, {0}},
        {"site detail", [](ResProxy& r) { r.sendGetZhuLuInfo(3); }, Event::RECEIVE_GET_ZHULU_INFO, {0}},
        {"army to a site", [](ResProxy& r) { r.sendOccupyZhuLu(3, 71); }, Event::RECEIVE_OCCUPY_ZHULU, {0}},
        // The same notification as a recall from a point.
        {"recall from a site",
         [](ResProxy& r) { r.sendAbandonZhuLu(71, 3, 0); },
         Event::RECEIVE_ABANDON_ZYD,
         {0}},
        {"hero board", [](ResProxy& r) { r.sendGetZhuLuHeros(3); }, Event::RECEIVE_GET_ZHULU_HEROS, {0}},
        {"own armies", [](ResProxy& r) { r.getZhuLuJglb(3); }, Event::RECEIVE_ZHULU_JGLB, all},
        {"all armies", [](ResProxy& r) { r.getZhuLuGjdl(3); }, Event::RECEIVE_ZHULU_GJDL, all},
    };
    for (const auto& row : rows)
        for (const int code : all) {
            // Cleared before each exchange, so what is found afterwards comes from this command
            // and this status.
            heard->log.clear();
            row.send(*res);
            // mark is no field of the protocol: it carries the row's name through the handler, so
            // finding it in the notification shows that the reply was passed on whole and belongs
            // to this row.
            reply({{"status", code}, {"message", "答复"}, {"mark", row.what}});
            const bool passed =
                std::find(row.notifying.begin(), row.notifying.end(), code) != row.notifying.end();
            if (!passed) {
                EXPECT_TRUE(notifications().empty()) << row.what << " " << code;
                continue;
            }
            // The comparison is with the whole log, so a second notification or one of another
            // command fails as well. It asserts because the lines below read the body of that
            // notification.
            ASSERT_EQ(notifications(), std::vector<std::string>{row.notification}) << row.what << " " << code;
            const Json body = heard->last(row.notification);
            EXPECT_EQ(body.value("status", -1), code) << row.what;
            EXPECT_EQ(body.value("mark", ""), row.what) << "the whole reply goes with it";
        }
}

struct ListRow {
    std::string what;
    Send send;
    // Returns a reference, and the lambdas in the table state that return type for the same
    // reason: a lambda with a deduced type would return a copy, and the reference would point to a
    // temporary already gone.
    std::function<const Json&(const ResProxy&)> list;
    const char* key;
    bool emptiedBy1021;
};

// A list changes only on a success, or empties on 1021 where that means "none";
// any other status leaves it as it was.
TEST_F(ResProxyTest, AListChangesOnlyOnItsOwnSuccessesAndEmpties) {
    const std::vector<ListRow> rows{
        {"free", [](ResProxy& r) { r.sendGetZyZydList(600); },
         [](const ResProxy& r) -> const Json& { return r.zyzydList; }, "zydlist", false},
        {"occupied", [](ResProxy& r) { r.sendGetZlZydList(600); },
         [](const ResProxy& r) -> const Json& { return r.zlzydList; }, "zydlist", true},
        {"own armies", [](ResProxy& r) { r.getZhuLuJglb(3); },
         [](const ResProxy& r) -> const Json& { return r.jglb; }, "list", true},
        {"all armies", [](ResProxy& r) { r.getZhuLuGjdl(3); },
         [](const ResProxy& r) -> const Json& { return r.gjdl; }, "list", true},
    };
    // The number 7 and the text stand among the records to show that entries which are not objects
    // are dropped, while the two records keep their order.
    const Json entries = Json::array({Json{{"zydid", 1}}, 7, "no record", Json{{"zydid", 2}}});
    const Json kept = Json::array({Json{{"zydid", 1}}, Json{{"zydid", 2}}});
    for (const auto& row : rows) {
        // Null and empty differ: null means no list has come yet, while an empty array is the
        // answer that there are none.
        EXPECT_TRUE(row.list(*res).is_null()) << row.what << ": unset before its first reply";
        row.send(*res);
        reply({{"status", 0}, {row.key, entries}});
        EXPECT_EQ(row.list(*res), kept) << row.what << ": the entries that are records";
        for (const int code : {1000, 1001, 1003}) {
            row.send(*res);
            // The refusal carries an empty array under the list's own key, so a handler that read
            // the list before looking at the status would lose the points and fail here.
            reply({{"status", code}, {row.key, Json::array()}});
            EXPECT_EQ(row.list(*res), kept) << row.what << " " << code;
        }
        row.send(*res);
        reply({{"status", 1021}});
        // For the free list 1021 counts as any other refusal and the two records stay; the other
        // three lists become an empty array.
        EXPECT_EQ(row.list(*res), row.emptiedBy1021 ? Json::array() : kept) << row.what << " 1021";
    }
}

TEST_F(ResProxyTest, AReRollMarksEveryPointUnheldInThePlayersTerritory) {
    // Gives the list a point 9 first, so the size of 2 below shows that the re-roll replaces the
    // list and does not add to it.
    res->sendGetZyZydList(500123);
    reply({{"status", 0}, {"zydlist", Json::array({Json{{"zydid", 9}}})}});
    res->sendRefreshZyd();
    reply({{"status", 0},
           {"zydlist",
            Json::array({Json{{"zydid", 31},
                              {"zydj", 4},
                              {"zydlx", 3},
                              {"lx", 1},
                              {"zt", 2},
                              {"wjmc1", "高俅"},
                              {"wjid1", 600},
                              {"zssj", 40000},
                              {"sh", 1},
                              {"ddsj", 120},
                              {"gid", 88},
                              {"tuid", 600}},
                         Json{{"zydid", 32}, {"zydj", 1}, {"zydlx", 5}, {"lx", 3}, {"tuid", "600"}}})}});
    ASSERT_EQ(res->zyzydList.size(), 2u);
    // Id, level and kind, the three things a re-rolled point keeps from the reply.
    const std::vector<std::tuple<int, int, int>> kept{{31, 4, 3}, {32, 1, 5}};
    for (size_t i = 0; i < kept.size(); ++i) {
        const Json& point = res->zyzydList[i];
        EXPECT_EQ(point["zydid"], std::get<0>(kept[i]));
        EXPECT_EQ(point["zydj"], std::get<1>(kept[i]));
        EXPECT_EQ(point["zydlx"], std::get<2>(kept[i]));
        // The second record lacks most of these fields, so they must be written and not merely
        // reset where present: it has no zssj and comes out with 0. Its tuid arrives as the text
        // "600" and ends as the number 500123.
        const Json unheld{{"lx", 2}, {"zt", 0},    {"wjmc1", ""}, {"wjid1", 0},    {"zssj", 0},
                          {"sh", 0}, {"ddsj", ""}, {"gid", 0},    {"tuid", 500123}};
        for (const auto& [key, value] : unheld.items())
            EXPECT_EQ(point[key], value) << key;
    }
    EXPECT_EQ(heard->last(Event::RECEIVE_REFRESH_ZYD).value("status", -1), 0);
    // A refused re-roll keeps the points.
    res->sendRefreshZyd();
    reply({{"status", 1001}, {"zydlist", Json::array()}});
    EXPECT_EQ(res->zyzydList.size(), 2u);
}

// notified and the changes are separate: too few tokens is passed on to the listeners although
// neither the bag nor the count moves.
struct PlunderRow {
    std::string what;
    Json reply;
    int32_t qlcsBefore;
    bool bagReplaced;
    int32_t qlcsAfter;
    bool notified;
};

// The bag and the count change before the notification, so its listeners see them.
TEST_F(ResProxyTest, AForcePlunderReplacesTheBagOnlyWithAListAndCountsOnlyASuccess) {
    const Json oldBag = Json::array({Json{{"wid", 1}, {"djid", 10}, {"num", 1}}});
    const Json newBag = Json::array({Json{{"wid", 2}, {"djid", 11}, {"num", 3}}});
    // The largest value the count can hold. One more success has to leave it there, since adding
    // one would overflow a signed integer.
    const int32_t top = std::numeric_limits<int32_t>::max();
    const std::vector<PlunderRow> rows{
        {"success with the bag", {{"status", 0}, {"list", newBag}}, 1, true, 2, true},
        {"success without it", {{"status", 0}}, 1, false, 2, true},
        {"at the count's end", {{"status", 0}}, top, false, top, true},
        {"too few tokens", {{"status", 1003}, {"list", newBag}}, 1, false, 1, true},
        {"another refusal", {{"status", 1001}, {"list", newBag}}, 1, false, 1, false},
    };
    for (const auto& row : rows) {
        // Bag and count start afresh for each row; otherwise the first row's new bag would still
        // be there when the second expects the old one.
        bag->setList(oldBag);
        user->qlcs = row.qlcsBefore;
        // No row expects -1 or 0, so these values would show that the hook never ran.
        int32_t seenCount = -1;
        size_t seenWid = 0;
        // Runs while the notification is being delivered and notes what a listener would find at
        // that moment. Checking the bag and the count after the reply alone would not show whether
        // they changed before or after it. The hook captures this row's locals, so it is set anew
        // for each row.
        heard->onHear = [&](const mvc::Notification& n) {
            if (n.getName() != Event::RECEIVE_FORCE_PLUNDER_ZYD) return;
            seenCount = user->qlcs;
            seenWid = bag->list().empty() ? 0 : bag->list()[0].value("wid", 0u);
        };
        heard->log.clear();
        res->sendForcePlunderZyd(11, 71, 600, 8);
        reply(row.reply);
        EXPECT_EQ(bag->list()[0]["wid"], row.bagReplaced ? 2 : 1) << row.what;
        EXPECT_EQ(user->qlcs, row.qlcsAfter) << row.what;
        EXPECT_EQ(heard->count(Event::RECEIVE_FORCE_PLUNDER_ZYD), row.notified ? 1u : 0u) << row.what;
        // Without a notification the hook has noted nothing, so there is no order to check; the
        // bag and the count were already compared above.
        if (!row.notified) continue;
        // In the first row the listener must already find 2 and the bag's item 2; a handler that
        // notified first would let it see 1 and item 1.
        EXPECT_EQ(seenCount, row.qlcsAfter) << row.what;
        EXPECT_EQ(seenWid, row.bagReplaced ? 2u : 1u) << row.what;
    }
}

} // namespace
