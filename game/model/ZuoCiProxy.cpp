/*
 * Sends the seat ladder's requests and passes the replies on as notifications. A command gives
 * only its task and fields; send finds the reply's handler in kCommands, and the constructor
 * registers that handler under the same name, so a new command needs an entry in both places.
 * Replies are not stored here: copySeat writes the player's own figures into userProxy, and
 * listeners take the rest from the notification. Handlers differ in what they do with a nonzero
 * status, so check each one before relying on it.
 */
#include "model/ZuoCiProxy.h"

#include <cstring>

#include "event/ReceiveServerEvent.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using RSE = ReceiveServerEvent;

namespace {

// task -> the handler its reply goes to.
struct Command {
    const char* task;
    const char* handler;
};
constexpr Command kCommands[] = {
    {"qqzcxx", "zuociHandler"},        {"qqzcxq", "zuociDetailHandler"},  {"qqzczd", "zuociFightHandler"},
    {"qqzcyxb", "getZuociHeroListH"},  {"qqyxbzd", "getZuociReplayH"},    {"qqzctsxx", "getZuociTipsHandler"},
    {"hqzgxx", "getZuociRizhiHandler"},
};

const char* handlerOf(const char* task) {
    // The texts are compared, not the pointers, because equal literals need not share an address.
    for (const auto& c : kCommands)
        if (std::strcmp(c.task, task) == 0) return c.handler;
    return "";
}

} // namespace

ZuoCiProxy::ZuoCiProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieve<ServerConnectProxy>();
    userProxy = facade().retrieve<UserInfoProxy>();
    registerHandler("zuociHandler", [this](const Json& r) { zuociHandler(r); });
    registerHandler("zuociDetailHandler", [this](const Json& r) { zuociDetailHandler(r); });
    registerHandler("zuociFightHandler", [this](const Json& r) { zuociFightHandler(r); });
    registerHandler("getZuociHeroListH", [this](const Json& r) { getZuociHeroListH(r); });
    registerHandler("getZuociReplayH", [this](const Json& r) { getZuociReplayH(r); });
    registerHandler("getZuociTipsHandler", [this](const Json& r) { getZuociTipsHandler(r); });
    registerHandler("getZuociRizhiHandler", [this](const Json& r) { getZuociRizhiHandler(r); });
}

void ZuoCiProxy::send(const char* task, Json fields) {
    // Without a server proxy the request is dropped silently and no handler will run.
    if (!serverProxy) return;
    Json request{{"option", "rank"}, {"task", task}};
    // The fields are laid over option and task, so a field with either name would replace it.
    for (auto& [key, value] : fields.items())
        request[key] = value;
    serverProxy->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handlerOf(task)});
}

// ---- commands ----

void ZuoCiProxy::getZCInfo() {
    // The status is set when the ladder is asked for, without waiting for the reply.
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(22, true);
    send("qqzcxx", Json::object());
}

void ZuoCiProxy::getZCDetail(int64_t zc) {
    send("qqzcxq", Json{{"zc", zc}});
}

void ZuoCiProxy::getZCFight(int64_t zc, int64_t hyp) {
    send("qqzczd", Json{{"zc", zc}, {"hyp", hyp}});
}

void ZuoCiProxy::getZuociHeroListS(int64_t zc, int64_t lx) {
    send("qqzcyxb", Json{{"zc", zc}, {"lx", lx}});
}

void ZuoCiProxy::getZuociReplayS(int64_t zc, int64_t lx, int64_t mc, const Json& tzid) {
    send("qqyxbzd", Json{{"zc", zc}, {"lx", lx}, {"mc", mc}, {"tzid", tzid}});
}

void ZuoCiProxy::getZuociTips() {
    send("qqzctsxx", Json::object());
}

void ZuoCiProxy::getZuociRizhi(int64_t page) {
    send("hqzgxx", Json{{"page", page}});
}

// ---- replies ----

void ZuoCiProxy::copySeat(const Json& reply, bool notes) {
    // Without a user proxy nothing is copied, but the calling handlers still notify.
    if (!userProxy) return;
    // A seat or merit the reply leaves out stays as it was.
    if (carries(reply, "zc")) userProxy->zc = asInt(reply, "zc");
    if (carries(reply, "zg")) userProxy->zg = asInt(reply, "zg");
    // The reply's yp is kept as yl, and only for a challenge, the one caller that passes notes as
    // true.
    if (notes && carries(reply, "yp")) userProxy->yl = asUint(reply, "yp");
}

void ZuoCiProxy::zuociHandler(const Json& reply) {
    // A refused reply neither changes the seat nor reaches the listeners.
    if (status(reply) != 0) return;
    copySeat(reply);
    sendNotification(RSE::RECEIVE_ZUOCI, reply);
}

void ZuoCiProxy::zuociDetailHandler(const Json& reply) {
    // The status is not tested here, so listeners receive refused replies too and have to look at
    // it themselves.
    copySeat(reply);
    sendNotification(RSE::RECEIVE_ZUOCI_DETAIL, reply);
}

void ZuoCiProxy::zuociFightHandler(const Json& reply) {
    // Copied before the notification, so a listener reading userProxy finds the figures from after
    // the challenge.
    copySeat(reply, true);
    sendNotification(RSE::RECEIVE_ZUOCI_FIGHT, reply);
}

// Passed on whatever its status: the boards keep only a board that came, and a
// refused first board must not leave them waiting with nothing drawn.
void ZuoCiProxy::getZuociHeroListH(const Json& reply) {
    sendNotification(RSE::RECEIVE_ZUOCI_HERO_LIST, reply);
}

void ZuoCiProxy::getZuociReplayH(const Json& reply) {
    if (status(reply) == 0) {
        sendNotification(RSE::RECEIVE_ZUOCI_REPLAY, reply);
        return;
    }
    // A refused replay is answered with an alert and no notification.
    stage::showAlert({.msg = ZuoCiProxyLang::lang1});
}

void ZuoCiProxy::getZuociTipsHandler(const Json& reply) {
    // A refusal is dropped without a message, as it is for the log below.
    if (status(reply) != 0) return;
    sendNotification(RSE::RECEIVE_ZUOCI_TIP, reply);
}

void ZuoCiProxy::getZuociRizhiHandler(const Json& reply) {
    if (status(reply) != 0) return;
    sendNotification(RSE::RECEIVE_ZHANGONG_RIZHI, reply);
}
