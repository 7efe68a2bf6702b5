// Failures: the watchdog, transport errors, the "again" resend and debug texts.
#include "ConnectionFixture.h"

// The time-out raises the alert and stops the watchdog but leaves the transfer open, so the reply
// that comes 91 virtual seconds after the send (30 + 1 + 60) still reaches the handler.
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

// No later request was sent, so the resend may keep number 0. The old transfer has to be cancelled
// with it: both would carry the same number, and a late first reply could pass for the answer to
// the second.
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
    // The timer is started first so that finding it stopped after the failure says something: the
    // request stopped it and the failure did not start it again. The answered resend does.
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
    // A silent poll goes out meanwhile and is still waiting.
    sendTask("ltjl", Json::object(), true);
    const uint64_t poll = http().last()->id;
    // againRequest has moved on to the poll by now, so a resend taken from it would send ltjl and
    // lose buy. The timed-out command has to be remembered apart from it.
    EXPECT_EQ(conn->againRequest.obj->at("task"), "ltjl");
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("task"), "buy");
    // Its number is no longer the newest: a new one, so the poll's reply cannot pass for it.
    EXPECT_EQ(http().last()->param("ssn"), "2");
    EXPECT_TRUE(http().find(buy)->cancelled);
    command->replies.clear();
    // Number 0 went to buy and 1 to the poll, so after the resend as 2 this reply is stale, well
    // formed as it is.
    answer(poll, R"({"rsn":1,"status":0,"got":"ltjl"})");
    EXPECT_TRUE(command->replies.empty());
    reply({{"status", 0}, {"got", "buy"}});
    ASSERT_EQ(command->replies.size(), 1u);
    EXPECT_EQ(command->replies[0]["got"], "buy");
}

TEST_F(ConnectionTest, ConnFailingPollDoesNotDisplaceAFailedCommand) {
    sendTask("buy");
    failTransport("refused");
    // The poll is sent with noLoading. Its failure raises an alert of its own, which makes two,
    // yet the request kept for resending stays the command.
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

// The failure of the older request still raises the alert, but nothing is kept for resending. A
// resend would need a number above the second's, and the second reply would then be dropped as
// stale.
TEST_F(ConnectionTest, ConnAGivenUpRequestIsNotSentAgain) {
    sendTask("first");
    const uint64_t first = http().last()->id;
    sendTask("second"); // the first reply is given up
    http().answer(first, rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "refused"));
    settle();
    EXPECT_EQ(lastAlert(), againAlert(ServerConnectProxyLang::wlwt2));
    const size_t sent = http().requests().size();
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().requests().size(), sent) << "sending it again would give the second up";
    reply({{"status", 0}, {"got", "second"}});
    ASSERT_EQ(command->replies.size(), 1u);
    EXPECT_EQ(command->replies[0]["got"], "second");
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
    // This is the third command, hence number 2. The doubled comma makes the text unparsable, and
    // the alert shows it as cut after the last "}", without the tail.
    replyText(R"({"rsn":2,,} tail)");
    EXPECT_EQ(lastAlert()["msg"], R"({"rsn":2,,})");

    // The time-out keeps its text.
    sendTask("act");
    advance(31000);
    EXPECT_EQ(lastAlert()["msg"], ServerConnectProxyLang::ljcs);
}

TEST_F(ConnectionTest, ConnRegisteredByStartupWithItsEndpoints) {
    facade().clear();
    // The domain has to be set before startup, because the connection builds its url from it when
    // it is registered.
    GameProxy::domain = "http://g.test";
    GameFacade::getInstance().startup(stageRoot);
    auto c = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->url, "http://g.test/app.php");
    EXPECT_EQ(c->usUrl, ServerConnectProxy::accountDomain + "/authserver/index.php");
}

TEST_F(ConnectionTest, ConnReplyLargerThanTheCapIsATransportFailure) {
    // The cap is set before sending, since the transfer takes it along as its own limit. The body
    // below is valid JSON with status 0, but its 100 padding bytes alone exceed 64.
    ServerConnectProxy::maxReplyBytes = 64;
    sendTask("buy");
    EXPECT_EQ(pending()->transfer.maxBodyBytes, 64) << "the transport stops it as it arrives";
    replyText(R"({"rsn":0,"status":0,"pad":")" + std::string(100, 'x') + "\"}");
    EXPECT_TRUE(command->replies.empty());
    EXPECT_EQ(lastAlert(), againAlert(ServerConnectProxyLang::wlwt2));
    conn->resendFailed();
    settle();
    EXPECT_EQ(task(), "buy");
    reply({{"status", 0}});
    EXPECT_EQ(command->replies.size(), 1u) << "a reply within the cap is taken";
}

TEST_F(ConnectionTest, ConnDebugShowsOnlyTheHeadOfAnUnparsableReply) {
    login->debug = true;
    // One unit is a single byte, the other takes three in UTF-8. Cutting back to a character
    // boundary drops at most two bytes of it, which the lower bound of three under the limit
    // allows for.
    for (const std::string& unit : {std::string("x"), std::string("宋")}) {
        SCOPED_TRACE(unit);
        sendTask("act");
        std::string junk = "{";
        while (junk.size() < 100000)
            junk += unit;
        // The final braces keep the cut after the last "}" from shortening the text, while the
        // content stays unparsable.
        replyText(junk + "}}");
        const std::string shown = lastAlert()["msg"].get<std::string>();
        EXPECT_LE(shown.size(), ServerConnectProxy::kDebugTextBytes);
        EXPECT_GE(shown.size(), ServerConnectProxy::kDebugTextBytes - 3);
        EXPECT_EQ(junk.compare(0, shown.size(), shown), 0) << "the head of the text, cut between characters";
    }
}

TEST_F(ConnectionTest, ConnHandlerThatThrowsEndsAsASystemErrorAndTheGameGoesOn) {
    std::vector<std::string> faults;
    ServerConnectProxy::setHandlerFault(
        [&](const std::string& where, const std::string&) { faults.push_back(where); });
    command->onReply = [](const Json& r) {
        // at() throws for the missing key. The stub has stored the reply before this runs, which
        // is why the throwing reply counts among the two at the end.
        if (r.value("boom", false)) (void)r.at("no such key").get<int>();
    };
    sendTask("buy");
    reply({{"status", 0}, {"boom", true}});
    EXPECT_EQ(faults, std::vector<std::string>{"onReply"});
    EXPECT_EQ(lastAlert(),
              (Json{{"type", 1}, {"msg", ServerConnectProxyLang::wlwt3}, {"tag", "sysError"}, {"top", 1}}));
    // The login pieces' hand-over is guarded the same way.
    login->onPieces = [] { throw std::runtime_error("bad piece"); };
    conn->sendServerCommand(Json{{"option", "role"}, {"task", "login"}},
                            {.proxyName = "LoginProxy", .handlerName = "loginHandler"});
    settle();
    // Number 1 follows the 0 of the command before. The generals and the bag are empty but
    // present, so the hand-over is called and throws.
    replyText(R"({"rsn":1,"status":0}__[]__{})");
    EXPECT_EQ(faults.back(), "LoginProxy.getLoginPackageAndGenData");
    EXPECT_EQ(login->logins.size(), 1u) << "the main piece is still handled";

    // The next command is answered as usual.
    sendTask("buy");
    reply({{"status", 0}});
    EXPECT_EQ(command->replies.size(), 2u);
}
