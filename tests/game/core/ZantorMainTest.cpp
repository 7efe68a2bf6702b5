// The root's start-up exchange with a stand-in launcher on its status events, the
// plain events it dispatches, and the payment order it gives the channel SDK.
#include "CoreFixture.h"
#include "model/GameProxy.h"
#include "rt/Event.h"
#include "zantor_main.h"

namespace {

// Plays the launcher's side: answers every request at once from its flags and sends
// the four start-up codes after placing the root on the stage.
class StandInLauncher {
  public:
    std::string qv = "0", pay = "1", login = "0";
    std::string channel = "5";
    std::string loginRecord = "<status><uid>9</uid></status>";
    std::vector<std::string> sending;   // codes being dispatched, outermost first
    std::vector<rt::StatusEvent> heard; // the game's requests
    std::vector<std::string> plain;

    explicit StandInLauncher(std::shared_ptr<zantor_main> root) : root_(std::move(root)) {
        status_ = root_->listen(rt::ev::STATUS,
                                [this](rt::Event& e) { onStatus(static_cast<rt::StatusEvent&>(e)); });
        for (const char* type : {"extNewVersionFound", "extReloadGame", "extQuit"})
            events_ += root_->listen(type, [this](rt::Event& e) { plain.push_back(e.type()); });
    }

    void load() {
        rt::Stage::instance().addChild(root_);
        // The whole exchange hangs on this code: the root puts its questions while it is being
        // dispatched, and they are answered before the call returns.
        send("passjcid", channel);
        send("passapkvs", "0");
        if (login == "1") send("passSid", loginRecord);
        send("passQd", "pellow1_1");
    }

    void send(const std::string& code, const std::string& level) {
        sending.push_back(code);
        rt::StatusEvent e(code, level);
        // Everything that the root does in response happens inside this call, which is why the
        // code is pushed before it and popped after.
        root_->dispatch(e);
        sending.pop_back();
    }

  private:
    void onStatus(const rt::StatusEvent& e) {
        // Comparing with the innermost code is enough, since request and answer differ in case:
        // during askforqv a new request such as askForPay still gets through.
        if (!sending.empty() && sending.back() == e.code) return; // our own
        // Points at the members instead of copying them, so a test can change an answer up to the
        // moment it is asked for.
        const std::map<std::string, std::pair<std::string, std::string*>> answers{
            {"askForQV", {"askforqv", &qv}},
            {"askForPay", {"askforpay", &pay}},
            {"askForLogin", {"askforlogin", &login}},
        };
        static std::string empty;
        if (e.code == "askForRun") {
            // Recorded before the answer goes out. The answer can trigger further requests, and
            // recording afterwards would list those first.
            heard.push_back(e);
            send("run", empty);
            return;
        }
        auto it = answers.find(e.code);
        if (it == answers.end()) {
            // Requests without a prepared answer, such as sdkPay, are just kept for the test to
            // read.
            heard.push_back(e);
            return;
        }
        heard.push_back(e);
        send(it->second.first, *it->second.second);
    }

    std::shared_ptr<zantor_main> root_;
    rt::Listener status_;
    rt::Listeners events_;
};

std::vector<std::string> codes(const std::vector<rt::StatusEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(e.code);
    return out;
}

} // namespace

class CoreEntryTest : public CoreTest {
  protected:
    std::shared_ptr<zantor_main> root = std::make_shared<zantor_main>();
    // Declared after root because its initialiser already listens on it.
    StandInLauncher launcher{root};

    // A snapshot taken while STARTUP is being sent. SID and qd are statics that may be set later,
    // so reading them after load() would not show what start-up had to work with.
    struct AtStartup {
        int times = 0;
        std::vector<std::string> inside;
        std::optional<std::string> sid, qd;
    } atStartup;

    void SetUp() override {
        CoreTest::SetUp();
        auto r = record({GameFacade::STARTUP});
        r->onHear = [this](const mvc::Notification&) {
            ++atStartup.times;
            atStartup.inside = launcher.sending;
            atStartup.sid = zantor_main::SID;
            atStartup.qd = zantor_main::qd;
        };
    }
};

TEST_F(CoreEntryTest, FlagsStartAsDefaults) {
    EXPECT_TRUE(zantor_main::haspay);
    EXPECT_TRUE(zantor_main::haslogin);
    EXPECT_FALSE(zantor_main::hascenter);
    EXPECT_EQ(zantor_main::jcid, 0u);
    EXPECT_FALSE(zantor_main::SID);
    EXPECT_FALSE(zantor_main::qd);
}

TEST_F(CoreEntryTest, WithoutChannelLoginStartupRunsInsidePassjcid) {
    launcher.load();

    EXPECT_EQ(atStartup.times, 1);
    // With login at 0 the answer askforlogin makes the root ask to run at once, and run sends
    // STARTUP. All of it happens inside the dispatch of passjcid, so passQd has not come yet and
    // qd is still unset.
    EXPECT_EQ(atStartup.inside, (std::vector<std::string>{"passjcid", "askforlogin", "run"}));
    EXPECT_FALSE(atStartup.sid);
    EXPECT_FALSE(atStartup.qd);
    EXPECT_EQ(codes(launcher.heard),
              (std::vector<std::string>{"askForQV", "askForPay", "askForLogin", "askForRun"}));
    EXPECT_EQ(zantor_main::qd, "pellow1_1");
    EXPECT_EQ(zantor_main::jcid, 5u);
    EXPECT_FALSE(zantor_main::haslogin);
    // The background lies under the layers that startup laid on the root.
    ASSERT_TRUE(root->bk);
    EXPECT_EQ(root->bk->className(), "black");
    EXPECT_EQ(root->getChildIndex(root->bk.get()), 0);
    EXPECT_TRUE(root->getChildByName("r"));
}

TEST_F(CoreEntryTest, WithChannelLoginStartupRunsOnceInsidePassSid) {
    launcher.login = "1";
    launcher.load();

    EXPECT_EQ(atStartup.times, 1);
    // With login at 1 the root holds back its request to run until passSid brings the login
    // record. SID is therefore set when STARTUP goes out, while qd still is not.
    EXPECT_EQ(atStartup.inside, (std::vector<std::string>{"passSid", "run"}));
    EXPECT_EQ(atStartup.sid, launcher.loginRecord);
    EXPECT_FALSE(atStartup.qd);
    EXPECT_TRUE(zantor_main::haslogin);
    EXPECT_EQ(codes(launcher.heard),
              (std::vector<std::string>{"askForQV", "askForPay", "askForLogin", "askForRun"}));
}

TEST_F(CoreEntryTest, AnswersSetTheFlagsOnlyForOne) {
    // load() is left out here, so the codes can be sent one at a time without the start-up
    // sequence around them.
    rt::Stage::instance().addChild(root);
    struct Row {
        std::string level;
        bool on;
    };
    for (const Row& row : {Row{"1", true}, Row{"0", false}, Row{"", false}, Row{"yes", false}}) {
        launcher.send("askforqv", row.level);
        launcher.send("askforpay", row.level);
        EXPECT_EQ(zantor_main::hascenter, row.on) << row.level;
        EXPECT_EQ(zantor_main::haspay, row.on) << row.level;
    }
    // askforlogin with anything but "1" also asks to run.
    for (const Row& row : {Row{"1", true}, Row{"0", false}, Row{"", false}}) {
        launcher.heard.clear();
        launcher.send("askforlogin", row.level);
        EXPECT_EQ(zantor_main::haslogin, row.on) << row.level;
        EXPECT_EQ(codes(launcher.heard).size(), row.on ? 0u : 1u) << row.level;
    }
}

TEST_F(CoreEntryTest, ChannelNumberReadsAsUnsigned) {
    launcher.channel = "-1";
    launcher.load();
    // A negative number wraps round to 32 bits, so -1 becomes 4294967295. Text that is no number
    // reads as 0.
    EXPECT_EQ(zantor_main::jcid, 4294967295u);
    launcher.send("passjcid", "13");
    EXPECT_EQ(zantor_main::jcid, 13u);
    launcher.send("passjcid", "abc");
    EXPECT_EQ(zantor_main::jcid, 0u);
}

TEST_F(CoreEntryTest, UnknownCodesAndOtherCaseAreIgnored) {
    launcher.load();
    const int before = atStartup.times;
    // Codes are matched with their exact case: PassQd leaves qd alone, passsid sets no SID and Run
    // starts nothing a second time.
    launcher.send("PassQd", "other");
    launcher.send("passsid", "x");
    launcher.send("Run", "");
    EXPECT_EQ(zantor_main::qd, "pellow1_1");
    EXPECT_FALSE(zantor_main::SID);
    EXPECT_EQ(atStartup.times, before);
}

TEST_F(CoreEntryTest, ReloadQuitAndLeavingTheStageStopTheTimer) {
    launcher.load();
    auto game = facade().retrieve<GameProxy>(GameProxy::NAME);
    ASSERT_TRUE(game);
    // Starts as true, so the check below also fails if the event is not heard at all.
    bool runningAtEvent = true;
    // Looks at the timer from within the event: it has to be stopped before the dispatch, since a
    // launcher may act on the event right there.
    auto l = root->listen("extReloadGame", [&](rt::Event&) { runningAtEvent = game->timerRunning(); });
    game->startTimer();
    root->extReloadGame();
    EXPECT_FALSE(runningAtEvent);

    game->startTimer();
    root->extQuit();
    EXPECT_FALSE(game->timerRunning());

    root->extNewVersionFound();
    EXPECT_EQ(launcher.plain, (std::vector<std::string>{"extReloadGame", "extQuit", "extNewVersionFound"}));

    game->startTimer();
    // Leaving the stage has to stop the timer too, even without a reload or quit beforehand.
    rt::Stage::instance().removeChild(root);
    EXPECT_FALSE(game->timerRunning());
}

TEST_F(CoreEntryTest, RequestsToTheLauncher) {
    launcher.load();
    // Drops the four start-up requests, so the indexes below count from the first call of this
    // test.
    launcher.heard.clear();
    root->backToLogin();
    root->goQV();
    root->sdkPay("12", 34);
    ASSERT_EQ(codes(launcher.heard), (std::vector<std::string>{"sdkBackToLogin", "sdkUserCenter", "sdkPay"}));
    EXPECT_EQ(launcher.heard[0].level, "");
    EXPECT_EQ(launcher.heard[2].level, zantor_main::paymentOrder("12", 34));
}

TEST_F(CoreEntryTest, PaymentOrderByChannel) {
    GameProxy::FWQDM = "s1";
    GameProxy::TomPay = "tp7";
    GameProxy::sgpayurl = "http://sg.example/pay";
    GameProxy::brpayurl = "http://br.example/pay";
    struct Row {
        uint32_t jcid;
        std::string userid;
        std::string order;
    };
    // Channels 7, 11 and 13 add their own keys and the others get just the two common ones. The
    // user id goes out as a number: 12ab and an empty text give 0, not 12, and -7 keeps its sign.
    // The orders are compared as text, so the order of the keys counts as well.
    const std::vector<Row> rows{
        {7, "123", R"({"game_serverid":"s1","game_userid":123,"tompay":"tp7"})"},
        {11, "123",
         R"({"game_serverid":"s1","game_userid":123,"game_uid":456,"payurl":"http://br.example/pay"})"},
        {13, "123", R"({"game_serverid":"s1","game_userid":123,"sgpayurl":"http://sg.example/pay"})"},
        {5, "123", R"({"game_serverid":"s1","game_userid":123})"},
        {4294967295u, "123", R"({"game_serverid":"s1","game_userid":123})"},
        {5, "12ab", R"({"game_serverid":"s1","game_userid":0})"},
        {5, "", R"({"game_serverid":"s1","game_userid":0})"},
        {5, "-7", R"({"game_serverid":"s1","game_userid":-7})"},
    };
    for (const auto& row : rows) {
        zantor_main::jcid = row.jcid;
        EXPECT_EQ(zantor_main::paymentOrder(row.userid, 456), row.order) << row.jcid << " " << row.userid;
    }
}

TEST_F(CoreEntryTest, PaymentOrderWritesAnAbsentSettingAsNull) {
    zantor_main::jcid = 7;
    // FWQDM and TomPay are unset here and appear as the word null inside quotes, not as a JSON
    // null.
    EXPECT_EQ(zantor_main::paymentOrder("1", 2),
              R"({"game_serverid":"null","game_userid":1,"tompay":"null"})");
}

TEST_F(CoreEntryTest, PaymentOrderKeepsAQuoteInsideItsString) {
    // The value carries quotes and text that looks like further keys. Unescaped it would close its
    // string early and add a second game_userid of 999.
    GameProxy::FWQDM = R"(s1","game_userid":999,"x":")";
    GameProxy::brpayurl = "http://br.example/pay?a=\"b\"\\";
    zantor_main::jcid = 11;
    auto order = rt::Json::parse(zantor_main::paymentOrder("5", 6));
    std::vector<std::string> keys;
    for (const auto& [k, v] : order.items())
        keys.push_back(k);
    // Four keys and no x show that the quotes stayed inside their string. The parsed object keeps
    // the order in which the keys were written.
    EXPECT_EQ(keys, (std::vector<std::string>{"game_serverid", "game_userid", "game_uid", "payurl"}));
    EXPECT_EQ(order["game_serverid"], *GameProxy::FWQDM);
    EXPECT_EQ(order["game_userid"], 5);
    EXPECT_EQ(order["payurl"], *GameProxy::brpayurl);
}
