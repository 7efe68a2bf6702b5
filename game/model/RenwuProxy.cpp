#include "model/RenwuProxy.h"

#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"

RenwuProxy::RenwuProxy() : mvc::Proxy(NAME) {
    serverProxy = facade().retrieveProxy("ServerConnectProxy");
    userProxy = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    jiangLingProxy = facade().retrieve<JiangLingProxy>(JiangLingProxy::NAME);
    statusProxy = facade().retrieve<StatusProxy>(StatusProxy::NAME);
}
