#pragma once
// Texts of the server connection: the failures of a request and the shared alerts.
#include <string>

#include "Lang.h"

struct ServerConnectProxyLang {
    ZANTOR_LANG(ljcs, "连接超时，您当前的网络不稳定，请再试一次！");
    ZANTOR_LANG(wlwt2, "网络连接错误，您当前的网络不稳定，请再试一次！");
    ZANTOR_LANG(wlwt3, "非常抱歉，服务器错误，请您刷新重新进入游戏！");
    ZANTOR_LANG(wlwt4, "接收数据出错，请再试一次！");
    ZANTOR_LANG(wlwt5, "数据出错，请再试一次！");
    ZANTOR_LANG(xbb, "有新版本的游戏，请更新！");
    ZANTOR_LANG(jlbz, "军粮不足，每5分钟自动增长1点！");
    ZANTOR_TABLE(ljcs, wlwt2, wlwt3, wlwt4, wlwt5, xbb, jlbz)
};
