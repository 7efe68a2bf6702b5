#pragma once
// The game answered by the local game server, on the virtual clock: every request
// gets the server's reply from its fixtures as soon as it is made, either from
// the server in this process or, when ZANTOR_TOUR_SERVER names one
// ("http://127.0.0.1:PORT"), from a running server over loopback. Its steps are
// public so that the sight table (support/Sights.h) can walk a player's road.
#include <cstdlib>
#include <functional>
#include <string>

#include "rt/Http.h"
#include "server/TestGameServer.h"
#include "support/LoginSteps.h"

class LocalServerGame : public LoginSteps {
  public:
    void SetUp() override;

    using GameHarness::advance;
    using GameHarness::boot;
    using GameHarness::centreOf;
    using GameHarness::closeAlert;
    using GameHarness::facade;
    using GameHarness::find;
    using GameHarness::layer;
    using GameHarness::press;
    using GameHarness::releaseAt;
    using GameHarness::root;
    using GameHarness::setText;
    using GameHarness::settle;
    using GameHarness::stack;
    using GameHarness::tap;
    using GameHarness::type;
    using LoginSteps::bootToLogin;
    using LoginSteps::textOf;

    // Moves the virtual clock on in small steps until done holds; false when it
    // still does not after ms.
    bool until(const std::function<bool()>& done, double ms = 20000);
    // The screen on top of the stack is that one.
    bool onTop(const std::string& screen);
    // No request is out and no loading overlay shows.
    bool settled();
    // Lets what moves on the screen come to rest (tweens, toasts, blinking).
    void rest(double ms = 3000) { advance(ms); }

    // From the login screen with the fixture account that has one role to its
    // home city, drawn and settled.
    void enterGame();

    TestGameServer server{ZANTOR_SERVER_FIXTURES};

  private:
    std::string answer(const rt::FakeHttpTransport::Request& request);
    std::string remote_;
};
