// The way in, end to end: the real libcurl client on the real clock against the
// scripted local server, from the account login through the server and role
// screens to the hand-over into the game.
#include "support/ServerRoad.h"

namespace {

class ScreensRoad : public ServerRoad {};

TEST_F(ScreensRoad, AccountWithOneRoleEntersTheGame) {
    bootToLogin();
    auto entered = listen({ReceiveServerEvent::RECEIVE_UNIT_LOGIN}, "EnterLog");
    setText("r.loginUI.txt_zh", "player1");
    setText("r.loginUI.txt_mm", "secret1");
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(onTop("AdSrvMediator"));
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_tj.txt_name"), "聚义厅");
    EXPECT_TRUE(shown("r.chooseSrvUi.mc_tj.mc_new"));

    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "AdSrvMediator", "UserMapMediator"}));
    EXPECT_EQ(entered->count(ReceiveServerEvent::RECEIVE_UNIT_LOGIN), 1u);
    // The home city stands once its record has come.
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"userHome"}; }));
    EXPECT_EQ(textOf("r.userHome.mcHead.mcMB.mc.txtMB"), "升级铁匠铺");
    tap("r.userHome.btnJL");
    EXPECT_TRUE(shown("r.userHome.btnJLm.btnWJ"));

    EXPECT_EQ(connection()->url, "http://" + server.host() + "/app.php");
    EXPECT_EQ(connection()->srvName, std::optional<std::string>("聚义厅"));
    EXPECT_EQ(userInfo()->userid, std::optional<std::string>("R1"));
    EXPECT_EQ(userInfo()->nickname, "宋江");
    EXPECT_EQ(userInfo()->loginKey, "LK-A1");

    const auto hits = server.hits();
    ASSERT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "getCityInfo"}));
    EXPECT_EQ(hits[0].path, "/authserver/index.php");
    EXPECT_EQ(hits[1].path, "/app.php");
    EXPECT_EQ(hits[1].param("userId"), "A1");
    EXPECT_EQ(hits[1].param("token"), "T-A1");
    EXPECT_EQ(hits[2].param("userId"), "R1");
    EXPECT_EQ(hits[2].param("loginKey"), "LK-A1");
    EXPECT_EQ(hits[2].param("ssn"), "2");
    EXPECT_EQ(hits[3].param("more"), "1");
}

TEST_F(ScreensRoad, WrongPasswordStaysOnTheLoginScreen) {
    remember("player1", "old");
    bootToLogin();
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(runUntil([&] { return textOf("r.loginUI.txt_zh").empty(); }));
    EXPECT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 1);
    EXPECT_EQ(loginProxy()->getSoLoginInfo(), (rt::Json{{"zh", ""}, {"mm", ""}}));
}

TEST_F(ScreensRoad, ChosenRoleIsCreatedAndIntroductionHandsOver) {
    bootToLogin();
    setText("r.loginUI.txt_zh", "multi");
    setText("r.loginUI.txt_mm", "secret2");
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(onTop("AdSrvMediator"));
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(onTop("ChooseRoleMediator"));
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "ChooseRoleMediator"}));
    EXPECT_EQ(textOf("r.chooserole.role_0.nc_txt"), "林冲");

    tap("r.chooserole.role_1");
    ASSERT_TRUE(onTop("CreateRoleMediator"));
    EXPECT_TRUE(shown("r.CreateRoleMediator.icon1.sMc"));

    // A name that is taken is refused by the server; the screen stays for another try.
    type("r.CreateRoleMediator.nameTxt", "宋江");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(runUntil([&] { return lastAlertMsg() == "该昵称已被使用"; }));
    EXPECT_EQ(stack().back(), "CreateRoleMediator");
    closeAlert();

    setText("r.CreateRoleMediator.nameTxt", "武 松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(onTop("FirstGameMediator"));
    const auto hits = server.hits();
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().param("task"), "createRole");
    EXPECT_EQ(hits.back().param("nickname"), "武松");
    EXPECT_EQ(hits.back().param("sex"), "1");
    EXPECT_EQ(hits.back().param("jcmgc"), "1");
    EXPECT_EQ(hits.back().param("userId"), "R3");

    // The introduction ends by handing over with the body 1: the home screen takes
    // its place.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_UNIT_LOGIN, rt::Json(1));
    ASSERT_TRUE(onTop("UserMapMediator"));
    EXPECT_EQ(stack(),
              (std::vector<std::string>{"AdLoginMediator", "ChooseRoleMediator", "UserMapMediator"}));
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"userHome"}; }));
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "createRole", "createRole",
                                                 "getCityInfo"}));
}

} // namespace
