#pragma once
// The game in the harness, on the virtual clock, every request answered at once by
// the local game server's fixtures (in-process, no network): the screens as a
// player reaches them with the fixture accounts.
#include <string>

#include "model/GameProxy.h"
#include "server/TestGameServer.h"
#include "support/LoginSteps.h"

class ServedGame : public LoginSteps {
  public:
    void SetUp() override {
        LoginSteps::SetUp();
        ServerConnectProxy::accountDomain = "http://" + server.host();
        GameProxy::domain = "http://" + server.host();
        http().onRequest = [this](const rt::FakeHttpTransport::Request& r) {
            http().answer(r.id, rt::FakeHttpReply::text(server.answer(endpoint(r.path), r.query)));
        };
    }

    // Runs until no request is out and no overlay is up.
    void idle() {
        for (int turn = 0; turn < 200; ++turn) {
            settle();
            if (http().openRequests().empty() && layer("l").empty()) return;
            advance(50);
        }
        ADD_FAILURE() << "the game never came to rest";
    }
    void tapAndWait(const std::string& path) {
        tap(path);
        idle();
    }

    // The account with one role logged in, up to its home city.
    void enterGame(const std::string& zh = "player1", const std::string& mm = "secret1") {
        bootToLogin();
        setText("r.loginUI.txt_zh", zh);
        setText("r.loginUI.txt_mm", mm);
        tapAndWait("r.loginUI.btn_dlyx");
        tapAndWait("r.chooseSrvUi.mc_tj.btn_btn");
        ASSERT_FALSE(stack().empty());
        ASSERT_EQ(stack().back(), "UserMapMediator");
        ASSERT_TRUE(find("r.userHome"));
    }

    TestGameServer server{ZANTOR_SERVER_FIXTURES};

  private:
    // "http://host/app.php" -> "/app.php"
    static std::string endpoint(const std::string& url) {
        const size_t scheme = url.find("://");
        const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        return slash == std::string::npos ? "/" : url.substr(slash);
    }
};
