#include "model/FriendAndEnemyListProxy.h"

FriendAndEnemyListProxy::FriendAndEnemyListProxy() : mvc::Proxy(NAME) {
    registerSearchHandlers();
}

void FriendAndEnemyListProxy::resetLists() {
    for (Json* list : {&friendList, &neighborList, &blackList, &resultList, &nowTabList})
        *list = Json::array();
    xIndex = 1;
    yIndex = 1;
    nowPage = 1;
}
