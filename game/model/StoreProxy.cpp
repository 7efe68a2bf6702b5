/*
 * Loads the shop's catalogue and sends purchases through the server connection, then passes
 * successful replies on as notifications. Each request names its handler as text, and the
 * constructor registers the handlers under the same names, so both spellings must match. A
 * successful list reply replaces the catalogue that getItemByType filters; a successful purchase
 * leaves the catalogue alone and updates the bag when it carries a list.
 */
#include "model/StoreProxy.h"

#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

StoreProxy::StoreProxy() : mvc::Proxy(NAME) {
    userProxy = facade().retrieve<UserInfoProxy>();
    serverProxy = facade().retrieve<ServerConnectProxy>();
    registerHandler("getStoreListHandler", [this](const Json& r) { getStoreListHandler(r); });
    registerHandler("buyToolHandler", [this](const Json& r) { buyToolHandler(r); });
}

void StoreProxy::send(Json request, const std::string& handler) {
    // A connection missing at construction is looked up again here; while there is still none, the
    // request is dropped without a notice.
    if (!serverProxy) serverProxy = facade().retrieve<ServerConnectProxy>();
    if (serverProxy)
        serverProxy->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handler});
}

void StoreProxy::getStoreList() {
    send({{"option", "tools"}, {"task", "sclb"}}, "getStoreListHandler");
}

void StoreProxy::buyTool(const Json& wid, const Json& count) {
    send({{"option", "tools"}, {"task", "gmdj"}, {"djid", wid}, {"djsl", count}}, "buyToolHandler");
}

Json StoreProxy::getItemByType(int32_t sclx) {
    cType = sclx;
    Json out = Json::array();
    for (const Json& entry : records(list))
        if (asNumber(entry, "sclx") == sclx) out.push_back(entry);
    return out;
}

void StoreProxy::getStoreListHandler(const Json& reply) {
    // A refused list request keeps the previous catalogue and notifies no screen.
    if (status(reply) != 0) return;
    list = asList(reply, "list");
    sendNotification(ReceiveServerEvent::RECEIVE_ST_LIST, reply);
}

void StoreProxy::buyToolHandler(const Json& reply) {
    if (status(reply) != 0) return stage::showRefusal(reply);
    if (carries(reply, "list"))
        if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
    sendNotification(ReceiveServerEvent::RECEIVE_BUY_TOOL, reply);
}
