/*
 * Checks that a proxy runs its reply handlers by exact name, both directly and when it is looked
 * up through the facade, and reports whether a handler was found.
 */
#include <gtest/gtest.h>

#include "mvc/Mvc.h"

using mvc::Json;
using mvc::Proxy;

TEST(MvcProxy, CallsReplyHandlersByName) {
    Proxy proxy("Model");
    std::vector<std::string> calls;
    proxy.registerHandler("onList", [&](const Json& reply) { calls.push_back("list " + reply["n"].dump()); });
    // The first call runs through to "once done" although its own entry is replaced midway, and
    // the second call finds the replacement and logs "again".
    proxy.registerHandler("onOnce", [&](const Json&) {
        calls.push_back("once");
        // Replacing the running handler must not cut it off.
        proxy.registerHandler("onOnce", [&](const Json&) { calls.push_back("again"); });
        calls.push_back("once done");
    });

    EXPECT_TRUE(proxy.hasHandler("onList"));
    EXPECT_FALSE(proxy.hasHandler("onlist"));
    EXPECT_TRUE(proxy.callHandler("onList", Json{{"n", 3}}));
    EXPECT_FALSE(proxy.callHandler("missing", Json{}));
    EXPECT_TRUE(proxy.callHandler("onOnce", Json{}));
    EXPECT_TRUE(proxy.callHandler("onOnce", Json{}));
    EXPECT_EQ((std::vector<std::string>{"list 3", "once", "once done", "again"}), calls);
}

TEST(MvcProxy, HandlerFoundThroughTheFacadeByProxyName) {
    mvc::Facade facade;
    mvc::Facade::setInstance(&facade);
    auto proxy = std::make_shared<Proxy>("Model");
    Json got;
    proxy->registerHandler("onReply", [&](const Json& r) { got = r; });
    facade.registerProxy(proxy);

    auto found = facade.retrieveProxy("Model");
    ASSERT_NE(nullptr, found);
    EXPECT_TRUE(found->callHandler("onReply", Json{{"status", 0}}));
    EXPECT_EQ((Json{{"status", 0}}), got);
    // The facade is a local, so the shared instance goes back to the default before it is
    // destroyed.
    mvc::Facade::setInstance(nullptr);
}
