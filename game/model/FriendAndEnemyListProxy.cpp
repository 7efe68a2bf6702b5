/*
 * Holds the shared core of the social lists' model: picking the current list, its paging and
 * selected row, the friend row edit, the reset and the sending of requests. The constructor binds
 * each reply handler to a name, and send() passes one of those names with a request, so that the
 * reply comes back to that handler. The handlers fill the lists and paging kept here, then notify
 * the screens. xIndex decides which list the accessors without a list argument work on, so it has
 * to be set before they are used.
 */
#include "model/FriendAndEnemyListProxy.h"

#include "GameFacade.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

FriendAndEnemyListProxy::FriendAndEnemyListProxy() : mvc::Proxy(NAME) {
    registerListHandlers();
    registerSearchHandlers();
    registerActionHandlers();
}

// ---- the current list ----

const Json& FriendAndEnemyListProxy::nowTabList() const {
    // Static because the function returns a reference, which must outlive the call.
    static const Json none = Json::array();
    switch (xIndex) {
    case kFriendList: return friendList;
    case kNeighborList: return neighborList;
    case kBlackList: return blackList;
    case kResultList: return resultList;
    default: return none;
    }
}

Json FriendAndEnemyListProxy::nowRole() const {
    const Json& list = nowTabList();
    const int32_t row = yIndex();
    // Rows count from 1, so row 1 reads element 0, and row 3 of a two-row list gives null. Row 0
    // has to be refused here, as the subtraction below would wrap it to a huge index.
    if (row < 1 || static_cast<size_t>(row) > list.size()) return Json();
    return list[static_cast<size_t>(row) - 1];
}

FriendAndEnemyListProxy::Paging* FriendAndEnemyListProxy::paging(int32_t list) {
    // Also the bounds check for pagings_: an index outside the four lists never reaches the array.
    const bool held = list == kFriendList || list == kNeighborList || list == kBlackList || list == kResultList;
    return held ? &pagings_[static_cast<size_t>(list)] : nullptr;
}

const FriendAndEnemyListProxy::Paging* FriendAndEnemyListProxy::paging(int32_t list) const {
    return const_cast<FriendAndEnemyListProxy*>(this)->paging(list);
}

int32_t FriendAndEnemyListProxy::pageOf(int32_t list) const {
    const Paging* p = paging(list);
    return p ? p->page : 1;
}

int32_t FriendAndEnemyListProxy::pageMaxOf(int32_t list) const {
    const Paging* p = paging(list);
    return p ? p->max : 1;
}

int32_t FriendAndEnemyListProxy::nowPage() const {
    return pageOf(xIndex);
}

void FriendAndEnemyListProxy::setNowPage(int32_t page) {
    if (Paging* p = paging(xIndex)) p->page = page;
}

int32_t FriendAndEnemyListProxy::pageMax() const {
    return pageMaxOf(xIndex);
}

void FriendAndEnemyListProxy::setPageMax(int32_t pageMax) {
    if (Paging* p = paging(xIndex)) p->max = pageMax;
}

int32_t FriendAndEnemyListProxy::yIndex() const {
    // So nowRole() on the search results gives their first entry, or null when there are none.
    if (xIndex == kResultList) return 1;
    const Paging* p = paging(xIndex);
    return p ? p->row : 1;
}

void FriendAndEnemyListProxy::setYIndex(int32_t row) {
    if (xIndex == kResultList) return;
    if (Paging* p = paging(xIndex)) p->row = row;
}

// ---- caches and reset ----

void FriendAndEnemyListProxy::setFriendField(size_t row, const std::string& key, const Json& value) {
    // The row counts from 0 here, unlike yIndex(): the selected row 3 is row 2. The cached page is
    // a separate copy that getFriendListS() later puts back over friendList, so a change made in
    // the list alone would be lost.
    if (row < friendList.size() && friendList[row].is_object()) friendList[row][key] = value;
    if (!friendCache) return;
    auto cached = friendCache->find(friends().page);
    if (cached == friendCache->end() || !cached->second.is_array()) return;
    Json& rows = cached->second;
    if (row < rows.size() && rows[row].is_object()) rows[row][key] = value;
}

void FriendAndEnemyListProxy::resetLists() {
    for (Json* list : {&friendList, &neighborList, &blackList, &resultList})
        *list = Json::array();
    xIndex = kFriendList;
    // blackList has just been emptied, so it no longer holds a territory's slots.
    territoryHeld_ = false;
    friends().page = 1;
    friends().row = 1;
}

// ---- shared ----

void FriendAndEnemyListProxy::send(Json request, const std::string& handler, bool overlay) {
    // Without a connection the request is dropped silently and no notification follows.
    auto connection = facade().retrieve<ServerConnectProxy>();
    if (!connection) return;
    connection->sendServerCommand(std::move(request),
                                  {.proxyName = NAME, .handlerName = handler, .noLoading = !overlay});
}

void FriendAndEnemyListProxy::showMessage(const Json& reply) {
    if (auto message = asOptText(reply, "message")) stage::showAlert({.msg = *message});
}

int32_t FriendAndEnemyListProxy::vip() const {
    auto user = facade().retrieve<UserInfoProxy>();
    // Without user data the level counts as 0, so the limits then offer level 1.
    return user ? user->vipLevel() : 0;
}

int32_t FriendAndEnemyListProxy::nextVip() const {
    return rt::addSat(vip(), 1);
}
