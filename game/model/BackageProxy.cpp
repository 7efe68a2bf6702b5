#include "model/BackageProxy.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/BackageProxyLang.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

BackageProxy::BackageProxy() : mvc::Proxy(NAME) {
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    serverProxy = facade().retrieveProxy("ServerConnectProxy");
    registerHandler("buqiCailiaoHandler", [this](const Json& r) { buqiCailiaoHandler(r); });
}

void BackageProxy::addBaseData(const Json& records) {
    if (!records.is_array()) return;
    for (const auto& record : records) {
        if (!record.is_object()) continue;
        std::string kind = rt::toText(field(record, "djid"));
        const Json& cached = field(baseData, kind.c_str());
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
    for (const auto& record : records) {
        Json item = record;
        const Json& base = field(baseData, rt::toText(field(record, "djid")).c_str());
        if (item.is_object() && base.is_object())
            for (const auto& [key, value] : base.items())
                if (!value.is_null()) item[key] = value;
        list_.push_back(std::move(item));
    }
}

int32_t BackageProxy::getNumByType(double lx, double st) const {
    double sum = 0;
    for (const auto& item : list_)
        if (rt::toNumber(field(item, "lx")) == lx && rt::toNumber(field(item, "st")) == st)
            sum += rt::toNumber(field(item, "num"));
    return rt::toInt(sum);
}

// --- upgrade materials ---------------------------------------------------------

void BackageProxy::sendBUQI_CAILIAO(int32_t buildId) {
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    connection->sendServerCommand(Json{{"option", "city"}, {"task", "bqsjcl"}, {"buildId", buildId}},
                                  {.proxyName = NAME, .handlerName = "buqiCailiaoHandler"});
}

void BackageProxy::buqiCailiaoHandler(const Json& reply) {
    if (status(reply) == 0) {
        if (userProxy) userProxy->yb = asUint(reply, "yb");
        if (carries(reply, "list")) setList(field(reply, "list"));
        sendNotification(GameFacade::CAOZUO_OK, BackageProxyLang::clbq);
    } else {
        stage::showAlert({.msg = asText(reply, "message")});
    }
    sendNotification(ReceiveServerEvent::BUQI_CAILIAO);
}
