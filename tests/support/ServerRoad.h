#pragma once
// The road through the real thing: the libcurl client on the real clock against the
// scripted local server on loopback, with ways to wait for what the player sees.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/GameProxy.h"
#include "rt/Loop.h"
#include "server/TestGameServer.h"
#include "support/LoginSteps.h"

class ServerRoad : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        rt::Http::setTransport(nullptr);
        rt::Loop::instance().useRealClock();
        ASSERT_TRUE(server.start(0));
        ServerConnectProxy::accountDomain = "http://" + server.host();
        GameProxy::domain = "http://" + server.host();
    }
    void TearDown() override {
        LoginSteps::TearDown();
        server.stop();
    }

    // Runs the real loop until the condition holds; false after the time allowed.
    bool runUntil(const std::function<bool()>& done, double ms = 10000) {
        auto& loop = rt::Loop::instance();
        if (done()) return true;
        auto check = loop.setInterval(
            [&] {
                if (done()) loop.quit(0);
            },
            5);
        auto giveUp = loop.setTimeout([&] { loop.quit(1); }, ms);
        return loop.run() == 0;
    }
    bool onTop(const std::string& screen) {
        return runUntil([&] { return !stack().empty() && stack().back() == screen; });
    }

    // Nothing on the overlay layer and nothing on the way.
    bool idle() {
        return runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
    }
    // That clip alone on the screen layer, and idle.
    bool showing(const std::string& clip) {
        return runUntil([&] { return layer("r") == std::vector<std::string>{clip}; }) && idle();
    }
    // A field of the newest request of that task; empty if none was heard.
    std::string lastOf(const std::string& task, const std::string& key) const {
        const auto hits = server.hits();
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            if (it->param("task") == task) return it->param(key);
        return "";
    }
    size_t hitsOf(const std::string& task) const {
        const auto all = tasks();
        return static_cast<size_t>(std::count(all.begin(), all.end(), task));
    }

    std::vector<std::string> tasks() const {
        std::vector<std::string> out;
        for (const auto& hit : server.hits())
            out.push_back(hit.param("task"));
        return out;
    }

    // From the login screen through the server choice with that account.
    void chooseServerAs(const std::string& zh, const std::string& mm) {
        bootToLogin();
        setText("r.loginUI.txt_zh", zh);
        setText("r.loginUI.txt_mm", mm);
        tap("r.loginUI.btn_dlyx");
        ASSERT_TRUE(onTop("AdSrvMediator"));
        tap("r.chooseSrvUi.mc_tj.btn_btn");
    }
    bool homeShown() {
        return runUntil([&] { return find("r.userHome.mcBS") != nullptr; });
    }

    // Logs the fixture account with one role in, up to the home city drawn from its
    // record, with no overlay left.
    void enterGame() {
        chooseServerAs("player1", "secret1");
        ASSERT_TRUE(onTop("UserMapMediator"));
        ASSERT_TRUE(runUntil(
            [&] { return find("r.userHome") && layer("l").empty() && rt::Http::pendingCount() == 0; }));
    }

    TestGameServer server{ZANTOR_SERVER_FIXTURES};
};
