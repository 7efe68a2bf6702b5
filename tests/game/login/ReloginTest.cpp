// The silent relogin after a lost login, against a scripted server that answers
// each request in order: the chain on the channel and the account path, the replay
// of the refused command under a new number, and a refusal at each step.
#include "LoginFixture.h"
#include "lang/model/ServerConnectProxyLang.h"

namespace {

// Runs the silent relogin against a scripted server and checks which requests go out and what the
// client keeps. A test puts the player in the game, hands script() the replies in order, sends one
// command whose first reply is status 999, and settles. The chain then runs by itself: account or
// channel login, register, login, and the refused command once more. The tests compare the tasks
// in served, the relogin flag, the alerts and the stored account. script() has to come before the
// command, because its handler sees only requests sent after it is installed.
struct Step {
    std::string task;
    Json reply; // a record, or the raw text of a split login reply ("@RSN@" for rsn)
};

} // namespace

class ReloginTest : public LoginTest {
  protected:
    // The server answers the next requests with these replies, in order; a request
    // that the script does not expect stays unanswered.
    void script(std::vector<Step> steps) {
        // Replaces the whole script and starts at its first step. The served list is left as it
        // is, so a test that scripts several rounds clears it itself.
        steps_ = std::move(steps);
        next_ = 0;
        http().onRequest = [this](const rt::FakeHttpTransport::Request& r) {
            // Recorded before the match is tried, so an unexpected request shows up in served
            // although it gets no reply.
            served.push_back(r.param("task"));
            // A mismatch leaves next_ where it is: the expected step stays due and still answers a
            // later request with its task.
            if (next_ >= steps_.size() || steps_[next_].task != r.param("task")) return;
            // The step is used up before the answer is delivered, so a request sent while that
            // answer is handled already meets the next step.
            const Json& answer = steps_[next_++].reply;
            std::string text;
            if (answer.is_string()) {
                text = answer.get<std::string>();
                // The raw text must contain the marker: without it find gives npos and replace
                // throws.
                text.replace(text.find("@RSN@"), 5, r.param("ssn"));
            } else {
                Json record = answer;
                // The reply echoes the request's own number, ssn, as a JSON number in rsn. A
                // script therefore never has to know which number a request will get.
                record["rsn"] = rt::toNumber(std::string_view(r.param("ssn")));
                text = record.dump();
            }
            http().answer(r.id, rt::FakeHttpReply::text(text));
        };
    }
    // The player is in the game with an account login behind.
    void inGame(const LauncherFacts& f = {}) {
        start(f);
        user()->userName = "songjiang";
        user()->passWord = "Ji_shi_yu";
        user()->userid = "880001";
        // An old key, so that a replay carrying "new-key" proves the register reply was taken
        // over.
        user()->loginKey = "old-key";
        user()->playerId = 500123;
    }
    // Counts back from the latest request: 0 is the last one sent, 1 the one before it. At least
    // fromEnd + 1 requests must have been made, or the unsigned index wraps around.
    const rt::FakeHttpTransport::Request& request(size_t fromEnd) const {
        const auto& all = http().requests();
        return all[all.size() - 1 - fromEnd];
    }

    std::vector<std::string> served;

  private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

TEST_F(ReloginTest, AccountPathLogsInAgainAndReplaysTheCommand) {
    // The store names a different account from the one inGame() puts on the user. The check of zh
    // and mm below can so tell which of the two the relogin sends.
    seedStore({{"zh", "linchong"}, {"mm", ""}});
    inGame();
    // The file's whole text, compared at the end to show that an accepted relogin does not rewrite
    // the record.
    const std::string remembered = storeFile();
    auto levied = listen({ReceiveServerEvent::RECEIVE_LEVY_RESOURCE}, "Levy");
    std::string loginReply = fixtureText("login_reply.txt");
    script({
        {"sczs", {{"status", 999}}},
        {"drdyyhfuq",
         {{"status", 0},
          {"userId", "10087"},
          {"token", "tok-2"},
          {"slist", {{{"mc", "梁山泊"}, {"url", "s1"}, {"tj", 1}, {"js", 1}, {"sj", 5}}}}}},
        {"register",
         {{"status", 0},
          {"jsxx", Json::array({{{"userId", "880001"}}, {{"userId", "880002"}}})},
          {"loginKey", "new-key"},
          {"nc", "宋公明"}}},
        {"login", loginReply},
        {"sczs", {{"status", 0}, {"scljtq", 12.5}, {"sccd", 300}, {"hqtq", 800}}},
    });
    get<CityInfoProxy>()->levyMyTax();
    settle();

    EXPECT_EQ(served, (std::vector<std::string>{"sczs", "drdyyhfuq", "register", "login", "sczs"}));
    const auto& relogin = http().requests()[1];
    EXPECT_EQ(relogin.param("zh"), "songjiang") << "the pair of the last account login";
    EXPECT_EQ(relogin.param("mm"), "Ji_shi_yu");
    const auto& replay = request(0);
    EXPECT_EQ(http().requests()[0].param("ssn"), "0");
    // Five requests went out, numbered 0 to 4. The refused command had 0 and the three login steps
    // took 1 to 3, so the replay gets 4 and does not reuse 0.
    EXPECT_EQ(replay.param("ssn"), "4") << "the replay takes a new number";
    EXPECT_EQ(replay.param("loginKey"), "new-key");
    EXPECT_TRUE(levied->heard(ReceiveServerEvent::RECEIVE_LEVY_RESOURCE));
    EXPECT_FALSE(conn()->relogin);

    // Renewed: account, key, settings, the server list, the bag and the generals.
    EXPECT_EQ(user()->authUserid, "10087");
    EXPECT_EQ(user()->token, "tok-2");
    EXPECT_EQ(user()->nickname, "宋公明");
    EXPECT_EQ(login()->srvList.size(), 1u);
    EXPECT_EQ(get<BackageProxy>()->list().size(), 3u);
    EXPECT_EQ(get<JiangLingProxy>()->workingGenerals.size(), 2u);
    // Not spread: the main part of the login reply.
    EXPECT_EQ(user()->playerId, 500123u);
    EXPECT_EQ(user()->level, 0u);
    EXPECT_EQ(get<CityInfoProxy>()->ct, 60000u);
    // Nothing on screen changed; the announcement came; the record stayed.
    EXPECT_TRUE(switches().empty());
    EXPECT_FALSE(heard->heard(ReceiveServerEvent::RECEIVE_AD_LOGIN));
    EXPECT_FALSE(heard->heard(ReceiveServerEvent::RECEIVE_UNIT_LOGIN));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]["tag"], "gg");
    EXPECT_EQ(storeFile(), remembered);
}

TEST_F(ReloginTest, ChannelPathKeepsTheServerList) {
    inGame({.haslogin = true});
    // Answered by hand, because the script is not installed yet. This request is therefore missing
    // from served but counts in http().requests().
    reply(fixture("servers.json")); // the start-up channel login
    ASSERT_EQ(switches().size(), 1u);
    script({
        {"ltjl", {{"status", 999}}},
        {"sdkLogin", {{"status", 0}, {"userId", "10086"}, {"token", "tok-3"}, {"slist", Json::array()}}},
        {"register", {{"status", 0}, {"jsxx", Json::array()}, {"loginKey", "new-key"}}},
        {"login", {{"status", 0}}},
        {"ltjl", {{"status", 0}}},
    });
    // The chat's silent poll, answered by a stand-in of its model.
    auto chat = std::make_shared<mvc::Proxy>("ChatStandIn");
    // The handler does nothing: the test looks at the requests, not at what the chat does with its
    // reply.
    chat->registerHandler("ltjlHandler", [](const Json&) {});
    facade().registerProxy(chat);
    conn()->sendServerCommand(Json{{"option", "city"}, {"task", "ltjl"}},
                              {.proxyName = "ChatStandIn", .handlerName = "ltjlHandler", .noLoading = true});
    settle();
    EXPECT_EQ(served, (std::vector<std::string>{"ltjl", "sdkLogin", "register", "login", "ltjl"}));
    // Index 2 is the relogin's sdkLogin: 0 is the start-up login and 1 the refused ltjl.
    EXPECT_EQ(http().requests()[2].param("data"), facts.sid);
    EXPECT_EQ(user()->token, "tok-3");
    // The six servers come from the start-up reply. The relogin's reply carries an empty slist,
    // which would have emptied the list had it been applied.
    EXPECT_EQ(login()->srvList.size(), 6u) << "a channel relogin leaves the list";
    EXPECT_EQ(switches().size(), 1u) << "and opens no server choice";
    EXPECT_EQ(request(0).param("loginKey"), "new-key");
    EXPECT_FALSE(conn()->relogin);
}

TEST_F(ReloginTest, RefusedChannelLoginEndsTheChain) {
    inGame({.haslogin = true});
    reply(fixture("servers.json"));
    heard->log.clear();
    script({{"sczs", {{"status", 999}}}, {"sdkLogin", {{"status", 1030}}}});
    get<CityInfoProxy>()->levyMyTax();
    settle();
    EXPECT_EQ(served, (std::vector<std::string>{"sczs", "sdkLogin"}));
    EXPECT_FALSE(pending());
    // The flag stays set because the chain broke off before its login step.
    EXPECT_TRUE(conn()->relogin);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0],
              (Json{{"type", 1}, {"msg", "SDK身份验证失败，请重新登录！"}, {"tag", "sdkLoginFail"}}));
}

TEST_F(ReloginTest, RefusalAtEachStepEndsTheChain) {
    struct Row {
        std::string what;
        std::vector<Step> steps; // after the command's 999
        // The flag outlives a refusal of the account login or of register, but is down again once
        // the login step has been answered, even with a refusal.
        bool stillRelogin;
        Json alert; // null: none
        // True only for the refused account login. It also decides whether alerts are counted and
        // whether the stored account must be gone.
        bool heardAdLogin = false;
    };
    const Json sysError{{"type", 1}, {"msg", "角色已下线"}, {"tag", "sysError"}};
    // Without a message in the reply the alert falls back to the client's own text, under the same
    // tag.
    const Json sysErrorPlain{{"type", 1}, {"msg", ServerConnectProxyLang::wlwt3}, {"tag", "sysError"}};
    const std::vector<Row> rows{
        {"account login refused", {{"drdyyhfuq", {{"status", 1021}}}}, true, nullptr, true},
        {"register refused",
         {{"drdyyhfuq", {{"status", 0}, {"slist", Json::array()}}},
          {"register", {{"status", 1005}, {"message", "服务器维护中"}}}},
         true,
         Json{{"type", 1}, {"msg", "服务器维护中"}}},
        {"login refused",
         {{"drdyyhfuq", {{"status", 0}, {"slist", Json::array()}}},
          {"register", {{"status", 0}, {"jsxx", Json::array()}}},
          {"login", {{"status", 1001}, {"message", "角色已下线"}}}},
         false,
         sysError},
        {"login refused without a text",
         {{"drdyyhfuq", {{"status", 0}, {"slist", Json::array()}}},
          {"register", {{"status", 0}, {"jsxx", Json::array()}}},
          {"login", {{"status", 1000}}}},
         false,
         sysErrorPlain},
    };
    // One game serves all rows, so each row first resets what the row before it changed.
    inGame();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The first row erases the stored account, so it is written again for the rows after it.
        seedStore({{"zh", "linchong"}, {"mm", ""}});
        // The first two rows leave the flag set. Without this reset a later row would start from
        // the state of a broken chain.
        conn()->relogin = false;
        heard->log.clear();
        served.clear();
        std::vector<Step> steps{{"sczs", {{"status", 999}}}};
        steps.insert(steps.end(), row.steps.begin(), row.steps.end());
        script(steps);
        get<CityInfoProxy>()->levyMyTax();
        settle();
        // The last scripted step was answered and nothing followed it: no replay,
        // no loop.
        EXPECT_EQ(served.size(), steps.size());
        EXPECT_EQ(served.back(), steps.back().task);
        EXPECT_FALSE(pending());
        EXPECT_EQ(conn()->relogin, row.stillRelogin);
        // The login screen, still up in this story, answers a refused account with
        // its own text: count only the model's alerts.
        std::vector<Json> shown;
        for (const auto& a : alerts())
            if (!row.heardAdLogin) shown.push_back(a);
        if (row.alert.is_null()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], row.alert);
        }
        EXPECT_EQ(heard->heard(ReceiveServerEvent::RECEIVE_AD_LOGIN), row.heardAdLogin);
        // Only a refused account erases the remembered account.
        EXPECT_EQ(login()->getSoLoginInfo()["zh"], row.heardAdLogin ? "" : "linchong");
    }
}

// The first round stops at register and leaves the flag set. The second command is refused with
// 999 as well and must start a full chain despite that flag, up to its own replay.
TEST_F(ReloginTest, StillSetAfterARefusalTheNextLostLoginStartsAgain) {
    inGame();
    script({
        {"sczs", {{"status", 999}}},
        {"drdyyhfuq", {{"status", 0}, {"slist", Json::array()}}},
        {"register", {{"status", 1005}, {"message", "服务器维护中"}}},
        {"sczs", {{"status", 999}}},
        {"drdyyhfuq", {{"status", 0}, {"slist", Json::array()}}},
        {"register", {{"status", 0}, {"jsxx", Json::array()}}},
        {"login", {{"status", 0}}},
        {"sczs", {{"status", 0}}},
    });
    get<CityInfoProxy>()->levyMyTax();
    settle();
    EXPECT_TRUE(conn()->relogin);
    get<CityInfoProxy>()->levyMyTax();
    settle();
    // Three requests in the first round and five in the second.
    EXPECT_EQ(served.size(), 8u);
    EXPECT_EQ(served.back(), "sczs");
    EXPECT_FALSE(conn()->relogin);
}

// Here the request that meets the 999 is register itself. The second register in the list is the
// chain's own step, and since no game command was sent before, the chain ends at login without a
// replay.
TEST_F(ReloginTest, NothingIsRepeatedWhenOnlyLoginTasksWentBefore) {
    inGame();
    script({
        {"register", {{"status", 999}}},
        {"drdyyhfuq", {{"status", 0}, {"slist", Json::array()}}},
        {"register", {{"status", 0}, {"jsxx", {{{"userId", "880001"}}}}}},
        {"login", {{"status", 0}}},
    });
    login()->registerAccount();
    settle();
    EXPECT_EQ(served, (std::vector<std::string>{"register", "drdyyhfuq", "register", "login"}));
    EXPECT_FALSE(pending());
    EXPECT_FALSE(conn()->relogin);
}
