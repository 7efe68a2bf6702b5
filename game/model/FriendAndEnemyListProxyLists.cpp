// The neighbour, enemy and territory lists of the social lists' model, with the
// current list's row and page.
#include "event/ReceiveServerEvent.h"
#include "model/FriendAndEnemyListProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

constexpr int32_t kFriends = 1;
constexpr int32_t kNeighbours = 2;
constexpr int32_t kEnemies = 3;
// Enemies: none yet; neighbours: refused.
constexpr double kNoEnemies = 1109;
constexpr double kNoNeighbours = 1001;

void numberVip(Json& list) {
    for (auto& row : list)
        if (row.is_object() && row.contains("vip")) row["vip"] = rt::toNumber(row["vip"]);
}

// Page numbers saturate at the ends of the range.
int32_t pageField(const Json& reply, const char* key) {
    return rt::clampToInt(field(reply, key));
}

} // namespace

void FriendAndEnemyListProxy::registerListHandlers() {
    registerHandler("getZhanListH", [this](const Json& r) { getZhanListH(r); });
    registerHandler("getBlackListH", [this](const Json& r) { getBlackListH(r); });
    registerHandler("getNeighborListH", [this](const Json& r) { getNeighborListH(r); });
}

// ---- the current list ----

const Json& FriendAndEnemyListProxy::nowTabList() const {
    static const Json none = Json::array();
    switch (xIndex) {
    case kFriends: return friendList;
    case kNeighbours: return neighborList;
    case kEnemies: return blackList;
    case 5: return resultList;
    default: return none;
    }
}

Json FriendAndEnemyListProxy::nowRole() const {
    const Json& list = nowTabList();
    if (yIndex < 1 || static_cast<size_t>(yIndex) > list.size()) return Json();
    return list[static_cast<size_t>(yIndex) - 1];
}

FriendAndEnemyListProxy::Paging* FriendAndEnemyListProxy::currentPaging() {
    if (xIndex == kNeighbours) return &neighborPages_;
    if (xIndex == kEnemies) return &blackPages_;
    return nullptr;
}

const FriendAndEnemyListProxy::Paging* FriendAndEnemyListProxy::currentPaging() const {
    return const_cast<FriendAndEnemyListProxy*>(this)->currentPaging();
}

int32_t FriendAndEnemyListProxy::page() const {
    if (const Paging* p = currentPaging()) return p->page;
    return xIndex == kFriends ? nowPage : 1;
}

void FriendAndEnemyListProxy::setPage(int32_t page) {
    if (Paging* p = currentPaging())
        p->page = page;
    else if (xIndex == kFriends)
        nowPage = page;
}

int32_t FriendAndEnemyListProxy::pageMax() const {
    const Paging* p = currentPaging();
    return p ? p->max : 1;
}

// ---- a territory ----

void FriendAndEnemyListProxy::getZhanListS(int64_t tuid) {
    Json request{{"option", "social"}, {"task", "getBlacklist"}};
    if (tuid != 0) request["tuid"] = tuid;
    request["zl"] = 1;
    send(std::move(request), "getZhanListH");
}

void FriendAndEnemyListProxy::getZhanListH(const Json& reply) {
    const double code = status(reply);
    if (code == 0)
        blackList = asList(reply, "list");
    else if (code == kNoEnemies)
        blackList = Json::array();
    sendNotification(ReceiveServerEvent::RECEIVE_GET_BLACK_LIST);
}

// ---- the enemies ----

void FriendAndEnemyListProxy::getBlackListS() {
    if (!blacklistback) blacklistback.emplace();
    const auto cached = blacklistback->find(blackPages_.page);
    if (cached != blacklistback->end()) {
        const Json reply = cached->second;
        getBlackListH(reply);
        return;
    }
    send(Json{{"option", "social"}, {"task", "getBlacklist"}, {"page", blackPages_.page}}, "getBlackListH");
}

void FriendAndEnemyListProxy::getBlackListH(const Json& reply) {
    const double code = status(reply);
    if (code == 0) {
        blackList = asList(reply, "list");
        int32_t id = 0;
        for (auto& row : blackList)
            if (row.is_object()) row["ID"] = id++;
        numberVip(blackList);
        blackPages_.page = pageField(reply, "curPage");
        blackPages_.max = pageField(reply, "totalPage");
        if (!blacklistback) blacklistback.emplace();
        (*blacklistback)[blackPages_.page] = reply;
    } else if (code == kNoEnemies) {
        blackList = Json::array();
    } else if (auto message = asOptText(reply, "message")) {
        stage::showAlert({.msg = *message});
    }
    sendNotification(ReceiveServerEvent::RECEIVE_GET_BLACK_LIST);
}

// ---- the neighbours ----

void FriendAndEnemyListProxy::getNeighborListS(int32_t type, int32_t sx) {
    send(Json{{"option", "social"}, {"task", "getRandFriend"}, {"type", type}, {"sx", sx}}, "getNeighborListH");
}

void FriendAndEnemyListProxy::getNeighborListH(const Json& reply) {
    const double code = status(reply);
    if (code == 0) {
        neighborList = asList(reply, "list");
        neighborPages_.page = pageField(reply, "curPage");
        neighborPages_.max = pageField(reply, "totalPage");
    } else {
        if (auto message = asOptText(reply, "message")) stage::showAlert({.msg = *message});
        if (code == kNoNeighbours) {
            neighborList = Json::array();
            neighborPages_ = {};
        }
    }
    sendNotification(ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST);
}
