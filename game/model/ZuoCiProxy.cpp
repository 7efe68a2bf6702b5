#include "model/ZuoCiProxy.h"

#include "event/ReceiveServerEvent.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

ZuoCiProxy::ZuoCiProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieve<ServerConnectProxy>();
    userProxy = facade().retrieve<UserInfoProxy>();
    registerHandler("zuociHandler", [this](const Json& r) { zuociHandler(r); });
}

void ZuoCiProxy::getZCInfo() {
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(22, true);
    if (!serverProxy) return;
    serverProxy->sendServerCommand(Json{{"option", "rank"}, {"task", "qqzcxx"}},
                                   {.proxyName = NAME, .handlerName = "zuociHandler"});
}

void ZuoCiProxy::zuociHandler(const Json& reply) {
    if (status(reply) != 0) return;
    // A seat or merit the reply leaves out stays as it was.
    if (userProxy && carries(reply, "zc")) userProxy->zc = asInt(reply, "zc");
    if (userProxy && carries(reply, "zg")) userProxy->zg = asInt(reply, "zg");
    sendNotification(ReceiveServerEvent::RECEIVE_ZUOCI, reply);
}
