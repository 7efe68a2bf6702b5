/*
 * Holds the campaign's progress and turns server replies into field updates and notifications for
 * the screens. Commands name the handler their reply comes back to. Stage opponents are cached in
 * xgList, and a cached reply runs through the same handler as a fresh one, so both have the same
 * effects. That handler files replies under dqdgk, so the chapter must be set before opponents are
 * asked for.
 */
#include "model/ChuangGuanProxy.h"

#include "event/ReceiveServerEvent.h"
#include "lang/model/ChuangGuanProxyLang.h"
#include "model/ServerConnectProxy.h"
#include "utils/ReplyFields.h"

using namespace replyfields;
using RSE = ReceiveServerEvent;

// These are references to the language tables, so no text is copied.
const Json& ChuangGuanProxy::KQList = ChuangGuanProxyLang::lang1;
const Json& ChuangGuanProxy::ReadyMsgs = ChuangGuanProxyLang::lang2;

ChuangGuanProxy::ChuangGuanProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieve<ServerConnectProxy>();
    registerHandler("getCGInfoHandler", [this](const Json& r) { getCGInfoHandler(r); });
    registerHandler("getXGInfoHandler", [this](const Json& r) { getXGInfoHandler(r); });
    registerHandler("getXGGWInfoHandler", [this](const Json& r) { getXGGWInfoHandler(r); });
    registerHandler("exitCGHandler", [this](const Json& r) { exitCGHandler(r); });
    registerHandler("zjcgcsHandler", [this](const Json& r) { zjcgcsHandler(r); });
}

// The separator keeps number pairs apart: 1 and 12 give "1_12", while 11 and 2 give "11_2".
std::string ChuangGuanProxy::key(int32_t a, int32_t b) {
    return std::to_string(a) + "_" + std::to_string(b);
}

std::string ChuangGuanProxy::key(int32_t a, int32_t b, int32_t c) {
    return key(a, b) + "_" + std::to_string(c);
}

Json ChuangGuanProxy::getCGMsg(int32_t dg, int32_t xg) {
    const Json none = Json::array({"", "", ""});
    // Chapter 2, stage 3 reads ReadyMsgs[1][2]. Values below 1 are refused first, because
    // subtracting 1 from an unsigned 0 would wrap round.
    if (dg < 1 || xg < 1 || static_cast<size_t>(dg) > ReadyMsgs.size()) return none;
    const Json& row = ReadyMsgs[static_cast<size_t>(dg) - 1];
    if (static_cast<size_t>(xg) > row.size()) return none;
    return row[static_cast<size_t>(xg) - 1];
}

// ---- commands ----

void ChuangGuanProxy::send(Json request, const std::string& handler) {
    // Without a server proxy the command is dropped silently; it is looked up once, in the
    // constructor.
    if (serverProxy)
        serverProxy->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handler});
}

void ChuangGuanProxy::getCGInfo() {
    send(Json{{"option", "fight"}, {"task", "qqcgxx"}}, "getCGInfoHandler");
}

void ChuangGuanProxy::getXGInfo(int32_t nd, int32_t dgbh) {
    send(Json{{"option", "fight"}, {"task", "qqxgxx"}, {"nd", nd}, {"dgbh", dgbh}}, "getXGInfoHandler");
}

void ChuangGuanProxy::getXGGWInfo(int32_t nd, int32_t dgbh, int32_t xgbh) {
    auto cached = xgList.find(key(nd, dgbh, xgbh));
    if (cached != xgList.end()) {
        // The copy is needed: the handler assigns its argument into xgList, possibly to this same
        // entry, and must not be handed a reference to what it overwrites.
        const Json reply = cached->second;
        getXGGWInfoHandler(reply);
        return;
    }
    send(Json{{"option", "fight"}, {"task", "qqxggwxx"}, {"nd", nd}, {"dgbh", dgbh}, {"xgbh", xgbh}},
         "getXGGWInfoHandler");
}

void ChuangGuanProxy::exitCG() {
    send(Json{{"option", "fight"}, {"task", "tccg"}}, "exitCGHandler");
}

void ChuangGuanProxy::zjcgcs(int32_t nd, int32_t dgbh, int32_t type) {
    send(Json{{"option", "fight"}, {"task", "zjcgcs"}, {"nd", nd}, {"dgbh", dgbh}, {"type", type}},
         "zjcgcsHandler");
}

// ---- replies ----

void ChuangGuanProxy::takeBossDrop(const Json& reply) {
    // A reply without an item name keeps the drop known so far.
    std::string name = asText(reply, "zbmc");
    if (name.empty()) return;
    bossDJ = BossDrop{std::move(name), asText(reply, "zbiid"), asInt(reply, "pj")};
}

void ChuangGuanProxy::getCGInfoHandler(const Json& reply) {
    if (status(reply) != 0) return;
    // Difficulty and chapter keep their values when the reply does not carry them, whereas the
    // open difficulty, open chapter and run counts below are overwritten each time.
    if (carries(reply, "nd")) nd = asInt(reply, "nd");
    if (carries(reply, "dqdgk")) dqdgk = asInt(reply, "dqdgk");
    kqnd = asUint(reply, "kqnd");
    kqdgk = asUint(reply, "kqdgk");
    cgsx = asInt(reply, "cgsx");
    cgcs = asInt(reply, "cgcs");
    // The stage to fight next means something only while a run is in progress.
    if (present(reply, "dqdgk")) xgkjd = asUint(reply, "xgkjd");
    if (present(reply, "btimes")) buytimes = asInt(reply, "btimes");
    if (present(reply, "t")) t = asInt(reply, "t");
    takeBossDrop(reply);
    sendNotification(RSE::RECEIVE_CG_INFO, reply);
}

void ChuangGuanProxy::getXGInfoHandler(const Json& reply) {
    if (status(reply) == 0) {
        if (carries(reply, "nd")) nd = asInt(reply, "nd");
        if (carries(reply, "dqdgk")) dqdgk = asInt(reply, "dqdgk");
        if (present(reply, "btimes")) buytimes = asInt(reply, "btimes");
        takeBossDrop(reply);
    }
    // Sent for refusals too, with the model unchanged, so listeners must check the reply's status
    // themselves.
    sendNotification(RSE::RECEIVE_XG_INFO, reply);
}

void ChuangGuanProxy::getXGGWInfoHandler(const Json& reply) {
    if (status(reply) != 0) return;
    // Stored under the model's chapter, which is the one the campaign screen asks for.
    xgList[key(asInt(reply, "nd"), dqdgk, asInt(reply, "xgkjd"))] = reply;
    sendNotification(RSE::RECEIVE_XGGW_INFO, reply);
    // Written after the notification: a listener called during it finds the new stage and strength
    // in the reply, not yet in these fields.
    xgkjd = asUint(reply, "xgkjd");
    hpmax = asUint(reply, "hpmax");
}

void ChuangGuanProxy::exitCGHandler(const Json& reply) {
    // A refusal is ignored without a message. The model's run fields are not reset here.
    if (status(reply) == 0) sendNotification(RSE::RECEIVE_EXIT_CG, reply);
}

void ChuangGuanProxy::zjcgcsHandler(const Json& reply) {
    // Passes the reply on whatever its status and leaves the run counters alone; listeners have to
    // read the outcome from it.
    sendNotification(RSE::RECEIVE_USED_JHL, reply);
}
