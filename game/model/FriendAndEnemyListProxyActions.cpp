// The commands of the social lists' model on another player: the friend request
// and removal, gifts, robbing and the gift box.
#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/FriendAndEnemyListProxyLang.h"
#include "model/BackageProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = FriendAndEnemyListProxyLang;

namespace {

// The guide's flag of a first friend request.
constexpr int kFriendRequestFlag = 21;
// Statuses are doubles because status() is compared as one. The same number can mean different
// things by command: 1021 is a full friend list for a friend request but a full bag for the gift
// box, so each handler tests only its own constants.
constexpr double kFriendsFull = 1021;
constexpr double kRobbedFirst = 1001;
constexpr double kRobBagFull = 1002;
constexpr double kBoxBagFull = 1021;
constexpr double kNoOpeningsLeft = 1025;

// Converts vip in place. Rows that are not objects or have no vip are left alone, since writing to
// them would fail or add a member.
void numberVip(Json& list) {
    for (auto& row : list)
        if (row.is_object() && row.contains("vip")) row["vip"] = rt::toNumber(row["vip"]);
}

} // namespace

// The names must match, letter for letter, those the commands below pass to send(), or a reply
// finds no handler.
void FriendAndEnemyListProxy::registerActionHandlers() {
    registerHandler("addFriendByJsidH", [this](const Json& r) { addFriendByJsidH(r); });
    registerHandler("delFriendH", [this](const Json& r) { delFriendH(r); });
    registerHandler("giveGift2friendH", [this](const Json& r) { giveGift2friendH(r); });
    registerHandler("askforGiftH", [this](const Json& r) { askforGiftH(r); });
    registerHandler("robH", [this](const Json& r) { robH(r); });
    registerHandler("openBoxH", [this](const Json& r) { openBoxH(r); });
}

// ---- friend request ----

void FriendAndEnemyListProxy::addFriendByJsidS(int64_t tuid) {
    send(Json{{"option", "social"}, {"task", "jhysq"}, {"tuid", tuid}}, "addFriendByJsidH");
}

void FriendAndEnemyListProxy::addFriendByJsidH(const Json& reply) {
    // Set before the status is judged, so a refused request also counts as the guide's first one.
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(kFriendRequestFlag, true);
    const double code = status(reply);
    if (code == kFriendsFull) {
        // Below the top level the alert is a question tagged "sjvip" that names the next level: a
        // player at VIP 2 is offered 3, while one at VIP 4 gets the plain text.
        if (vip() >= kTopVip)
            stage::showAlert({.msg = L::hydsx});
        else
            stage::showAlert({.msg = Lang::sprintf(L::hydsx2, nextVip()),
                              .kind = stage::AlertKind::Question,
                              .tag = "sjvip"});
        return;
    }
    if (code != 0) {
        showMessage(reply);
        return;
    }
    // Reached only on status 0: the first notification carries the confirmation text, the second
    // tells the screens. No list changes here.
    sendNotification(GameFacade::CAOZUO_OK, L::fyq);
    sendNotification(ReceiveServerEvent::RECEIVE_BE_MY_FRIEND);
}

// ---- friend removal ----

void FriendAndEnemyListProxy::delFriendS(int64_t tuid) {
    // The current friend page goes along because the reply is read as a page of friends, which
    // replaces the list.
    send(Json{{"option", "social"}, {"task", "deleteFriends"}, {"toplayersid", tuid}, {"page", friends().page}},
         "delFriendH");
}

void FriendAndEnemyListProxy::delFriendH(const Json& reply) {
    const double code = status(reply);
    if (code != 0) {
        showMessage(reply);
        return;
    }
    // The remaining friends come from the reply, so no row is taken out locally. A refused removal
    // returns above and leaves the list and paging as they were.
    friendList = asList(reply, "list");
    numberVip(friendList);
    // The page is taken from the reply rather than kept, so it matches the rows just stored.
    friends().page = rt::clampToInt(field(reply, "curPage"));
    friends().max = rt::clampToInt(field(reply, "totalPage"));
    sendNotification(ReceiveServerEvent::RECEIVE_DELETE_FRIEND);
}

// ---- gifts ----

void FriendAndEnemyListProxy::giveGift2friendS(const Json& tuid, int32_t clid, int32_t sltype, const Json& tradeid,
                                               const Json& xxid, uint32_t xxlx, uint32_t page, bool overlay) {
    send(Json{{"option", "social"},
              {"task", "setGift"},
              {"clid", clid},
              {"sltype", sltype},
              {"toplayersid", tuid},
              {"tradeid", tradeid},
              {"xxid", xxid},
              {"xxlx", xxlx},
              {"page", page}},
         "giveGift2friendH", overlay);
}

void FriendAndEnemyListProxy::giveGift2friendH(const Json& reply) {
    // The screens judge every status.
    sendNotification(ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND, reply);
}

void FriendAndEnemyListProxy::askforGiftS(int32_t clid, int64_t tuid) {
    // Wraps the single id in a vector, so both forms build the same request.
    askforGiftS(clid, std::vector<int64_t>{tuid});
}

void FriendAndEnemyListProxy::askforGiftS(int32_t clid, const std::vector<int64_t>& tuids) {
    std::string ids;
    // Joins the ids with commas, adding one only once something is in the text: 7, 8 and 9 give
    // "7,8,9", and a single 7 gives "7". An empty vector gives an empty text, and the request is
    // still sent.
    for (int64_t id : tuids)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    send(Json{{"option", "social"}, {"task", "sylw"}, {"clid", clid}, {"tuid", ids}}, "askforGiftH");
}

void FriendAndEnemyListProxy::askforGiftH(const Json& reply) {
    // Any nonzero status ends here with the server's message, if there is one, and the screens are
    // not notified.
    if (status(reply) != 0) {
        showMessage(reply);
        return;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_ASKFOR_GIFT_OK);
    sendNotification(GameFacade::CAOZUO_OK, L::syyq);
}

// ---- robbing ----

void FriendAndEnemyListProxy::robS(int64_t tuid) {
    send(Json{{"option", "social"}, {"task", "setRobbery"}, {"toplayersid", tuid}}, "robH");
}

// Success and kRobbedFirst both set a text and go on to the notification and the alert at the end.
// A full bag and every other status show their own alert, if any, and return, so the screens hear
// nothing.
void FriendAndEnemyListProxy::robH(const Json& reply) {
    const double code = status(reply);
    std::string text;
    if (code == 0) {
        text = Lang::sprintf(L::gxdj, field(reply, "sl"), asText(reply, "mc"));
        // The bag takes the list from the reply; if there is no bag model, the alert and the
        // notification still follow.
        if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
    } else if (code == kRobbedFirst) {
        text = L::xstm;
    } else if (code == kRobBagFull) {
        stage::showAlert({.msg = L::qlbb});
        return;
    } else {
        showMessage(reply);
        return;
    }
    // Also sent for kRobbedFirst, so a listener can receive a reply whose status is not 0.
    sendNotification(ReceiveServerEvent::RECEIVE_ROB, reply);
    stage::showAlert({.msg = text});
}

// ---- the gift box ----

void FriendAndEnemyListProxy::openBoxS(int64_t tuid) {
    send(Json{{"option", "social"}, {"task", "openBox"}, {"toplayersid", tuid}}, "openBoxH");
}

void FriendAndEnemyListProxy::openBoxH(const Json& reply) {
    const double code = status(reply);
    // The two special statuses are tested before the general nonzero check, which would otherwise
    // show the server's message in place of these texts.
    if (code == kBoxBagFull) {
        stage::showAlert({.msg = L::bbym});
        return;
    }
    if (code == kNoOpeningsLeft) {
        // The same split by level as for a full friend list. The offer takes four values in this
        // order: the next level, xjsx, xjcz and the next level again, so a player at VIP 1 sees 2
        // in the first and last places.
        if (vip() >= kTopVip)
            stage::showAlert({.msg = L::bxkw});
        else
            stage::showAlert({.msg = Lang::sprintf(L::bxkw2, nextVip(), field(reply, "xjsx"),
                                                   field(reply, "xjcz"), nextVip()),
                              .kind = stage::AlertKind::Question,
                              .tag = "sjvip"});
        return;
    }
    if (code != 0) {
        showMessage(reply);
        return;
    }
    // May be null; the stored values are then skipped, but the text is still built.
    auto user = facade().retrieve<UserInfoProxy>();
    std::string text;
    // The branches run in the order tq, jl, mc and the first match wins, so a reply with both tq
    // and jl updates only tq. The stored value and the shown one are separate fields: with tq 500
    // and hqtq 20, the user data holds 500 and the text names 20.
    if (present(reply, "tq")) {
        if (user) user->tq = asUint(reply, "tq");
        text = Lang::sprintf(L::hdtq, field(reply, "hqtq"));
    } else if (present(reply, "jl")) {
        // The store itself: the army-food count keeps running.
        if (user) user->junliang_ = asUint(reply, "jl");
        text = Lang::sprintf(L::hdjl, field(reply, "hqjl"));
    } else if (!asText(reply, "mc").empty()) {
        // An item is named with its amount, and the bag takes the list that came with it.
        text = Lang::sprintf(L::hddj, asText(reply, "mc"), field(reply, "sl"));
        if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
    }
    // Sent for every status 0, even when no branch matched and no alert follows.
    sendNotification(ReceiveServerEvent::RECEIVE_OPEN_BOX, reply);
    // Nothing named: no alert rather than a stale one.
    if (!text.empty()) stage::showAlert({.msg = text});
}
