// Commands through the real HTTP client to a server on 127.0.0.1.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "ConnectionFixture.h"
#include "support/LoopbackServer.h"

// The connection on the real clock and libcurl, its game server on a thread.
class LoopbackConnection : public ConnectionTest {
  protected:
    void SetUp() override {
        // The base set-up comes first: it registers the proxies under the fake transport and the
        // virtual clock, and the lines after it then switch to the real clock and client.
        ConnectionTest::SetUp();
        auto& loop = rt::Loop::instance();
        loop.useRealClock();
        loop.setFrameTicking(false);
        rt::Http::setTransport(nullptr);
    }
    // Serves on a thread and points the game endpoint there.
    void serve() {
        const int port = serveOnThread(server, thread);
        ASSERT_GT(port, 0);
        GameProxy::domain = "http://127.0.0.1:" + std::to_string(port);
        // The connection was registered in SetUp, before the port was known. Running its
        // registration again rebuilds the url from the new domain.
        conn->onRegister();
    }
    // Runs the loop until something quits it (99 after the time allowed), then stops
    // the server.
    int runLoop(double ms) {
        auto& loop = rt::Loop::instance();
        auto safety = loop.setTimeout([&] { loop.quit(99); }, ms);
        const int code = loop.run();
        // stop() makes the serving thread return, so it has to come before the join, which would
        // otherwise wait for good.
        server.stop();
        if (thread.joinable()) thread.join();
        return code;
    }
    void TearDown() override {
        // A test that ends before runLoop leaves the thread running, and destroying a thread that
        // is still joinable ends the whole program. After a normal run the join is skipped.
        server.stop();
        if (thread.joinable()) thread.join();
        ConnectionTest::TearDown();
    }
    httplib::Server server;
    std::thread thread;
};

TEST_F(LoopbackConnection, ConnLoopbackCommandReachesItsHandler) {
    auto& loop = rt::Loop::instance();
    server.set_keep_alive_max_count(1);
    std::mutex mutex;
    std::string method, path;
    httplib::Params params;
    server.Get("/app.php", [&](const httplib::Request& req, httplib::Response& res) {
        {
            // The route runs on a server thread while the test checks these values on its own,
            // hence the lock here and around the checks.
            std::lock_guard lock(mutex);
            method = req.method;
            path = req.path;
            params = req.params;
        }
        res.set_content(R"({"rsn":)" + req.get_param_value("ssn") + R"(,"status":0,"yb":8,"echo":")" +
                            req.get_param_value("name") + "\"}",
                        "application/json");
    });
    serve();
    user->userid = "R7";
    user->loginKey = "k+y";
    command->onReply = [&](const Json&) { loop.quit(0); };
    // The "&" here and the "+" in the login key have a meaning in a query string: unescaped, a&b
    // would arrive as a, and k+y as k y.
    conn->sendServerCommand(Json{{"option", "zyd"}, {"task", "zydlb"}, {"name", "a&b"}},
                            {.proxyName = "StubCommand", .handlerName = "onReply"});
    const int code = runLoop(5000);

    ASSERT_EQ(code, 0);
    ASSERT_EQ(command->replies.size(), 1u);
    EXPECT_EQ(command->replies[0]["echo"], "a&b");
    EXPECT_EQ(user->yb, 8u);
    std::lock_guard lock(mutex);
    EXPECT_EQ(method, "GET");
    EXPECT_EQ(path, "/app.php");
    auto value = [&](const std::string& k) {
        auto it = params.find(k);
        return it == params.end() ? std::string("<none>") : it->second;
    };
    EXPECT_EQ(value("option"), "zyd");
    EXPECT_EQ(value("task"), "zydlb");
    EXPECT_EQ(value("name"), "a&b");
    EXPECT_EQ(value("ssn"), "0");
    EXPECT_EQ(value("userId"), "R7");
    EXPECT_EQ(value("loginKey"), "k+y");
    EXPECT_NE(value("r"), "<none>");
}

TEST_F(LoopbackConnection, ConnLoopbackReplyThatNeverEndsIsStoppedAtTheCap) {
    auto& loop = rt::Loop::instance();
    ServerConnectProxy::maxReplyBytes = 256 * 1024;
    std::atomic<int64_t> sent{0};
    server.Get("/app.php", [&](const httplib::Request&, httplib::Response& res) {
        // A chunked body that never ends: only the client can stop it.
        res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
            // Sixteen chunks of 16 KiB make exactly the cap of 256 KiB, so the 17th passes it.
            // Once the client drops the connection the write fails and the provider ends.
            const std::string chunk(16 * 1024, ' ');
            if (!sink.write(chunk.data(), chunk.size())) return false;
            sent += static_cast<int64_t>(chunk.size());
            return true;
        });
    });
    serve();
    // The alert ends the loop with 0; a reply that is not stopped leaves it to end with 99 when
    // the time allowed is over.
    log->onHear = [&](const mvc::Notification& n) {
        if (n.getName() == ReceiveServerEvent::RECEIVE_ERROR_TIP) loop.quit(0);
    };
    sendTask("buy");
    const int code = runLoop(10000);

    ASSERT_EQ(code, 0) << "the reply was not stopped";
    EXPECT_EQ(lastAlert(), againAlert(ServerConnectProxyLang::wlwt2));
    EXPECT_TRUE(command->replies.empty());
    EXPECT_EQ(rt::Http::pendingCount(), 0u);
    // Stopped once past the cap, not after some larger amount had piled up.
    EXPECT_LT(sent.load(), 64 * ServerConnectProxy::maxReplyBytes);
}
