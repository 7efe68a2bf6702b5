#include "model/JiangLingProxy.h"

#include <algorithm>
#include <limits>

#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace {

bool sameId(const Json& a, const Json& b) {
    if (a.is_null() || b.is_null()) return false;
    return rt::toNumber(a) == rt::toNumber(b);
}

} // namespace

JiangLingProxy::JiangLingProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieveProxy("ServerConnectProxy");
    cityProxy = facade().retrieveProxy("CityInfoProxy");
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    gameProxy = facade().retrieve<GameProxy>(GameProxy::NAME);
    bagProxy = facade().retrieve<BackageProxy>(BackageProxy::NAME);
    registerHandler("getProfitHandler", [this](const Json& r) { getProfitHandler(r); });
    registerHandler("cancelZhanlingHandler", [this](const Json& r) { cancelZhanlingHandler(r); });
}

Json JiangLingProxy::cityGarrisonGid() const {
    auto city = std::dynamic_pointer_cast<CityInfoProxy>(cityProxy);
    return city ? Json(city->occupyGId) : Json();
}

void JiangLingProxy::setCityGeneralCount(size_t count) {
    if (auto city = std::dynamic_pointer_cast<CityInfoProxy>(cityProxy))
        city->jlsl = static_cast<int32_t>(count);
}

void JiangLingProxy::setCityGarrisonLevel(const Json& level) {
    if (auto city = std::dynamic_pointer_cast<CityInfoProxy>(cityProxy))
        city->glevel = level.is_null() ? std::string() : rt::toText(level);
}

void JiangLingProxy::deriveColorAndStar(Json& record) {
    int32_t n = rt::toInt(rt::toNumber(field(record, "tf")) - rt::toNumber(field(record, "llcs")));
    int32_t star = n % 5;
    if (star == 0) star = 5;
    record["star"] = star;
    record["color"] = (n - star) / 5 - 1;
}

void JiangLingProxy::updateGen(const Json& reply) {
    const Json& generals = field(reply, "generals");
    if (!generals.is_array()) return;
    fightGenerals.clear();
    restGenerals.clear();
    std::vector<Json> entries(generals.begin(), generals.end());
    std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
        return rt::toNumber(field(a, "px")) < rt::toNumber(field(b, "px"));
    });
    setCityGeneralCount(entries.size());
    Json garrison = cityGarrisonGid();
    Json ownId = userProxy ? Json(userProxy->playerId) : Json();
    for (auto& entry : entries) {
        if (!entry.is_object()) continue;
        General record = getGenById(field(entry, "gid"));
        if (record) {
            for (const auto& [key, value] : entry.items())
                (*record)[key] = value;
        } else {
            record = std::make_shared<Json>(std::move(entry));
        }
        deriveColorAndStar(*record);
        if (sameId(field(*record, "tuid"), ownId) && !sameId(garrison, field(*record, "gid")))
            (*record)["tuid"] = 0;
        if (rt::toNumber(field(*record, "czzt2")) == 1)
            fightGenerals.push_back(record);
        else
            restGenerals.push_back(record);
    }
    workingGenerals = fightGenerals;
    workingGenerals.insert(workingGenerals.end(), restGenerals.begin(), restGenerals.end());
}

void JiangLingProxy::updateOneGen(Json record) {
    if (sameId(field(record, "gid"), cityGarrisonGid())) setCityGarrisonLevel(field(record, "jb"));
    deriveColorAndStar(record);
    General target = getGenById(field(record, "gid"));
    if (!target) return;
    for (const auto& [key, value] : record.items())
        (*target)[key] = value;
}

JiangLingProxy::General JiangLingProxy::getGenById(const Json& gid) const {
    for (const auto& g : workingGenerals)
        if (sameId(field(*g, "gid"), gid)) return g;
    return nullptr;
}

// --- garrison profit -----------------------------------------------------------

void JiangLingProxy::getProfit(const Json& gid, const Json& pid) {
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    profitCity_ = pid.is_null() && userProxy ? Json(userProxy->playerId) : pid;
    connection->sendServerCommand(
        Json{{"option", "city"}, {"task", "sqsy"}, {"gid", gid}, {"pid", profitCity_}},
        {.proxyName = NAME, .handlerName = "getProfitHandler"});
}

void JiangLingProxy::getProfitHandler(const Json& reply) {
    const double code = status(reply);
    const bool ownCity = userProxy && rt::toNumber(profitCity_) == static_cast<double>(userProxy->playerId);
    auto city = std::dynamic_pointer_cast<CityInfoProxy>(cityProxy);
    // Another player has taken the player's own city meanwhile.
    if (code == 1021 && ownCity && city && carries(reply, "uid")) {
        city->occupyType = 1;
        city->occupyUId = asInt(reply, "uid");
        city->occupyUName = asText(reply, "un");
        city->occupyULevel = asInt(reply, "ul");
        city->zlxy = asText(reply, "zlxy").empty() ? "..." : asText(reply, "zlxy");
        city->occupyGId = asInt(reply, "gid");
        city->glevel = asText(reply, "glevel");
        city->gxyd = asUint(reply, "gxyd");
        city->dzljtq = asNumberOr(reply, "dzljtq", std::numeric_limits<double>::quiet_NaN());
        city->gname = asText(reply, "gname");
        city->giid = asText(reply, "giid");
    }
    if (code == 0 && carries(reply, "list") && bagProxy) bagProxy->setList(field(reply, "list"));
    sendNotification(ReceiveServerEvent::RECEIVE_PROFIT, reply);
}

// --- withdrawing a general from another player's city ---------------------------

void JiangLingProxy::cancelZhanling(const Json& gid, const Json& tuid, bool pay) {
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    withdrawing_ = gid;
    Json request{{"option", "city"}, {"task", "qxzl"}, {"gid", gid}, {"tuid", tuid}};
    if (pay) request["hyp"] = 1;
    connection->sendServerCommand(std::move(request),
                                  {.proxyName = NAME, .handlerName = "cancelZhanlingHandler"});
}

void JiangLingProxy::cancelZhanlingHandler(const Json& reply) {
    if (status(reply) == 1002) {
        sendNotification(ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002, field(reply, "xyyp"));
        return;
    }
    // The general is home again: no longer in another player's city.
    if (General general = getGenById(withdrawing_)) {
        (*general)["tuid"] = 0;
        (*general)["tun"] = "";
        (*general)["tul"] = 0;
        (*general)["time"] = 0;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING, reply);
}
