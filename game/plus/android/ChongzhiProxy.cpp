/*
 * Sends the recharge requests to one address through ServerConnectProxy and passes the replies on
 * as notifications. Each request names this proxy and a handler registered in the constructor, so
 * the names must match for a reply to arrive. Only the list of methods is kept; the other replies
 * go out as they came, failed ones included.
 */
#include "plus/android/ChongzhiProxy.h"

#include <utility>

#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "plus/android/event/ServerEvent.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

ChongzhiProxy::ChongzhiProxy() : mvc::Proxy(NAME), address(GameProxy::topUpURL) {
    registerHandler("getCZInfoHandler", [this](const Json& r) { getCZInfoHandler(r); });
    registerHandler("chongzhiHandler", [this](const Json& r) { chongzhiHandler(r); });
    registerHandler("chongzhiJLHandler", [this](const Json& r) { chongzhiJLHandler(r); });
}

void ChongzhiProxy::send(Json request, const std::string& handler) {
    // Without a connection the request is dropped silently, and no notification follows.
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    connection->sendServerCommand(std::move(request),
                                  {.proxyName = NAME, .handlerName = handler, .rurl = address});
}

void ChongzhiProxy::getCZInfo() {
    send(Json{{"option", "chongzhi"}, {"task", "dyczfs"}}, "getCZInfoHandler");
}

void ChongzhiProxy::getCZInfoHandler(const Json& reply) {
    // A failed reply leaves the earlier czInfo standing and tells no one.
    if (status(reply) != 0) return;
    // Stored before the notification, so a listener can already read czInfo.
    czInfo = asList(reply, "czfs");
    sendNotification(ServerEvent::RECEIVE_CZ_INFO, reply);
}

void ChongzhiProxy::chongzhi(const std::string& czfsid, const std::string& kh, const std::string& mm,
                             int32_t je, uint32_t dfid) {
    Json request{
        {"option", "chongzhi"}, {"task", "dycz"}, {"czfsid", czfsid}, {"kh", kh}, {"mm", mm}, {"je", je}};
    if (dfid > 0) request["dfid"] = dfid;
    send(std::move(request), "chongzhiHandler");
}

void ChongzhiProxy::chongzhiHandler(const Json& reply) {
    sendNotification(ServerEvent::RECEIVE_CZ, reply);
}

void ChongzhiProxy::chongzhiJL(int32_t ym) {
    send(Json{{"option", "chongzhi"}, {"task", "dyczjl"}, {"ym", ym}}, "chongzhiJLHandler");
}

void ChongzhiProxy::chongzhiJLHandler(const Json& reply) {
    sendNotification(ServerEvent::RECEIVE_CZ_JL, reply);
}
