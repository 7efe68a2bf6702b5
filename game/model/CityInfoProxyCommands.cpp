// The commands the city record carries for other features: the letters with their
// page cache and bulk actions, a letter's battle replay, the message boards, the
// treasure hunt, the battle declaration and the VIP daily gift boxes.
#include <utility>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/CityInfoProxyLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// A letter the server no longer holds, or a battle record that expired.
constexpr double kLetterGone = 1001;

// Replies passed on whole under one name each, whatever their status.
struct PassOn {
    // Must equal the handler name that the command sends, or the reply finds no handler.
    const char* handler;
    // A reference, not a copy: the string it is bound to has to live as long as the table.
    const std::string& notification;
};
const std::vector<PassOn>& boardReplies() {
    // Static because the registered handlers go on using the notification strings long after
    // registration. It is built on the first call and not changed afterwards.
    static const std::vector<PassOn> table{
        {"getMsgListHandler", ReceiveServerEvent::RECEIVE_MESSAGE_LIST},
        {"sendMsgHandler", ReceiveServerEvent::SEND_MESSAGE},
        {"huifuLiuYanHandler", ReceiveServerEvent::RECEIVE_LIUYAN_HUIFU},
        {"getPingBiListHandler", ReceiveServerEvent::RECEIVE_PINGBI_LIST},
        {"deleteLiuYanHandler", ReceiveServerEvent::RECEIVE_LIUYAN_DELET},
        {"pingbiWJHandler", ReceiveServerEvent::RECEIVE_PINGBI_LIUYAN},
        {"cancelPBWJHandler", ReceiveServerEvent::RECEIVE_PINGBI_QUXIAO},
    };
    return table;
}

// Bulk actions on letters that empty the tab's cache and pass the reply on whole:
// the helper tells success from refusal by its status.
const std::vector<PassOn>& bulkReplies() {
    // takeAllLQLW is not in this table: its handler drops the cache for certain statuses alone and
    // also fills the bag.
    static const std::vector<PassOn> table{
        {"sendAllHZLWHandler", ReceiveServerEvent::ALL_HZLW},
        {"agreeAllSQLWHandler", ReceiveServerEvent::ALL_SQLW},
        {"agreeAllLLYQHandler", ReceiveServerEvent::ALL_LLYQ},
        {"agreeAllHYYQHandler", ReceiveServerEvent::ALL_HYYQ},
        {"refuseAllHandler", ReceiveServerEvent::ALL_JJ},
    };
    return table;
}

// Single-letter actions: the cache rule on success, then the notification.
struct LetterReply {
    const char* handler;
    const std::string& notification;
    // When true a refusal ends without a notification; otherwise listeners get the refusal too and
    // must check its status.
    bool onlyOnSuccess;
};
const std::vector<LetterReply>& letterReplies() {
    // takeGift and lqxtriwp have handlers of their own, since their replies also bring items and
    // player values. The handlers registered from this table keep pointers to its rows, so it must
    // never be resized.
    static const std::vector<LetterReply> table{
        {"agreePracticeHandler", ReceiveServerEvent::RECEIVE_AGREE_PRACTICE, false},
        {"deleteLettersHandler", ReceiveServerEvent::DEL_LETTERS, true},
        {"agreeGiftHandler", ReceiveServerEvent::AGREE_GIF, false},
        {"cljhysqHandler", ReceiveServerEvent::AGREE_HAOYOU, false},
    };
    return table;
}

// Treasure-hunt replies that may bring items into the bag.
const std::vector<PassOn>& huntReplies() {
    static const std::vector<PassOn> table{
        {"jhjsHandler", ReceiveServerEvent::RECEIVE_JIANHAOJS},
        {"tbHandler", ReceiveServerEvent::RECEIVE_TANBAO},
    };
    return table;
}

// The common start of a letters request; callers add their fields to the returned object.
Json letters(const char* task) {
    return Json{{"option", "letters"}, {"task", task}};
}
Json city(const char* task) {
    return Json{{"option", "city"}, {"task", task}};
}

} // namespace

// Called by the constructor. Replies that differ in name alone are registered from the tables, so
// such a command needs a row there and no handler method; the rest are registered one by one
// below.
void CityInfoProxy::registerCarriedHandlers() {
    for (const PassOn& board : boardReplies()) {
        const std::string& name = board.notification;
        // name is itself a reference, so the capture reaches the string behind the table row and
        // stays valid after the loop. Made a plain copy, it would be gone when the reply arrives.
        registerHandler(board.handler, [this, &name](const Json& r) { sendNotification(name, r); });
    }
    for (const PassOn& bulk : bulkReplies()) {
        const std::string& name = bulk.notification;
        registerHandler(bulk.handler, [this, &name](const Json& r) {
            // Before the notification, so that a listener that asks for the page again misses the
            // cache and reaches the server. A refusal drops the cache too, which costs no more
            // than a new request.
            dropTabCache();
            sendNotification(name, r);
        });
    }
    for (const LetterReply& letter : letterReplies()) {
        const LetterReply* row = &letter;
        registerHandler(letter.handler, [this, row](const Json& r) {
            letterActionHandler(r, row->notification, row->onlyOnSuccess);
        });
    }
    for (const PassOn& hunt : huntReplies()) {
        const std::string& name = hunt.notification;
        registerHandler(hunt.handler, [this, &name](const Json& r) {
            // The bag is filled first, so listeners that look into it find the new items. A
            // refused reply skips the bag but is still passed on.
            if (status(r) == 0) takeBag(r);
            sendNotification(name, r);
        });
    }
    registerHandler("getDailyListHandler", [this](const Json& r) { keepLettersPage(r); });
    registerHandler("takeGiftHandler", [this](const Json& r) { takeGiftHandler(r); });
    registerHandler("lqxtriwpHandler", [this](const Json& r) { lqxtriwpHandler(r); });
    registerHandler("guanzhanFightHandler", [this](const Json& r) { guanzhanFightHandler(r); });
    registerHandler("takeAllLQLWHandler", [this](const Json& r) { takeAllLQLWHandler(r); });
    registerHandler("tbxxHandler", [this](const Json& r) { tbxxHandler(r); });
    // The reply goes with it: the declaration shows the server's message on a refusal.
    registerHandler("setXYHandler",
                    [this](const Json& r) { sendNotification(ReceiveServerEvent::RECEIVE_SET_XY, r); });
    registerHandler("getVipGiftInfoHandler", [this](const Json& r) { getVipGiftInfoHandler(r); });

    // A rise of the VIP level asks for the daily gift boxes.
    UserInfoProxy::askVipGiftBoxes = [] {
        if (auto city = mvc::Facade::instance().retrieve<CityInfoProxy>()) city->getVipGiftInfo();
    };
}

// --- letters -----------------------------------------------------------------------

// Only the newest request is answered, so the one in flight is the one a reply
// belongs to: it is filed under that request's tab and page, whatever the screen
// shows by the time it arrives.
void CityInfoProxy::sendLetters(Json request, const std::string& handler, LettersPage filed) {
    // One slot for all letters requests: each one overwrites it, and the handlers read it when the
    // reply comes.
    filed_ = filed;
    send(std::move(request), handler);
}

void CityInfoProxy::getDailyList(uint32_t zt, uint32_t page) {
    // Creates the tab's entry even before a reply. applyCacheRule relies on that entry to know
    // that the tab is in use.
    auto& pages = RZList[zt];
    // Noted on a cache hit too, because bulk actions file themselves under the tab last shown,
    // wherever its page came from.
    currentTab_ = zt;
    currentPage_ = page;
    if (auto cached = pages.find(page); cached != pages.end()) {
        sendNotification(ReceiveServerEvent::RECEIVE_DAILY_LIST, cached->second);
        return;
    }
    Json request = letters("getMessageList");
    request["zt"] = zt;
    request["page"] = page;
    sendLetters(std::move(request), "getDailyListHandler", {zt, page});
}

void CityInfoProxy::keepLettersPage(const Json& reply) {
    // A refused reply is not stored, so the next request for the page asks the server again.
    // Filing goes by the request: an answer to tab 4 is kept under 4.
    if (status(reply) == 0) RZList[filed_.tab][filed_.page] = reply;
    sendNotification(ReceiveServerEvent::RECEIVE_DAILY_LIST, reply);
}

void CityInfoProxy::letterAction(const char* task, const Json& lettersid, uint32_t xxlx, uint32_t page,
                                 const std::string& handler) {
    Json request = letters(task);
    request["lettersid"] = lettersid;
    request["xxlx"] = xxlx;
    request["page"] = page;
    // The tab and page serve twice: the server gets them as fields, and the reply is filed under
    // the same pair.
    sendLetters(std::move(request), handler, {xxlx, page});
}

void CityInfoProxy::agreePractice(const Json& lettersid, uint32_t xxlx, uint32_t page) {
    letterAction("agreePractice", lettersid, xxlx, page, "agreePracticeHandler");
}

void CityInfoProxy::deleteLetters(const Json& lettersid, uint32_t xxlx, uint32_t page) {
    letterAction("deleteLetters", lettersid, xxlx, page, "deleteLettersHandler");
}

void CityInfoProxy::agreeGift(const Json& lettersid, uint32_t xxlx, uint32_t page) {
    letterAction("agreeGift", lettersid, xxlx, page, "agreeGiftHandler");
}

// Built by hand instead of through letterAction because it has one more field, sltype.
void CityInfoProxy::takeGift(const Json& lettersid, uint32_t xxlx, uint32_t page, int32_t sltype) {
    Json request = letters("takeGift");
    request["lettersid"] = lettersid;
    request["xxlx"] = xxlx;
    request["page"] = page;
    request["sltype"] = sltype;
    sendLetters(std::move(request), "takeGiftHandler", {xxlx, page});
}

void CityInfoProxy::lqxtriwp(const Json& lettersid, uint32_t xxlx, uint32_t page) {
    letterAction("lqxtriwp", lettersid, xxlx, page, "lqxtriwpHandler");
}

// A social command that starts from a letter: it goes through sendLetters, so its reply follows
// the same cache rule as the letter actions.
void CityInfoProxy::cljhysq(const Json& sqid, uint32_t xxlx, uint32_t page, const Json& tuid) {
    Json request{{"option", "social"}, {"task", "cljhysq"}};
    request["sqid"] = sqid;
    request["xxlx"] = xxlx;
    request["page"] = page;
    request["tuid"] = tuid;
    sendLetters(std::move(request), "cljhysqHandler", {xxlx, page});
}

// On the pages cached for the tab of the action: the pages after its page go, its
// page becomes the reply when that carries the letters, and the pages before take
// the new page count. A tab without a cache (the screen closed) keeps none.
void CityInfoProxy::applyCacheRule(const Json& reply) {
    // Looked up with find, since indexing would create the tab again after the screen has emptied
    // the cache.
    auto tab = RZList.find(filed_.tab);
    if (tab == RZList.end()) return;
    auto& pages = tab->second;
    // With pages 1 to 4 cached and an action on page 2, pages 3 and 4 are erased because their
    // letters may have moved; page 2 is replaced, and page 1 stays apart from its count.
    pages.erase(pages.upper_bound(filed_.page), pages.end());
    // Without the letters in the reply, the page's old copy remains.
    if (carries(reply, "xxlist")) pages[filed_.page] = reply;
    if (!carries(reply, "zys")) return;
    for (auto& [number, cached] : pages)
        if (number < filed_.page && cached.is_object()) cached["zys"] = field(reply, "zys");
}

// The cache is put right before listeners hear of the action, so a page they ask for in response
// is already current.
void CityInfoProxy::letterActionHandler(const Json& reply, const std::string& notification,
                                        bool onlyOnSuccess) {
    const bool ok = status(reply) == 0;
    if (ok) applyCacheRule(reply);
    if (ok || !onlyOnSuccess) sendNotification(notification, reply);
}

void CityInfoProxy::takeGiftHandler(const Json& reply) {
    if (status(reply) == 0) {
        applyCacheRule(reply);
        takeBag(reply);
        // A 0 means that the reply gives no amount, and the old one is kept.
        if (uint32_t jl = asUint(reply, "jl"); jl != 0 && userProxy) userProxy->setJunliang(jl);
    }
    sendNotification(ReceiveServerEvent::TAKE_GIF, reply);
}

// Differs from takeGiftHandler on a refusal: the notification is not sent. A letter that is gone
// shows the server's own message, and other failures end here without one.
void CityInfoProxy::lqxtriwpHandler(const Json& reply) {
    const double code = status(reply);
    if (code == kLetterGone) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    if (code != 0) return;
    applyCacheRule(reply);
    takeBag(reply);
    if (userProxy) {
        if (uint32_t jl = asUint(reply, "jl"); jl != 0) userProxy->setJunliang(jl);
        // Tested with > 0, so a missing or negative level leaves the player's as it is.
        if (int32_t vip = asInt(reply, "vip"); vip > 0) userProxy->setVipLevel(vip);
    }
    sendNotification(ReceiveServerEvent::TAKE_GIF, reply);
}

// Every status reaches the replay's handler: the shared prompts are off for it.
void CityInfoProxy::guanzhanFight(const Json& lettersid) {
    if (!serverProxy) serverProxy = facade().retrieve<ServerConnectProxy>();
    if (!serverProxy) return;
    // Sent directly because send has no way to pass the loading kind or autoHandle. filed_ is left
    // alone, as the replay changes no page of letters.
    Json request = letters("qqzdhf");
    request["lettersid"] = lettersid;
    serverProxy->sendServerCommand(std::move(request), {.proxyName = NAME,
                                                        .handlerName = "guanzhanFightHandler",
                                                        .type = LoadingKind::Battle,
                                                        .autoHandle = false});
}

void CityInfoProxy::guanzhanFightHandler(const Json& reply) {
    const double code = status(reply);
    // An expired record gets its own text, and other failures bring neither an alert nor a
    // notification from here.
    if (code == kLetterGone) stage::showAlert({.msg = CityInfoProxyLang::lang11});
    if (code == 0) sendNotification(ReceiveServerEvent::GUAN_ZHAN, reply);
}

// --- bulk actions --------------------------------------------------------------------

// A bulk action empties the cache of the tab shown when it was sent.
void CityInfoProxy::bulkAction(const char* task, const std::string& handler, Json extra) {
    Json request = letters(task);
    // The extra fields are added last and would replace option or task if they used those keys.
    for (auto& [key, value] : extra.items())
        request[key] = value;
    // The tab is fixed at sending, so the right cache is emptied even if the player has turned to
    // another tab before the reply.
    sendLetters(std::move(request), handler, {currentTab_, currentPage_});
}

void CityInfoProxy::dropTabCache() {
    // Empties the pages but leaves the tab's entry, so the tab still counts as in use for
    // applyCacheRule.
    if (auto tab = RZList.find(filed_.tab); tab != RZList.end()) tab->second.clear();
}

void CityInfoProxy::takeAllLQLW() {
    bulkAction("lqsylw", "takeAllLQLWHandler");
}

void CityInfoProxy::takeAllLQLWHandler(const Json& reply) {
    const double code = status(reply);
    // A letter that is gone counts as a change too, because the cached pages may still show it.
    // Other refusals leave the cache, and takeBag does nothing if the reply has no list.
    if (code == 0 || code == kLetterGone) {
        dropTabCache();
        takeBag(reply);
    }
    sendNotification(ReceiveServerEvent::ALL_LQLW, reply);
}

void CityInfoProxy::sendAllHZLW() {
    bulkAction("hzsylw", "sendAllHZLWHandler");
}

void CityInfoProxy::agreeAllSQLW() {
    bulkAction("zssylw", "agreeAllSQLWHandler");
}

void CityInfoProxy::agreeAllLLYQ() {
    bulkAction("bzsyll", "agreeAllLLYQHandler");
}

void CityInfoProxy::agreeAllHYYQ() {
    bulkAction("jssyhyqq", "agreeAllHYYQHandler");
}

// The one bulk action with an extra field; lx goes to the server as given.
void CityInfoProxy::refuseAll(int32_t lx) {
    bulkAction("sczdlxtb", "refuseAllHandler", Json{{"lx", lx}});
}

// --- message boards ------------------------------------------------------------------

void CityInfoProxy::sendBoard(const char* task, Json fields, const std::string& handler) {
    Json request = city(task);
    for (auto& [key, value] : fields.items())
        request[key] = value;
    send(std::move(request), handler);
}

void CityInfoProxy::getMsgList(const Json& tuid, uint32_t ym) {
    sendBoard("hqly", Json{{"tuid", tuid}, {"ym", ym}}, "getMsgListHandler");
}

void CityInfoProxy::sendMsg(const Json& tuid, const std::string& msg) {
    sendBoard("wjly", Json{{"tuid", tuid}, {"msg", msg}}, "sendMsgHandler");
}

void CityInfoProxy::huifuLiuYan(const Json& tuid, const std::string& msg) {
    // The same task as sendMsg, told apart by hf. The separate handler name is what gives the
    // answer its own notification.
    sendBoard("wjly", Json{{"tuid", tuid}, {"msg", msg}, {"hf", 1}}, "huifuLiuYanHandler");
}

void CityInfoProxy::getPingBiList(int32_t ym) {
    sendBoard("hqlypb", Json{{"ym", ym}}, "getPingBiListHandler");
}

void CityInfoProxy::deleteLiuYan(int32_t lx, const Json& tuid, int32_t ym) {
    sendBoard("scly", Json{{"lx", lx}, {"tuid", tuid}, {"ym", ym}}, "deleteLiuYanHandler");
}

void CityInfoProxy::pingbiWJ(const Json& tuid) {
    sendBoard("pbly", Json{{"tuid", tuid}}, "pingbiWJHandler");
}

void CityInfoProxy::cancelPBWJ(int32_t lx, const Json& tuid) {
    Json fields{{"lx", lx}};
    // A positive lx goes alone; with 0 or less the request must name the player, so tuid is added.
    if (lx <= 0) fields["tuid"] = tuid;
    sendBoard("qxlypb", std::move(fields), "cancelPBWJHandler");
}

// --- treasure hunt -------------------------------------------------------------------

void CityInfoProxy::tbxx() {
    send(city("tbxx"), "tbxxHandler");
}

void CityInfoProxy::tbxxHandler(const Json& reply) {
    // A refusal leaves inTanbao as it was, and the reply is passed on either way. The flag and the
    // player's values are set first, so listeners can rely on them.
    if (status(reply) == 0) {
        inTanbao = true;
        if (userProxy) {
            userProxy->kgcs = asInt(reply, "gczs");
            userProxy->gk = asInt(reply, "gk");
        }
    }
    sendNotification(ReceiveServerEvent::RECEIVE_TANBAO_XINXI, reply);
}

// Handled by a row of huntReplies, as tb is: items go into the bag on success, then the reply is
// passed on.
void CityInfoProxy::jhjs() {
    send(city("tbjhjs"), "jhjsHandler");
}

void CityInfoProxy::tb() {
    send(city("tb"), "tbHandler");
}

// --- declaration and VIP gift boxes ----------------------------------------------------

void CityInfoProxy::setXY(const Json& record) {
    Json request{{"option", "fight"}, {"task", "setWord"}};
    // An absent mid is left out of the request altogether, while jsid is always sent.
    if (carries(record, "mid")) request["mid"] = field(record, "mid");
    request["jsid"] = field(record, "jsid");
    send(std::move(request), "setXYHandler");
}

// Also run through the hook set in registerCarriedHandlers, so it can be sent without a screen
// asking for it.
void CityInfoProxy::getVipGiftInfo() {
    send(city("hqmrjllb"), "getVipGiftInfoHandler");
}

void CityInfoProxy::getVipGiftInfoHandler(const Json& reply) {
    // A refusal or a reply without bxlist keeps the old boxes. No notification follows, so readers
    // find the change in the player record alone.
    if (status(reply) == 0 && carries(reply, "bxlist") && userProxy)
        userProxy->bxlist = field(reply, "bxlist");
}
