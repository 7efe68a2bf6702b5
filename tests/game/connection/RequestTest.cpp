// Requests: numbering, endpoints, the added fields, the query and the kept requests.
#include "ConnectionFixture.h"

namespace {

using Request = rt::FakeHttpTransport::Request;

// The keys of a request's query, in order.
std::vector<std::string> keys(const Request& r) {
    // The result follows the order in which the request holds its fields, so comparing it with a
    // list checks both the fields present and their sequence.
    std::vector<std::string> out;
    for (const auto& [k, v] : r.query)
        out.push_back(k);
    return out;
}

} // namespace

// Trace of the counter: getCityInfo goes out as 0 and zydlb as 1, which leaves sSequenceNumber at
// 2. The resend repeats 1 and leaves the counter alone, and the replay then takes 2.
TEST_F(ConnectionTest, ConnSequenceCountsFromZeroResendRepeatsReplayTakesNew) {
    sendTask("getCityInfo");
    EXPECT_EQ(http().last()->param("ssn"), "0");
    reply({{"status", 0}});
    sendTask("zydlb");
    EXPECT_EQ(http().last()->param("ssn"), "1");

    http().answerLast(rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "refused"));
    settle();
    conn->resendFailed();
    settle();
    EXPECT_EQ(http().last()->param("task"), "zydlb");
    EXPECT_EQ(http().last()->param("ssn"), "1");
    EXPECT_EQ(conn->sSequenceNumber, 2u);

    // The replay after a relogin: the kept command under a new number, the new key.
    user->loginKey = "fresh";
    // The key must be read from the user record at send time: "fresh" was set only after this
    // command was first sent, so a key kept with the command would be out of date.
    conn->sendSaved(conn->lastRequest, false);
    settle();
    EXPECT_EQ(http().last()->param("task"), "zydlb");
    EXPECT_EQ(http().last()->param("ssn"), "2");
    EXPECT_EQ(http().last()->param("loginKey"), "fresh");
}

struct TaskCase {
    std::string task;
    std::string rurl;
    std::string path; // expected address without the query
    bool keptAsLast;  // becomes lastRequest
    bool accountId;   // userId from authUserid (else userid)
    bool loginKey;    // carries loginKey
};

// Runs one command per row and compares where it went, which ids and keys it carried and which
// records were kept. The rows share one connection, so state left by a row must not decide the
// next.
TEST_F(ConnectionTest, ConnTaskTableEndpointsIdsAndKeptRequests) {
    GameProxy::domain = "http://game.test";
    ServerConnectProxy::accountDomain = "http://acct.test";
    // Both domains are set before this call, and the expected addresses below are built from the
    // same two values.
    conn->onRegister();
    const std::string game = "http://game.test/app.php", acct = "http://acct.test/authserver/index.php";
    // The two ids differ so that the userId sent shows its source: A9 comes from authUserid, R7
    // from userid.
    user->userid = "R7";
    user->authUserid = "A9";
    user->loginKey = "K1";
    user->token = "T5";
    const std::vector<TaskCase> cases{
        {"getCityInfo", "", game, true, false, true},
        {"register", "", game, false, true, false},
        {"login", "", game, false, false, true},
        {"drdyyhfuq", "", acct, false, true, true},
        {"zcdyyhfuw", "", acct, false, true, true},
        {"sdkLogin", "", acct, false, false, true},
        {"xgmm", "", acct, true, false, true},
        {"xgsjhm", "", acct, true, false, true},
        {"hqyzm", "", acct, true, false, true},
        {"zhmm", "", acct, true, false, true},
        {"dyczfs", "http://pay.test/cz.php", "http://pay.test/cz.php", true, false, true},
        {"dyczjl", "", game, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task + " " + c.rurl);
        // Without this reset, the record kept for getCityInfo would still be there when register
        // runs, and that row expects none.
        conn->lastRequest = {};
        sendTask(c.task, Json::object(), false, true, c.rurl);
        const Request& r = *http().last();
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(!conn->lastRequest.empty(), c.keptAsLast);
        // This holds for each row, also for those such as login that leave lastRequest empty.
        EXPECT_EQ(conn->againRequest.obj->at("task"), c.task);
        EXPECT_EQ(r.param("userId"), c.accountId ? "A9" : "R7");
        EXPECT_EQ(r.has("loginKey"), c.loginKey);
        // An absent field reads as an empty text here, so the has() check above is what tells a
        // field left out from one sent empty.
        EXPECT_EQ(r.param("loginKey"), c.loginKey ? "K1" : "");
        EXPECT_EQ(r.has("token"), c.task == "register");
        EXPECT_EQ(r.param("token"), c.task == "register" ? "T5" : "");
    }
}

// The two cases differ: an id that is not held is still sent, as the text "null", while an empty
// loginKey or token drops its field from the query.
TEST_F(ConnectionTest, ConnMissingIdsAreNullAndEmptyKeysAreLeftOut) {
    sendTask("sdkLogin");
    EXPECT_EQ(http().last()->param("userId"), "null");
    EXPECT_FALSE(http().last()->has("loginKey"));
    sendTask("register");
    EXPECT_EQ(http().last()->param("userId"), "null");
    EXPECT_FALSE(http().last()->has("token")); // no token held
}

TEST_F(ConnectionTest, ConnQueryOrderSkippedScenesAndRandomLast) {
    game->tghistory = {2, 5};
    sendTask("zydlb", {{"page", 3}, {"flag", true}, {"none", nullptr}});
    const Request& first = *http().last();
    // The command's own fields stay in the order given (page, flag, none, not sorted), between
    // option and task in front and the added fields behind. No loginKey appears because none was
    // set.
    EXPECT_EQ(keys(first), (std::vector<std::string>{"option", "task", "page", "flag", "none", "ssn",
                                                     "userId", "jqtgtj", "r"}));
    EXPECT_EQ(first.param("page"), "3");
    EXPECT_EQ(first.param("flag"), "true");
    EXPECT_EQ(first.param("none"), "null");
    EXPECT_EQ(first.param("jqtgtj"), "2,5");
    // std::stoi throws when the text does not start with a number, so a malformed r fails the test
    // before the range is checked.
    const int r = std::stoi(first.param("r"));
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 999);
    EXPECT_TRUE(game->tghistory.empty());

    // Neither the resend nor the next request repeats the scenes.
    http().answerLast(rt::FakeHttpReply::failure(rt::HttpErrorKind::Io, "refused"));
    settle();
    conn->resendFailed();
    settle();
    EXPECT_FALSE(http().last()->has("jqtgtj"));
    EXPECT_EQ(keys(*http().last()).back(), "r");
}

// The name value holds "&task=", which would add a second task to the query if it were sent raw.
// The param() checks read the decoded values, the url checks the encoded text.
TEST_F(ConnectionTest, ConnEveryValueIsEncodedOnce) {
    user->loginKey = "a+b/c=";
    sendTask("gm", {{"name", "x&task=buy"}, {"txt", "中 文%"}});
    const Request& r = *http().last();
    EXPECT_EQ(r.param("task"), "gm");
    EXPECT_EQ(r.param("name"), "x&task=buy");
    EXPECT_EQ(r.param("txt"), "中 文%");
    EXPECT_EQ(r.param("loginKey"), "a+b/c=");
    // Encoding once turns "+" into %2B; a second pass would give %252B. The closing "&" in the
    // searched text makes the match cover the whole value.
    EXPECT_NE(r.url.find("loginKey=a%2Bb%2Fc%3D&"), std::string::npos) << r.url;
    EXPECT_NE(r.url.find("name=x%26task%3Dbuy&"), std::string::npos) << r.url;
    // The record keeps the raw texts.
    EXPECT_EQ(conn->againRequest.obj->at("loginKey"), "a+b/c=");
}

TEST_F(ConnectionTest, ConnOverlayAndGlobalTimerAroundARequest) {
    game->startTimer();
    conn->sendServerCommand(Json{{"option", "fight"}, {"task", "cg"}}, {.proxyName = "StubCommand",
                                                                        .handlerName = "onReply",
                                                                        .type = LoadingKind::Battle,
                                                                        .autoHandle = false});
    settle();
    // The global timer stands still while the request is out and runs again once the reply is in.
    EXPECT_FALSE(game->timerRunning());
    ASSERT_EQ(log->names(), std::vector<std::string>{GameFacade::SHOW_LOADING});
    EXPECT_EQ(log->log[0].body, 2);
    EXPECT_FALSE(conn->autoHandle);
    reply({{"status", 0}});
    EXPECT_TRUE(game->timerRunning());

    log->log.clear();
    // With true as third argument no SHOW_LOADING is sent, yet the reply still brings
    // HIDE_LOADING, so a listener must accept a hide without a show before it.
    sendTask("ltjl", Json::object(), true);
    EXPECT_FALSE(log->heard(GameFacade::SHOW_LOADING));
    reply({{"status", 0}});
    EXPECT_EQ(log->names(), std::vector<std::string>{GameFacade::HIDE_LOADING});
}

TEST_F(ConnectionTest, ConnServerListHasNoNumberAndSkipsEveryCheck) {
    user->loginKey = "K";
    // The command is a plain text, not an object, so option, task and ssn are missing from the
    // query and the counter stays at 0.
    conn->sendServerCommand(Json("serverList"),
                            {.proxyName = "LoginProxy", .handlerName = "getServerListHandler"});
    settle();
    EXPECT_EQ(keys(*http().last()), (std::vector<std::string>{"userId", "loginKey", "r"}));
    EXPECT_EQ(conn->sSequenceNumber, 0u);
    answer(http().last()->id, R"({"slist":[1]})"); // no rsn, no status
    ASSERT_EQ(login->serverLists.size(), 1u);
    EXPECT_EQ(login->serverLists[0]["slist"], Json::array({1}));
    EXPECT_TRUE(alerts().empty());

    // A missing record sends nothing but still names the latest handler.
    conn->sendServerCommand(Json(), {.proxyName = "StubCommand", .handlerName = "onReply"});
    // The count stays at the one request sent above, while cHandlerName has already moved on to
    // the new handler.
    EXPECT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(conn->cHandlerName, "onReply");
}
