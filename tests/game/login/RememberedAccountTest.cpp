// The remembered account on the device: when it is written or erased, that its
// password never lies there in the clear, and that an older plain record is read
// and protected at its next write.
#include <functional>

#include "LoginFixture.h"
#include "rt/SecretStore.h"

namespace {

const Json kept{{"zh", "linchong"}, {"mm", "Bao_zi_tou"}};
const Json erased{{"zh", ""}, {"mm", ""}};

} // namespace

class RememberedAccountTest : public LoginTest {
  protected:
    // The device remembers linchong, as a ticked login left it.
    void remember() {
        login()->adLogin(std::string("linchong"), std::string("Bao_zi_tou"), true);
        reply({{"status", 0}, {"userId", "1"}, {"slist", Json::array()}});
        ASSERT_EQ(login()->getSoLoginInfo(), kept);
    }
    // A relogin's account login, started the way the connection starts it.
    void reloginReplied(double status) {
        conn()->relogin = true;
        static_cast<LoginHooks&>(*login()).adLogin(user()->userName, user()->passWord);
        EXPECT_EQ(login()->getSoLoginInfo(), kept) << "nothing is erased before a relogin's login";
        reply({{"status", status}, {"userId", "1"}, {"slist", Json::array()}});
    }
};

TEST_F(RememberedAccountTest, TransitionsOfTheRecord) {
    start();
    struct Row {
        std::string what;
        std::function<void()> act;
        Json after;
    };
    auto adLogin = [this](bool tick, double status, const std::string& zh = "songjiang") {
        login()->adLogin(zh, std::string("Ji_shi_yu"), tick);
        if (!tick) {
            EXPECT_EQ(login()->getSoLoginInfo(), erased) << "erased before the request is answered";
        }
        reply({{"status", status}, {"userId", "1"}, {"slist", Json::array()}});
    };
    auto changePassword = [](const std::string& zh) { login()->rememberNewPassword(zh, "Xin_mi_ma"); };
    const Json songjiang{{"zh", "songjiang"}, {"mm", "Ji_shi_yu"}};
    const std::vector<Row> rows{
        {"no tick, accepted", [&] { adLogin(false, 0); }, erased},
        {"no tick, refused for another reason", [&] { adLogin(false, 1001); }, erased},
        {"tick, accepted", [&] { adLogin(true, 0); }, songjiang},
        {"tick, refused for another reason", [&] { adLogin(true, 1001); }, kept},
        {"tick, wrong account", [&] { adLogin(true, 1021); }, erased},
        {"tick, wrong password", [&] { adLogin(true, 1022); }, erased},
        {"relogin accepted", [&] { reloginReplied(0); }, kept},
        {"relogin refused 1021", [&] { reloginReplied(1021); }, erased},
        {"relogin refused 1022", [&] { reloginReplied(1022); }, erased},
        {"relogin refused otherwise", [&] { reloginReplied(1001); }, kept},
        {"password changed for it", [&] { changePassword("linchong"); },
         Json{{"zh", "linchong"}, {"mm", "Xin_mi_ma"}}},
        {"password changed for another account", [&] { changePassword("songjiang"); }, kept},
        {"registration",
         [&] {
             login()->adRegist("wusong", "tiger_9");
             reply({{"status", 0}, {"userId", "2"}, {"slist", Json::array()}});
         },
         kept},
        {"password reset",
         [&] {
             login()->resetPassword("linchong", "123456", "Xin_mi_ma");
             reply({{"status", 0}});
         },
         kept},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        conn()->relogin = false;
        remember();
        row.act();
        EXPECT_EQ(login()->getSoLoginInfo(), row.after);
    }
}

TEST_F(RememberedAccountTest, PasswordNeverLiesInTheStoreInTheClear) {
    start();
    remember();
    login()->rememberNewPassword("linchong", "Xin_mi_ma");
    std::string file = storeFile();
    EXPECT_NE(file.find("linchong"), std::string::npos) << "the account name is kept plain";
    EXPECT_EQ(file.find("Bao_zi_tou"), std::string::npos);
    EXPECT_EQ(file.find("Xin_mi_ma"), std::string::npos);
    rt::KeyValueStore store(LoginProxy::STORE);
    EXPECT_TRUE(rt::SecretStore::isProtected(store.value("mm")));
    EXPECT_EQ(login()->getSoLoginInfo()["mm"], "Xin_mi_ma");
}

TEST_F(RememberedAccountTest, PlainPasswordOfAnOlderRecordIsReadAndProtectedAtTheNextWrite) {
    seedStore({{"zh", "linchong"}, {"mm", "Bao_zi_tou"}});
    start();
    EXPECT_EQ(login()->getSoLoginInfo(), kept);
    // The login screen offers it as it was.
    login()->adLogin(std::string("linchong"), std::string("Bao_zi_tou"), true);
    reply({{"status", 0}, {"userId", "1"}, {"slist", Json::array()}});
    EXPECT_EQ(storeFile().find("Bao_zi_tou"), std::string::npos);
    EXPECT_EQ(login()->getSoLoginInfo(), kept);
}

TEST_F(RememberedAccountTest, RecordWithOnlyAnAccountOrAnUnreadablePassword) {
    seedStore({{"zh", "linchong"}});
    start();
    EXPECT_EQ(login()->getSoLoginInfo(), (Json{{"zh", "linchong"}, {"mm", ""}}));
    remember();
    // Another device's key (or a damaged value) opens nothing: no password, no crash.
    std::filesystem::remove(rt::Files::storageFile("secret.key"));
    EXPECT_EQ(login()->getSoLoginInfo(), (Json{{"zh", "linchong"}, {"mm", ""}}));
}

TEST_F(RememberedAccountTest, DamagedProtectedPasswordIsNoPassword) {
    start();
    remember(); // a key exists: what follows is damaged, not from another device
    // Whatever follows the protected prefix, the value is never taken for a plain
    // password: it would be filled in and sent to the account server.
    for (const char* stored : {"sb1:", "sb1:!!!!", "sb1:aGk=", "sb1:not base64 at all"}) {
        SCOPED_TRACE(stored);
        seedStore({{"zh", "linchong"}, {"mm", stored}});
        EXPECT_EQ(login()->getSoLoginInfo(), (Json{{"zh", "linchong"}, {"mm", ""}}));
    }
}
