// The account server's tasks: the fields each one sends, what each reply does, and
// the server list's order with the recommended server and the servers with a role.
#include <functional>

#include "LoginFixture.h"

namespace {

// The query keys of a request after `option` and `task`, up to the fields the
// connection adds.
std::vector<std::pair<std::string, std::string>> commandFields(const rt::FakeHttpTransport::Request& r) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& kv : r.query) {
        if (kv.first == "ssn") break;
        if (kv.first != "option" && kv.first != "task") out.push_back(kv);
    }
    return out;
}

std::vector<std::string> names(const Json& list) {
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.value("mc", ""));
    return out;
}

} // namespace

TEST_F(LoginTest, AccountTasksSendTheirFieldsToTheAccountServer) {
    start({.jcid = 6});
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // A text with the query's own characters arrives as typed: one encoding, by the
    // connection, and nothing a typed "&" could add.
    const std::string sid = "<root><uid>u1</uid><token>a&b=c</token></root>";
    struct Row {
        std::string task;
        std::function<void(LoginProxy&)> send;
        Fields fields;
    };
    const std::vector<Row> rows{
        {"sdkLogin",
         [&](LoginProxy& l) { l.sdkLogin(sid); },
         {{"yhly", "8"}, {"jcid", "6"}, {"data", sid}, {"vn", "1.34"}}},
        {"drdyyhfuq",
         [](LoginProxy& l) { l.adLogin(std::string("songjiang"), std::string("p&w=1"), true); },
         {{"zh", "songjiang"}, {"mm", "p&w=1"}, {"jcid", "6"}, {"ly", "8"}, {"vn", "1.34"}}},
        {"zcdyyhfuw",
         [](LoginProxy& l) { l.adRegist("wusong", "tiger_9", "13812345678"); },
         {{"zh", "wusong"},
          {"mm", "tiger_9"},
          {"jcid", "6"},
          {"ly", "8"},
          {"vn", "1.34"},
          {"e", "13812345678"}}},
        {"zcdyyhfuw",
         [](LoginProxy& l) { l.adRegist("wusong", "tiger_9", "1381234567"); },
         {{"zh", "wusong"}, {"mm", "tiger_9"}, {"jcid", "6"}, {"ly", "8"}, {"vn", "1.34"}}},
        {"zcdyyhfuw",
         [](LoginProxy& l) { l.adRegist("wusong", "tiger_9", "13812345678x"); },
         {{"zh", "wusong"}, {"mm", "tiger_9"}, {"jcid", "6"}, {"ly", "8"}, {"vn", "1.34"}}},
        {"xgmm",
         [](LoginProxy& l) { l.adEditPassword("wusong", "tiger_9", "tiger_10"); },
         {{"zh", "wusong"}, {"mm", "tiger_9"}, {"xmm", "tiger_10"}}},
        {"xgsjhm",
         [](LoginProxy& l) { l.adEditPhoneNo("wusong", "tiger_10", "13912345678"); },
         {{"zh", "wusong"}, {"mm", "tiger_10"}, {"sjhm", "13912345678"}}},
        {"hqyzm", [](LoginProxy& l) { l.adGetValidateCode("wusong"); }, {{"zh", "wusong"}}},
        {"zhmm",
         [](LoginProxy& l) { l.resetPassword("wusong", "482913", "tiger_11"); },
         {{"zh", "wusong"}, {"yzm", "482913"}, {"xmm", "tiger_11"}}},
    };
    for (const auto& row : rows) {
        row.send(*login());
        const auto* r = pending();
        ASSERT_TRUE(r) << row.task;
        EXPECT_EQ(r->path, conn()->usUrl) << row.task;
        EXPECT_EQ(r->param("option"), "user") << row.task;
        EXPECT_EQ(r->param("task"), row.task);
        EXPECT_EQ(commandFields(*r), row.fields) << row.task;
        reply({{"status", 1001}, {"message", "x"}});
    }
}

TEST_F(LoginTest, AccountRepliesReachTheScreensAsTheTaskSays) {
    start();
    struct Row {
        std::function<void(LoginProxy&)> send;
        double status;
        std::string heardName; // "" none
        bool alert;
    };
    const std::string adLoginName = ReceiveServerEvent::RECEIVE_AD_LOGIN;
    const std::vector<Row> rows{
        {[](LoginProxy& l) { l.adLogin(std::string("a1234"), std::string("b1234")); }, 1001, "", false},
        {[](LoginProxy& l) { l.adLogin(std::string("a1234"), std::string("b1234")); }, 1021, adLoginName,
         false},
        {[](LoginProxy& l) { l.adLogin(std::string("a1234"), std::string("b1234")); }, 1022, adLoginName,
         false},
        {[](LoginProxy& l) { l.adRegist("a1234", "b1234"); }, 1030, ReceiveServerEvent::RECEIVE_AD_REGIST,
         false},
        {[](LoginProxy& l) { l.adRegist("a1234", "b1234"); }, 1001, "", true},
        {[](LoginProxy& l) { l.sdkLogin(std::string("sid")); }, 1030, "", true},
        {[](LoginProxy& l) { l.sdkLogin(std::string("sid")); }, 1001, "", false},
    };
    for (const auto& row : rows) {
        heard->log.clear();
        row.send(*login());
        reply({{"status", row.status}, {"message", "服务器说不行"}});
        if (row.heardName.empty()) {
            EXPECT_FALSE(heard->heard(adLoginName) || heard->heard(ReceiveServerEvent::RECEIVE_AD_REGIST))
                << row.status;
        } else {
            EXPECT_TRUE(heard->heard(row.heardName)) << row.status;
        }
        // The login screen shows its own text for 1021 and 1022; count the model's.
        size_t own = 0;
        for (const auto& a : alerts())
            if (a.value("msg", "") == "服务器说不行" || a.value("tag", "") == "sdkLoginFail") ++own;
        EXPECT_EQ(own, row.alert ? 1u : 0u) << row.status;
        EXPECT_TRUE(switches().empty());
    }
    // The two alerts: the registration's server text, the channel's own text.
    heard->log.clear();
    login()->adRegist("a1234", "b1234");
    reply({{"status", 1001}, {"message", "服务器说不行"}});
    login()->sdkLogin(std::string("sid"));
    reply({{"status", 1030}});
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Json{{"type", 1}, {"msg", "服务器说不行"}}));
    EXPECT_EQ(shown[1],
              (Json{{"type", 1}, {"msg", "SDK身份验证失败，请重新登录！"}, {"tag", "sdkLoginFail"}}));

    // The password tasks pass every reply on.
    auto pass = listen(
        {ReceiveServerEvent::RECEIVE_AD_EDIT_PASSWORD, ReceiveServerEvent::RECEIVE_AD_EDIT_PHONENO,
         ReceiveServerEvent::RECEIVE_AD_GET_VALIDATECODE, ReceiveServerEvent::RECEIVE_AD_RESET_PASSWORD},
        "PasswordScreens");
    login()->adEditPassword("a1234", "b1234", "c1234");
    reply({{"status", 0}, {"bdsj", 1}});
    login()->adEditPhoneNo("a1234", "c1234", "13812345678");
    reply({{"status", 1002}, {"message", "已绑定"}});
    login()->adGetValidateCode("a1234");
    reply({{"status", 1001}});
    login()->resetPassword("a1234", "123456", "d1234");
    reply({{"status", 0}});
    ASSERT_EQ(pass->log.size(), 4u);
    EXPECT_EQ(pass->log[0].body["bdsj"], 1);
    EXPECT_EQ(pass->log[1].body["message"], "已绑定");
    EXPECT_EQ(pass->log[2].body["status"], 1001);
}

TEST_F(LoginTest, AccountLoginAndRegistrationKeepTheAccountForTheRelogin) {
    start();
    login()->adLogin(std::string("songjiang"), std::string("Qz9_pw"));
    reply(fixture("servers.json"));
    EXPECT_EQ(user()->authUserid, "10086");
    EXPECT_EQ(user()->token, "a81f3c07d2e94b6b");
    EXPECT_EQ(user()->userName, "songjiang");
    EXPECT_EQ(user()->passWord, "Qz9_pw");
    EXPECT_EQ(login()->srvList.size(), 6u);
    EXPECT_TRUE(heard->heard(ReceiveServerEvent::RECEIVE_AD_LOGIN));

    login()->adRegist("wusong", "tiger_9");
    Json registered = fixture("servers.json");
    registered["userId"] = 20077;
    registered["slist"] = Json::array();
    reply(registered);
    EXPECT_EQ(user()->authUserid, "20077");
    EXPECT_EQ(user()->userName, "wusong");
    EXPECT_EQ(user()->passWord, "tiger_9");
    EXPECT_TRUE(login()->srvList.empty());
    EXPECT_TRUE(heard->heard(ReceiveServerEvent::RECEIVE_AD_REGIST));
    // A registration does not touch the remembered account.
    EXPECT_EQ(login()->getSoLoginInfo(), (Json{{"zh", ""}, {"mm", ""}}));
}

TEST_F(LoginTest, ChannelLoginOpensTheServerChoice) {
    start({.haslogin = true});
    // Start-up logged in with the channel's record at once.
    ASSERT_TRUE(pending());
    EXPECT_EQ(task(), "sdkLogin");
    EXPECT_EQ(param("data"), facts.sid);
    reply(fixture("servers.json"));
    EXPECT_EQ(user()->authUserid, "10086");
    EXPECT_EQ(user()->token, "a81f3c07d2e94b6b");
    EXPECT_FALSE(user()->userName);
    ASSERT_EQ(switches().size(), 1u);
    EXPECT_EQ(switches()[0], (Json{{"targetMediator", "AdSrvMediator"}, {"showLevel", 2}}));
    EXPECT_EQ(login()->srvList.size(), 6u);
}

TEST_F(LoginTest, ServerListSortsByRecommendationRoleAndTime) {
    start();
    login()->adLogin(std::string("songjiang"), std::string("Qz9_pw"));
    reply(fixture("servers.json"));
    auto l = login();
    auto sorted = names(l->srvList);
    ASSERT_EQ(sorted.size(), 6u);
    // Recommended first (with a role before without), then the servers with a role
    // by time; the two without either keep no defined order.
    EXPECT_EQ(std::vector<std::string>(sorted.begin(), sorted.begin() + 4),
              (std::vector<std::string>{"少华山", "新聚义厅", "二龙山", "梁山泊"}));
    // Of two recommended servers the one that sorts later is kept.
    EXPECT_EQ(l->tjSrv.value("mc", ""), "新聚义厅");
    // By time alone: the recommended server with a role comes last.
    EXPECT_EQ(names(l->jsSrv), (std::vector<std::string>{"二龙山", "梁山泊", "少华山"}));

    // A list without a recommendation keeps the one known; marks may be flags or
    // texts, and values that read as numbers compare as numbers ("9" below "10").
    Json next{{"status", 0},
              {"slist",
               {{{"mc", "丙"}, {"tj", false}, {"js", "0"}, {"sj", "11"}},
                {{"mc", "乙"}, {"tj", false}, {"js", "1"}, {"sj", "10"}},
                {{"mc", "甲"}, {"tj", false}, {"js", "1"}, {"sj", "9"}}}}};
    l->adLogin(std::string("songjiang"), std::string("Qz9_pw"));
    reply(next);
    EXPECT_EQ(l->tjSrv.value("mc", ""), "新聚义厅");
    EXPECT_EQ(names(l->jsSrv), (std::vector<std::string>{"乙", "甲"}));
    EXPECT_EQ(names(l->srvList), (std::vector<std::string>{"乙", "甲", "丙"}));

    // An empty list: no servers, none with a role; the recommendation stays.
    l->adLogin(std::string("songjiang"), std::string("Qz9_pw"));
    reply({{"status", 0}, {"slist", Json::array()}});
    EXPECT_TRUE(l->srvList.empty());
    EXPECT_TRUE(l->jsSrv.empty());
    EXPECT_EQ(l->tjSrv.value("mc", ""), "新聚义厅");

    // A recommendation given as a text "0" is no recommendation: it sorts below the
    // recommended 1, and an entry that is no record is no server.
    l->adLogin(std::string("songjiang"), std::string("Qz9_pw"));
    reply({{"status", 0},
           {"slist",
            {{{"mc", "丁"}, {"tj", "0"}, {"js", 0}, {"sj", 0}},
             7,
             "戊",
             {{"mc", "己"}, {"tj", 1}, {"js", 0}, {"sj", 0}}}}});
    EXPECT_EQ(names(l->srvList), (std::vector<std::string>{"己", "丁"}));
    EXPECT_EQ(l->tjSrv.value("mc", ""), "己");
}

TEST_F(LoginTest, FirstRecommendationOfAFreshLoadComesFromTheList) {
    start();
    auto l = login();
    EXPECT_TRUE(l->tjSrv.is_null());
    l->adLogin(std::string("songjiang"), std::string("Qz9_pw"));
    reply({{"status", 0}, {"slist", Json::array()}});
    EXPECT_TRUE(l->tjSrv.is_null());
    l->adLogin(std::string("songjiang"), std::string("Qz9_pw"));
    reply({{"status", 0}, {"slist", {{{"mc", "梁山泊"}, {"tj", true}, {"js", 0}, {"sj", 0}}}}});
    EXPECT_EQ(l->tjSrv.value("mc", ""), "梁山泊");
}
