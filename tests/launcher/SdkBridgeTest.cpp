// The SDK's records, the login button and the start-up exchange as the module
// sees it.
#include "LauncherFixture.h"

class LauncherSdk : public LauncherTest {};

// One start-up record and the launcher state expected after it. The level is the raw text handed
// to the status event, so a case may also hold text that does not parse.
struct InitCase {
    const char* name;
    std::string level;
    size_t logins;     // SDK login calls the record makes
    bool moduleLoaded; // chosen at once
    bool haslogin, haspay, hascenter;
    // Stays -1 when the record fails or cannot be parsed, and is 0 when a successful record
    // carries no jcid.
    int jcid;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of a
// dump of its bytes.
void PrintTo(const InitCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the case table, which is built outside any test object, access to the fixture's static
// record builder.
std::string initRecord(const std::vector<std::pair<std::string, std::string>>& fields) {
    return LauncherTest::recordOf(fields);
}

class LauncherInitRecord : public LauncherTest, public ::testing::WithParamInterface<InitCase> {};

// The record is emitted only after start() has made its single Init call, and settle() runs before
// the state is read, because a case may lead to a login call or to a module load.
TEST_P(LauncherInitRecord, Table) {
    const InitCase& c = GetParam();
    installModule();
    start();
    ASSERT_EQ(sdk->count("Init"), 1u);
    sdk->emitStatus("SDKInit", c.level);
    settle();
    EXPECT_EQ(sdk->count("Login"), c.logins);
    EXPECT_EQ(view().moduleShown(), c.moduleLoaded);
    EXPECT_EQ(view().haslogin, c.haslogin);
    EXPECT_EQ(view().haspay, c.haspay);
    EXPECT_EQ(view().hascenter, c.hascenter);
    EXPECT_EQ(view().jcid, c.jcid);
}

// Only haslogin "0" skips the login and loads the module at once; a missing value, "1" and "2" all
// ask for a login. The haspay field counts only beside haslogin "0" or "1": NoHaslogin sends
// haspay "0" and still ends with true, while Haslogin0 ends with false. Beside haslogin "1" a
// missing haspay gives false, as in NoJcid. A failure code leaves every value at its default, so
// its jcid 5 is not taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherInitRecord,
    ::testing::Values(
        InitCase{"NoHaslogin", initRecord({{"code", "0"}, {"jcid", "5"}, {"haspay", "0"}}), 1, false, true,
                 true, false, 5},
        InitCase{"Haslogin0",
                 initRecord(
                     {{"code", "0"}, {"jcid", "5"}, {"haslogin", "0"}, {"haspay", "0"}, {"hascenter", "1"}}),
                 0, true, false, false, true, 5},
        InitCase{"Haslogin1", initRecord({{"code", "0"}, {"jcid", "5"}, {"haslogin", "1"}, {"haspay", "1"}}),
                 1, false, true, true, false, 5},
        InitCase{"HasloginNeither",
                 initRecord({{"code", "0"}, {"jcid", "5"}, {"haslogin", "2"}, {"haspay", "0"}}), 1, false,
                 true, true, false, 5},
        InitCase{"NoJcid", initRecord({{"code", "0"}, {"haslogin", "1"}}), 1, false, true, false, false, 0},
        InitCase{"FailureCode", initRecord({{"code", "-1"}, {"jcid", "5"}, {"haslogin", "0"}}), 0, false,
                 true, true, false, -1},
        InitCase{"NotXml", "<root><code>0</code", 0, false, true, true, false, -1}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

// The whole log is compared, so the order of the calls counts as well as their values. Without a
// channel login there is no passSid, and passapkvs comes after the module has started.
TEST_F(LauncherSdk, StartUpCodesWithoutAChannelLogin) {
    installModule();
    bootWithoutLogin("7");
    EXPECT_EQ(gameLog(), "added;askforqv=0;askforpay=1;passjcid=7;askforlogin=0;run=;started;passapkvs=0;"
                         "passQd=pellow1_1;");
    EXPECT_EQ(gameLoads(), "1");
    EXPECT_TRUE(view().loginButton().visible()) << "made visible at the end of every load";
    EXPECT_FALSE(view().backgroundImage().visible());
    EXPECT_TRUE(view().pattern()->visible());
    tapOn(view().loginButton());
    EXPECT_EQ(sdk->count("Login"), 0u) << "the pattern and the module lie in front of the button";
}

// With a channel login the module waits for the login record, then gets passapkvs and passSid
// before run. The sid is the complete record, not the bare uid.
TEST_F(LauncherSdk, StartUpCodesWithAChannelLoginAndAnotherLoginWhileShown) {
    installModule();
    start();
    sdkInit({{"code", "0"}, {"jcid", "3"}, {"haslogin", "1"}, {"haspay", "0"}, {"hascenter", "1"}});
    EXPECT_FALSE(view().moduleShown());
    sdkLogin("u1");
    const std::string first = record({{"code", "0"}, {"uid", "u1"}});
    EXPECT_EQ(gameLog(), "added;askforqv=1;askforpay=0;passjcid=3;askforlogin=1;passapkvs=0;passSid=" +
                             first + ";run=;started;passQd=pellow1_1;");
    // Kept before the second login, which replaces the module; afterwards the old name can no
    // longer be asked from the view.
    const std::string mapped = view().module()->mappedName();

    sdkLogin("u2");
    ASSERT_TRUE(view().moduleShown());
    EXPECT_NE(view().module()->mappedName(), mapped);
    EXPECT_FALSE(rt::isMapped(mapped));
    // The count still reads 1 after the second module has come up under another mapped name.
    EXPECT_EQ(gameLoads(), "1");
    EXPECT_NE(gameLog().find("passSid=" + record({{"code", "0"}, {"uid", "u2"}})), std::string::npos);
    EXPECT_EQ(view().sid, record({{"code", "0"}, {"uid", "u2"}}));
}

// The first jcid wins: 7 stays although the later record says 9. The other fields are taken over,
// so haspay turns false and the new module is told askforqv=1 and askforpay=0.
TEST_F(LauncherSdk, ASecondInitRecordKeepsTheChannelAndReplacesAShownModule) {
    installModule();
    bootWithoutLogin("7");
    const std::string mapped = view().module()->mappedName();
    sdkInit({{"code", "0"}, {"jcid", "9"}, {"haslogin", "0"}, {"haspay", "0"}, {"hascenter", "1"}});
    EXPECT_EQ(view().jcid, 7);
    EXPECT_FALSE(view().haspay);
    ASSERT_TRUE(view().moduleShown());
    EXPECT_FALSE(rt::isMapped(mapped)) << "two modules at once";
    EXPECT_EQ(gameLog(), "added;askforqv=1;askforpay=0;passjcid=7;askforlogin=0;run=;started;passapkvs=0;"
                         "passQd=pellow1_1;");

    // Neither of the earlier records asked for a login, so this one makes the first SDK call.
    sdkInit({{"code", "0"}, {"jcid", "9"}, {"haslogin", "1"}});
    EXPECT_EQ(sdk->count("Login"), 1u);
}

// The two steps pin the limit: hidden at 29999 ms, visible at 30000 ms. No SDK record is emitted
// in between, and the button still leads to a login call.
TEST_F(LauncherSdk, TheLoginButtonShowsAfterThirtySecondsWhateverHappened) {
    installModule();
    start();
    rt::Loop::instance().advance(29999);
    EXPECT_FALSE(view().loginButton().visible());
    rt::Loop::instance().advance(1);
    EXPECT_TRUE(view().loginButton().visible());
    tapOn(view().loginButton());
    EXPECT_EQ(sdk->count("Login"), 1u);
}

TEST_F(LauncherSdk, AnExtensionThatCannotStartIsIgnored) {
    // Registered before start(), so that the launcher meets a factory that yields no extension.
    // The listener below also has to be in place by then, because the failure is reported during
    // the start.
    rt::ChannelSdk::registerExtension(SDKExtension::EXTENSION_ID, [](const std::string&) { return nullptr; });
    std::vector<std::string> heard;
    auto l = SDKExtension::getInstance().listen(
        rt::ev::STATUS, [&](rt::Event& e) { heard.push_back(static_cast<rt::StatusEvent&>(e).level); });
    installModule();
    start();
    ASSERT_EQ(heard.size(), 1u);
    auto failure = rt::parseXmlRecord(heard[0]);
    ASSERT_TRUE(failure.ok());
    EXPECT_EQ(failure->get("code"), "-1");
    // The failure record carries a jcid of its own, but its code is -1, so the view keeps -1 just
    // as in the FailureCode case above.
    EXPECT_EQ(failure->get("jcid"), "10");
    EXPECT_EQ(failure->get("message"), "SDK初始化失败，请检查网络联接");
    EXPECT_FALSE(view().moduleShown());
    EXPECT_EQ(view().jcid, -1);
    rt::Loop::instance().advance(30000);
    EXPECT_TRUE(view().loginButton().visible());
    tapOn(view().loginButton());
    EXPECT_FALSE(view().moduleShown());
}

TEST_F(LauncherSdk, TheGamesRequestsReachTheSdk) {
    installModule();
    bootWithoutLogin();
    // The event's text has to arrive at the SDK unchanged, as the argument of the Pay call.
    gameRoot()->dispatch(rt::StatusEvent("test:pay", "{\"game_serverid\":\"s1\"}"));
    ASSERT_EQ(sdk->count("Pay"), 1u);
    EXPECT_EQ(sdk->calls().back().argument, "{\"game_serverid\":\"s1\"}");

    gameRoot()->dispatch(rt::StatusEvent("test:quit", ""));
    EXPECT_EQ(quits, std::vector<int>{0});
}
