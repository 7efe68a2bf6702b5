#include "model/JiangLingProxy.h"

#include <algorithm>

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
    registerHandler("receiveQuickAddTroops", [this](const Json& r) { receiveQuickAddTroops(r); });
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

void JiangLingProxy::updateGenProperty(const Json& gid, const std::string& key, const Json& value) {
    if (General record = getGenById(gid)) (*record)[key] = value;
}

void JiangLingProxy::setGenHpJyInfo(const Json& reply) {
    for (const Json& entry : records(reply, "ginfo")) {
        General record = getGenById(field(entry, "gid"));
        if (!record) continue;
        for (const char* key : {"smz", "tuid"})
            if (carries(entry, key)) (*record)[key] = field(entry, key);
    }
}

void JiangLingProxy::sendQuickAddTroops(const Json& gid) {
    auto connection = std::dynamic_pointer_cast<ServerConnectProxy>(serverProxy);
    if (!connection) return;
    Json request{{"option", "city"}, {"task", "quickAddTroops"}};
    if (!gid.is_null()) request["gid"] = gid;
    connection->sendServerCommand(std::move(request),
                                  {.proxyName = NAME, .handlerName = "receiveQuickAddTroops"});
}

void JiangLingProxy::receiveQuickAddTroops(const Json& reply) {
    if (carries(reply, "gid"))
        updateGenProperty(field(reply, "gid"), "smz", field(reply, "smz"));
    else
        setGenHpJyInfo(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_QUICK_ADD_TROOPS, Json(status(reply)));
}
