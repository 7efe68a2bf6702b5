// The way into the game as a player takes it: the launcher from its install
// directory loads the real game module, whose login screens talk to the scripted
// local server over loopback through libcurl on the real clock; the player only
// taps and types on the stage. Once the module is gone nothing of it may run.
#include "LauncherRoad.h"

namespace {

class LoginRoadThroughLauncher : public LauncherRoad {
  protected:
    // The launcher shows the module and the game opens its account login.
    void reachLogin() {
        ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r") << "; quits: " << quits.size();
        EXPECT_FALSE(view().haslogin) << "the install's channel has no login of its own";
        EXPECT_EQ(view().jcid, 10);
        EXPECT_EQ(view().moduleFile(),
                  std::filesystem::path(ZANTOR_INSTALL_LAYOUT) / LoaderView::MODULE_FILE);
        // The root hangs below the launcher's view, which is on the stage.
        auto* root = gameRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->parent(), view().component());
        EXPECT_EQ(view().component()->parent(), &view());
        EXPECT_EQ(root->stage(), &rt::Stage::instance());
        EXPECT_EQ(root->className(), "zantor_main");
    }

    // Account and password typed, login tapped: the server choice comes.
    void logIn(const std::string& zh, const std::string& mm) {
        typeInto("r.loginUI.txt_zh", zh);
        typeInto("r.loginUI.txt_mm", mm);
        tap("r.loginUI.btn_dlyx");
        ASSERT_TRUE(appears("r.chooseSrvUi")) << "screens: " << layer("r") << "; alerts: " << layer("a");
        EXPECT_EQ(tasks(), std::vector<std::string>{"drdyyhfuq"});
        EXPECT_EQ(server.hits()[0].path, "/authserver/index.php");
        EXPECT_EQ(server.hits()[0].param("zh"), zh);
    }

    bool lastTaskIs(const std::string& task) {
        return runUntil([&] {
            auto t = tasks();
            return !t.empty() && t.back() == task && rt::Http::pendingCount() == 0;
        });
    }

    // After the module has gone: a while on the real loop hears nothing of it, and
    // the server nothing more.
    void nothingFiresAfterwards(const std::string& mapped) {
        EXPECT_FALSE(rt::isMapped(mapped)) << "the game's code is still mapped";
        EXPECT_EQ(rt::Http::pendingCount(), 0u);
        const size_t heard = server.hits().size();
        // A timer or request the game left behind would run here, into unmapped code.
        runFor(1200);
        EXPECT_EQ(server.hits().size(), heard);
        EXPECT_EQ(rt::Http::pendingCount(), 0u);
        EXPECT_TRUE(quits.empty());
    }
};

TEST_F(LoginRoadThroughLauncher, OneRoleAccountEntersTheHomeCityOpensAMenuAndUnloadsQuietly) {
    reachLogin();
    logIn("player1", "secret1");
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_tj.txt_name"), "聚义厅");
    EXPECT_TRUE(showing("r.chooseSrvUi.mc_tj.mc_new"));

    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    const auto hits = server.hits();
    ASSERT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "getCityInfo"}));
    EXPECT_EQ(hits[1].path, "/app.php");
    EXPECT_EQ(hits[1].param("userId"), "A1");
    EXPECT_EQ(hits[1].param("token"), "T-A1");
    EXPECT_EQ(hits[2].path, "/app.php");
    EXPECT_EQ(hits[2].param("userId"), "R1");
    EXPECT_EQ(hits[2].param("loginKey"), "LK-A1");
    EXPECT_EQ(hits[3].param("option"), "city");
    EXPECT_EQ(hits[3].param("more"), "1");
    // The home city alone on the screens layer, its header and ticker drawn from
    // the login and the city record; no overlay and no alert over it.
    EXPECT_EQ(layer("r"), "userHome");
    EXPECT_EQ(layer("l"), "");
    EXPECT_EQ(layer("a"), "");
    EXPECT_EQ(textOf("r.userHome.mcHead.mcMB.mc.txtMB"), "升级铁匠铺");
    EXPECT_EQ(textOf("r.userHome.mcJYB.txtJY"), "3150 / 4200");
    EXPECT_TRUE(showing("r.userHome.mcBS.btnKS"));

    // The general platform's menu opens over its building.
    tap("r.userHome.btnJL");
    ASSERT_TRUE(appears("r.userHome.btnJLm", 2000));
    EXPECT_TRUE(showing("r.userHome.btnJLm.btnWJ"));
    EXPECT_TRUE(showing("r.userHome.menuMask"));

    const std::string mapped = view().module()->mappedName();
    view().unloadModule();
    EXPECT_FALSE(view().moduleShown());
    EXPECT_EQ(view().module(), nullptr);
    EXPECT_TRUE(view().backgroundImage().visible());
    EXPECT_EQ(rt::Stage::instance().focus(), nullptr);
    nothingFiresAfterwards(mapped);
}

TEST_F(LoginRoadThroughLauncher, ANewRoleSkipsTheIntroductionIntoTheCityAndEndsWithTheApp) {
    reachLogin();
    logIn("multi", "secret2");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.chooserole")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(layer("r"), "chooserole");
    EXPECT_EQ(textOf("r.chooserole.role_0.nc_txt"), "林冲");
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register"}));

    // The second role has none on the server yet: its login asks for one.
    tap("r.chooserole.role_1");
    ASSERT_TRUE(appears("r.CreateRoleMediator")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login"}));
    EXPECT_EQ(server.hits()[2].param("userId"), "R3");
    EXPECT_TRUE(showing("r.CreateRoleMediator.icon1.sMc"));

    typeInto("r.CreateRoleMediator.nameTxt", "武松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(lastTaskIs("createRole"));
    const auto last = server.hits().back();
    EXPECT_EQ(last.path, "/app.php");
    EXPECT_EQ(last.param("nickname"), "武松");
    EXPECT_EQ(last.param("sex"), "1");
    EXPECT_EQ(last.param("userId"), "R3");
    // The introduction's prologue, tapped short; its first scene, skipped: the home
    // city follows at once, with no battle.
    ASSERT_TRUE(appears("r.FirstMainMc.hint")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(layer("r"), "FirstMainMc");
    tap("r.FirstMainMc.hint");
    ASSERT_TRUE(appears("p.SceneChatMediator.jumpBtn"));
    EXPECT_EQ(layer("r"), "");
    EXPECT_EQ(textOf("p.SceneChatMediator.upMc.nameTxt"), "老丈");
    tap("p.SceneChatMediator.jumpBtn");
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(lastTaskIs("getCityInfo"));
    EXPECT_EQ(layer("p"), "");
    EXPECT_EQ(layer("a"), "");

    const std::string mapped = view().module()->mappedName();
    app.reset();
    EXPECT_EQ(rt::Stage::instance().numChildren(), 0) << "the app left something on the stage";
    EXPECT_EQ(rt::Stage::instance().focus(), nullptr);
    nothingFiresAfterwards(mapped);
}

TEST_F(LoginRoadThroughLauncher, ANewRolePlaysTheWholeIntroductionIntoTheCity) {
    reachLogin();
    logIn("multi", "secret2");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.chooserole"));
    tap("r.chooserole.role_1");
    ASSERT_TRUE(appears("r.CreateRoleMediator"));
    typeInto("r.CreateRoleMediator.nameTxt", "武松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(appears("r.FirstMainMc")) << "screens: " << layer("r") << "; alerts: " << layer("a");

    // The prologue scrolls to its end by itself; then scene 0, the first battle, scene
    // 1, the second battle and scene 2, each scene read to its end.
    const std::string scene = "p.SceneChatMediator";
    for (int played = 0; played < 3; ++played) {
        ASSERT_TRUE(appears(scene + ".bk_mc.hint", played == 0 ? 15000 : 60000))
            << "scene " << played << "; screens: " << layer("r") << "; alerts: " << layer("a");
        EXPECT_EQ(layer("r"), "") << "nothing under scene " << played;
        for (int taps = 0; taps < 40 && find(scene); ++taps)
            tap(scene + ".bk_mc.hint");
        if (played < 2) {
            ASSERT_TRUE(appears("r.ZhanDouMediator")) << "the battle after scene " << played;
            EXPECT_EQ(layer("p"), "");
        }
    }
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(lastTaskIs("getCityInfo"));
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "createRole", "getCityInfo"}))
        << "the introduction asks the server nothing";
    EXPECT_TRUE(appears("r.TishiTalkMc")) << "the first guide";
    EXPECT_EQ(layer("r"), "userHome,TishiMasker,TishiTalkMc,TishiTalkPoint");
    EXPECT_EQ(layer("a"), "");
    EXPECT_TRUE(quits.empty());
}

TEST_F(LoginRoadThroughLauncher, ANewAccountIsRegisteredAndLogsIn) {
    reachLogin();
    tap("r.loginUI.btn_zczh");
    ASSERT_TRUE(appears("r.registUi")) << "screens: " << layer("r");
    typeInto("r.registUi.txt_zh", "wusong01");
    typeInto("r.registUi.txt_mm", "pw_1234");
    typeInto("r.registUi.txt_qrmm", "pw_1234");
    tap("r.registUi.btn_zc");
    ASSERT_TRUE(appears("r.registUi.registOkUi")) << "alerts: " << layer("a") << layer("e");
    EXPECT_EQ(textOf("r.registUi.registOkUi.txt_zh"), "wusong01");
    ASSERT_EQ(tasks(), std::vector<std::string>{"zcdyyhfuw"});
    EXPECT_EQ(server.hits()[0].path, "/authserver/index.php");
    EXPECT_EQ(server.hits()[0].param("mm"), "pw_1234");
    ASSERT_TRUE(server.account("wusong01").has_value()) << "the account server keeps the new account";

    tap("r.registUi.registOkUi.btn_ok");
    ASSERT_TRUE(appears("r.chooseSrvUi"));
    // Back to the login: the launcher loads the game anew, and the new account logs in.
    tap("r.chooseSrvUi.btn_fh");
    ASSERT_TRUE(appears("r.loginUI")) << "screens: " << layer("r");
    typeInto("r.loginUI.txt_zh", "wusong01");
    typeInto("r.loginUI.txt_mm", "pw_1234");
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(appears("r.chooseSrvUi")) << "alerts: " << layer("a") << layer("e");
    const std::string newId = server.account("wusong01")->userId;

    // On the game server the new account's role is still to be created.
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.CreateRoleMediator")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    const auto hits = server.hits();
    ASSERT_EQ(tasks(), (std::vector<std::string>{"zcdyyhfuw", "drdyyhfuq", "register", "login"}));
    EXPECT_EQ(hits[1].param("zh"), "wusong01");
    EXPECT_EQ(hits[2].param("userId"), newId);
    EXPECT_EQ(hits[3].param("userId"), "R9");
    typeInto("r.CreateRoleMediator.nameTxt", "武松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(lastTaskIs("createRole"));
    EXPECT_EQ(server.hits().back().param("nickname"), "武松");
    // The game was loaded anew at the return to the login: the prologue comes first.
    EXPECT_TRUE(appears("r.FirstMainMc"));
    EXPECT_TRUE(quits.empty());
}

TEST_F(LoginRoadThroughLauncher, TheHomeScreensWarButtonLeadsIntoAStageFightAndBackHome) {
    reachLogin();
    logIn("player1", "secret1");
    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(appears("r.userHome")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(lastTaskIs("getCityInfo"));

    tap("r.userHome.btnZhanzheng");
    ASSERT_TRUE(appears("r.SmallLevelUI.level1")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(lastTaskIs("qqcgxx"));
    EXPECT_EQ(layer("r"), "SmallLevelUI");
    EXPECT_EQ(textOf("r.SmallLevelUI.csTxt"), "今日免费闯关次数:5/5");

    tap("r.SmallLevelUI.level1");
    ASSERT_TRUE(appears("a.alert.ok_btn"));
    EXPECT_EQ(textOf("a.alert.msg_txt"), "您确定要进入“桃花村”开始闯关吗？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(appears("r.SmallLevelUI.npcContainer.npc1"));
    ASSERT_TRUE(lastTaskIs("qqxgxx"));
    EXPECT_EQ(server.hits().back().param("dgbh"), "1");

    tap("r.SmallLevelUI.npcContainer.npc1");
    ASSERT_TRUE(appears("p.ReadyBattleUI.jlBtn"));
    ASSERT_TRUE(lastTaskIs("qqxggwxx"));
    EXPECT_EQ(textOf("p.ReadyBattleUI.npcLV.txt"), "10");
    EXPECT_EQ(textOf("p.ReadyBattleUI.expTxt"), "120");

    // Into the fight: the battle screen asks for the stage's record and plays it out
    // to the result, whose OK opens the card draw the win grants; put off for later,
    // it leads back to the stage map, the next stage open.
    tap("p.ReadyBattleUI.jlBtn");
    ASSERT_TRUE(appears("r.ZhanDouMediator")) << "screens: " << layer("r") << "; alerts: " << layer("a");
    ASSERT_TRUE(lastTaskIs("cg"));
    EXPECT_EQ(server.hits().back().param("nd"), "1");
    EXPECT_EQ(server.hits().back().param("dgbh"), "1");
    EXPECT_EQ(layer("p"), "");
    const std::string result = "r.ZhanDouMediator.ZhanDouResultMediator.";
    ASSERT_TRUE(appears(result + "ok_btn", 30000)) << "screens: " << layer("r") << "; alerts: " << layer("a");
    EXPECT_EQ(textOf(result + "exp"), "40");
    tap(result + "ok_btn");
    ASSERT_TRUE(appears("r.RollUI.backBtn")) << "screens: " << layer("r");
    ASSERT_TRUE(lastTaskIs("hqcjxx"));
    ASSERT_TRUE(runUntil([&] { return layer("l").empty(); }));
    tap("r.RollUI.backBtn");
    ASSERT_TRUE(appears("r.SmallLevelUI.npcContainer.npc2")) << "screens: " << layer("r");
    EXPECT_EQ(layer("r"), "SmallLevelUI");
    ASSERT_TRUE(lastTaskIs("latecj")) << "the stage map comes back without a request";

    tap("r.SmallLevelUI.backBtn");
    ASSERT_TRUE(appears("r.userHome.btnZhanzheng"));
    EXPECT_EQ(layer("a"), "");
}

} // namespace
