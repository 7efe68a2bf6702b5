// The account screens above the account login: registration, password change with
// its phone panel, and password recovery: their checks in order, what they send,
// what the answers do, and the remembered account.
#include <tuple>

#include "lang/view/AdEditPwMediatorLang.h"
#include "lang/view/AdFindPwMediatorLang.h"
#include "lang/view/AdRegistMediatorLang.h"
#include "support/LoginSteps.h"
#include "view/AdFindPwMediator.h"

namespace {

using Names = std::vector<std::string>;

// Drives the account forms reached from the login screen through simulated typing and taps, then
// compares alerts, field contents and the outgoing request with what is expected. A test goes
// through open(), which boots to the login and taps the button of the wanted screen, then fill(),
// and then either reads the refusing alert or answers the pending request with reply(). The screen
// state, the alert log, the request list and the stored account come from the base fixture and
// persist between steps of one test. Loops therefore either restart the fixture by hand or clear
// the log and count requests anew for each case.
class ScreensAccount : public LoginSteps {
  protected:
    // From the account login, the screen behind the button.
    void open(const std::string& button, const std::string& screen) {
        bootToLogin();
        tap("r.loginUI." + button);
        // A fatal assertion returns from open() only, so after a failure here the calling test
        // still runs on.
        ASSERT_EQ(stack(), (Names{"AdLoginMediator", screen}));
    }
    // Fields set as a player types them, then the button tapped.
    void fill(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& button) {
        for (const auto& [path, text] : fields)
            setText(path, text);
        tap(button);
    }
    // Counts requests since the fixture started, so tests compare it before and after a tap to
    // tell a refusal from a sending.
    size_t sent() const { return http().requests().size(); }
};

// Paths begin with the layer, here r, and go down through the nested instance names to the
// control.
constexpr const char* kRegZh = "r.registUi.txt_zh";
constexpr const char* kRegMm = "r.registUi.txt_mm";
constexpr const char* kRegQr = "r.registUi.txt_qrmm";
constexpr const char* kRegSj = "r.registUi.txt_sj";
constexpr const char* kRegBtn = "r.registUi.btn_zc";

// One open form serves the whole table. That works because fill() overwrites the four fields for
// each row, and a refused or answered row leaves the form open for the next.
TEST_F(ScreensAccount, RegistrationChecksInTheirOrder) {
    using L = AdRegistMediatorLang;
    struct Row {
        std::string zh, mm, qrmm, sj;
        std::string refusal;   // "" when sent
        Names emptied;         // fields emptied by the refusal
        std::string phoneSent; // "" when no `e` goes out
    };
    // Several rows break two rules at once, which pins the order of the checks. In the second, the
    // empty password also differs from "x", yet msg3 comes and not the mismatch text msg6; in the
    // third, the empty repeat gives msg4 for the same reason. The four Chinese characters are
    // refused with msg5 although "abcd", also four long, passes.
    const std::vector<Row> rows{
        {"", "pw_01", "pw_01", "", L::msg2, {}, ""},
        {"songjiang", "", "x", "", L::msg3, {}, ""},
        {"songjiang", "pw_01", "", "", L::msg4, {}, ""},
        {"abc", "pw_01", "pw_01", "", L::msg5, {kRegZh}, ""},         // 3 characters
        {"abcdefghijk", "pw_01", "pw_01", "", L::msg5, {kRegZh}, ""}, // 11
        {"宋江宋江", "pw_01", "pw_01", "", L::msg5, {kRegZh}, ""},
        {"abcd", "pw_01", "pw_01", "", "", {}, ""},       // 4
        {"abcdefghij", "pw_01", "pw_01", "", "", {}, ""}, // 10
        {"a_b_c", "pw_01", "pw_01", "", "", {}, ""},      // the underscore passes
        // The trailing space is cleaned from the first password only.
        {"songjiang", "pw_01 ", "pw_01 ", "", L::msg6, {kRegMm, kRegQr}, ""},
        {"songjiang", "abc", "abc", "", L::msg7, {kRegMm, kRegQr}, ""},
        {"songjiang", "pw_01", "pw_01", "12345678901", L::msg8, {kRegSj}, ""},
        {"songjiang", "pw_01", "pw_01", "13812345678", "", {}, "13812345678"},
        // Passes the phone rule, yet is longer than 11: not sent.
        {"songjiang", "pw_01", "pw_01", "13812345678x", "", {}, ""},
        {"song jiang", "pw_01", "pw_01", "", "", {}, ""},
    };
    open("btn_zczh", "AdRegistMediator");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zh + " / " + row.mm + " / " + row.sj);
        const size_t before = sent();
        // Without this, a row that raised no alert would still find the message of an earlier one.
        alerts->log.clear();
        fill({{kRegZh, row.zh}, {kRegMm, row.mm}, {kRegQr, row.qrmm}, {kRegSj, row.sj}}, kRegBtn);
        // A refusal must show its text and leave the request count unchanged; only the fields
        // named in the row have to be empty afterwards.
        if (!row.refusal.empty()) {
            EXPECT_EQ(lastAlertMsg(), row.refusal);
            EXPECT_EQ(sent(), before);
            for (const auto& path : row.emptied)
                EXPECT_EQ(textOf(path), "") << path;
            closeAlert();
            continue;
        }
        // Fatal, because the lines below read the pending request and would have none to look at
        // if nothing had been sent.
        ASSERT_EQ(sent(), before + 1);
        EXPECT_EQ(task(), "zcdyyhfuw");
        // The expected account is computed with the game's own trim, so this row checks that the
        // cleaned text is both sent and written back to the field, not what trim itself yields.
        EXPECT_EQ(param("zh"), TimeFormater::trim(row.zh));
        EXPECT_EQ(textOf(kRegZh), TimeFormater::trim(row.zh)) << "cleaned in place";
        EXPECT_EQ(param("mm"), row.mm);
        // Presence is checked apart from the value, since a missing `e` and an empty one would
        // both read as "" through param().
        EXPECT_EQ(pending()->has("e"), !row.phoneSent.empty());
        EXPECT_EQ(param("e"), row.phoneSent);
        // Status 1030 refuses the account, which keeps the form in place for the next row; a
        // success would cover it with the success clip.
        reply({{"status", 1030}});
        closeAlert();
    }
}

TEST_F(ScreensAccount, RegisteredAccountShownThenTheServerChoiceOnce) {
    open("btn_zczh", "AdRegistMediator");
    fill({{kRegZh, "wusong01"}, {kRegMm, "pw_1234"}, {kRegQr, "pw_1234"}}, kRegBtn);
    reply({{"status", 1030}, {"message", "该帐户已经存在"}});
    EXPECT_EQ(lastAlertMsg(), AdRegistMediatorLang::msg1);
    closeAlert();

    // Nothing is retyped, so this second sending also shows that the refusal left the fields
    // filled.
    tap(kRegBtn);
    reply({{"status", 0},
           {"userId", "A9"},
           {"token", "T9"},
           {"slist", rt::Json::array({server("s1", "h1", 1, 1)})}});
    EXPECT_EQ(textOf("r.registUi.registOkUi.txt_zh"), "wusong01");
    EXPECT_FALSE(tappable(kRegBtn)) << "the form lies under the success clip";
    EXPECT_EQ(userInfo()->authUserid, std::optional<std::string>("A9"));
    auto* ok = need("r.registUi.registOkUi.btn_ok");
    // Holds the button across the tap, because the second press goes through the raw pointer after
    // the screen has moved on.
    auto keep = ok->self();
    tap("r.registUi.registOkUi.btn_ok");
    rt::MouseEvent again(rt::ev::CLICK, 0, 0);
    // Dispatched straight to the button, not looked up by path again. If it were answered, a
    // second AdSrvMediator could appear on the stack compared below.
    ok->dispatch(again); // a second press, answered no more
    settle();
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "AdRegistMediator", "AdSrvMediator"}));
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_tj.txt_name"), "s1");
    EXPECT_EQ(loginProxy()->getSoLoginInfo(), (rt::Json{{"zh", ""}, {"mm", ""}})) << "nothing remembered";
}

TEST_F(ScreensAccount, BackFromEachScreenBringsANewLoginScreen) {
    for (const auto& [button, screen, back] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"btn_zczh", "AdRegistMediator", "r.registUi.btn_fh"},
             {"btn_xgzl", "AdEditPwMediator", "r.editPasswordUi.btn_fh"},
             {"btn_zhmm", "AdFindPwMediator", "r.passwordUi.btn_fh"}}) {
        SCOPED_TRACE(screen);
        // The framework has already run SetUp once and will run TearDown at the end, so calling
        // them in this order keeps the pairs balanced while each pass gets a fresh fixture.
        TearDown();
        SetUp();
        // Must come before open(), which boots to the login screen that fills its account field
        // from the storage.
        remember("player1", "");
        open(button, screen);
        tap(back);
        EXPECT_EQ(stack(), Names{"AdLoginMediator"});
        EXPECT_EQ(layer("r"), Names{"loginUI"});
        EXPECT_EQ(textOf("r.loginUI.txt_zh"), "player1") << "filled from the storage again";
    }
}

TEST_F(ScreensAccount, EveryPasswordFieldIsMasked) {
    const std::vector<std::tuple<std::string, std::string, Names>> screens{
        {"btn_zczh", "AdRegistMediator", {kRegMm, kRegQr}},
        {"btn_xgzl",
         "AdEditPwMediator",
         {"r.editPasswordUi.txt_PW", "r.editPasswordUi.txt_newPW", "r.editPasswordUi.txt_rePW"}},
        {"btn_zhmm", "AdFindPwMediator", {"r.passwordUi.mc_cz.txt_newPW", "r.passwordUi.mc_cz.txt_rePW"}}};
    for (const auto& [button, screen, fields] : screens) {
        SCOPED_TRACE(screen);
        TearDown();
        SetUp();
        open(button, screen);
        for (const auto& path : fields) {
            setText(path, "pw_9");
            EXPECT_TRUE(field(path)->displayAsPassword()) << path;
            // The flag alone would not show what is drawn, so the visible text is compared too:
            // the four characters of "pw_9" give four stars.
            EXPECT_EQ(field(path)->shownText(), "****") << path;
        }
    }
}

constexpr const char* kEdZh = "r.editPasswordUi.txt_ZH";
constexpr const char* kEdPw = "r.editPasswordUi.txt_PW";
constexpr const char* kEdNew = "r.editPasswordUi.txt_newPW";
constexpr const char* kEdRe = "r.editPasswordUi.txt_rePW";
constexpr const char* kEdOk = "r.editPasswordUi.btn_ok";
constexpr const char* kPanel = "r.editPasswordUi.mc_sj";

TEST_F(ScreensAccount, PasswordChangeChecksInTheirOrder) {
    using L = AdEditPwMediatorLang;
    struct Row {
        std::string zh, pw, next, again, refusal;
        bool emptiesNew;
    };
    // Rows with one empty password also hold two unequal ones, so msg5 and msg6 show that the
    // emptiness checks precede the mismatch check, msg7. In the last row all four texts lose their
    // spaces, the repeat included, so "pw_02 " and " pw_02" match; registration cleans only its
    // first password.
    const std::vector<Row> rows{
        {"", "a", "pw_02", "pw_02", L::msg3, false},       {"player1", "", "pw_02", "pw_02", L::msg4, false},
        {"player1", "a", "", "pw_02", L::msg5, false},     {"player1", "a", "pw_02", "", L::msg6, false},
        {"player1", "a", "pw_02", "pw_03", L::msg7, true}, {"player1", "a", "abc", "abc", L::msg8, true},
        {"player 1", " a", "pw_02 ", " pw_02", "", false}, // cleaned: the current password keeps no rule
    };
    open("btn_xgzl", "AdEditPwMediator");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.zh + " / " + row.next + " / " + row.again);
        const size_t before = sent();
        alerts->log.clear();
        fill({{kEdZh, row.zh}, {kEdPw, row.pw}, {kEdNew, row.next}, {kEdRe, row.again}}, kEdOk);
        if (!row.refusal.empty()) {
            EXPECT_EQ(lastAlertMsg(), row.refusal);
            EXPECT_EQ(sent(), before);
            // A field can be empty because the refusal cleared it or because the row typed
            // nothing. In the third row next is "", so this field is expected empty although
            // emptiesNew is false, while the repeat keeps "pw_02".
            EXPECT_EQ(textOf(kEdNew).empty(), row.emptiesNew || row.next.empty());
            EXPECT_EQ(textOf(kEdRe).empty(), row.emptiesNew || row.again.empty());
            closeAlert();
            continue;
        }
        // This request gets no reply, so a row added after the last one would begin with it still
        // pending.
        ASSERT_EQ(sent(), before + 1);
        EXPECT_EQ(task(), "xgmm");
        EXPECT_EQ(param("zh"), "player1");
        EXPECT_EQ(param("mm"), "a");
        EXPECT_EQ(param("xmm"), "pw_02");
    }
}

TEST_F(ScreensAccount, PhonePanelOnlyAfterTheSuccessAlertAndOnlyWithoutABoundPhone) {
    // With bdsj 0 the panel opens once the success alert is closed; with 1 it stays hidden.
    for (int bound : {0, 1}) {
        SCOPED_TRACE(bound);
        TearDown();
        SetUp();
        open("btn_xgzl", "AdEditPwMediator");
        EXPECT_FALSE(shown(kPanel));
        fill({{kEdZh, "player1"}, {kEdPw, "secret1"}, {kEdNew, "pw_02"}, {kEdRe, "pw_02"}}, kEdOk);
        reply({{"status", 0}, {"bdsj", bound}});
        for (const char* path : {kEdZh, kEdPw, kEdNew, kEdRe})
            EXPECT_EQ(textOf(path), "") << path;
        EXPECT_EQ(lastAlertMsg(), AdEditPwMediatorLang::msg1);
        EXPECT_EQ(lastAlert().value("tag", ""), "xgcg");
        EXPECT_FALSE(shown(kPanel)) << "not before the alert is closed";
        closeAlert();
        EXPECT_EQ(shown(kPanel), bound == 0);
    }

    // The panel: a wrong number keeps its text; a right one binds it with the new
    // password.
    const std::string sj = std::string(kPanel) + ".txt_sj";
    TearDown();
    SetUp();
    open("btn_xgzl", "AdEditPwMediator");
    fill({{kEdZh, "player1"}, {kEdPw, "secret1"}, {kEdNew, "pw_02"}, {kEdRe, "pw_02"}}, kEdOk);
    reply({{"status", 0}, {"bdsj", 0}});
    closeAlert();
    fill({{sj, "12345678901"}}, std::string(kPanel) + ".btn_ok");
    EXPECT_EQ(lastAlertMsg(), AdEditPwMediatorLang::msg9);
    // Unlike the registration form, which empties a refused phone field, the panel leaves the
    // number to be corrected.
    EXPECT_EQ(textOf(sj), "12345678901");
    closeAlert();
    fill({{sj, "138 1234 5678"}}, std::string(kPanel) + ".btn_ok");
    ASSERT_EQ(task(), "xgsjhm");
    // The form fields were emptied by the successful change, so the account and new password sent
    // here must have been kept outside them.
    EXPECT_EQ(param("zh"), "player1");
    EXPECT_EQ(param("mm"), "pw_02");
    EXPECT_EQ(param("sjhm"), "13812345678");
    reply({{"status", 1021}, {"message", "账号或密码错误"}});
    EXPECT_EQ(lastAlertMsg(), "账号或密码错误");
    EXPECT_TRUE(shown(kPanel)) << "a refusal leaves the panel open";
    closeAlert();
    // Tapped again without typing: the number has survived the server's refusal.
    tap(std::string(kPanel) + ".btn_ok");
    reply({{"status", 0}});
    EXPECT_FALSE(shown(kPanel));
    EXPECT_EQ(textOf(sj), "");
    EXPECT_EQ(lastAlertMsg(), AdEditPwMediatorLang::msg2);
}

TEST_F(ScreensAccount, PhonePanelCancelEmptiesEverything) {
    open("btn_xgzl", "AdEditPwMediator");
    fill({{kEdZh, "player1"}, {kEdPw, "secret1"}, {kEdNew, "pw_02"}, {kEdRe, "pw_02"}}, kEdOk);
    // The answer carries no bdsj, and the test goes on to use the panel: an absent value counts as
    // no bound phone.
    reply({{"status", 0}});
    closeAlert();
    // Success has already emptied the form, so text is put back to show that cancelling clears the
    // account field as well as the panel.
    setText(kEdZh, "typed");
    setText(std::string(kPanel) + ".txt_sj", "138");
    tap(std::string(kPanel) + ".btn_qx");
    EXPECT_FALSE(shown(kPanel));
    EXPECT_EQ(textOf(std::string(kPanel) + ".txt_sj"), "");
    EXPECT_EQ(textOf(kEdZh), "");
}

TEST_F(ScreensAccount, ARefusedChangeEmptiesTheFormAndShowsTheServerText) {
    open("btn_xgzl", "AdEditPwMediator");
    fill({{kEdZh, "player1"}, {kEdPw, "bad"}, {kEdNew, "pw_02"}, {kEdRe, "pw_02"}}, kEdOk);
    reply({{"status", 1021}, {"message", "原密码错误"}});
    EXPECT_EQ(lastAlertMsg(), "原密码错误");
    for (const char* path : {kEdZh, kEdPw, kEdNew, kEdRe})
        EXPECT_EQ(textOf(path), "") << path;
    closeAlert();
    // Closing this alert must not open the panel, as closing the success alert does.
    EXPECT_FALSE(shown(kPanel));
}

TEST_F(ScreensAccount, OnlyTheRememberedAccountTakesTheNewPassword) {
    for (const std::string account : {"player1", "multi"}) {
        SCOPED_TRACE(account);
        TearDown();
        SetUp();
        // The stored account is player1 in both passes. Changing "multi" must leave its password
        // at "secret1"; changing player1 itself replaces it with "pw_02".
        remember("player1", "secret1");
        open("btn_xgzl", "AdEditPwMediator");
        fill({{kEdZh, account}, {kEdPw, "secret1"}, {kEdNew, "pw_02"}, {kEdRe, "pw_02"}}, kEdOk);
        reply({{"status", 0}, {"bdsj", 1}});
        const bool remembered = account == "player1";
        EXPECT_EQ(loginProxy()->getSoLoginInfo(),
                  (rt::Json{{"zh", "player1"}, {"mm", remembered ? "pw_02" : "secret1"}}));
        // Only protected on the device.
        rt::KeyValueStore store(LoginProxy::STORE);
        // Reads the stored value directly, because getSoLoginInfo() hands back the readable
        // password and would not show the form it is kept in.
        EXPECT_TRUE(rt::SecretStore::isProtected(store.value(LoginProxy::KEY_MM)));
    }
}

constexpr const char* kFdZh = "r.passwordUi.mc_cz.txt_ZH";
constexpr const char* kFdCode = "r.passwordUi.mc_cz.txt_code";
constexpr const char* kFdNew = "r.passwordUi.mc_cz.txt_newPW";
constexpr const char* kFdRe = "r.passwordUi.mc_cz.txt_rePW";
constexpr const char* kFdOk = "r.passwordUi.mc_cz.btn_ok";
constexpr const char* kFdCodeBtn = "r.passwordUi.mc_cz.btn_code";

TEST_F(ScreensAccount, TheCodeIsAskedForTheAccount) {
    // Set beforehand because the text for status 1001 contains this number.
    AdFindPwMediator::servicePhone = "400-123-4567";
    open("btn_zhmm", "AdFindPwMediator");
    // A lone space is cleaned to nothing, so it counts as a missing account and no request goes
    // out.
    fill({{kFdZh, " "}}, kFdCodeBtn);
    EXPECT_EQ(lastAlertMsg(), AdFindPwMediatorLang::msg10);
    EXPECT_EQ(pending(), nullptr);
    closeAlert();

    const std::vector<std::pair<int, std::string>> answers{
        {0, AdFindPwMediatorLang::msg1},
        {1001, "该账号没有绑定手机号码，请联系客服！客服电话400-123-4567！"},
        {1002, ""},
    };
    for (const auto& [status, shownText] : answers) {
        SCOPED_TRACE(status);
        // Needed for status 1002, which raises no alert: the expected "" is read from an empty
        // log, and the closing below is skipped.
        alerts->log.clear();
        fill({{kFdZh, "player 1"}}, kFdCodeBtn);
        ASSERT_EQ(task(), "hqyzm");
        EXPECT_EQ(param("zh"), "player1");
        EXPECT_EQ(textOf(kFdZh), "player1");
        reply({{"status", status}});
        EXPECT_EQ(lastAlertMsg(), shownText);
        if (!shownText.empty()) closeAlert();
    }
}

TEST_F(ScreensAccount, ResetChecksThenAFailedResetKeepsTheForm) {
    using L = AdFindPwMediatorLang;
    remember("player1", "secret1");
    open("btn_zhmm", "AdFindPwMediator");
    // The typed texts are account, code, new password and repeat, in the order the fill() below
    // indexes them.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
        {{"", "246810", "pw_02", "pw_02"}, L::msg4},        {{"player1", "", "pw_02", "pw_02"}, L::msg5},
        {{"player1", "246810", "", "pw_02"}, L::msg6},      {{"player1", "246810", "pw_02", ""}, L::msg7},
        {{"player1", "246810", "pw_02", "pw_03"}, L::msg8}, {{"player1", "246810", "abc", "abc"}, L::msg9},
    };
    for (const auto& [typed, text] : refused) {
        SCOPED_TRACE(text);
        fill({{kFdZh, typed[0]}, {kFdCode, typed[1]}, {kFdNew, typed[2]}, {kFdRe, typed[3]}}, kFdOk);
        EXPECT_EQ(lastAlertMsg(), text);
        EXPECT_EQ(pending(), nullptr);
        closeAlert();
    }
    EXPECT_EQ(textOf(kFdNew), "") << "a mismatch or a bad password empties both";

    fill({{kFdZh, "player1"}, {kFdCode, "24 6810"}, {kFdNew, "pw_02"}, {kFdRe, "pw_02"}}, kFdOk);
    ASSERT_EQ(task(), "zhmm");
    EXPECT_EQ(param("zh"), "player1");
    EXPECT_EQ(param("yzm"), "246810");
    EXPECT_EQ(param("xmm"), "pw_02");
    // The mismatch and format refusals above left entries in the log, which would spoil the check
    // that the failed reset adds none.
    alerts->log.clear();
    reply({{"status", 1003}, {"message", "验证码错误"}});
    EXPECT_TRUE(alerts->log.empty()) << "a refused reset shows nothing here";
    EXPECT_EQ(textOf(kFdZh), "player1");
    EXPECT_EQ(textOf(kFdCode), "246810");
    EXPECT_EQ(textOf(kFdNew), "pw_02");

    // The kept form is sent again as it stands, the code included, and only the success empties
    // it.
    tap(kFdOk);
    reply({{"status", 0}});
    EXPECT_EQ(lastAlertMsg(), L::msg3);
    for (const char* path : {kFdZh, kFdCode, kFdNew, kFdRe})
        EXPECT_EQ(textOf(path), "") << path;
    EXPECT_EQ(loginProxy()->getSoLoginInfo(), (rt::Json{{"zh", "player1"}, {"mm", "secret1"}}))
        << "a reset leaves the remembered account alone";
}

} // namespace
