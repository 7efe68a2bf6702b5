/*
 * Turns calls from the screens into server requests of option "zyd" and routes the replies back.
 * Each request leaves through send, troop orders by way of march, and carries the name of the
 * handler its reply will be given to. That name must be one the constructor registers, or the
 * connection reports the reply as unknown. Replies that change stored lists, the bag or the
 * player's data have handlers of their own, which update first and notify afterwards; the others
 * are relayed unchanged when their status is accepted.
 */
#include "model/ResProxy.h"

#include <algorithm>

#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Value.h"
#include "utils/ReplyFields.h"

using namespace replyfields;
using Event = ReceiveServerEvent;

namespace {

// Guide flag 30: the social screen has been opened.
constexpr int kSocialOpened = 30;
// Status of an empty list (no occupied points, no armies).
constexpr double kNone = 1021;

// The part shared by all requests here; callers add their own fields before sending.
Json request(const char* task) {
    return Json{{"option", "zyd"}, {"task", task}};
}

// The entries of the reply's list that are records.
Json recordsOf(const Json& reply, const char* key) {
    // Starts as an array, not null, so a reply without a single record still counts as a fetched,
    // empty list.
    Json out = Json::array();
    for (const Json& entry : records(reply, key))
        out.push_back(entry);
    return out;
}

} // namespace

ResProxy::ResProxy() : mvc::Proxy(NAME) {
    // A model not registered yet leaves null here. The connection, status and bag models are
    // looked up again at use; the user model is not, so code using it checks for null.
    serverProxy = facade().retrieve<ServerConnectProxy>();
    userProxy = facade().retrieve<UserInfoProxy>();
    statusProxy = facade().retrieve<StatusProxy>();
    bagProxy = facade().retrieve<BackageProxy>();
    registerHandler("getZyZydListHandler", [this](const Json& r) { getZyZydListHandler(r); });
    registerHandler("getZlZydListHandler", [this](const Json& r) { getZlZydListHandler(r); });
    registerHandler("refreshZydHandler", [this](const Json& r) { refreshZydHandler(r); });
    registerHandler("forcePlunderZydHandler", [this](const Json& r) { forcePlunderZydHandler(r); });
    registerHandler("getZhuLuJglbHandler", [this](const Json& r) { getZhuLuJglbHandler(r); });
    registerHandler("getZhuLuGjdlHandler", [this](const Json& r) { getZhuLuGjdlHandler(r); });
    // Statuses other than 0 are listed where the screen needs to hear of them: 1001 reaches the
    // listeners of a point's information, while 1002 is dropped there but passes for a plunder.
    passOn("getZydInfoHandler", Event::RECEIVE_GET_ZYD_INFO, {0, 1001});
    passOn("occupyZydHandler", Event::RECEIVE_OCCUPY_ZYD, {0});
    passOn("plunderZydHandler", Event::RECEIVE_PLUNDER_ZYD, {0, 1001, 1002});
    passOn("abandonZydHandler", Event::RECEIVE_ABANDON_ZYD, {0});
    passOn("leaveZydHandler", Event::RECEIVE_LEAVE_ZYD, {0, 1001});
    passOn("harvestZydHandler", Event::RECEIVE_HARVEST_ZYD, {0, 1001});
    passOn("costAbandonZydHandler", Event::RECEIVE_COST_ABANDON_ZYD, {0});
    passOn("costGoZydHandler", Event::JIXINGJUN, {0});
    passOn("getZhuLuInfoHandler", Event::RECEIVE_GET_ZHULU_INFO, {0});
    passOn("occupyZhuLuHandler", Event::RECEIVE_OCCUPY_ZHULU, {0});
    // A recall from a site tells the screens what a recall from a point does.
    passOn("abandonZhuLuHandler", Event::RECEIVE_ABANDON_ZYD, {0});
    passOn("getZhuLuHerosHandler", Event::RECEIVE_GET_ZHULU_HEROS, {0});
}

// Without a connection the request is dropped and no notification follows. A silent request also
// keeps its failure from displacing a command that waits to be sent again.
void ResProxy::send(Json request, const std::string& handler, bool silent) {
    if (!serverProxy) serverProxy = facade().retrieve<ServerConnectProxy>();
    if (!serverProxy) return;
    serverProxy->sendServerCommand(std::move(request),
                                   {.proxyName = NAME, .handlerName = handler, .noLoading = silent});
}

void ResProxy::passOn(const std::string& handler, const std::string& notification,
                      std::initializer_list<int> statuses) {
    // Copied because the initializer list's array ends with the call, while the handler lives on.
    // Held as double, the type status returns.
    std::vector<double> passed(statuses.begin(), statuses.end());
    registerHandler(handler, [this, notification, passed](const Json& reply) {
        if (std::find(passed.begin(), passed.end(), status(reply)) == passed.end()) return;
        sendNotification(notification, reply);
    });
}

void ResProxy::march(int kind, const Json& zydid, const Json& gid, const Json* tuid,
                     const std::string& handler) {
    Json r = request("zydzd");
    r["type"] = kind;
    r["zydid"] = zydid;
    r["gid"] = gid;
    // A null pointer leaves the key out altogether, which differs from sending a null value.
    if (tuid) r["tuid"] = *tuid;
    send(std::move(r), handler);
}

// ---- resource points --------------------------------------------------------------

void ResProxy::sendGetZyZydList(const Json& tuid) {
    if (!statusProxy) statusProxy = facade().retrieve<StatusProxy>();
    // Read when sent: the social screen may have been opened since the last list.
    const bool socialOpened = statusProxy && statusProxy->getStatus(kSocialOpened) != 0;
    Json r = request("zydlb");
    r["tuid"] = tuid;
    r["type"] = 1;
    // 1 until flag 30 is set, then 0; without a status model it stays 1.
    r["dyc"] = socialOpened ? 0 : 1;
    send(std::move(r), "getZyZydListHandler");
}

// Same task as the free points; type 2 instead of 1 selects the occupied ones, and dyc is not
// sent.
void ResProxy::sendGetZlZydList(const Json& tuid) {
    Json r = request("zydlb");
    r["tuid"] = tuid;
    r["type"] = 2;
    send(std::move(r), "getZlZydListHandler");
}

// Carries no player id: the reply's points are taken as the own player's, see markUnheld.
void ResProxy::sendRefreshZyd() {
    send(request("sxzyd"), "refreshZydHandler");
}

void ResProxy::sendGetZydInfo(const Json& zydid, const Json& tuid) {
    Json r = request("zydxq");
    r["zydid"] = zydid;
    r["tuid"] = tuid;
    send(std::move(r), "getZydInfoHandler");
}

void ResProxy::sendOccupyZyd(const Json& zydid, const Json& gid, const Json& tuid) {
    march(OCCUPY, zydid, gid, &tuid, "occupyZydHandler");
}

void ResProxy::sendPlunderZyd(const Json& zydid, const Json& gid, const Json& tuid) {
    march(PLUNDER, zydid, gid, &tuid, "plunderZydHandler");
}

// Both kinds, 8 and 9, share one handler, which cannot tell from the call which was used.
void ResProxy::sendForcePlunderZyd(const Json& zydid, const Json& gid, const Json& tuid, int kind) {
    march(kind, zydid, gid, &tuid, "forcePlunderZydHandler");
}

// Takes gid before zydid, the reverse of march. Both are Json, so the compiler would not notice a
// swap.
void ResProxy::sendAbandonZyd(const Json& gid, const Json& zydid, const Json& tuid) {
    march(ABANDON, zydid, gid, &tuid, "abandonZydHandler");
}

void ResProxy::sendLeaveZyd(const Json& zydid, const Json& gid, const Json& tuid) {
    Json r = request("zydcf");
    r["zydid"] = zydid;
    r["gid"] = gid;
    r["tuid"] = tuid;
    send(std::move(r), "leaveZydHandler");
}

void ResProxy::sendHarvestZyd(const Json& zydid, const Json& tuid) {
    Json r = request("sqzydsy");
    r["zydid"] = zydid;
    r["tuid"] = tuid;
    send(std::move(r), "harvestZydHandler");
}

void ResProxy::sendCostAbandonZyd(const Json& gid) {
    Json r = request("ldzh");
    r["gid"] = gid;
    send(std::move(r), "costAbandonZydHandler");
}

void ResProxy::sendCostGoZyd(const Json& gid) {
    Json r = request("jxj");
    r["gid"] = gid;
    send(std::move(r), "costGoZydHandler");
}

// ---- contested sites --------------------------------------------------------------

void ResProxy::sendGetZhuLuInfo(const Json& zydid) {
    Json r = request("zlzydxq");
    r["zydid"] = zydid;
    send(std::move(r), "getZhuLuInfoHandler");
}

void ResProxy::sendOccupyZhuLu(const Json& zydid, const Json& gid) {
    // The one order sent without tuid.
    march(OCCUPY_SITE, zydid, gid, nullptr, "occupyZhuLuHandler");
}

void ResProxy::sendAbandonZhuLu(const Json& gid, const Json& zydid, const Json& tuid) {
    march(ABANDON_SITE, zydid, gid, &tuid, "abandonZhuLuHandler");
}

void ResProxy::sendGetZhuLuHeros(const Json& zydid) {
    Json r = request("yxb");
    r["zydid"] = zydid;
    send(std::move(r), "getZhuLuHerosHandler");
}

void ResProxy::getZhuLuJglb(const Json& zydid) {
    Json r = request("zlzydzkxx");
    r["zydid"] = zydid;
    send(std::move(r), "getZhuLuJglbHandler");
}

void ResProxy::getZhuLuGjdl(const Json& zydid, bool silent) {
    Json r = request("zlzydgjdl");
    r["zydid"] = zydid;
    send(std::move(r), "getZhuLuGjdlHandler", silent);
}

// ---- handlers ---------------------------------------------------------------------
// The screens of the four lists show themselves on their notification, so a refused
// list is still told (with the reply), and the list stays as it was.

void ResProxy::getZyZydListHandler(const Json& reply) {
    // Status 1021 has no case here, unlike in the other three lists: the old points would stay.
    if (status(reply) == 0) zyzydList = recordsOf(reply, "zydlist");
    sendNotification(Event::RECEIVE_GET_ZYZYD_LIST, reply);
}

void ResProxy::getZlZydListHandler(const Json& reply) {
    const double code = status(reply);
    if (code == 0) zlzydList = recordsOf(reply, "zydlist");
    // An empty result is told by its own status, so it must clear the list: after 1021 no old row
    // remains, while a refusal with 1001 keeps the rows.
    if (code == kNone) zlzydList = Json::array();
    sendNotification(Event::RECEIVE_GET_ZLZYD_LIST, reply);
}

void ResProxy::refreshZydHandler(const Json& reply) {
    // A refused re-roll is not told, unlike a refused list.
    if (status(reply) != 0) return;
    zyzydList = recordsOf(reply, "zydlist");
    // Done before the notification, which carries the raw reply: the marked rows are found only in
    // zyzydList.
    markUnheld(zyzydList);
    sendNotification(Event::RECEIVE_REFRESH_ZYD, reply);
}

void ResProxy::markUnheld(Json& list) const {
    // The player's id, or 0 without a user model.
    const Json own = userProxy ? userProxy->playerId : 0u;
    for (Json& point : list) {
        // Overwrites these fields whatever the server sent and leaves the row's others alone. Rows
        // must be objects, which recordsOf has ensured.
        point["lx"] = 2;
        point["zt"] = 0;
        point["wjmc1"] = "";
        point["wjid1"] = 0;
        point["zssj"] = 0;
        point["sh"] = 0;
        point["ddsj"] = "";
        point["gid"] = 0;
        point["tuid"] = own;
    }
}

// The listeners see the new token count (and so the next price) already.
void ResProxy::forcePlunderZydHandler(const Json& reply) {
    const double code = status(reply);
    // Passed on with the bag and the count untouched.
    if (code == 1003) {
        sendNotification(Event::RECEIVE_FORCE_PLUNDER_ZYD, reply);
        return;
    }
    if (code != 0) return;
    if (!bagProxy) bagProxy = facade().retrieve<BackageProxy>();
    // Replaced only when the reply brings a list, so a reply without one does not empty the bag.
    if (bagProxy && carries(reply, "list")) bagProxy->setList(field(reply, "list"));
    // Counted for either kind of payment; at its maximum the count stays there instead of wrapping
    // round to 0.
    if (userProxy) userProxy->qlcs = rt::addSat(userProxy->qlcs, 1);
    sendNotification(Event::RECEIVE_FORCE_PLUNDER_ZYD, reply);
}

void ResProxy::getZhuLuJglbHandler(const Json& reply) {
    const double code = status(reply);
    if (code == 0) jglb = recordsOf(reply, "list");
    // Only 0 and 1021 change the list; any other status still notifies, over the old content.
    if (code == kNone) jglb = Json::array();
    sendNotification(Event::RECEIVE_ZHULU_JGLB, reply);
}

void ResProxy::getZhuLuGjdlHandler(const Json& reply) {
    const double code = status(reply);
    if (code == 0) gjdl = recordsOf(reply, "list");
    // Matters for the silent poll: once the last army is gone, 1021 empties the list instead of
    // leaving it on show.
    if (code == kNone) gjdl = Json::array();
    sendNotification(Event::RECEIVE_ZHULU_GJDL, reply);
}
