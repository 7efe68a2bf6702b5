// The cut and parse of reply texts and the split of the login reply.
#include "ConnectionFixture.h"

TEST_F(ConnectionTest, ConnCutRules) {
    sendTask("act");
    // The "}" inside the string does not end the text: the cut is after the last "}", which drops
    // the trailing words and leaves valid JSON.
    replyText(R"({"rsn":0,"status":0,"v":"}"} trailing <html>)");
    ASSERT_EQ(command->replies.size(), 1u);
    EXPECT_EQ(command->replies[0]["v"], "}");

    sendTask("act");
    // A single space before the brace is enough to refuse the text, although a JSON parser would
    // skip it. The count of 1 is still the first reply.
    replyText(R"( {"rsn":1,"status":0} trailing)");
    EXPECT_EQ(command->replies.size(), 1u);
    EXPECT_EQ(lastAlert(), againAlert(ServerConnectProxyLang::wlwt5));

    sendTask("act");
    replyText("");
    EXPECT_EQ(lastAlert(), againAlert(ServerConnectProxyLang::wlwt4));
    EXPECT_EQ(command->replies.size(), 1u);
}

TEST_F(ConnectionTest, ConnSplitLoginReplyByStructure) {
    using V = std::vector<std::string>;
    // A "__" separates pieces unless it lies inside a JSON string. In the second case the escaped
    // quote of "\"__" does not close the string, so the "__" after it stays in the piece. A
    // separator at the end gives an empty last piece, and stray text before one stays with the
    // piece it follows.
    const std::vector<std::pair<std::string, V>> cases{
        {R"({"a":1}__[{"n":2}]__{"i":{"x":3}})", V{R"({"a":1})", R"([{"n":2}])", R"({"i":{"x":3}})"}},
        {R"({"gg":"a__b","q":"\"__"}__[{"n":"x__y"}]__{"i":"__"})",
         V{R"({"gg":"a__b","q":"\"__"})", R"([{"n":"x__y"}])", R"({"i":"__"})"}},
        {R"({"a":1}__[])", V{R"({"a":1})", "[]"}},
        {R"({"a":"x__y"})", V{R"({"a":"x__y"})"}},
        {R"({"a":1}__)", V{R"({"a":1})", ""}},
        {R"({"a":1}x__[]__{})", V{R"({"a":1}x)", "[]", "{}"}},
        {"plain__text__more", V{"plain", "text", "more"}},
    };
    for (const auto& [text, pieces] : cases) {
        const auto views = ServerConnectProxy::splitLoginReply(text);
        EXPECT_EQ(V(views.begin(), views.end()), pieces) << text;
    }
}

TEST_F(ConnectionTest, ConnLoginReplyHandsTheBagAndGeneralsOverFirst) {
    std::vector<std::string> order;
    login->onPieces = [&] { order.push_back("pieces"); };
    conn->sendServerCommand(Json{{"option", "role"}, {"task", "login"}},
                            {.proxyName = "LoginProxy", .handlerName = "loginHandler"});
    settle();
    replyText(R"({"rsn":0,"status":0,"ggnr":"see__you"}__[{"name":"a__b"}]__{"k":{"id":1}})");
    ASSERT_EQ(login->pieces.size(), 1u);
    // The text holds the main piece, the generals, then the bag, while the hand-over takes the bag
    // first, so the third piece lands in bag and the second in generals.
    EXPECT_EQ(login->pieces[0].bag, (Json{{"k", {{"id", 1}}}}));
    EXPECT_EQ(login->pieces[0].generals, Json::parse(R"([{"name":"a__b"}])"));
    ASSERT_EQ(login->logins.size(), 1u);
    EXPECT_EQ(login->logins[0]["ggnr"], "see__you");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ConnectionTest, ConnLoginReplyWithAMissingPiece) {
    conn->sendServerCommand(Json{{"option", "role"}, {"task", "login"}},
                            {.proxyName = "LoginProxy", .handlerName = "loginHandler"});
    settle();
    replyText(R"({"rsn":0,"status":0}__[{"name":"a"}])");
    ASSERT_EQ(login->pieces.size(), 1u);
    // The missing third piece comes over as null and raises the same alert as an empty text, but
    // neither the generals nor the main piece are held back for it.
    EXPECT_TRUE(login->pieces[0].bag.is_null());
    EXPECT_EQ(login->pieces[0].generals, Json::parse(R"([{"name":"a"}])"));
    EXPECT_EQ(alerts(), std::vector<Json>{againAlert(ServerConnectProxyLang::wlwt4)});
    EXPECT_EQ(login->logins.size(), 1u);
}

TEST_F(ConnectionTest, ConnLoginReplyActedOnIsNeverSentAgain) {
    // Once the bag or the generals were handed over, a failing piece gives its
    // alert but offers nothing to send again (a second login would spread twice).
    struct Row {
        const char* text;
        const char* alert;
        bool resends;
    };
    // The first four rows each have a readable piece beside the main one, so something was handed
    // over. The last has none and may go out again. The @ stands for the request number, which
    // differs from row to row.
    const std::vector<Row> rows{
        {R"({"rsn":@,"status":0}__[{"gid":1}])", ServerConnectProxyLang::wlwt4.c_str(), false},
        {R"({"rsn":@,"status":0}__[{"gid":1}]__{"a":)", ServerConnectProxyLang::wlwt5.c_str(), false},
        {R"({"rsn":@,"status":0}__[{"gid":1]__{"a":{}})", ServerConnectProxyLang::wlwt5.c_str(), false},
        {R"({"rsn":@,"status":}__[{"gid":1}]__{})", ServerConnectProxyLang::wlwt5.c_str(), false},
        {R"({"rsn":@,"sta__[{"gid"__{"a)", ServerConnectProxyLang::wlwt5.c_str(), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        log->log.clear();
        login->logins.clear();
        conn->sendServerCommand(Json{{"option", "role"}, {"task", "login"}},
                                {.proxyName = "LoginProxy", .handlerName = "loginHandler"});
        settle();
        std::string text = row.text;
        text.replace(text.find('@'), 1, param("ssn"));
        replyText(text);
        EXPECT_EQ(lastAlert(), againAlert(row.alert));
        const size_t sent = http().requests().size();
        conn->resendFailed();
        settle();
        EXPECT_EQ(http().requests().size(), sent + (row.resends ? 1 : 0));
        // A resent request is still open here; status 1000 answers it without raising an alert.
        if (pending()) replyText(R"({"rsn":)" + param("ssn") + R"(,"status":1000})");
    }
}

TEST_F(ConnectionTest, ConnOnlyTheLoginHandlerSplits) {
    sendTask("act");
    // Split like a login reply, the [1] would go to the login model as generals.
    replyText(R"({"rsn":0,"status":0,"t":"a"}__[1])");
    ASSERT_EQ(command->replies.size(), 1u); // cut after the last "}"
    EXPECT_TRUE(login->pieces.empty());
}
