#include "model/FriendAndEnemyListProxy.h"

FriendAndEnemyListProxy::FriendAndEnemyListProxy() : mvc::Proxy(NAME) {
    registerSearchHandlers();
}
