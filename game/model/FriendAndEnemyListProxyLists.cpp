// The friend, neighbour, enemy and territory lists of the social lists' model,
// with the friend and enemy page caches.
#include "event/ReceiveServerEvent.h"
#include "model/FriendAndEnemyListProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// Friends: none yet; enemies or a territory: none yet; neighbours: refused.
constexpr double kNoFriends = 1108;
constexpr double kNoEnemies = 1109;
constexpr double kNoNeighbours = 1001;

// Works on the list in place, so it has to run before a list is copied into a cache if the cached
// rows are to hold numbers too.
void numberVip(Json& list) {
    for (auto& row : list)
        if (row.is_object() && row.contains("vip")) row["vip"] = rt::toNumber(row["vip"]);
}

// Page numbers saturate at the ends of the range.
int32_t pageField(const Json& reply, const char* key) {
    return rt::clampToInt(field(reply, key));
}

} // namespace

// These names are the ones the request methods below pass to send(); a change on one side needs
// the same change on the other.
void FriendAndEnemyListProxy::registerListHandlers() {
    registerHandler("getFriendListH", [this](const Json& r) { getFriendListH(r); });
    registerHandler("getZhanListH", [this](const Json& r) { getZhanListH(r); });
    registerHandler("getBlackListH", [this](const Json& r) { getBlackListH(r); });
    registerHandler("getNeighborListH", [this](const Json& r) { getNeighborListH(r); });
}

// ---- the friends ----

void FriendAndEnemyListProxy::getFriendListS(int32_t ycfjwj) {
    // The page is not a parameter: the caller sets it in the friends' paging first, for example by
    // setNowPage() while the friend list is current.
    const int32_t page = friends().page;
    if (friendCache) {
        const auto cached = friendCache->find(page);
        if (cached != friendCache->end()) {
            // A copy, so later edits of friendList do not reach the cache by themselves. The same
            // notification as for a reply is sent, here before the call returns.
            friendList = cached->second;
            sendNotification(ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST);
            return;
        }
    } else {
        friendCache.emplace();
    }
    Json request{{"option", "social"}, {"task", "getfriendlist"}, {"page", page}};
    if (ycfjwj == 1) request["ycfjwj"] = 1;
    send(std::move(request), "getFriendListH");
}

void FriendAndEnemyListProxy::getFriendListH(const Json& reply) {
    const double code = status(reply);
    // Having no friends is an ordinary answer with an empty list, not a refusal, so no message is
    // shown.
    if (code == 0 || code == kNoFriends) {
        friendList = code == 0 ? asList(reply, "list") : Json::array();
        if (code == 0) {
            numberVip(friendList);
            friends().page = pageField(reply, "curPage");
            friends().max = pageField(reply, "totalPage");
        }
        // The page was set from the reply above, so the rows are filed under the page the server
        // returned. With kNoFriends the page stays as it was: on page 2, an empty list is cached
        // for page 2.
        if (!friendCache) friendCache.emplace();
        (*friendCache)[friends().page] = friendList;
    } else {
        showMessage(reply);
    }
    // Sent after a refusal too; the list then still holds its former rows.
    sendNotification(ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST);
}

// ---- a territory ----

void FriendAndEnemyListProxy::getZhanListS(int64_t tuid) {
    Json request{{"option", "social"}, {"task", "getBlacklist"}};
    // Leaving tuid out asks for the player's own territory.
    if (tuid != 0) request["tuid"] = tuid;
    // The task name is the same as for the enemy list; this member marks the request as one for a
    // territory.
    request["zl"] = 1;
    send(std::move(request), "getZhanListH");
}

void FriendAndEnemyListProxy::getZhanListH(const Json& reply) {
    const double code = status(reply);
    // Other statuses leave blackList and its flag untouched and show no message.
    if (code == 0 || code == kNoEnemies) {
        blackList = code == 0 ? asList(reply, "list") : Json::array();
        // Set even for an empty territory. getBlackListH() reads it to tell whether the rows it
        // finds are enemies.
        territoryHeld_ = true;
    }
    // The enemy list sends the same notification, since both fill blackList.
    sendNotification(ReceiveServerEvent::RECEIVE_GET_BLACK_LIST);
}

// ---- the enemies ----

void FriendAndEnemyListProxy::getBlackListS() {
    if (!blacklistback) blacklistback.emplace();
    const int32_t page = pagings_[kBlackList].page;
    const auto cached = blacklistback->find(page);
    if (cached != blacklistback->end()) {
        // The handler stores the reply back into this very cache entry, so it is given a copy of
        // its own. Running the whole handler also restores the paging, the flag and the
        // notification, just as for a fresh reply.
        const Json reply = cached->second;
        getBlackListH(reply);
        return;
    }
    send(Json{{"option", "social"}, {"task", "getBlacklist"}, {"page", page}}, "getBlackListH");
}

void FriendAndEnemyListProxy::getBlackListH(const Json& reply) {
    const double code = status(reply);
    Paging& enemies = pagings_[kBlackList];
    if (code == 0) {
        blackList = asList(reply, "list");
        // IDs restart at 0 on each page and count only object rows: with a non-object in second
        // place, the first and third rows get 0 and 1.
        int32_t id = 0;
        for (auto& row : blackList)
            if (row.is_object()) row["ID"] = id++;
        numberVip(blackList);
        enemies.page = pageField(reply, "curPage");
        enemies.max = pageField(reply, "totalPage");
        // The cache keeps the reply as received, without the IDs and converted levels, because a
        // replay through this handler adds them again.
        if (!blacklistback) blacklistback.emplace();
        (*blacklistback)[enemies.page] = reply;
        territoryHeld_ = false;
    } else if (code == kNoEnemies) {
        // No enemies: the enemy rows stay, a territory's slots are none of them.
        if (territoryHeld_) blackList = Json::array();
        territoryHeld_ = false;
    } else {
        showMessage(reply);
    }
    sendNotification(ReceiveServerEvent::RECEIVE_GET_BLACK_LIST);
}

// ---- the neighbours ----

void FriendAndEnemyListProxy::getNeighborListS(int32_t type, int32_t sx) {
    send(Json{{"option", "social"}, {"task", "getRandFriend"}, {"type", type}, {"sx", sx}}, "getNeighborListH");
}

void FriendAndEnemyListProxy::getNeighborListH(const Json& reply) {
    const double code = status(reply);
    Paging& neighbours = pagings_[kNeighborList];
    if (code == 0) {
        // Neighbours have no page cache, so every getNeighborListS() call sends a request.
        neighborList = asList(reply, "list");
        neighbours.page = pageField(reply, "curPage");
        neighbours.max = pageField(reply, "totalPage");
    } else if (code == kNoNeighbours) {
        // This refusal also clears the list and its paging, then goes on to the notification so
        // the screens can redraw it empty.
        showMessage(reply);
        neighborList = Json::array();
        neighbours.page = 1;
        neighbours.max = 1;
    } else {
        // Refused otherwise: the list the screens hold stays.
        showMessage(reply);
        // Returns before the notification, as nothing the screens show has changed.
        return;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST);
}
