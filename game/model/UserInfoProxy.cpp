/*
 * Registers the record's reply handlers and runs its two setters' side effects.
 */
#include "model/UserInfoProxy.h"

UserInfoProxy::UserInfoProxy() : mvc::Proxy(NAME) {
    registerCommandHandlers();
}

void UserInfoProxy::initServerProxy() {
    serverProxy = facade().retrieveProxy("ServerConnectProxy");
}

void UserInfoProxy::setJunliang(uint32_t value) {
    if (clearFoodCount) clearFoodCount();
    junliang_ = value;
}

void UserInfoProxy::setVipLevel(int32_t value) {
    // The hook runs before the store, so it still reads the old level.
    if (vipLevelWritten_ && value > vipLevel_ && askVipGiftBoxes) askVipGiftBoxes();
    vipLevel_ = value;
    vipLevelWritten_ = true;
}
