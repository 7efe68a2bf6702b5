// The account login screen: its checks, the remembered account and the channel
// layout.
#include "lang/view/AdLoginMediatorLang.h"
#include "support/LoginSteps.h"
#include "view/AdLoginMediator.h"

namespace {

// Drives the account login screen with taps and scripted replies, then reads back its fields, the
// request sent, the alert raised and the screen stack. A remembered account is seeded before
// bootToLogin, because the screen fills its fields as it comes up. A tap on the login button
// leaves a request pending until reply answers it, so its parameters can be looked at in between.
// Tests with several scenarios call TearDown and SetUp themselves, so that each starts from a new
// state.
class ScreensLogin : public LoginSteps {};

TEST_F(ScreensLogin, FirstScreenWithoutChannelLogin) {
    bootToLogin();
    EXPECT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
    need("r.loginUI");
    EXPECT_TRUE(field("r.loginUI.txt_mm")->displayAsPassword());
    // Frame 1 is the unticked box. With a remembered password the same button stands on frame 2.
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 1);
}

// The checks run in their order on the cleaned fields, which show the cleaned text.
TEST_F(ScreensLogin, ChecksInOrderOnCleanedFields) {
    struct Case {
        std::string zh, mm;
        std::string alert; // "" when the login is sent
        std::string shownZh, shownMm;
    };
    // The name is checked before the password: two empty fields give msg3, and only "ab" with a
    // blank password gets as far as msg4. Spaces go from inside the text as well as from its ends,
    // so " a b\r\n" is shown and sent as "ab".
    const std::vector<Case> cases = {
        {"", "", AdLoginMediatorLang::msg3, "", ""},
        {" \r\n ", "pw", AdLoginMediatorLang::msg3, "", "pw"},
        {"ab", "  ", AdLoginMediatorLang::msg4, "ab", ""},
        {" a b\r\n", " p w ", "", "ab", "pw"},
        {"宋 江", "\tx", "", "宋江", "\tx"}, // tabs stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zh + "|" + c.mm);
        // gtest has already run SetUp for this body and runs TearDown after it, so the pair stands
        // in this order: the old state goes first, and the last SetUp is left for gtest to undo.
        TearDown();
        SetUp();
        bootToLogin();
        setText("r.loginUI.txt_zh", c.zh);
        setText("r.loginUI.txt_mm", c.mm);
        tap("r.loginUI.btn_dlyx");
        EXPECT_EQ(textOf("r.loginUI.txt_zh"), c.shownZh);
        EXPECT_EQ(textOf("r.loginUI.txt_mm"), c.shownMm);
        if (c.alert.empty()) {
            // Fatal, because the lines below read the parameters of this pending request.
            ASSERT_NE(pending(), nullptr);
            EXPECT_EQ(task(), "drdyyhfuq");
            EXPECT_EQ(param("zh"), c.shownZh);
            EXPECT_EQ(param("mm"), c.shownMm);
            EXPECT_FALSE(alerts->heard(ReceiveServerEvent::RECEIVE_ERROR_TIP));
        } else {
            // A failed check ends before the request is built, so nothing may be pending beside
            // the alert.
            EXPECT_EQ(pending(), nullptr);
            EXPECT_EQ(lastAlertMsg(), c.alert);
            EXPECT_EQ(lastAlert().value("type", 0), 1);
        }
    }
}

TEST_F(ScreensLogin, RememberedAccountNameOnly) {
    remember("player1", "");
    bootToLogin();
    EXPECT_EQ(textOf("r.loginUI.txt_zh"), "player1");
    EXPECT_EQ(textOf("r.loginUI.txt_mm"), "");
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 1);
}

TEST_F(ScreensLogin, RememberedPasswordIsFilledButNeverShown) {
    remember("player1", "secret1");
    bootToLogin();
    auto* mm = field("r.loginUI.txt_mm");
    EXPECT_EQ(mm->text(), "secret1");
    EXPECT_TRUE(mm->displayAsPassword());
    // One asterisk stands for each of the seven characters of secret1, while text still returns
    // the password itself.
    EXPECT_EQ(mm->shownText(), "*******");
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 2);
}

TEST_F(ScreensLogin, WrongPasswordEmptiesBothFieldsAndUnticks) {
    // Both codes must clear the form and the record; the checks differ only in the message, msg1
    // for 1021 and msg2 for 1022.
    for (int code : {1021, 1022}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        remember("player1", "stale");
        bootToLogin();
        tap("r.loginUI.btn_dlyx");
        // Nothing was typed, so this shows that the refused password came from the record.
        ASSERT_EQ(param("mm"), "stale");
        reply({{"status", code}});
        EXPECT_EQ(textOf("r.loginUI.txt_zh"), "");
        EXPECT_EQ(textOf("r.loginUI.txt_mm"), "");
        EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 1);
        EXPECT_EQ(lastAlertMsg(), code == 1021 ? AdLoginMediatorLang::msg1 : AdLoginMediatorLang::msg2);
        EXPECT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
        // The record is gone: a screen built anew finds nothing.
        EXPECT_EQ(loginProxy()->getSoLoginInfo(), (rt::Json{{"zh", ""}, {"mm", ""}}));
    }
}

TEST_F(ScreensLogin, OtherRefusalsChangeNothing) {
    remember("player1", "pw");
    bootToLogin();
    tap("r.loginUI.btn_dlyx");
    // 1001 is neither of the two password codes, so the name and the tick stay for another try.
    reply({{"status", 1001}});
    EXPECT_EQ(textOf("r.loginUI.txt_zh"), "player1");
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 2);
    EXPECT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
}

// The tick goes with the login: on, a successful login is remembered; flipped off,
// the record is erased before the login is sent.
TEST_F(ScreensLogin, TickDecidesWhatIsRemembered) {
    bootToLogin();
    tap("r.loginUI.btn_sfjz");
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 2);
    loginWith(servers(1), "player9", "pw9");
    // Read only after loginWith has brought the login to its successful reply, which is when the
    // record must hold the new account.
    EXPECT_EQ(loginProxy()->getSoLoginInfo(), (rt::Json{{"zh", "player9"}, {"mm", "pw9"}}));
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "AdSrvMediator"}));

    TearDown();
    SetUp();
    remember("player1", "pw");
    bootToLogin();
    tap("r.loginUI.btn_sfjz");
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 1);
    tap("r.loginUI.btn_dlyx");
    // This login gets no reply, so the empty record cannot be the work of the server's answer.
    EXPECT_EQ(loginProxy()->getSoLoginInfo(), (rt::Json{{"zh", ""}, {"mm", ""}}));
}

TEST_F(ScreensLogin, SuccessPushesServerChoiceAndLoginScreenGoes) {
    bootToLogin();
    loginWith(servers(2));
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "AdSrvMediator"}));
    // The stack still names the login screen although its mediator is gone: an entry below the top
    // is a place to go back to, not a living screen.
    EXPECT_FALSE(facade().hasMediator(AdLoginMediator::NAME));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"chooseSrvUi"});
}

TEST_F(ScreensLogin, ButtonsOpenTheirScreensAndQuitAsks) {
    bootToLogin();
    for (const char* screen : {"AdFindPwMediator", "AdRegistMediator", "AdEditPwMediator"})
        if (!ScreenRegistry::hasScreen(screen)) standIn(screen);
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"btn_zhmm", "AdFindPwMediator"}, {"btn_zczh", "AdRegistMediator"}, {"btn_xgzl", "AdEditPwMediator"}};
    for (const auto& [button, screen] : buttons) {
        SCOPED_TRACE(button);
        tap("r.loginUI." + button);
        EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", screen}));
        // Level 0 returns to the bottom of the stack. Without it the next button's screen would
        // come on top of this one and the two-entry check would fail.
        facade().sendNotification(GameFacade::SWITCH_WINDOW, rt::Json{{"showLevel", 0}});
        settle();
        ASSERT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
    }
    tap("r.loginUI.btn_tc");
    const auto body = lastAlert();
    // Quitting raises a question of type 2, where the failed checks raise type 1, and the tag
    // tells the receiver which question was answered.
    EXPECT_EQ(body.value("type", 0), 2);
    EXPECT_EQ(body.value("msg", ""), AdLoginMediatorLang::msg5);
    EXPECT_EQ(body.value("tag", ""), "extBackKeyDown");
    EXPECT_EQ(body.value("top", 0), 1);
}

TEST_F(ScreensLogin, ChannelElevenKeepsLoginRegisterAndQuit) {
    bootToLogin(0);
    const auto* xgzl = need("r.loginUI.btn_xgzl");
    const auto* zhmm = need("r.loginUI.btn_zhmm");
    // The positions are copied as plain values before TearDown, so the comparison at the end does
    // not reach through pointers into the first screen.
    const rt::Point xgzlAt{xgzl->x(), xgzl->y()}, zhmmAt{zhmm->x(), zhmm->y()};
    for (const char* b : {"btn_dlyx", "btn_zhmm", "btn_zczh", "btn_xgzl", "btn_tc"})
        EXPECT_TRUE(shown(std::string("r.loginUI.") + b)) << b;

    TearDown();
    SetUp();
    bootToLogin(11);
    EXPECT_FALSE(shown("r.loginUI.btn_xgzl"));
    EXPECT_FALSE(shown("r.loginUI.btn_zhmm"));
    EXPECT_TRUE(shown("r.loginUI.btn_dlyx"));
    EXPECT_TRUE(shown("r.loginUI.btn_zczh"));
    EXPECT_TRUE(shown("r.loginUI.btn_tc"));
    const auto* zczh = need("r.loginUI.btn_zczh");
    const auto* tc = need("r.loginUI.btn_tc");
    // The two buttons that stay move into the places of the two hidden ones: btn_zczh to where
    // btn_xgzl was on channel 0, and btn_tc to where btn_zhmm was.
    EXPECT_EQ((rt::Point{zczh->x(), zczh->y()}), xgzlAt);
    EXPECT_EQ((rt::Point{tc->x(), tc->y()}), zhmmAt);
}

} // namespace
