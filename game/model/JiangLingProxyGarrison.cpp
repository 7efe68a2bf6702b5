// The generals model's garrison, occupation and arena line-up commands: they keep
// the general records and the home city's occupation fields in step with the
// replies.
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/UserMapMediator.h"

using namespace replyfields;

namespace {

// The occupier's slogan, or "..." when the reply has none.
std::string slogan(const Json& reply) {
    std::string s = asText(reply, "zlxy");
    return s.empty() ? "..." : s;
}

} // namespace

// The names must match the handler names that the senders below pass to send(); a reply is tied to
// its handler by that text alone. Each lambda holds a bare `this`, so the proxy has to outlive its
// registrations.
void JiangLingProxy::registerGarrisonHandlers() {
    registerHandler("setOccupyHandler", [this](const Json& r) { setOccupyHandler(r); });
    registerHandler("cancelOccupyHandler", [this](const Json& r) { cancelOccupyHandler(r); });
    registerHandler("cancelZhanlingHandler", [this](const Json& r) { cancelZhanlingHandler(r); });
    registerHandler("getProfitHandler", [this](const Json& r) { getProfitHandler(r); });
    registerHandler("getAllGenZLStatusHandler", [this](const Json& r) { getAllGenZLStatusHandler(r); });
    registerHandler("getLeiTaiZhenRongHandler", [this](const Json& r) { getLeiTaiZhenRongHandler(r); });
}

// --- senders ---------------------------------------------------------------------

void JiangLingProxy::setOccupy(const Json& gid) {
    // Remembered before sending because setOccupyHandler marks the general found by cgid, not by
    // the reply's `gid`. The field holds one id, that of the latest request.
    cgid = gid;
    setGuideFlag(14);
    send({{"option", "city"}, {"task", "szzf"}, {"gid", gid}}, "setOccupyHandler");
}

// Leaves cgid alone: cancelOccupyHandler takes the general from the reply's own `gid`.
void JiangLingProxy::cancelOccupy(const Json& gid) {
    send({{"option", "city"}, {"task", "qxzf"}, {"gid", gid}}, "cancelOccupyHandler");
}

// The general's id goes into cgid because cancelZhanlingHandler clears the record it finds there.
void JiangLingProxy::cancelZhanling(const Json& gid, const Json& tuid, bool pay) {
    cgid = gid;
    Json request{{"option", "city"}, {"task", "qxzl"}, {"gid", gid}};
    // Optional keys are left out entirely when not wanted: no `tuid` for a null one, and `hyp`
    // only when the caller has chosen to pay.
    if (!tuid.is_null()) request["tuid"] = tuid;
    if (pay) request["hyp"] = 1;
    send(std::move(request), "cancelZhanlingHandler");
}

void JiangLingProxy::getProfit(const Json& gid, const Json& pid) {
    send({{"option", "city"}, {"task", "sqsy"}, {"gid", gid}, {"pid", pid}}, "getProfitHandler");
}

void JiangLingProxy::getAllGenZLStatus() {
    send({{"option", "city"}, {"task", "sywjzlsj"}}, "getAllGenZLStatusHandler");
}

void JiangLingProxy::getLeiTaiZhenRong(const Json& tuid) {
    send({{"option", "dalei"}, {"task", "hqdlzr"}, {"tuid", tuid}}, "getLeiTaiZhenRongHandler");
}

// --- handlers --------------------------------------------------------------------

void JiangLingProxy::setOccupyHandler(const Json& reply) {
    double code = status(reply);
    // The home city's fields need cityProxy, while the roster marks further down do not, so
    // success is handled in two blocks. A missing cityProxy skips only this one.
    if (code == 0 && cityProxy) {
        cityProxy->occupyType = 0;
        cityProxy->occupyGId = asInt(reply, "gid");
        cityProxy->occupyTime = asInt(reply, "time");
        // These are copies of the general's values at this moment and do not follow later changes
        // to the record. If the id is not in the roster, the previous garrison's values stay.
        if (General g = getGenById(field(reply, "gid"))) {
            cityProxy->gname = asText(*g, "xm");
            cityProxy->giid = asText(*g, "tx");
            cityProxy->gxyd = asUint(*g, "color");
            cityProxy->glevel = asText(*g, "jb");
            cityProxy->gzy = asUint(*g, "zy");
            cityProxy->gxj = asText(*g, "star");
        }
    }
    // The old `scg` marks are cleared before the new one is set; the other way round the loop
    // would wipe the mark just given. If general 7 held the city and 9 is sent, 7 drops to 0 and
    // then 9 gets 1.
    if (code == 0) {
        // At most one general garrisons the own city.
        for (const auto& g : workingGenerals)
            if (asNumber(*g, "scg") == 1) (*g)["scg"] = 0;
        if (General g = getGenById(cgid)) {
            (*g)["tuid"] = ownId();
            (*g)["scg"] = 1;
        }
        UserMapMediator::isCL = true;
    } else if (code == 1001) {
        // Code 1001 means another player holds the city: occupyType becomes 1 and the occupier's
        // id, name, level and slogan are taken from the reply. The roster records are not touched.
        if (cityProxy) {
            cityProxy->getCityInfoTimeInterval = 0;
            cityProxy->occupyType = 1;
            cityProxy->occupyTime = asInt(reply, "time");
            cityProxy->occupyUId = asInt(reply, "uid");
            cityProxy->occupyUName = asText(reply, "un");
            cityProxy->occupyULevel = asInt(reply, "ul");
            cityProxy->zlxy = slogan(reply);
        }
        stage::showAlert({.msg = asText(reply, "message")});
    }
    // Sent for every status code, after the model has been updated, so listeners must read the
    // status themselves.
    sendNotification(ReceiveServerEvent::RECEIVE_SET_OCCUPY, reply);
}

void JiangLingProxy::cancelOccupyHandler(const Json& reply) {
    // A refused withdrawal leaves the garrison as it was.
    if (status(reply) != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    // occupyType is 0 while an own general garrisons the city, 1 while another player holds it,
    // and 2 here, with general id and time back to 0, when nobody does.
    if (cityProxy) {
        cityProxy->occupyGId = 0;
        cityProxy->occupyType = 2;
        cityProxy->occupyTime = 0;
    }
    if (General g = getGenById(field(reply, "gid"))) (*g)["tuid"] = 0;
    // Listeners get only the reply's `oi` value, not the whole reply as with setOccupyHandler.
    sendNotification(ReceiveServerEvent::RECEIVE_CANCEL_OCCUPY, Json(field(reply, "oi")));
}

void JiangLingProxy::cancelZhanlingHandler(const Json& reply) {
    double code = status(reply);
    // Code 1002 leaves the general's record as it is, since the withdrawal has not taken place.
    // Only `xyyp` is passed on, under a notification of its own.
    if (code == 1002) {
        sendNotification(ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002, Json(field(reply, "xyyp")));
        return;
    }
    // Only a withdrawal that happened ends the occupation.
    if (code != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    // The general is home again: no longer in another player's city.
    if (General g = getGenById(cgid)) {
        (*g)["tuid"] = 0;
        (*g)["tun"] = "";
        (*g)["tul"] = 0;
        (*g)["time"] = 0;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING, reply);
}

void JiangLingProxy::getProfitHandler(const Json& reply) {
    double code = status(reply);
    // The city fields change only if the profit was asked for the player's own city and the reply
    // names an occupier by `uid`. For another player's city the same code goes to the listeners
    // alone.
    if (code == 1021 && cityProxy && sameId(field(reply, "pid"), ownId()) && carries(reply, "uid")) {
        // The own city was taken while the garrison held it.
        cityProxy->glevel = asText(reply, "glevel");
        cityProxy->gxyd = asUint(reply, "gxyd");
        // NaN stands for a missing value, which keeps it apart from a real 0.
        cityProxy->dzljtq = asNumberOr(reply, "dzljtq", std::numeric_limits<double>::quiet_NaN());
        cityProxy->gname = asText(reply, "gname");
        cityProxy->occupyUId = asInt(reply, "uid");
        cityProxy->occupyUName = asText(reply, "un");
        cityProxy->occupyULevel = asInt(reply, "ul");
        cityProxy->zlxy = slogan(reply);
        cityProxy->occupyGId = asInt(reply, "gid");
        cityProxy->giid = asText(reply, "giid");
        cityProxy->occupyType = 1;
    }
    // The bag is taken only on success, while the notification below goes out for all codes.
    if (code == 0) takeBag(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_PROFIT, reply);
}

void JiangLingProxy::getAllGenZLStatusHandler(const Json& reply) {
    if (status(reply) == 0) {
        // Both ids are the same for all entries, so they are read once before the loop.
        Json own = ownId();
        Json garrison = cityGarrisonGid();
        for (const Json& entry : records(reply, "ginfo")) {
            General g = getGenById(field(entry, "gid"));
            // Entries for generals outside the roster are skipped; this reply never adds records.
            if (!g) continue;
            Json tuid = field(entry, "tuid");
            // A general marked as being in the own city counts as there only if the city names it
            // as its garrison. With own id 5 and garrison general 12, an entry for general 9 with
            // `tuid` 5 is stored as 0, while general 12 keeps 5.
            if (sameId(tuid, own) && !sameId(garrison, field(entry, "gid"))) tuid = 0;
            (*g)["tuid"] = tuid;
            (*g)["scg"] = field(entry, "scg");
            // An entry without `smz` updates only the place marks above; the seven values below
            // then keep what the record already has.
            if (!carries(entry, "smz")) continue;
            for (const char* key : {"czzt", "czzt2", "smz", "smsx", "jb", "jy", "xjjy"})
                (*g)[key] = field(entry, key);
        }
    }
    sendNotification(ReceiveServerEvent::RECEIVE_All_GEN_ZL_INFO, reply);
}

// The line-up goes straight to the listeners with colours and stars added; it is not merged into
// the roster.
void JiangLingProxy::getLeiTaiZhenRongHandler(const Json& reply) {
    sendNotification(ReceiveServerEvent::GET_LEITAI_ZHENRONG, withColours(reply));
}
