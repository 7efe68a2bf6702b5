/*
 * Loads the scene table from the language texts and hands out copies of single scenes by index.
 */
#include "model/SceneChatProxy.h"

#include "lang/model/SceneChatProxyLang.h"

SceneChatProxy::SceneChatProxy() : mvc::Proxy(NAME), ChatList(SceneChatProxyLang::lang1) {}

Json SceneChatProxy::getChatMsgs(int64_t n) const {
    // ChatList is public, so its shape is checked on each call.
    if (!ChatList.is_array() || n < 0 || static_cast<uint64_t>(n) >= ChatList.size()) return Json::array();
    const Json& scene = ChatList[static_cast<size_t>(n)];
    return scene.is_array() ? scene : Json::array();
}
