// Replies: the order of checks, the shared statuses, resources and quest markers.
#include "ConnectionFixture.h"

namespace {

// One row of the status table. The fields handler and copied vary on their own: status 21 writes
// the resources but does not reach the handler. type and top are compared when tag is set, so the
// other rows leave them at 0 and false.
struct StatusCase {
    Json status;
    bool handler;       // reaches the handler
    bool copied;        // resources written into the player record
    std::string tag;    // alert tag ("" no alert)
    int type;           // alert type
    bool top;           // alert on top
    std::string prompt; // YP_BZ / TQ_BZ
};

} // namespace

TEST_F(ConnectionTest, ConnStatusTable) {
    // Statuses count the same as number or as text. 12 and 20 stop a reply before its resources
    // are copied, the rows from 21 to 998 copy them and raise an alert or a prompt instead of
    // running the handler, 999 does neither, and 0 and 1000 copy and run the handler.
    const std::vector<StatusCase> cases{
        {0, true, true, "", 0, false, ""},
        {"0", true, true, "", 0, false, ""},
        {20, false, false, "sysError", 1, false, ""},
        {"12", false, false, "sysError", 1, false, ""},
        {21, false, true, "fail", 1, true, ""},
        {88, false, true, "chongYuanBao", 2, true, ""},
        {68, false, true, "", 0, false, GameFacade::YP_BZ},
        {58, false, true, "", 0, false, GameFacade::TQ_BZ},
        {666, false, true, "gg", 1, false, ""},
        {888, false, true, "topUp", 1, true, ""},
        {998, false, true, "fail", 1, true, ""},
        {999, false, false, "", 0, false, ""},
        {1000, true, true, "", 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        command->replies.clear();
        log->log.clear();
        // Without the reset, values left by the row before would pass for copied ones.
        user->yb = user->yl = user->tq = user->jlsx = 0;
        user->setJunliang(0);
        sendTask("act");
        const std::string ssn = param("ssn");
        reply({{"rsn", ssn}, // the number as text
               {"status", c.status},
               {"message", "msg"},
               {"links", Json::array({1})},
               {"xyxhyp", 40},
               {"xyxhtq", 50},
               {"yb", 1},
               {"yp", 2},
               {"tq", 3},
               {"jl", 4},
               {"jlsx", 5}});
        EXPECT_EQ(command->replies.size(), c.handler ? 1u : 0u);
        EXPECT_EQ(user->yb, c.copied ? 1u : 0u);
        EXPECT_EQ(user->yl, c.copied ? 2u : 0u);
        EXPECT_EQ(user->tq, c.copied ? 3u : 0u);
        EXPECT_EQ(user->junliang(), c.copied ? 4u : 0u);
        EXPECT_EQ(user->jlsx, c.copied ? 5u : 0u);
        const auto all = alerts();
        if (c.tag.empty()) {
            EXPECT_TRUE(all.empty());
        } else {
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0]["tag"], c.tag);
            EXPECT_EQ(all[0]["type"], c.type);
            // An alert that is not on top leaves the key out instead of setting it to 0, so its
            // presence is what is compared.
            EXPECT_EQ(all[0].contains("top"), c.top);
            const Json msg = c.tag == "topUp" ? Json(ServerConnectProxyLang::jlbz) : Json("msg");
            EXPECT_EQ(all[0]["msg"], msg);
            EXPECT_EQ(all[0].contains("links"), c.tag == "gg");
        }
        EXPECT_EQ(log->count(GameFacade::YP_BZ), c.prompt == GameFacade::YP_BZ ? 1u : 0u);
        EXPECT_EQ(log->count(GameFacade::TQ_BZ), c.prompt == GameFacade::TQ_BZ ? 1u : 0u);
        for (const auto& h : log->log) {
            if (h.name == GameFacade::YP_BZ) {
                EXPECT_EQ(h.body, 40);
            }
            if (h.name == GameFacade::TQ_BZ) {
                EXPECT_EQ(h.body, 50);
            }
        }
        EXPECT_EQ(conn->relogin, c.status == 999);
        // Nothing in the loop clears relogin after the 999 row otherwise, and the next row, 1000,
        // expects it to be false.
        conn->relogin = false;
    }
}

TEST_F(ConnectionTest, ConnResourcesAreCopiedBeforeTheShortagePrompt) {
    uint32_t seen = 0;
    // A listener that reads the player record while the prompt is being sent must already find the
    // 7 of this reply, not the 0 from before.
    log->onHear = [&](const mvc::Notification& n) {
        if (n.getName() == GameFacade::YP_BZ) seen = user->yl;
    };
    sendTask("buy");
    reply({{"status", 68}, {"yp", 7}, {"xyxhyp", 9}});
    EXPECT_EQ(seen, 7u);
}

TEST_F(ConnectionTest, ConnNoStatusAndANullStatusAreSystemErrors) {
    // A missing or null status must not be taken for 0, which would run the handler. Unlike the
    // alert of status 20, this one is on top.
    for (Json body : {Json{{"a", 1}}, Json{{"status", nullptr}}}) {
        log->log.clear();
        sendTask("act");
        reply(body);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(
            lastAlert(),
            (Json{{"type", 1}, {"msg", ServerConnectProxyLang::wlwt3}, {"tag", "sysError"}, {"top", 1}}));
    }
    EXPECT_TRUE(command->replies.empty());
}

TEST_F(ConnectionTest, ConnStaleReplyIsDroppedYetHidesTheOverlayAndStartsTheTimer) {
    sendTask("first");
    const uint64_t first = http().last()->id;
    sendTask("second");
    log->log.clear();
    // Number 0 is stale since the second request took 1, so yb stays untouched and no alert is
    // raised. The overlay and the timer are handled whatever the number, or a dropped reply would
    // leave the overlay up.
    answer(first, R"({"rsn":0,"status":0,"yb":99})");
    EXPECT_TRUE(command->replies.empty());
    EXPECT_EQ(user->yb, 0u);
    EXPECT_EQ(log->names(), std::vector<std::string>{GameFacade::HIDE_LOADING});
    EXPECT_TRUE(game->timerRunning());
    // A reply without rsn is dropped too.
    answer(http().last()->id, R"({"status":0})");
    EXPECT_TRUE(command->replies.empty());
}

TEST_F(ConnectionTest, ConnVersionsCompareAsDecimalNumbers) {
    // As decimals, 1.100 is 1.1 and therefore below 1.34, while 1.4 is above it; compared part by
    // part, 100 would beat 34 and 34 would beat 4. Text that is no number does not count as a
    // newer version.
    const std::vector<std::pair<Json, bool>> cases{
        {"1.4", true}, {1.4, true}, {"1.100", false}, {"new", false}, {"1.34", false}};
    for (const auto& [gv, newer] : cases) {
        SCOPED_TRACE(gv.dump());
        command->replies.clear();
        log->log.clear();
        user->yb = 0;
        sendTask("act");
        reply({{"status", 0}, {"gv", gv}, {"yb", 5}});
        EXPECT_EQ(command->replies.size(), newer ? 0u : 1u);
        EXPECT_EQ(user->yb, newer ? 0u : 5u);
        if (newer) {
            EXPECT_EQ(
                lastAlert(),
                (Json{{"type", 1}, {"msg", ServerConnectProxyLang::xbb}, {"tag", "extNewVersionFound"}}));
        } else {
            EXPECT_TRUE(alerts().empty());
        }
    }
}

TEST_F(ConnectionTest, ConnLostLoginStartsTheRelogin) {
    user->userName = "zh";
    user->passWord = "mm";
    sendTask("act");
    reply({{"status", 999}});
    ASSERT_EQ(login->adLogins.size(), 1u);
    EXPECT_EQ(login->adLogins[0].first, "zh");
    EXPECT_EQ(login->adLogins[0].second, "mm");
    EXPECT_TRUE(login->sdkLogins.empty());

    zantor_main::haslogin = true;
    zantor_main::SID = "<sid/>";
    // relogin is still set from the first 999, yet the second one starts a login again. With
    // haslogin true it passes SID to sdkLogin instead of the stored name and password to adLogin.
    sendTask("act");
    reply({{"status", "999"}});
    ASSERT_EQ(login->sdkLogins.size(), 1u);
    EXPECT_EQ(login->sdkLogins[0], "<sid/>");
    EXPECT_TRUE(conn->relogin);
    EXPECT_TRUE(command->replies.empty());
}

TEST_F(ConnectionTest, ConnWithoutAutoHandleSharedStatusesReachTheHandlerFullyApplied) {
    // The last argument turns autoHandle off. Status 88 would otherwise raise its alert and not
    // reach the handler. The checks sit inside the handler to see the record and the quest id as
    // they are at that moment.
    sendTask("cg", Json::object(), false, false);
    command->onReply = [&](const Json&) {
        EXPECT_EQ(user->yb, 3u);
        EXPECT_EQ(city->rw, 12u);
    };
    reply({{"status", 88}, {"yb", 3}, {"rwid", "0_12"}});
    ASSERT_EQ(command->replies.size(), 1u);
    EXPECT_EQ(command->replies[0]["status"], 88);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ConnectionTest, ConnQuestMarkerKinds) {
    // The part before the underscore picks the target: 0 sets the city's quest id, 2 sets dlqMbId,
    // 1 and an empty marker change neither. The 12 from the first reply is therefore expected
    // throughout.
    sendTask("act");
    reply({{"status", 0}, {"rwid", "0_12"}});
    EXPECT_EQ(city->rw, 12u);
    sendTask("act");
    reply({{"status", 0}, {"rwid", "1_30"}});
    EXPECT_EQ(city->rw, 12u);
    EXPECT_EQ(renwu->dlqMbId, 0u);
    sendTask("act");
    reply({{"status", 0}, {"rwid", "2_17"}});
    EXPECT_EQ(renwu->dlqMbId, 17u);
    EXPECT_EQ(city->rw, 12u);
    sendTask("act");
    reply({{"status", 0}, {"rwid", ""}});
    EXPECT_EQ(city->rw, 12u);
    EXPECT_EQ(command->replies.size(), 4u);
}

TEST_F(ConnectionTest, ConnHandlerRunsOnceForItsNumber) {
    sendTask("act");
    reply({{"status", 0}});
    ASSERT_EQ(command->replies.size(), 1u);
    EXPECT_TRUE(conn->lv.empty());
}

TEST_F(ConnectionTest, ConnReplyForAHandlerNoProxyRegisteredIsReported) {
    std::vector<std::string> reported;
    ServerConnectProxy::setUnknownHandler([&](const std::string& proxy, const std::string& handler) {
        reported.push_back(proxy + "." + handler);
    });
    // A misspelt handler and an unknown proxy are both reported; the third pair is valid and must
    // not be, which accounts for the single reply.
    for (const auto& [proxy, handler] : std::vector<std::pair<std::string, std::string>>{
             {"StubCommand", "onReplly"}, {"NoSuchProxy", "onReply"}, {"StubCommand", "onReply"}}) {
        conn->sendServerCommand(Json{{"option", "test"}, {"task", "act"}},
                                {.proxyName = proxy, .handlerName = handler});
        settle();
        reply({{"status", 0}});
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"StubCommand.onReplly", "NoSuchProxy.onReply"}));
    EXPECT_EQ(command->replies.size(), 1u);

    // Without a hook, as in a release of the game, it is a line on stderr.
    ServerConnectProxy::setUnknownHandler(nullptr);
    conn->sendServerCommand(Json{{"option", "test"}, {"task", "act"}},
                            {.proxyName = "StubCommand", .handlerName = "gone"});
    settle();
    // Capturing can start after the send, because the missing handler is noticed when the reply
    // arrives.
    testing::internal::CaptureStderr();
    reply({{"status", 0}});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"gone\" of proxy \"StubCommand\""), std::string::npos) << said;
}
