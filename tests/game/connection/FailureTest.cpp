// Failures: the watchdog, transport errors, the "again" resend and debug texts.
#include "ConnectionFixture.h"

namespace {

Json againAlert(const std::string& msg) {
    return Json{{"type", 1}, {"msg", msg}, {"tag", "again"}, {"top", 1}};
}

} // namespace

TEST_F(ConnectionTest, ConnWatchdogAlertsOnThe31stSecondAndALateReplyIsHandled) {
    sendTask("buy");
    advance(30000);
    EXPECT_TRUE(alerts().empty());
    advance(1000);
    EXPECT_EQ(alerts(), std::vector<Json>{againAlert(ServerConnectProxyLang::ljcs)});
    EXPECT_FALSE(log->heard(GameFacade::HIDE_LOADING)); // the overlay stays
    EXPECT_FALSE(conn->watchdogRunning());
    ASSERT_NE(pending(), nullptr);
    advance(60000);
    EXPECT_EQ(alerts().size(), 1u);

    reply({{"status", 0}});
    EXPECT_EQ(command->replies.size(), 1u);
    EXPECT_TRUE(log->heard(GameFacade::HIDE_LOADING));
    // Answered: closing the alert now sends nothing again.
    const size_t sent = http().requests().size();
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_EQ(command->replies.size(), 1u);
}

TEST_F(ConnectionTest, ConnTimedOutRequestResentUnderItsNumberReplacesTheOldTransfer) {
    sendTask("buy");
    advance(31000);
    const auto first = http().last()->id;
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("task"), "buy");
    EXPECT_EQ(http().last()->param("ssn"), "0");
    EXPECT_TRUE(http().find(first)->cancelled);
    reply({{"status", 0}});
    EXPECT_EQ(command->replies.size(), 1u);
}

TEST_F(ConnectionTest, ConnTransportFailureLeavesTheGlobalTimerStopped) {
    game->startTimer();
    sendTask("buy");
    failTransport("refused");
    EXPECT_TRUE(log->heard(GameFacade::HIDE_LOADING));
    EXPECT_EQ(lastAlert(), againAlert(ServerConnectProxyLang::wlwt2));
    EXPECT_FALSE(game->timerRunning());
    EXPECT_FALSE(conn->watchdogRunning());

    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("ssn"), "0");
    reply({{"status", 0}});
    EXPECT_EQ(command->replies.size(), 1u);
    EXPECT_TRUE(game->timerRunning());
}

TEST_F(ConnectionTest, ConnResendSendsTheFailedCommandNotALaterPoll) {
    sendTask("buy");
    advance(31000);
    const uint64_t buy = http().last()->id;
    // A silent poll goes out and is answered meanwhile.
    sendTask("ltjl", Json::object(), true);
    reply({{"status", 0}});
    EXPECT_EQ(conn->againRequest.obj->at("task"), "ltjl");
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("task"), "buy");
    EXPECT_EQ(http().last()->param("ssn"), "1"); // the latest number, so its reply passes
    EXPECT_TRUE(http().find(buy)->cancelled);
    command->replies.clear();
    reply({{"status", 0}, {"got", "buy"}});
    ASSERT_EQ(command->replies.size(), 1u);
    EXPECT_EQ(command->replies[0]["got"], "buy");
}

TEST_F(ConnectionTest, ConnFailingPollDoesNotDisplaceAFailedCommand) {
    sendTask("buy");
    failTransport("refused");
    sendTask("ltjl", Json::object(), true);
    failTransport("refused");
    EXPECT_EQ(alerts().size(), 2u);
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("task"), "buy");
    // A failing command does take the place of the one before.
    failTransport("refused");
    sendTask("levy");
    failTransport("refused");
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("task"), "levy");
}

TEST_F(ConnectionTest, ConnUnreadableRepliesOfferTheResend) {
    sendTask("buy");
    replyText("<html>");
    EXPECT_EQ(lastAlert(), againAlert(ServerConnectProxyLang::wlwt5));
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("task"), "buy");
    EXPECT_EQ(http().last()->param("ssn"), "0");
}

TEST_F(ConnectionTest, ConnDebugModeTexts) {
    login->debug = true;
    sendTask("act");
    http().answerLast(rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "refused"));
    settle();
    EXPECT_EQ(lastAlert()["msg"], "httpStatusHandler: no HTTP reply\nrefused");

    sendTask("act");
    replyText("");
    EXPECT_EQ(lastAlert()["msg"], "httpStatusHandler: HTTP status 200");

    sendTask("act");
    replyText(R"({"rsn":2,,} tail)");
    EXPECT_EQ(lastAlert()["msg"], R"({"rsn":2,,})");

    // The time-out keeps its text.
    sendTask("act");
    advance(31000);
    EXPECT_EQ(lastAlert()["msg"], ServerConnectProxyLang::ljcs);
}

TEST_F(ConnectionTest, ConnRegisteredByStartupWithItsEndpoints) {
    facade().clear();
    GameProxy::domain = "http://g.test";
    GameFacade::getInstance().startup(stageRoot);
    auto c = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->url, "http://g.test/app.php");
    EXPECT_EQ(c->usUrl, ServerConnectProxy::accountDomain + "/authserver/index.php");
}
