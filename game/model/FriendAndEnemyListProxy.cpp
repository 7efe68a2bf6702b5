#include "model/FriendAndEnemyListProxy.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/FriendAndEnemyListProxyLang.h"
#include "model/BackageProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = FriendAndEnemyListProxyLang;

namespace {

// The guide's flag of a first friend request.
constexpr int kFriendRequestFlag = 21;

} // namespace

FriendAndEnemyListProxy::FriendAndEnemyListProxy() : mvc::Proxy(NAME) {
    registerSearchHandlers();
    registerListHandlers();
    registerHandler("addFriendByJsidH", [this](const Json& r) { addFriendByJsidH(r); });
    registerHandler("delFriendH", [this](const Json& r) { delFriendH(r); });
    registerHandler("robH", [this](const Json& r) { robH(r); });
    registerHandler("openBoxH", [this](const Json& r) { openBoxH(r); });
    registerHandler("giveGift2friendH", [this](const Json& r) { giveGift2friendH(r); });
}

void FriendAndEnemyListProxy::resetLists() {
    for (Json* list : {&friendList, &neighborList, &blackList, &resultList})
        *list = Json::array();
    xIndex = 1;
    yIndex = 1;
    nowPage = 1;
}

void FriendAndEnemyListProxy::send(Json request, const std::string& handler) {
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    connection->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handler});
}

int32_t FriendAndEnemyListProxy::vip() const {
    auto user = facade().retrieve<UserInfoProxy>();
    return user ? user->vipLevel() : 0;
}

int32_t FriendAndEnemyListProxy::nextVip() const {
    return vip() + 1;
}

// ---- friend request ----

void FriendAndEnemyListProxy::addFriendByJsidS(int64_t tuid) {
    send(Json{{"option", "social"}, {"task", "jhysq"}, {"tuid", tuid}}, "addFriendByJsidH");
}

void FriendAndEnemyListProxy::addFriendByJsidH(const Json& reply) {
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(kFriendRequestFlag, true);
    if (status(reply) == 1021) {
        if (vip() >= kTopVip)
            stage::showAlert({.msg = L::hydsx});
        else
            stage::showAlert({.msg = Lang::sprintf(L::hydsx2, nextVip()),
                              .kind = stage::AlertKind::Question,
                              .tag = "sjvip"});
        return;
    }
    sendNotification(GameFacade::CAOZUO_OK, L::fyq);
    sendNotification(ReceiveServerEvent::RECEIVE_BE_MY_FRIEND);
}

// ---- friend removal ----

void FriendAndEnemyListProxy::delFriendS(int64_t tuid) {
    send(Json{{"option", "social"}, {"task", "deleteFriends"}, {"toplayersid", tuid}, {"page", nowPage}},
         "delFriendH");
}

void FriendAndEnemyListProxy::delFriendH(const Json& reply) {
    const double code = status(reply);
    if (code == 1108) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    if (code != 0) return;
    friendList = asList(reply, "list");
    for (auto& row : friendList)
        if (row.is_object() && row.contains("vip")) row["vip"] = rt::toNumber(row["vip"]);
    if (carries(reply, "curPage")) nowPage = asInt(reply, "curPage");
    sendNotification(ReceiveServerEvent::RECEIVE_DELETE_FRIEND);
}

// ---- robbing ----

void FriendAndEnemyListProxy::robS(int64_t tuid) {
    send(Json{{"option", "social"}, {"task", "setRobbery"}, {"toplayersid", tuid}}, "robH");
}

void FriendAndEnemyListProxy::robH(const Json& reply) {
    const double code = status(reply);
    std::string text;
    if (code == 0) {
        text = Lang::sprintf(L::gxdj, field(reply, "sl"), asText(reply, "mc"));
        if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
    } else if (code == 1001) {
        text = L::xstm;
    } else {
        if (code == 1002) stage::showAlert({.msg = L::qlbb});
        return;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_ROB, reply);
    stage::showAlert({.msg = text});
}

// ---- the gift box ----

void FriendAndEnemyListProxy::openBoxS(int64_t tuid) {
    send(Json{{"option", "social"}, {"task", "openBox"}, {"toplayersid", tuid}}, "openBoxH");
}

void FriendAndEnemyListProxy::openBoxH(const Json& reply) {
    const double code = status(reply);
    if (code == 1021) {
        stage::showAlert({.msg = L::bbym});
        return;
    }
    if (code == 1025) {
        if (vip() >= kTopVip)
            stage::showAlert({.msg = L::bxkw});
        else
            stage::showAlert({.msg = Lang::sprintf(L::bxkw2, nextVip(), field(reply, "xjsx"),
                                                   field(reply, "xjcz"), nextVip()),
                              .kind = stage::AlertKind::Question,
                              .tag = "sjvip"});
        return;
    }
    if (code != 0) return;
    auto user = facade().retrieve<UserInfoProxy>();
    std::string text;
    if (present(reply, "tq")) {
        if (user) user->tq = asUint(reply, "tq");
        text = Lang::sprintf(L::hdtq, field(reply, "hqtq"));
    } else if (present(reply, "jl")) {
        // The store itself: the army-food count keeps running.
        if (user) user->junliang_ = asUint(reply, "jl");
        text = Lang::sprintf(L::hdjl, field(reply, "hqjl"));
    } else if (!asText(reply, "mc").empty()) {
        text = Lang::sprintf(L::hddj, asText(reply, "mc"), field(reply, "sl"));
        if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
    }
    sendNotification(ReceiveServerEvent::RECEIVE_OPEN_BOX, reply);
    if (!text.empty()) stage::showAlert({.msg = text});
}
