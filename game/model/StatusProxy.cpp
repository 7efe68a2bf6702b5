#include "model/StatusProxy.h"

#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"

StatusProxy::StatusProxy() : mvc::Proxy(NAME) {
    registerHandler("setRemoteStatusHandle", [this](const Json& r) { setRemoteStatusHandle(r); });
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
    reported_ = flags;
    std::string keys;
    bool unset = false;
    for (int flag : flags) {
        keys += (keys.empty() ? "" : ",") + std::to_string(flag + 1);
        unset = unset || getStatus(flag) == 0;
    }
    if (!unset) return;
    if (auto connection = facade().retrieve<ServerConnectProxy>())
        connection->sendServerCommand(Json{{"option", "role"}, {"task", "sstt"}, {"keys", keys}},
                                      {.proxyName = NAME, .handlerName = "setRemoteStatusHandle"});
}

void StatusProxy::setRemoteStatusHandle(const Json&) {
    for (int flag : reported_)
        setStatus(flag, true);
    sendNotification(ReceiveServerEvent::SET_REMOTE_STATUS, Json(reported_));
}
