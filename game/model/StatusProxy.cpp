#include "model/StatusProxy.h"

#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"

StatusProxy::StatusProxy() : mvc::Proxy(NAME) {
    registerHandler("setRemoteStatusHandler", [this](const Json& r) { setRemoteStatusHandler(r); });
}

void StatusProxy::init(const Json& xwzt) {
    gameProxy = facade().retrieve<GameProxy>(GameProxy::NAME);
    cityProxy = facade().retrieveProxy("CityInfoProxy");
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    bagProxy = facade().retrieve<BackageProxy>(BackageProxy::NAME);
    if (xwzt.is_null()) return;
    std::string text = rt::toText(xwzt);
    for (size_t i = 0; i < text.size() && i < flags_.size(); ++i)
        flags_[i] = (text[i] >= '0' && text[i] <= '9') ? text[i] - '0' : 0;
}

void StatusProxy::setStatus(int flag, bool on) {
    if (flag >= 0 && flag < FLAG_COUNT) {
        flags_[static_cast<size_t>(flag)] = on ? 1 : 0;
    } else if (flag >= FIRST_LOCAL_FLAG) {
        localFlags_[flag] = on ? 1 : 0;
    }
}

int32_t StatusProxy::getStatus(int flag) const {
    if (flag >= 0 && flag < FLAG_COUNT) return flags_[static_cast<size_t>(flag)];
    auto it = localFlags_.find(flag);
    return it == localFlags_.end() ? 0 : it->second;
}

void StatusProxy::setRemoteStatus(const std::vector<int>& flags) {
    std::string keys;
    bool unset = false;
    for (int flag : flags) {
        unset |= getStatus(flag) == 0;
        if (!keys.empty()) keys += ",";
        keys += std::to_string(flag + 1);
    }
    if (!unset) return;
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    reported_ = flags;
    connection->sendServerCommand(Json{{"option", "role"}, {"task", "sstt"}, {"keys", keys}},
                                  {.proxyName = NAME, .handlerName = "setRemoteStatusHandler"});
}

void StatusProxy::setRemoteStatusHandler(const Json& reply) {
    if (replyfields::status(reply) != 0) return;
    for (int flag : reported_)
        setStatus(flag, true);
    sendNotification(ReceiveServerEvent::SET_REMOTE_STATUS);
}
