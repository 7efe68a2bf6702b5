// The way in, end to end: the real libcurl client on the real clock against the
// scripted local server, from the account login through the server and role
// screens to the hand-over into the game.
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "support/ServerRoad.h"
#include "view/StageBodies.h"

namespace {

// Plays whole stretches of the game through the real network client: from the account login into
// the city, then the roster, the bag, the shop, the market and another player's city. A test taps
// a control, waits with onTop or runUntil until the reply shows on the screen, and only then
// compares texts, model values and the requests the server has logged. Replies take real time, so
// a check placed straight after a tap can rely only on what the client does by itself. The
// accounts differ in their roles: player1 has one and goes straight in, multi has several and must
// choose.
class ScreensRoad : public ServerRoad {};

TEST_F(ScreensRoad, AccountWithOneRoleEntersTheGame) {
    bootToLogin();
    // Set up before the first tap, because the notice is sent while the waits below are still
    // running.
    auto entered = listen({ReceiveServerEvent::RECEIVE_UNIT_LOGIN}, "EnterLog");
    setText("r.loginUI.txt_zh", "player1");
    setText("r.loginUI.txt_mm", "secret1");
    tap("r.loginUI.btn_dlyx");
    ASSERT_TRUE(onTop("AdSrvMediator"));
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_tj.txt_name"), "聚义厅");
    EXPECT_TRUE(shown("r.chooseSrvUi.mc_tj.mc_new"));

    tap("r.chooseSrvUi.mc_tj.btn_btn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    // The server choice stays below the city here. With several roles the role choice takes its
    // place, as the test with the account multi shows.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "AdSrvMediator", "UserMapMediator"}));
    // Entering the game is announced exactly once on the whole way in.
    EXPECT_EQ(entered->count(ReceiveServerEvent::RECEIVE_UNIT_LOGIN), 1u);
    // The home city stands once its record has come.
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"userHome"}; }));
    EXPECT_EQ(textOf("r.userHome.mcHead.mcMB.mc.txtMB"), "升级铁匠铺");
    // The tap opens the building's menu, and btnWJ is one of the entries in it.
    tap("r.userHome.btnJL");
    EXPECT_TRUE(shown("r.userHome.btnJLm.btnWJ"));

    // The login server and the game server are the same local host, so the paths of the requests
    // below tell which of the two was meant.
    EXPECT_EQ(connection()->url, "http://" + server.host() + "/app.php");
    EXPECT_EQ(connection()->srvName, std::optional<std::string>("聚义厅"));
    EXPECT_EQ(userInfo()->userid, std::optional<std::string>("R1"));
    EXPECT_EQ(userInfo()->nickname, "宋江");
    EXPECT_EQ(userInfo()->loginKey, "LK-A1");

    const auto hits = server.hits();
    // Fatal and exact, since hits[0] to hits[3] are read by position afterwards.
    ASSERT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "getCityInfo"}));
    EXPECT_EQ(hits[0].path, "/authserver/index.php");
    EXPECT_EQ(hits[1].path, "/app.php");
    // The account's id A1 and its token go with register. From the login on, the role's id R1 and
    // the key from the register reply take their place.
    EXPECT_EQ(hits[1].param("userId"), "A1");
    EXPECT_EQ(hits[1].param("token"), "T-A1");
    EXPECT_EQ(hits[2].param("userId"), "R1");
    EXPECT_EQ(hits[2].param("loginKey"), "LK-A1");
    EXPECT_EQ(hits[2].param("ssn"), "2");
    EXPECT_EQ(hits[3].param("more"), "1");
}

TEST_F(ScreensRoad, WrongPasswordStaysOnTheLoginScreen) {
    // The password old is not the one the server knows for player1, so the login runs on a stored
    // but outdated record.
    remember("player1", "old");
    bootToLogin();
    tap("r.loginUI.btn_dlyx");
    // The field holds player1 until the refusal has been handled, so its emptying is the sign to
    // go on.
    ASSERT_TRUE(runUntil([&] { return textOf("r.loginUI.txt_zh").empty(); }));
    EXPECT_EQ(stack(), std::vector<std::string>{"AdLoginMediator"});
    EXPECT_EQ(frameOf("r.loginUI.btn_sfjz"), 1);
    EXPECT_EQ(loginProxy()->getSoLoginInfo(), (rt::Json{{"zh", ""}, {"mm", ""}}));
}

TEST_F(ScreensRoad, ChosenRoleIsCreatedAndIntroductionHandsOver) {
    chooseServerAs("multi", "secret2");
    ASSERT_TRUE(onTop("ChooseRoleMediator"));
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "ChooseRoleMediator"}));
    EXPECT_EQ(textOf("r.chooserole.role_0.nc_txt"), "林冲");

    tap("r.chooserole.role_1");
    ASSERT_TRUE(onTop("CreateRoleMediator"));
    // The login reply has already marked icon1, and no icon is tapped later, so this is where the
    // sex 1 in the createRole request comes from.
    EXPECT_TRUE(shown("r.CreateRoleMediator.icon1.sMc"));

    // A name that is taken is refused by the server; the screen stays for another try.
    type("r.CreateRoleMediator.nameTxt", "宋江");
    tap("r.CreateRoleMediator.btn");
    // The text comes from the server's reply, so it has to be waited for; the client's own name
    // rules would have answered before sending.
    ASSERT_TRUE(runUntil([&] { return lastAlertMsg() == "该昵称已被使用"; }));
    EXPECT_EQ(stack().back(), "CreateRoleMediator");
    closeAlert();

    // The blank is typed on purpose: the request below must carry the name without it.
    setText("r.CreateRoleMediator.nameTxt", "武 松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_TRUE(onTop("FirstGameMediator"));
    const auto hits = server.hits();
    // Guards the calls to back that follow, which are undefined on an empty list.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().param("task"), "createRole");
    EXPECT_EQ(hits.back().param("nickname"), "武松");
    EXPECT_EQ(hits.back().param("sex"), "1");
    // The flag is 1 because the name in the field was changed before it was sent.
    EXPECT_EQ(hits.back().param("jcmgc"), "1");
    EXPECT_EQ(hits.back().param("userId"), "R3");

    // The prologue, tapped short, then the first scene, skipped: the home screen
    // takes the introduction's place at once, with no battle.
    ASSERT_TRUE(runUntil([&] { return find("r.FirstMainMc.hint") != nullptr; }));
    // The hint is there only once the prologue has got that far, hence the wait before the tap.
    tap("r.FirstMainMc.hint");
    ASSERT_TRUE(runUntil([&] { return find("p.SceneChatMediator.jumpBtn") != nullptr; }));
    tap("p.SceneChatMediator.jumpBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    EXPECT_TRUE(layer("p").empty());
    // Role creation, the introduction and the city each replaced the one before in the same place,
    // so the stack is no deeper than it was at role creation.
    EXPECT_EQ(stack(),
              (std::vector<std::string>{"AdLoginMediator", "ChooseRoleMediator", "UserMapMediator"}));
    // The city, and over it the first guide's mask, bubble and hand.
    ASSERT_TRUE(runUntil([&] {
        return layer("r") ==
               std::vector<std::string>{"userHome", "TishiMasker", "TishiTalkMc", "TishiTalkPoint"};
    }));
    // createRole stands here twice: once for the name that was taken and once for the accepted
    // one.
    EXPECT_EQ(tasks(), (std::vector<std::string>{"drdyyhfuq", "register", "login", "createRole", "createRole",
                                                 "getCityInfo"}));
}

TEST_F(ScreensRoad, TheRosterShowsTheGeneralsOfTheLoginAndHealsOne) {
    enterGame();
    // The listener has to be there before the healing, whose success is told by this notice and
    // not by an alert.
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");

    // The general platform's generals button opens the roster, which asks for the states.
    tap("r.userHome.btnJL");
    tap("r.userHome.btnJLm.btnWJ");
    ASSERT_TRUE(onTop("JiangLingMediator"));
    // onTop answers for the stack, this wait for the layer: the rows are read only when the roster
    // is the one thing left on it.
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"jianglingmc"}; }));
    EXPECT_EQ(tasks().back(), "sywjzlsj");
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.row_0.mc_tx.nameTxt"), "林冲");
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.row_1.mc_tx.nameTxt"), "鲁智深");
    EXPECT_EQ(frameOf("r.jianglingmc.mainListMc.row_0.mc_zt"), 4);
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.txt_sl"), "2");

    tap("r.jianglingmc.mainListMc.row_1");
    tap("r.jianglingmc.menu1.btn_ls");
    // The price question is raised by the client, so it can be read right after the tap. The
    // request goes out only after ok_btn.
    EXPECT_EQ(lastAlertMsg(), "武将疗伤需花费250铜钱，确定疗伤？");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }));
    // Row 1 is the general with id 64, so this shows that the tapped row, not the first one, was
    // healed.
    EXPECT_EQ(server.hits().back().param("gid"), "64");
    // The model has to follow the reply as well, not only the notice.
    EXPECT_EQ((*facade().retrieve<JiangLingProxy>()->getGenById(64))["smz"], 1200);

    // Back to the home city.
    tap("r.jianglingmc.btn_fh");
    ASSERT_TRUE(onTop("UserMapMediator"));
}

TEST_F(ScreensRoad, TheBagSellsTheShopSellsAndTheMarketExchanges) {
    enterGame();
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");

    // The bag: the pill's details, then a sale through the trade dialog.
    tap("r.userHome.btnBeibao");
    ASSERT_TRUE(onTop("BackageMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"package"}; }));
    // Picking a grid cell fills the details and is the selection the sale below works on.
    tap("r.package.grid.grid0");
    EXPECT_EQ(textOf("r.package.name_txt"), "小还丹");
    EXPECT_EQ(textOf("r.package.info"), "回复200点生命\n战斗外使用");
    tap("r.package.sold_btn");
    tap("p.jiaoyi.ok_btn");
    // The message repeats item, number and gain: one pill for 30. The new balance is read only
    // after it, when the reply has been applied.
    ASSERT_TRUE(runUntil([&] { return lastAlertMsg() == "您卖出1个小还丹，获得30铜钱"; }));
    EXPECT_EQ(userInfo()->tq, 45240u);
    closeAlert();

    // The shop, in place of the bag: buy the first of the gold goods.
    tap("r.package.shop_btn");
    ASSERT_TRUE(onTop("StoreMediator"));
    // The goods arrive with a reply after the screen is up, so the first icon is the sign that
    // there is something to buy.
    ASSERT_TRUE(runUntil([&] { return find("r.store.grid.grid0.icon") != nullptr; }));
    EXPECT_EQ(tasks().back(), "sclb");
    // No cell is tapped: the first of the goods is selected on opening, and buy_btn acts on it.
    EXPECT_EQ(textOf("r.store.name_txt"), "扩包符");
    tap("r.store.buy_btn");
    tap("p.jiaoyi.ok_btn");
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }));
    EXPECT_EQ(toasts->log.back().body, "购买成功");
    EXPECT_EQ(server.hits().back().param("djid"), "11");
    tap("r.store.close_btn");
    ASSERT_TRUE(onTop("UserMapMediator"));

    // The market from the market building's menu.
    ASSERT_TRUE(runUntil([&] { return find("r.userHome.btnZS") && layer("l").empty(); }));
    tap("r.userHome.btnZS");
    tap("r.userHome.btnZSm.btnDH");
    ASSERT_TRUE(find("p.MarketUI"));
    tap("p.MarketUI.dh1.ypBtn");
    // The text turns to 1400 only with the server's answer, and so marks the moment when the
    // request and the other text can be checked.
    ASSERT_TRUE(runUntil([&] { return textOf("p.MarketUI.ypTxt") == "1400"; }));
    EXPECT_EQ(server.hits().back().param("tAm"), "20");
    EXPECT_EQ(textOf("p.MarketUI.jlTxt"), "33/120");
    tap("p.MarketUI.backBtn");
    // The market is a window on the p layer over the city, so closing it takes it away without a
    // change of screen.
    EXPECT_FALSE(find("p.MarketUI"));
}

// The home city against the local server: the garrison's profit, a mining, and a
// building upgrade once the missing material is bought.
TEST_F(ScreensRoad, TheHomeCitysGarrisonMineAndUpgradeWorkAgainstTheServer) {
    enterGame();

    tap("r.userHome.mcHead.mcZLB.mcTX");
    // The profit pop-up is built from the reply, so it has to be waited for before its text is
    // read.
    ASSERT_TRUE(runUntil([&] { return find("r.userHome.ovra_cc_syts") != nullptr; }));
    EXPECT_EQ(textOf("r.userHome.ovra_cc_syts.txtTQ"), "350");
    tap("r.userHome.ovra_cc_syts.btnOk");

    tap("r.userHome.btnKS");
    tap("r.userHome.btnKSm.btnKC");
    // The emptiness test comes first because back must not be called on an empty list. The logged
    // request alone is not enough: the loading sign must also be gone, so that the balance below
    // is the one after the reply.
    ASSERT_TRUE(
        runUntil([&] { return !tasks().empty() && tasks().back() == "ksck" && !find("l.loadingMc"); }));
    EXPECT_EQ(userInfo()->tq, 46710u);

    tap("r.userHome.btnLD");
    tap("r.userHome.btnLDm.btnSJ");
    ASSERT_TRUE(find("p.UpgradeMediator"));
    // While material is missing the window offers funBtn_, which buys it. Once it is complete,
    // funBtn starts the upgrade itself.
    tap("p.UpgradeMediator.funBtn_");
    EXPECT_EQ(lastAlertMsg(), "补齐材料需要30元宝,您确定补齐吗?");
    tap("a.alert.ok_btn");
    ASSERT_TRUE(runUntil([&] { return !find("p.UpgradeMediator"); }));
    EXPECT_EQ(userInfo()->yb, 200u);
    // The building's menu stayed open under the window, so its entry is tapped again without a new
    // tap on btnLD.
    tap("r.userHome.btnLDm.btnSJ");
    tap("p.UpgradeMediator.funBtn");
    ASSERT_TRUE(runUntil([&] { return !find("p.UpgradeMediator"); }));
    EXPECT_EQ(tasks().back(), "upgradeBuild");
    auto city = facade().retrieve<CityInfoProxy>();
    // The level is read from the model, where the upgrade's reply must have raised it to 6.
    EXPECT_EQ(city->binfo[2]["jzdj"], 6);
}

// A city held by another player: its holder is visited from the garrison pop-up,
// robbed, and left again, against the local server.
TEST_F(ScreensRoad, TheHolderOfTheCityIsVisitedRobbedAndLeft) {
    chooseServerAs("multi", "secret2");
    ASSERT_TRUE(onTop("ChooseRoleMediator"));
    // Role 0 already exists on the server, so this goes into the city without a stop at role
    // creation.
    tap("r.chooserole.role_0");
    ASSERT_TRUE(homeShown());
    EXPECT_EQ(textOf("r.userHome.mcHead.mcZLB.txtZhanXY"), "此城归我高俅");

    tap("r.userHome.mcHead.mcZLB.mcTX");
    // The same picture opened the profit pop-up in the player's own city; in a held city it opens
    // the holder's window.
    ASSERT_TRUE(find("p.zhushouxxUI"));
    EXPECT_EQ(textOf("p.zhushouxxUI.mc1"), "高俅");
    tap("p.zhushouxxUI.cc_btn");
    // Besides the new city, the wait asks that nothing else is left on the layer, so that the old
    // city is surely gone before the taps.
    ASSERT_TRUE(
        runUntil([&] { return find("r.otherhome") && layer("r") == std::vector<std::string>{"otherhome"}; }));
    EXPECT_EQ(textOf("r.otherhome.mcHead.txtUName"), "高俅");
    EXPECT_EQ(tasks().back(), "qqwjccxx");
    // The visit is asked for by the holder's id, taken from the garrison pop-up.
    EXPECT_EQ(server.hits().back().param("tuid"), "600777");

    tap("r.otherhome.btnJie");
    ASSERT_TRUE(runUntil([&] { return lastAlertMsg() == "恭喜您打劫到1个铁矿"; }));
    closeAlert();
    // A robbery can be done once per visit, so the button goes after the success.
    EXPECT_FALSE(shown("r.otherhome.btnJie"));
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"userHome"}; }));
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

// The holder's generals: his general's details from the garrison pop-up, then his
// whole list from his city, a page further, one general's details, and back.
TEST_F(ScreensRoad, TheHoldersGeneralsAreShownFromTheGarrisonAndHisCity) {
    chooseServerAs("multi", "secret2");
    ASSERT_TRUE(onTop("ChooseRoleMediator"));
    tap("r.chooserole.role_0");
    ASSERT_TRUE(homeShown());
    // With the l layer empty and no request open, the last logged task further down is the one
    // this test's own tap causes.
    ASSERT_TRUE(runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; }));

    tap("r.userHome.mcHead.mcZLB.mcTX");
    ASSERT_TRUE(find("p.zhushouxxUI"));
    tap("p.zhushouxxUI.info_btn");
    const std::string info = "p.WuJiangInfo_messageBox_Mediator.";
    // The pop-up replaces the garrison window: one child on the p layer means that the window
    // below has gone too.
    ASSERT_TRUE(runUntil([&] { return find(info + "gTxt") && layer("p").size() == 1; }));
    EXPECT_EQ(tasks().back(), "hqdgwj");
    // One general is asked for by his gid 88. The same task with an empty gid brings the holder's
    // whole list further down.
    EXPECT_EQ(server.hits().back().param("gid"), "88");
    EXPECT_EQ(textOf(info + "iconMc.nameTxt"), "史文恭");
    EXPECT_EQ(textOf(info + "timesTxt"), "24+2");
    EXPECT_EQ(textOf(info + "tTxt"), "170");
    EXPECT_EQ(textOf(info + "teTxt"), "+20");
    tap(info + "closeBtn");
    EXPECT_TRUE(layer("p").empty());

    tap("r.userHome.mcHead.mcZLB.mcTX");
    tap("p.zhushouxxUI.cc_btn");
    ASSERT_TRUE(
        runUntil([&] { return find("r.otherhome") && layer("r") == std::vector<std::string>{"otherhome"}; }));
    // The visit may still have requests of its own under way, which would otherwise blur what the
    // next tap sends.
    ASSERT_TRUE(runUntil([&] { return layer("l").empty() && rt::Http::pendingCount() == 0; }));
    tap("r.otherhome.btnJL");
    const std::string list = "r.alljlmc.mljlmc.";
    ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"alljlmc"}; }));
    EXPECT_EQ(tasks().back(), "hqdgwj");
    EXPECT_EQ(server.hits().back().param("tuid"), "600777");
    EXPECT_EQ(server.hits().back().param("gid"), "");
    // The count is of the whole list and not of the page: four generals spread over two pages.
    EXPECT_EQ(textOf(list + "txt_sl"), "4");
    EXPECT_EQ(textOf(list + "txt_pageInfo"), "1/2");
    EXPECT_EQ(textOf(list + "row_0.mc_tx.nameTxt"), "史文恭");
    EXPECT_EQ(frameOf(list + "row_0.mc_zt"), 2);
    EXPECT_EQ(frameOf(list + "row_1.mc_zt"), 5);
    tap(list + "btn_pageDown");
    EXPECT_EQ(textOf(list + "txt_pageInfo"), "2/2");
    // Page two starts at row_0 again, so a row's name depends on the page that is open.
    EXPECT_EQ(textOf(list + "row_0.mc_tx.nameTxt"), "曾索");
    // Back to the first page, since row_1 must be the second general of the list for the checks
    // below.
    tap(list + "btn_pageUp");
    tap(list + "row_1");
    // No wait is needed here, unlike at the garrison: the details are there right after the tap on
    // the row.
    EXPECT_EQ(textOf(info + "iconMc.nameTxt"), "曾涂");
    EXPECT_EQ(textOf(info + "gTxt"), "150");
    tap(info + "closeBtn");
    tap("r.alljlmc.btn_fh");
    ASSERT_TRUE(
        runUntil([&] { return find("r.otherhome") && layer("r") == std::vector<std::string>{"otherhome"}; }));
    EXPECT_EQ(stack().back(), "UserMapOtherMediator");
}

} // namespace
