#include "model/RenwuProxy.h"

#include "model/JiangLingProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"

RenwuProxy::RenwuProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieveProxy("ServerConnectProxy");
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    jiangLingProxy = facade().retrieve<JiangLingProxy>(JiangLingProxy::NAME);
    statusProxy = facade().retrieve<StatusProxy>(StatusProxy::NAME);
    registerHandler("getRenwuHandler", [this](const Json& r) { getRenwuHandler(r); });
}

void RenwuProxy::getRenwu(uint32_t id, bool finished) {
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    Json request{{"option", "quests"}, {"task", "getRWInfo"}, {"id", id}};
    if (finished) request["ht"] = 1;
    connection->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = "getRenwuHandler"});
}

void RenwuProxy::getRenwuHandler(const Json& reply) {
    renwuObj = reply;
    sendNotification(RECEIVE_RENWU);
}
