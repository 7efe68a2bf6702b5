/*
 * Sends the home city's commands to the server and folds the replies into public fields that other
 * code reads directly. A command goes out through send with a handler's name; the constructor has
 * registered that handler, which checks the status where it matters, updates the fields through
 * the shared take helpers and ends with a notification. Fields are written before the
 * notification, so a listener finds the record already up to date. Two private members remember
 * what was asked, the building being upgraded and the strategy before a change, because a reply
 * may not repeat them.
 */
#include "model/CityInfoProxy.h"

#include <cmath>

#include "event/ReceiveServerEvent.h"
#include "lang/model/CityInfoProxyLang.h"
#include "model/BackageProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// Amounts of a garrison that the reply does not give are not a number.
double amount(const Json& reply, const char* key) {
    // NaN keeps an unreported amount apart from a real 0. It compares unequal even to itself, so
    // readers need std::isnan rather than ==.
    return asNumberOr(reply, key, std::numeric_limits<double>::quiet_NaN());
}

// The occupier's slogan, or "..." when the reply has none.
std::string slogan(const Json& reply) {
    std::string s = asText(reply, "zlxy");
    return s.empty() ? "..." : s;
}

} // namespace

// The registered names must match, letter for letter, the handler names that the commands hand to
// send; a reply finds its handler by that name.
CityInfoProxy::CityInfoProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    // The user record may be absent: the handlers test userProxy for null and skip the player's
    // part of a reply.
    if (userProxy) userProxy->initServerProxy();
    registerHandler("getCityInfoHandler", [this](const Json& r) { getCityInfoHandler(r); });
    registerHandler("upgradeBuildHandler", [this](const Json& r) { upgradeBuildHandler(r); });
    registerHandler("occupyInfoHandler", [this](const Json& r) { occupyInfoHandler(r); });
    registerHandler("levyMyTaxHandler", [this](const Json& r) { levyMyTaxHandler(r); });
    registerHandler("levyOTaxHandler", [this](const Json& r) { levyOTaxHandler(r); });
    registerHandler("caiKuangHandler", [this](const Json& r) { caiKuangHandler(r); });
    registerHandler("zLCaiKuangHandler", [this](const Json& r) { zLCaiKuangHandler(r); });
    registerHandler("szgfclHandler", [this](const Json& r) { szgfclHandler(r); });
    registerHandler("getTSYKRLHandler", [this](const Json& r) { getTSYKRLHandler(r); });
    registerCarriedHandlers();
}

// ykrl is derived, so this has to run after ykjbrl or ykjc changes, as the handlers for the
// upgrade of building 1 and for the treasury raise do.
void CityInfoProxy::updateYkrl() {
    // Widened first because the product can pass 32 bits: 50,000,000 at 120 percent is
    // 6,000,000,000 before the division. Multiplying before dividing keeps small bases exact: 250
    // at 15 percent gives 3750 / 100 = 37, so ykrl is 287.
    uint64_t bonus = static_cast<uint64_t>(ykjbrl) * ykjc / 100;
    ykrl = static_cast<uint32_t>(ykjbrl + bonus);
}

// The pointer leads into binfo and is invalid once the array grows, so use it before asking for a
// higher id.
Json* CityInfoProxy::building(int32_t id) {
    // Ids come from replies; the upper bound stops a wild one from growing the array without end.
    // 63 is accepted, 64 gives null.
    if (id < 0 || id > MAX_BUILDING_ID) return nullptr;
    if (!binfo.is_array()) binfo = Json::array();
    // Fills the gap up to the id with nulls: id 5 on an empty array makes six entries, of which 0
    // to 4 stay null, meaning not known yet.
    while (binfo.size() <= static_cast<size_t>(id))
        binfo.push_back(nullptr);
    Json& record = binfo[static_cast<size_t>(id)];
    if (!record.is_object()) record = Json::object();
    return &record;
}

// The connection is looked up again if it was not there at construction. While there is none the
// request is dropped without a notification, so a caller must not count on an answer.
void CityInfoProxy::send(Json request, const std::string& handler, bool noLoading) {
    if (!serverProxy) serverProxy = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    if (!serverProxy) return;
    serverProxy->sendServerCommand(std::move(request),
                                   {.proxyName = NAME, .handlerName = handler, .noLoading = noLoading});
}

void CityInfoProxy::takeJzzt(const Json& reply) {
    // The position in the list is the building id: "1,0,2" gives building 0 the code "1" and
    // building 2 the code "2". A reply without the key leaves the old codes.
    if (carries(reply, "jzzt")) jzzt = split(rt::toText(field(reply, "jzzt")), ',');
}

// The connection has stored the reply's copper already; a reply without it keeps
// the coins rather than emptying them.
void CityInfoProxy::takeCopper(const Json& reply) {
    if (userProxy && carries(reply, "tq")) userProxy->tq = asUint(reply, "tq");
}

// A missing list means the bag is unchanged, not empty. The bag's proxy is looked up on each call,
// and nothing happens while it is not registered.
void CityInfoProxy::takeBag(const Json& reply) {
    if (!carries(reply, "list")) return;
    if (auto bag = facade().retrieve<BackageProxy>(BackageProxy::NAME)) bag->setList(field(reply, "list"));
}

// The general and the occupier of a city that another player holds.
void CityInfoProxy::takeOccupier(const Json& reply) {
    glevel = asText(reply, "glevel");
    gxyd = asUint(reply, "gxyd");
    gzy = asUint(reply, "gzy");
    gxj = asText(reply, "gxj");
    dzljtq = amount(reply, "dzljtq");
    gname = asText(reply, "gname");
    giid = asText(reply, "giid");
    occupyUId = asInt(reply, "uid");
    occupyUName = asText(reply, "un");
    occupyULevel = asInt(reply, "ul");
    occupyGId = asInt(reply, "gid");
    zlxy = slogan(reply);
    // Set here and not by the callers alone, because szgfclHandler comes here without an oct to
    // read. occupyTime and zscl are left to the callers.
    occupyType = 1;
}

void CityInfoProxy::takeGarrison(const Json& reply) {
    // Without oct the reply says nothing about the garrison, and all its fields stay.
    if (!carries(reply, "oct")) return;
    // A value other than 0, 1 or 2 matches no branch and changes nothing.
    double oct = rt::toNumber(field(reply, "oct"));
    if (oct == 0) {
        // The occupier's id, name, level and slogan are not touched in this case, so they count
        // only while occupyType is 1.
        occupyType = 0;
        occupyTime = asInt(reply, "time");
        occupyGId = asInt(reply, "gid");
        gname = asText(reply, "gname");
        giid = asText(reply, "giid");
        glevel = asText(reply, "glevel");
        gxyd = asUint(reply, "gxyd");
        gzy = asUint(reply, "gzy");
        gxj = asText(reply, "gxj");
        dzljtq = amount(reply, "dzljtq");
        zscl = asInt(reply, "zscl");
    } else if (oct == 1) {
        takeOccupier(reply);
        occupyTime = asInt(reply, "time");
        // Kept when absent, unlike under the player's own general, where a missing zscl becomes 0.
        if (carries(reply, "zscl")) zscl = asInt(reply, "zscl");
    } else if (oct == 2) {
        occupyType = 2;
        occupyTime = 0;
        occupyGId = 0;
        occupyUId = 0;
        occupyUName.clear();
        occupyULevel = 0;
        gname.clear();
        giid.clear();
        glevel.clear();
        gxyd = 0;
        gzy = 0;
        gxj.clear();
        dzljtq = std::numeric_limits<double>::quiet_NaN();
        // -1 sets a city without a garrison apart from a garrison with no strategy, which is 0.
        zscl = -1;
    }
}

// --- getCityInfo -----------------------------------------------------------------

void CityInfoProxy::getCityInfo(int32_t more) {
    double now = static_cast<double>(rt::Loop::instance().now());
    // With ct at 60000 and a request sent at 100000, a call at 160000 is still answered from the
    // record and one at 160001 goes to the server. Setting the stamp to 0 forces a reload.
    if (now - getCityInfoTimeInterval > ct) {
        // Stamped on sending, not on the reply, so repeated calls while the first is on its way do
        // not send again.
        getCityInfoTimeInterval = now;
        Json request{{"option", "city"}, {"task", "getCityInfo"}};
        if (more != 0) request["more"] = 1;
        send(std::move(request), "getCityInfoHandler");
        return;
    }
    // The same notification as after a real reload but without a reply, so listeners must read the
    // record and not the body.
    sendNotification(ReceiveServerEvent::RECEIVE_GET_CITY_INFO);
}

void CityInfoProxy::getCityInfoHandler(const Json& reply) {
    // 1. Buildings by id; those the reply leaves out keep their records.
    const Json& buildings = field(reply, "binfo");
    if (buildings.is_array() || buildings.is_object()) {
        for (const auto& record : buildings) {
            // The record's own jzid picks the slot, not its position or key in the reply. The
            // whole record is replaced, and an id out of range is passed over.
            if (Json* slot = building(asInt(record, "jzid"))) *slot = record;
        }
    }
    // 2.-3. The announcement and the chat lines. Names and texts are the players'
    // own, so they go into the line's HTML escaped.
    gbnr = asText(reply, "gbnr");
    ltjl.clear();
    const Json& lines = field(reply, "ltjl");
    if (lines.is_array())
        for (const auto& line : lines)
            ltjl.push_back(Lang::sprintf(CityInfoProxyLang::lang1, Lang::escapeHtml(asText(line, "mc")),
                                         Lang::escapeHtml(asText(line, "nr"))));
    // 4.-6. Counters and codes.
    xrzsl = asInt(reply, "xrzsl");
    xlysl = asUint(reply, "xlysl");
    tk = rt::truthy(field(reply, "tk"));
    // Cleared first because takeJzzt keeps the old codes when the key is missing; a full reload
    // should not.
    jzzt.clear();
    takeJzzt(reply);
    // 0 would mean that the mine can be worked now, so a missing wait becomes -1 instead.
    kscd = carries(reply, "kscd") ? asInt(reply, "kscd") : -1;
    sccd = asInt(reply, "sccd");
    kczcs = asUint(reply, "kczcs");
    ykccs = asUint(reply, "ykccs");
    jq = asUint(reply, "jq");
    // 7. Into the other records.
    if (userProxy) {
        if (int32_t vip = asInt(reply, "vip"); vip != 0) userProxy->setVipLevel(vip);
    }
    takeBag(reply);
    if (userProxy) {
        // A 0 here stands for not given and keeps the old value, while zg and zc go by the
        // presence of the key, so a 0 is stored for them.
        if (uint32_t jl = asUint(reply, "jl"); jl != 0) userProxy->setJunliang(jl);
        if (carries(reply, "zg")) userProxy->zg = asInt(reply, "zg");
        if (carries(reply, "zc")) userProxy->zc = asInt(reply, "zc");
    }
    // 8.-9. The treasury and the garrison.
    scljtq = amount(reply, "scljtq");
    takeGarrison(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_GET_CITY_INFO, reply);
}

// --- upgradeBuild ----------------------------------------------------------------

void CityInfoProxy::upgradeBuild(int32_t buildId) {
    // Stands in for jzid when the reply lacks it. It holds the latest request alone.
    upgrading_ = buildId;
    send(Json{{"option", "city"}, {"task", "upgradeBuild"}, {"buildId", buildId}}, "upgradeBuildHandler");
}

void CityInfoProxy::upgradeBuildHandler(const Json& reply) {
    // Read before the status check, so a refused upgrade still refreshes the state codes.
    takeJzzt(reply);
    double code = status(reply);
    if (code != 0) {
        // On a refusal the body is the status code; on success the same notification carries the
        // building id.
        sendNotification(ReceiveServerEvent::RECEIVE_OBJ_UPGRADE, Json(rt::toInt(code)));
        return;
    }
    if (userProxy) {
        takeCopper(reply);
        if (int32_t frd = asInt(reply, "frd"); frd != 0) userProxy->frd = frd;
    }
    int32_t id = carries(reply, "jzid") ? asInt(reply, "jzid") : upgrading_;
    // An id out of range gives null and skips the record, but the notification below still goes
    // out.
    if (Json* record = building(id)) {
        (*record)["sfmj"] = field(reply, "sfmj");
        (*record)["jzdj"] = field(reply, "jzdj");
        // At the top level there is no next upgrade to describe.
        if (rt::toNumber(field(reply, "sfmj")) == 0) {
            (*record)["wjjb"] = field(reply, "xjwjjb");
            (*record)["sjtq"] = field(reply, "xjsjtq");
            (*record)["zyid"] = field(reply, "xjzyid");
            (*record)["zysl"] = field(reply, "xjzysl");
            takeBag(reply);
        }
    }
    // Building 5 sets how many generals the player may have, two for each level: level 12 allows
    // 24.
    if (id == 5) kzwjsx = rt::toInt(rt::toNumber(field(reply, "jzdj")) * 2);
    // Building 1 sets the base capacity and the growth. The percentage bonus ykjc is not part of
    // this reply, so the capacity is worked out again with the one already known.
    if (id == 1) {
        ykjbrl = asUint(reply, "ykjbrl");
        dwsszl = asUint(reply, "dwsszl");
        updateYkrl();
    }
    sendNotification(ReceiveServerEvent::RECEIVE_OBJ_UPGRADE, Json(id));
}

// --- another player's city -------------------------------------------------------

void CityInfoProxy::getOccupyInfo(double tuid, uint32_t type) {
    // For the player's own id the request is sent with noLoading set. Without a user record the
    // city counts as someone else's.
    bool own = userProxy && tuid == static_cast<double>(userProxy->playerId);
    send(Json{{"option", "city"}, {"task", "qqwjccxx"}, {"tuid", tuid}, {"type", type}}, "occupyInfoHandler",
         own);
}

void CityInfoProxy::occupyInfoHandler(const Json& reply) {
    // Copied because the reply is const and listeners should get the slogan's default filled in.
    // The player's own garrison fields are left alone.
    Json visited = reply;
    if (visited.is_object() && asText(visited, "zlxy").empty()) visited["zlxy"] = "...";
    if (carries(visited, "zscl")) tcl = asUint(visited, "zscl");
    sendNotification(ReceiveServerEvent::RECEIVE_OCCUPY_INFO, visited);
}

// --- levy ------------------------------------------------------------------------

void CityInfoProxy::levyMyTax(bool forced) {
    Json request{{"option", "city"}, {"task", "sczs"}};
    if (forced) request["hyb"] = 1;
    send(std::move(request), "levyMyTaxHandler");
}

void CityInfoProxy::levyMyTaxHandler(const Json& reply) {
    takeJzzt(reply);
    double code = status(reply);
    // 1021 means that it is too early: lt holds the seconds still to wait. The alert takes the
    // place of the notification.
    if (code == 1021) {
        sccd = asInt(reply, "lt");
        stage::showAlert({.msg = CityInfoProxyLang::lang2});
        return;
    }
    if (code != 0) return;
    scljtq = amount(reply, "scljtq");
    sccd = asInt(reply, "sccd");
    takeCopper(reply);
    // 0 is a real count, none left, so it is stored; a missing or negative value keeps the old
    // one. For the cost and the gain below, 0 itself means not given.
    if (carries(reply, "qzcs") && rt::toNumber(field(reply, "qzcs")) >= 0) qzcs = asInt(reply, "qzcs");
    if (uint32_t cost = asUint(reply, "qzyb"); cost != 0) qzyb = cost;
    if (uint32_t gain = asUint(reply, "qztq"); gain != 0) qztq = gain;
    sendNotification(ReceiveServerEvent::RECEIVE_LEVY_RESOURCE, reply);
}

void CityInfoProxy::levyOTax(int32_t tuid) {
    send(Json{{"option", "city"}, {"task", "zlzs"}, {"tuid", tuid}}, "levyOTaxHandler");
}

void CityInfoProxy::levyOTaxHandler(const Json& reply) {
    double code = status(reply);
    if (code == 1021) {
        sccd = asInt(reply, "lt");
        stage::showAlert({.msg = CityInfoProxyLang::lang2});
        return;
    }
    if (code != 0) return;
    // Copper is all that a levy on another city changes; scljtq and sccd describe the player's own
    // and stay.
    takeCopper(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_LEVY_RESOURCE, reply);
}

// --- mine ------------------------------------------------------------------------

void CityInfoProxy::caiKuang() {
    send(Json{{"option", "city"}, {"task", "ksck"}}, "caiKuangHandler");
    // Marked when the command is issued, without waiting to hear whether the server accepts it.
    if (auto guide = facade().retrieve<StatusProxy>(StatusProxy::NAME)) guide->setStatus(25, true);
}

void CityInfoProxy::caiKuangHandler(const Json& reply) {
    double code = status(reply);
    if (code == 1021) {
        kscd = asInt(reply, "lt");
        stage::showAlert({.msg = CityInfoProxyLang::lang3});
    } else if (code == 0) {
        takeBag(reply);
        kscd = carries(reply, "kscd") ? asInt(reply, "kscd") : -1;
        // Counted here because this handler reads no total from the reply; the next getCityInfo
        // overwrites it with the server's number.
        ++ykccs;
    }
    takeJzzt(reply);
    // Sent for refusals as well, so listeners have to check the status in the body.
    sendNotification(ReceiveServerEvent::RECEIVE_CAI_KUANG, reply);
}

void CityInfoProxy::zLCaiKuang(int32_t tuid) {
    send(Json{{"option", "city"}, {"task", "zlck"}, {"tuid", tuid}}, "zLCaiKuangHandler");
}

void CityInfoProxy::zLCaiKuangHandler(const Json& reply) {
    double code = status(reply);
    // The wait belongs to the other city's mine, so kscd is not changed as it is in
    // caiKuangHandler.
    if (code == 1021) stage::showAlert({.msg = CityInfoProxyLang::lang3});
    if (code == 0) takeBag(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_CAI_KUANG, reply);
}

// --- defence strategy ------------------------------------------------------------

void CityInfoProxy::szgfcl(int32_t st, int32_t tuid) {
    Json request{{"option", "city"}, {"task", "szgfcl"}, {"st", st}};
    if (tuid != -1) {
        strategySent_ = {false, static_cast<int32_t>(tcl)};
        tcl = rt::toUint(static_cast<double>(st));
        request["tuid"] = tuid;
    } else {
        strategySent_ = {true, zscl};
        zscl = st;
    }
    send(std::move(request), "szgfclHandler");
}

void CityInfoProxy::szgfclHandler(const Json& reply) {
    const double code = status(reply);
    // A refused change is not kept: the record holds the strategy it had.
    if (code >= 1000 && code != 1021) {
        if (strategySent_.own)
            zscl = strategySent_.previous;
        else
            tcl = rt::toUint(static_cast<double>(strategySent_.previous));
    }
    if (code == 1021) {
        // Unlike for the levy and the mine, 1021 brings no waiting time here. The strategy falls
        // to 0, and the reply's pid, not the remembered request, decides whose city it is.
        bool own = userProxy && rt::toNumber(field(reply, "pid")) == static_cast<double>(userProxy->playerId);
        if (own) {
            zscl = 0;
            if (carries(reply, "uid")) takeOccupier(reply);
        } else {
            tcl = 0;
        }
    }
    sendNotification(ReceiveServerEvent::SET_FANGSHOU_CELUE, reply);
}

// --- treasury raise --------------------------------------------------------------

void CityInfoProxy::getTSYKRL() {
    send(Json{{"option", "city"}, {"task", "tsykrl"}}, "getTSYKRLHandler");
}

void CityInfoProxy::getTSYKRLHandler(const Json& reply) {
    // Each key is taken when present, so a reply without them leaves the requirements and the
    // bonus as they were, and the capacity comes out the same.
    if (carries(reply, "tstj")) tstj = field(reply, "tstj");
    if (carries(reply, "xjykjc")) xjykjc = asUint(reply, "xjykjc");
    if (carries(reply, "ykjc")) ykjc = asUint(reply, "ykjc");
    updateYkrl();
    sendNotification(ReceiveServerEvent::RECEIVE_TSYKRL, reply);
}
