// A command through the real HTTP client to a server on 127.0.0.1.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ConnectionFixture.h"

TEST_F(ConnectionTest, ConnLoopbackCommandReachesItsHandler) {
    auto& loop = rt::Loop::instance();
    loop.useRealClock();
    loop.setFrameTicking(false);
    rt::Http::setTransport(nullptr);

    httplib::Server server;
    server.set_keep_alive_max_count(1);
    std::mutex mutex;
    std::string method, path;
    httplib::Params params;
    server.Get("/app.php", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex);
            method = req.method;
            path = req.path;
            params = req.params;
        }
        res.set_content(R"({"rsn":)" + req.get_param_value("ssn") + R"(,"status":0,"yb":8,"echo":")" +
                            req.get_param_value("name") + "\"}",
                        "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(server.is_running());

    GameProxy::domain = "http://127.0.0.1:" + std::to_string(port);
    conn->onRegister();
    user->userid = "R7";
    user->loginKey = "k+y";
    command->onReply = [&](const Json&) { loop.quit(0); };
    conn->sendServerCommand(Json{{"option", "zyd"}, {"task", "zydlb"}, {"name", "a&b"}},
                            {.proxyName = "StubCommand", .handlerName = "onReply"});
    auto safety = loop.setTimeout([&] { loop.quit(99); }, 5000);
    const int code = loop.run();
    server.stop();
    thread.join();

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
