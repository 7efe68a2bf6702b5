// The layout of the login screens as a player meets it: every control lies on the
// screen, and a tap at its centre reaches it and no other control.
#include <functional>

#include "support/LoginSteps.h"

namespace {

// Opens the login screens one after another and checks that a tap at a control's centre arrives at
// that control. Each case carries a function that walks from a new boot to its screen, through the
// same taps and replies a player would cause, and the list of controls to try there. The other
// tests tap by coordinates instead of by name and look at the effect, so something lying over a
// control would show up as a wrong result. registerWith is the shared way from the server choice
// to the roles.
class ScreensLayout : public LoginSteps {
  protected:
    void registerWith(const rt::Json& jsxx) {
        toServerChoice(rt::Json::array({server("s1", "127.0.0.1:7001", 1, 1)}));
        tap("r.chooseSrvUi.mc_tj.btn_btn");
        // A fatal check in a helper leaves only the helper, so on a failure here the reply is not
        // sent but the calling test still runs on.
        ASSERT_EQ(task(), "register");
        reply({{"status", 0}, {"jsxx", jsxx}, {"loginKey", "K1"}});
    }
    // Builds one entry of the register reply's role list. Only id and name vary, since the tests
    // here tell the roles apart by these two.
    static rt::Json role(const std::string& id, const std::string& nc) {
        return {{"userId", id}, {"nc", nc}, {"vip", 1}, {"xb", 0}, {"dj", 10}};
    }
};

TEST_F(ScreensLayout, EveryControlIsReachedByATapAtItsCentre) {
    // The steps are kept as a function and not run while the table is built, because the loop has
    // to renew the fixture before each of them.
    struct Case {
        std::string what;
        std::function<void()> open;
        std::vector<std::string> controls;
    };
    const std::vector<Case> cases = {
        {"login",
         [this] { bootToLogin(); },
         {"r.loginUI.txt_zh", "r.loginUI.txt_mm", "r.loginUI.btn_sfjz", "r.loginUI.btn_dlyx",
          "r.loginUI.btn_xgzl", "r.loginUI.btn_zhmm", "r.loginUI.btn_zczh", "r.loginUI.btn_tc"}},
        {"login on channel 11",
         [this] { bootToLogin(11); },
         {"r.loginUI.txt_zh", "r.loginUI.txt_mm", "r.loginUI.btn_sfjz", "r.loginUI.btn_dlyx",
          "r.loginUI.btn_zczh", "r.loginUI.btn_tc"}},
        {"server choice",
         [this] {
             // Three servers, so that the suggested row and both mc_zj rows are filled and can be
             // tapped.
             toServerChoice({server("新a", "ha", 1, 1, 1, 3), server("b", "hb", 2, 0, 1, 2),
                             server("c", "hc", 3, 0, 1, 1)});
         },
         {"r.chooseSrvUi.mc_tj.btn_btn", "r.chooseSrvUi.mc_zj1.btn_btn", "r.chooseSrvUi.mc_zj2.btn_btn",
          "r.chooseSrvUi.btn_all", "r.chooseSrvUi.btn_fh"}},
        {"whole list, first page",
         [this] {
             // Six servers are one more than a page holds: rows 0 to 4 fill the first page, and
             // only btn_pageDown is expected beside them.
             toServerChoice(servers(6));
             tap("r.chooseSrvUi.btn_all");
         },
         {"r.allSrvUi.mc_srv_0.btn_btn", "r.allSrvUi.mc_srv_1.btn_btn", "r.allSrvUi.mc_srv_2.btn_btn",
          "r.allSrvUi.mc_srv_3.btn_btn", "r.allSrvUi.mc_srv_4.btn_btn", "r.allSrvUi.btn_pageDown",
          "r.allSrvUi.btn_fh"}},
        {"whole list, last page",
         [this] {
             toServerChoice(servers(6));
             tap("r.chooseSrvUi.btn_all");
             // The sixth server is alone on the second page and is shown in mc_srv_0 again, since
             // the rows are reused from page to page.
             tap("r.allSrvUi.btn_pageDown");
         },
         {"r.allSrvUi.mc_srv_0.btn_btn", "r.allSrvUi.btn_pageUp", "r.allSrvUi.btn_fh"}},
        {"role choice",
         [this] {
             registerWith({role("R1", "宋江"), role("R2", "林冲"), role("R3", "武松")});
         },
         {"r.chooserole.role_0", "r.chooserole.role_1", "r.chooserole.role_2"}},
        {"role creation",
         [this] {
             // With a single role there is no choice to make: its login is sent at once, so the
             // next reply already answers that login. The value scdl 1 in it leads to role
             // creation.
             registerWith(rt::Json::array({role("R1", "")}));
             reply({{"status", 0}, {"scdl", 1}, {"sex", 0}});
         },
         {"r.CreateRoleMediator.icon0", "r.CreateRoleMediator.icon1", "r.CreateRoleMediator.nameTxt",
          "r.CreateRoleMediator.btn"}},
        {"registration",
         [this] {
             bootToLogin();
             tap("r.loginUI.btn_zczh");
         },
         {"r.registUi.txt_zh", "r.registUi.txt_mm", "r.registUi.txt_qrmm", "r.registUi.txt_sj",
          "r.registUi.btn_zc", "r.registUi.btn_fh"}},
        {"registered",
         [this] {
             bootToLogin();
             tap("r.loginUI.btn_zczh");
             // The success notice is sent straight to the facade, so the panel opens without a
             // filled form or a request.
             facade().sendNotification(ReceiveServerEvent::RECEIVE_AD_REGIST, rt::Json{{"status", 0}});
         },
         {"r.registUi.registOkUi.btn_ok"}},
        {"password change",
         [this] {
             bootToLogin();
             tap("r.loginUI.btn_xgzl");
         },
         {"r.editPasswordUi.txt_ZH", "r.editPasswordUi.txt_PW", "r.editPasswordUi.txt_newPW",
          "r.editPasswordUi.txt_rePW", "r.editPasswordUi.btn_ok", "r.editPasswordUi.btn_fh"}},
        {"phone panel",
         [this] {
             bootToLogin();
             tap("r.loginUI.btn_xgzl");
             // The panel is made visible by hand; this case is about its layout, not about the
             // steps that would open it.
             need("r.editPasswordUi.mc_sj")->setVisible(true);
         },
         {"r.editPasswordUi.mc_sj.txt_sj", "r.editPasswordUi.mc_sj.btn_ok", "r.editPasswordUi.mc_sj.btn_qx"}},
        {"password recovery",
         [this] {
             bootToLogin();
             tap("r.loginUI.btn_zhmm");
         },
         {"r.passwordUi.mc_cz.txt_ZH", "r.passwordUi.mc_cz.txt_code", "r.passwordUi.mc_cz.btn_code",
          "r.passwordUi.mc_cz.txt_newPW", "r.passwordUi.mc_cz.txt_rePW", "r.passwordUi.mc_cz.btn_ok",
          "r.passwordUi.btn_fh"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new boot, so no screen of the case before can lie over the
        // controls.
        TearDown();
        SetUp();
        c.open();
        for (const auto& control : c.controls)
            EXPECT_TRUE(tappable(control));
    }
}

// The marker and the badge sit on the row's button: tapping them chooses the row.
TEST_F(ScreensLayout, TapOnMarkerOrBadgeChoosesTheRow) {
    for (const char* part : {"mc_new", "mc_status", "txt_name"}) {
        SCOPED_TRACE(part);
        TearDown();
        SetUp();
        // One server only, so it is the suggested row. Its values are chosen so that marker, badge
        // and name are all shown, which the next check makes sure of.
        toServerChoice(rt::Json::array({server("新a", "127.0.0.1:7001", 2, 1, 0, 1)}));
        ASSERT_TRUE(shown(std::string("r.chooseSrvUi.mc_tj.") + part));
        tapAt(centreOf(std::string("r.chooseSrvUi.mc_tj.") + part));
        // The row's address has become the connection's and the register request is out, which is
        // the full effect of pressing the row's button.
        EXPECT_EQ(connection()->url, "http://127.0.0.1:7001/app.php");
        EXPECT_EQ(task(), "register");
    }
}

// Real taps on the role rows and the sex icons do what the screen says.
TEST_F(ScreensLayout, TapsOnRoleRowsAndSexIcons) {
    // Two roles make the client stop at the role choice instead of logging in the only one.
    registerWith({role("R1", "宋江"), role("R2", "林冲")});
    tapAt(centreOf("r.chooserole.role_1"));
    EXPECT_EQ(userInfo()->userid, std::optional<std::string>("R2"));
    EXPECT_EQ(task(), "login");
    // Sex 1 marks icon1 beforehand, so the tap on icon0 below has to move the mark and not just
    // confirm it.
    reply({{"status", 0}, {"scdl", 1}, {"sex", 1}});
    ASSERT_EQ(stack().back(), "CreateRoleMediator");
    tapAt(centreOf("r.CreateRoleMediator.icon0"));
    EXPECT_TRUE(shown("r.CreateRoleMediator.icon0.sMc"));
    EXPECT_FALSE(shown("r.CreateRoleMediator.icon1.sMc"));
    tapAt(centreOf("r.CreateRoleMediator.nameTxt"));
    // The tap must give the name field the focus, or typing would not reach it.
    EXPECT_EQ(rt::Stage::instance().focus(), field("r.CreateRoleMediator.nameTxt"));
}

} // namespace
