/*
 * Test fixture that answers the game's HTTP requests from a server object in the process, or from
 * another address when ZANTOR_TOUR_SERVER is set. SetUp() hooks answer() into the fake transport;
 * the waiting helpers advance the game until a condition holds, and enterGame() uses them to get
 * from login to the home screen.
 */
#include "support/LocalServerGame.h"

#include <httplib.h>

#include "rt/Painter.h"

void LocalServerGame::SetUp() {
    LoginSteps::SetUp();
    // Texts are measured as they are drawn, so what the screens lay out is what a
    // player sees.
    rt::Painter::useRealText();
    if (const char* remote = std::getenv("ZANTOR_TOUR_SERVER")) remote_ = remote;
    http().onRequest = [this](const rt::FakeHttpTransport::Request& request) {
        http().answer(request.id, rt::FakeHttpReply::text(answer(request)));
    };
}

std::string LocalServerGame::answer(const rt::FakeHttpTransport::Request& request) {
    // The endpoint without the scheme and host the game put before it.
    std::string path = request.path;
    if (const auto scheme = path.find("://"); scheme != std::string::npos) {
        const auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    if (remote_.empty()) return server.answer(path, request.query);
    httplib::Client client(remote_);
    const auto target = request.url.substr(request.url.find(path));
    const auto reply = client.Get(target);
    // No reply becomes an ordinary body with status 1, so the game still gets an answer to its
    // request.
    if (!reply) return R"({"status":1,"message":"the local game server did not answer"})";
    return reply->body;
}

bool LocalServerGame::until(const std::function<bool()>& done, double ms) {
    // Tests before each step and once more after the last: 50 ms means checks at 0, 20, 40 and 60.
    for (double waited = 0; waited < ms; waited += 20) {
        if (done()) return true;
        advance(20);
    }
    return done();
}

bool LocalServerGame::onTop(const std::string& screen) {
    return until([&] { return !stack().empty() && stack().back() == screen; });
}

bool LocalServerGame::settled() {
    return until([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; });
}

void LocalServerGame::enterGame() {
    bootToLogin();
    setText("r.loginUI.txt_zh", "player1");
    setText("r.loginUI.txt_mm", "secret1");
    tap("r.loginUI.btn_dlyx");
    // A failed ASSERT returns from this method alone, so the calling test runs on unless it checks
    // for the failure.
    ASSERT_TRUE(onTop("AdSrvMediator"));
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    ASSERT_TRUE(
        until([&] { return find("r.userHome") && layer("l").empty() && rt::Http::pendingCount() == 0; }));
}
