#include "model/BackageProxy.h"

#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

BackageProxy::BackageProxy() : mvc::Proxy(NAME) {
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    serverProxy = facade().retrieveProxy("ServerConnectProxy");
}

void BackageProxy::addBaseData(const Json& records) {
    if (!records.is_array()) return;
    for (const auto& record : records)
        addBaseRecord(record);
}

void BackageProxy::addBaseRecord(const Json& record) {
    if (!record.is_object()) return;
    std::string kind = rt::toText(field(record, "djid"));
    const Json& cached = field(baseData, kind.c_str());
    if (!cached.is_null() && !cached.empty()) return;
    Json base = record;
    for (const char* key : {"wid", "djid", "qhcs", "num"})
        base[key] = nullptr;
    for (const char* key : {"gj", "fy", "tl", "mj"})
        if (rt::toNumber(field(base, key)) != 0) base[key] = nullptr;
    baseData[kind] = std::move(base);
}

// The records are completed where they lie and become the bag.
void BackageProxy::setList(Json records) {
    if (!records.is_array()) return;
    addBaseData(records);
    for (auto& item : records) {
        if (!item.is_object()) continue;
        const Json& base = field(baseData, rt::toText(field(item, "djid")).c_str());
        if (base.is_object())
            for (const auto& [key, value] : base.items())
                if (!value.is_null()) item[key] = value;
    }
    list_ = std::move(records);
}

int32_t BackageProxy::getNumByType(double lx, double st) const {
    double sum = 0;
    for (const auto& item : list_)
        if (rt::toNumber(field(item, "lx")) == lx && rt::toNumber(field(item, "st")) == st)
            sum += rt::toNumber(field(item, "num"));
    return rt::toInt(sum);
}
