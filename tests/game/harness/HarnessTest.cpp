// The harness itself: the stand-in launcher's exchange and the request helpers.
#include "support/GameHarness.h"

#include <gtest/gtest-spi.h>

#include "GameFacade.h"
#include "model/ServerConnectProxy.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

using Harness = GameHarness;

// Messages to the launcher are compared as one ordered list, so a missing, extra or swapped one
// fails the test.
TEST_F(Harness, StartUpExchangeWithoutChannelLogin) {
    boot({.jcid = 7});
    EXPECT_EQ(toLauncher, (std::vector<std::string>{"askForQV", "askForPay", "askForLogin", "askForRun"}));
    EXPECT_EQ(zantor_main::jcid, 7u);
    EXPECT_TRUE(facade().hasProxy("GameProxy"));
}

TEST_F(Harness, StartUpExchangeWithChannelLogin) {
    boot({.jcid = 3, .haslogin = true});
    EXPECT_EQ(toLauncher, (std::vector<std::string>{"askForQV", "askForPay", "askForLogin", "askForRun"}));
    // SID is an optional, so this fatal check ends the test before the next line would dereference
    // an empty one.
    ASSERT_TRUE(zantor_main::SID.has_value());
    EXPECT_EQ(*zantor_main::SID, facts.sid);
}

// The reply is written with a status only, yet the body that arrives holds rsn 4: the harness
// copies it from ssn=4 in the request's address.
TEST_F(Harness, RepliesCarryTheRequestSequenceNumber) {
    boot();
    rt::Json got;
    rt::HttpHandlers handlers;
    handlers.onComplete = [&](const std::string& body) { got = rt::Json::parse(body); };
    auto req = rt::Http::get("http://game.test/app.php?task=x&ssn=4", std::move(handlers));
    settle();
    EXPECT_EQ(task(), "x");
    reply({{"status", 0}});
    EXPECT_EQ(got["rsn"], 4);
    EXPECT_EQ(pending(), nullptr);
}

// A proxy whose reply handler throws, as a fault in game code would.
class ThrowingProxy : public mvc::Proxy {
  public:
    ThrowingProxy() : mvc::Proxy("ThrowingProxy") {
        // at() throws on a key the object lacks, and the reply used below has no "missing", so the
        // handler throws on its first statement.
        registerHandler("onReply", [](const rt::Json& r) { (void)r.at("missing"); });
    }
};

TEST_F(Harness, AReplyHandlerThatThrowsFailsTheTestButNotTheGame) {
    boot();
    facade().registerProxy(std::make_shared<ThrowingProxy>());
    auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    connection->sendServerCommand(rt::Json{{"option", "t"}, {"task", "t"}},
                                  {.proxyName = "ThrowingProxy", .handlerName = "onReply"});
    settle();
    // The macro passes only if the statement yields exactly one non-fatal failure whose text
    // contains "threw", and it swallows that failure, so this test stays green.
    EXPECT_NONFATAL_FAILURE(reply({{"status", 0}}), "threw");
    EXPECT_TRUE(find("e.alert")) << "the system-error alert";
    EXPECT_TRUE(find("r.loginUI")) << "the game goes on";
}

TEST_F(Harness, ASwitchToAScreenNotBuiltFailsTheTest) {
    boot();
    EXPECT_NONFATAL_FAILURE(stage::switchTo("NoSuchMediator", stage::ShowLevel::Push), "not built");
    EXPECT_TRUE(find("r.loginUI")) << "the player stays where they were";
    EXPECT_EQ(missingScreens, std::vector<std::string>{"NoSuchMediator"});
    // Named first, it is allowed.
    allowMissingScreen("NoSuchMediator");
    // This switch stands outside the macro, so a failure raised here would fail the test. The name
    // is still recorded, which makes two entries.
    stage::switchTo("NoSuchMediator", stage::ShowLevel::Push);
    EXPECT_EQ(missingScreens.size(), 2u);
}
