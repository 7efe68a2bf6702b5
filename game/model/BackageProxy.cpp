#include "model/BackageProxy.h"

#include <algorithm>
#include <limits>

#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace {

// Ids and kinds compare as numbers; a missing one matches nothing.
bool same(const Json& a, const Json& b) {
    if (a.is_null() || b.is_null()) return false;
    return rt::toNumber(a) == rt::toNumber(b);
}

bool isType(const Json& item, const Json& lx, const Json& st) {
    return same(field(item, "lx"), lx) && same(field(item, "st"), st);
}

// Counts add up in doubles and are held at the int range.
int32_t sumOf(double sum) {
    return rt::clampToInt(sum);
}

} // namespace

BackageProxy::BackageProxy() : mvc::Proxy(NAME) {
    userProxy = facade().retrieve<UserInfoProxy>();
    serverProxy = facade().retrieve<ServerConnectProxy>();
}

uint32_t BackageProxy::nameColour(const Json& xyd) {
    int32_t q = rt::clampToInt(rt::toNumber(xyd));
    if (q < 1 || q > static_cast<int32_t>(colorArr.size())) return 0x000000;
    return colorArr[static_cast<size_t>(q - 1)];
}

void BackageProxy::addBaseData(const Json& records) {
    for (const Json& record : replyfields::records(records)) {
        std::string kind = rt::toText(field(record, "djid"));
        const Json& cached = field(baseData, kind);
        if (!cached.is_null() && !cached.empty()) continue;
        Json base = record;
        for (const char* key : {"wid", "djid", "qhcs", "num"})
            base[key] = nullptr;
        for (const char* key : {"gj", "fy", "tl", "mj"})
            if (rt::toNumber(field(base, key)) != 0) base[key] = nullptr;
        baseData[kind] = std::move(base);
    }
}

void BackageProxy::setList(const Json& records) {
    if (!records.is_array()) return;
    list_ = Json::array();
    addBaseData(records);
    for (const Json& record : records) {
        Json item = record;
        const Json& base = field(baseData, rt::toText(field(record, "djid")));
        if (item.is_object() && base.is_object())
            for (const auto& [key, value] : base.items())
                if (!value.is_null()) item[key] = value;
        list_.push_back(std::move(item));
    }
}

Json BackageProxy::getEquipmentByType(const Json& slot) const {
    return getToolsByType(4, slot);
}

Json BackageProxy::getToolsByType(const Json& lx, const Json& st) const {
    Json out = Json::array();
    for (const Json& item : list_)
        if (isType(item, lx, st)) out.push_back(item);
    return out;
}

Json BackageProxy::getWJKList() const {
    static const std::array<int, 8> cards{1, 16, 17, 18, 119, 120, 121, 122};
    Json out = Json::array();
    for (const Json& item : list_) {
        if (rt::toNumber(field(item, "lx")) != 1) continue;
        double st = rt::toNumber(field(item, "st"));
        if (std::find(cards.begin(), cards.end(), st) != cards.end()) out.push_back(item);
    }
    return out;
}

int32_t BackageProxy::getNumByType(double lx, double st) const {
    double sum = 0;
    for (const Json& item : list_)
        if (isType(item, lx, st)) sum += rt::toNumber(field(item, "num"));
    return sumOf(sum);
}

int32_t BackageProxy::getNumByDJID(const Json& djid) const {
    double sum = 0;
    for (const Json& item : list_)
        if (same(field(item, "djid"), djid)) sum += rt::toNumber(field(item, "num"));
    return sumOf(sum);
}

Json BackageProxy::getDataByGridId(const Json& wid) const {
    for (const Json& item : list_)
        if (same(field(item, "wid"), wid)) return item;
    return nullptr;
}

std::string BackageProxy::getEquipmentProperty(const Json& record) {
    // Attack, defence, stamina, agility: the slots 3, 2, 1 and 4.
    for (size_t slot : {3u, 2u, 1u, 4u}) {
        const auto& attribute = GameProxy::zbsx[slot];
        const Json& value = field(record, attribute.sxm);
        if (rt::toNumber(value) != 0) return attribute.sx + rt::toText(value);
    }
    return {};
}

int32_t BackageProxy::getCombineStatus(const Json& record) const {
    double spsl = rt::toNumber(field(record, "spsl"));
    // A set of more positions than the bag has entries cannot be complete.
    if (!(spsl >= 1) || spsl > static_cast<double>(list_.size())) return 0;
    const Json& lx = field(record, "lx");
    const Json& st = field(record, "st");
    double least = std::numeric_limits<double>::infinity();
    for (int32_t position = 1; position <= static_cast<int32_t>(spsl); ++position) {
        double sum = 0;
        for (const Json& item : list_)
            if (isType(item, lx, st) && rt::toNumber(field(item, "spbw")) == position)
                sum += rt::toNumber(field(item, "num"));
        least = std::min(least, sum);
    }
    return sumOf(least);
}

bool BackageProxy::modifyAmountById(const Json& wid, int32_t delta, const Json& record) {
    auto n = static_cast<int64_t>(list_.size());
    if (delta > 0) {
        if (delta + n > gs) return false;
        double kind = rt::toNumber(field(record, "djid"));
        auto at = std::find_if(list_.begin(), list_.end(),
                               [&](const Json& item) { return rt::toNumber(field(item, "djid")) >= kind; });
        list_.insert(at, record);
        return true;
    }
    for (auto it = list_.end(); it != list_.begin();) {
        --it;
        if (same(field(*it, "wid"), wid)) {
            list_.erase(it);
            return true;
        }
    }
    return false;
}
