#include "model/JiangLingProxy.h"

#include <algorithm>

#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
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
    // 64-bit: a talent near the ends of the range must not overflow on the way.
    const int64_t n = rt::toInt(rt::toNumber(field(record, "tf")) - rt::toNumber(field(record, "llcs")));
    int64_t star = n % 5;
    if (star == 0) star = 5;
    record["star"] = star;
    record["color"] = (n - star) / 5 - 1;
}

void JiangLingProxy::updateGen(const Json& reply) {
    const Json& generals = field(reply, "generals");
    if (!generals.is_array()) return;
    Json list = generals; // the roster keeps records of its own
    rebuild(list);
}

void JiangLingProxy::updateGen(Json&& reply) {
    if (!reply.is_object()) return;
    auto generals = reply.find("generals");
    if (generals == reply.end() || !generals->is_array()) return;
    rebuild(*generals);
}

// The roster by id, the first record of an id winning, as getGenById finds it.
std::unordered_map<double, JiangLingProxy::General> JiangLingProxy::indexById() const {
    std::unordered_map<double, General> index;
    for (const auto& g : workingGenerals) {
        const Json& gid = field(*g, "gid");
        if (!gid.is_null()) index.emplace(rt::toNumber(gid), g);
    }
    return index;
}

// Takes the entries of the list (moved out of it) as the new roster, in `px` order.
void JiangLingProxy::rebuild(Json& generals) {
    fightGenerals.clear();
    restGenerals.clear();
    std::vector<std::pair<double, Json*>> entries;
    entries.reserve(generals.size());
    for (auto& entry : generals)
        entries.emplace_back(rt::toNumber(field(entry, "px")), &entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    setCityGeneralCount(entries.size());
    Json garrison = cityGarrisonGid();
    Json ownId = userProxy ? Json(userProxy->playerId) : Json();
    // One look-up per general: the roster would otherwise be searched for each.
    const auto known = indexById();
    for (auto& [px, at] : entries) {
        Json& entry = *at;
        if (!entry.is_object()) continue;
        const Json& gid = field(entry, "gid");
        General record;
        if (!gid.is_null())
            if (auto it = known.find(rt::toNumber(gid)); it != known.end()) record = it->second;
        if (record) {
            for (auto& [key, value] : entry.items())
                (*record)[key] = std::move(value);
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
