/*
 * Carries one general through seasoning: a command asks the server, the matching handler stores
 * the answer here and a notification tells the screens to read it. SendCultivateGeneral has to
 * come first, because its reply sets wjid, which the friend pages, invitations and both seasoning
 * commands send as their general. Friend pages are kept by page number and shared with the current
 * page. Results that change the general itself are passed on to the generals model.
 */
#include "model/JiangLingLiLianProxy.h"

#include "event/ReceiveServerEvent.h"
#include "model/JiangLingProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

constexpr int SEASONED_FLAG = 17;

// The records of a reply's list, copied.
Json recordsOf(const Json& list) {
    // The copy lets the page outlive the reply and be changed by its holders.
    Json out = Json::array();
    for (const Json& entry : records(list))
        out.push_back(entry);
    return out;
}

} // namespace

JiangLingLiLianProxy::JiangLingLiLianProxy() : mvc::Proxy(NAME) {
    // These three are looked up once, here, so they have to be registered before this proxy is
    // built; later uses skip their work when one is null.
    serverProxy_ = facade().retrieve<ServerConnectProxy>();
    generals_ = facade().retrieve<JiangLingProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    registerHandler("receiveCultivateGeneral", [this](const Json& r) { receiveCultivateGeneral(r); });
    registerHandler("receiveCultivateFriendList", [this](const Json& r) { receiveCultivateFriendList(r); });
    registerHandler("receiveAskFriendForHelpCultivate",
                    [this](const Json& r) { receiveAskFriendForHelpCultivate(r); });
    registerHandler("receiveStartCultivateGeneral",
                    [this](const Json& r) { receiveStartCultivateGeneral(r); });
    registerHandler("receiveStartPayCultivateGeneral",
                    [this](const Json& r) { receiveStartPayCultivateGeneral(r); });
    registerHandler("receiveCleanCultivateTime", [this](const Json& r) { receiveCleanCultivateTime(r); });
    registerHandler("receiveGetCultivateTime", [this](const Json& r) { receiveGetCultivateTime(r); });
}

void JiangLingLiLianProxy::send(Json request, const std::string& handler, bool generalsOverlay) {
    // Without a connection the request is dropped, and no handler or notification follows.
    if (!serverProxy_) return;
    serverProxy_->sendServerCommand(std::move(request),
                                    {.proxyName = NAME,
                                     .handlerName = handler,
                                     .type = generalsOverlay ? LoadingKind::Generals : LoadingKind::Normal});
}

// --- commands --------------------------------------------------------------------

void JiangLingLiLianProxy::SendCultivateGeneral(const Json& gid) {
    send({{"option", "social"}, {"task", "getPracticeInfo"}, {"generalid", gid}}, "receiveCultivateGeneral");
}

void JiangLingLiLianProxy::sendGetCultivateTime(const Json& gid) {
    send({{"option", "city"}, {"task", "lllqsh"}, {"gid", gid}}, "receiveGetCultivateTime");
}

void JiangLingLiLianProxy::sendCleanCultivateTime(const Json& gid) {
    send({{"option", "city"}, {"task", "mllcd"}, {"gid", gid}}, "receiveCleanCultivateTime");
}

// A page fetched since the cache was emptied is served again without a request.
void JiangLingLiLianProxy::sendCultivateFriendList(const Json& args) {
    const int32_t page = asInt(args, "page");
    if (auto cached = kyqhyCache.find(page); cached != kyqhyCache.end()) {
        // Screens get the same notification as after a fetch, but before this call returns. The
        // total kyqhysl stays as the last reply left it.
        kyqhy = cached->second;
        sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_FRIEND_LIST);
        return;
    }
    // Set before sending, because receiveCultivateFriendList files the page under this number and
    // reads none from the reply.
    tempPage = page;
    send({{"option", "social"}, {"task", "getFriendsNotRepeat"}, {"generalid", wjid}, {"page", page}},
         "receiveCultivateFriendList");
}

void JiangLingLiLianProxy::sendAskFriendForHelpCultivate(const Json& args) {
    Json request{{"option", "social"}, {"task", "setPractice"}, {"generalid", wjid}};
    const std::string ids = asText(args, "toplayersid");
    // With no ids, the request leaves out both the ids and the page and names just the general.
    if (!ids.empty()) {
        request["toplayersid"] = ids;
        request["page"] = field(args, "page");
    }
    send(std::move(request), "receiveAskFriendForHelpCultivate");
}

void JiangLingLiLianProxy::sendStartCultivateGeneral() {
    send({{"option", "social"}, {"task", "submitPractice"}, {"generalid", wjid}},
         "receiveStartCultivateGeneral", true);
}

void JiangLingLiLianProxy::sendStartPayCultivateGeneral() {
    send({{"option", "social"}, {"task", "submitLessPractice"}, {"generalid", wjid}},
         "receiveStartPayCultivateGeneral", true);
}

// --- replies ---------------------------------------------------------------------

void JiangLingLiLianProxy::receiveCultivateGeneral(const Json& reply) {
    if (status(reply) != 0) return;
    // Has to run first: it sets the wjid that the mark below is written to.
    takeSubject(reply);
    // Marked for good: the detail screen's next tap asks for the information again.
    if (generals_) generals_->updateGenProperty(wjid, "sfll", 1);
    sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL);
}

void JiangLingLiLianProxy::takeSubject(const Json& reply) {
    static const Json none = Json::object();
    const Json& list = field(reply, "xxinfo");
    // A missing or empty list falls back to an empty record, so the fields take their defaults
    // instead of keeping the previous general's values. The fallback is static because s is a
    // reference to it.
    const Json& s = list.is_array() && !list.empty() ? list[0] : none;
    wjid = asInt(s, "wjid");
    mc = asText(s, "mc");
    tx = asText(s, "tx");
    zy = asInt(s, "zy");
    tf = asInt(s, "tf");
    llcs = asInt(s, "llcs");
    jj = asInt(s, "jj");
    llrs = asInt(s, "llrs");
    gj = asInt(s, "gjl");
    fy = asInt(s, "fyl");
    tl = asInt(s, "tl");
    mj = asInt(s, "mj");
    gj_a = asInt(s, "llgjl");
    fy_a = asInt(s, "llfyl");
    tl_a = asInt(s, "lltl");
    mj_a = asInt(s, "llmj");
    // The talent includes the seasonings done, so both are needed to find the original colour: tf
    // 12 with llcs 2 counts as 10, which gives star 5 and colour 0.
    Json derived{{"tf", tf}, {"llcs", llcs}};
    JiangLingProxy::deriveColorAndStar(derived);
    color = rt::clampToInt(derived["color"]);
    star = rt::clampToInt(derived["star"]);
    lv = 0;
    // The level comes from the general selected in the roster, not from the reply. The index is
    // checked against the roster's present size, and without a match the level stays 0.
    if (generals_ && generals_->curIndex >= 0) {
        const auto at = static_cast<size_t>(generals_->curIndex);
        if (at < generals_->workingGenerals.size() && generals_->workingGenerals[at])
            lv = asInt(*generals_->workingGenerals[at], "jb");
    }
    const Json& invited = field(reply, "yyqhy");
    // An empty array means a list came with nobody in it; null means the reply had no list.
    yyqhy = invited.is_array() ? recordsOf(invited) : Json();
}

// The status is not looked at: whatever came is the page.
void JiangLingLiLianProxy::receiveCultivateFriendList(const Json& reply) {
    const Json& list = field(reply, "list");
    // Each reply gets a new list object, so pages already cached keep their own contents.
    kyqhy = std::make_shared<Json>(recordsOf(list));
    kyqhysl = asInt(reply, "zs");
    // A reply without a list shows an empty page but is not cached, so asking for that page again
    // goes to the server.
    if (list.is_array()) kyqhyCache[tempPage] = kyqhy;
    sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_FRIEND_LIST);
}

void JiangLingLiLianProxy::receiveAskFriendForHelpCultivate(const Json& reply) {
    // A refusal shows the server's message and sends no notification, so the screen is not told of
    // an invitation.
    if (status(reply) != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE);
}

void JiangLingLiLianProxy::receiveStartCultivateGeneral(const Json& reply) {
    seasoned(reply, ReceiveServerEvent::RECEIVE_START_CULTIVATE_GENERAL);
}

void JiangLingLiLianProxy::receiveStartPayCultivateGeneral(const Json& reply) {
    seasoned(reply, ReceiveServerEvent::RECEIVE_START_PAY_CULTIVATE_GENERAL);
}

// Every status goes on to the screen; only a success changes the general.
void JiangLingLiLianProxy::seasoned(const Json& reply, const std::string& notification) {
    if (status(reply) == 0) {
        const Json& ginfo = field(reply, "ginfo");
        // The record is merged into the roster when one came; the guide flag below is set on
        // success even without it.
        if (generals_ && ginfo.is_array() && !ginfo.empty() && ginfo[0].is_object())
            generals_->updateOneGen(ginfo[0]);
        if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(SEASONED_FLAG, true);
    }
    // The whole reply goes along, so the screen can read the status and tell a refusal from a
    // success.
    sendNotification(notification, reply);
}

void JiangLingLiLianProxy::receiveCleanCultivateTime(const Json& reply) {
    if (status(reply) != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    // A reply without yp leaves the user's amount as it was.
    if (user_ && carries(reply, "yp")) user_->yl = asUint(reply, "yp");
    sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_CLEAN_COLDTIME, Json(field(reply, "status")));
}

void JiangLingLiLianProxy::receiveGetCultivateTime(const Json& reply) {
    // A refusal is dropped without a message or a notification.
    if (status(reply) == 0) sendNotification(ReceiveServerEvent::RECEIVE_CULTIVATE_COLDTIME, reply);
}

int32_t JiangLingLiLianProxy::getYyqhyrc() const {
    int32_t helps = 0;
    for (const Json& friendEntry : records(yyqhy)) {
        const double s = asNumber(friendEntry, "s");
        // Entries with s of 2, 0, -1 and 3 give 5. Clamping and the saturating sum keep large
        // values from overflowing.
        if (s > 0) helps = rt::addSat(helps, rt::clampToInt(s));
    }
    return helps;
}
