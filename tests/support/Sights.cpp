/*
 * Holds the table of screens a test can bring up and the walk that gets to one of them. The
 * entries form trees through their second field, the name of the entry they come after; four
 * entries leave it empty and start from a boot. Each entry's function plays a player's taps from
 * the screen its predecessor left and checks that the new one stands, so reach() recurses to the
 * root first and then opens one entry after another on the same game. State passes between steps
 * through that game and a few static members of the code under test. Failures travel as gtest
 * fatal assertions, which end just the function they are in, so the walk has to look for them
 * after each step.
 */
#include "support/Sights.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GameFacade.h"
#include "model/UserInfoProxy.h"
#include "rt/Http.h"
#include "ui/FightUnit.h"
#include "view/HeroListMediator.h"
#include "view/ScreenRegistry.h"
#include "view/SearchMediator.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"
#include "view/ZhuLuInfoMediator.h"
#include "view/JunQingMediator.h"
#include "view/ZhuLuListMediator.h"

namespace {

using Game = LocalServerGame;

// Waits on the virtual clock, up to the 20 s default of until(), for an object that exists and is
// visible. The second half matters for menus and result clips that may already be in the tree but
// hidden: a bare find() would hold for those before the tap had any effect. The object is looked
// up again at each poll, because a screen can be rebuilt while the wait runs. At the end of the
// time it gives false, which callers turn into a failure with ASSERT_TRUE.
bool shown(Game& g, const std::string& path) {
    return g.until([&] { return g.find(path) != nullptr && g.find(path)->visible(); });
}

// The selection frame blinks through its frames: on to the frame wanted.
void selectionAt(Game& g, const std::string& frame, int wanted) {
    // Stopping at a named frame makes the sight the same on each run, since a blinking clip would
    // otherwise be caught at whatever frame the clock had reached. The cast gives null both for a
    // missing path and for an object that is no movie clip, and then the wait goes on. The
    // assertion returns from this helper alone, so a caller continues with its next line and
    // reach() notices the failure afterwards.
    ASSERT_TRUE(g.until([&] {
        auto* clip = dynamic_cast<rt::MovieClip*>(g.find(frame));
        return clip && clip->currentFrame() == wanted;
    })) << frame
        << " never shows frame " << wanted;
}

// A battle's blow has struck: a floating number stands over a unit.
bool numberFloats() {
    // Reads the static list of units, so it needs no game argument and can be handed to until() as
    // it stands. Null entries and units without a number clip are passed over. Having the clip is
    // not enough: it must have a parent, that is, hang in the display tree. An empty list gives
    // false, so the wait simply goes on until the battle has set up its units.
    return std::any_of(FightUnit::unitList.begin(), FightUnit::unitList.end(),
                       [](const auto& u) { return u && u->feiXueMc && u->feiXueMc->parent(); });
}

// Entries are found by name when a walk needs them, so their order is free: "training_generals"
// comes after "tavern", which stands much further down. Names must be unique, since the search
// takes the first match. The steps capture nothing and return void, which ASSERT_ macros require.
// The initialisers are positional, so the flag and the list at the end may be left out but not
// swapped. A changed step changes the starting point of whatever names it as predecessor.
std::vector<Sight> table() {
    return {
        // The way in.
        {"login", "", "r.loginUI", "",
         [](Game& g) {
             // The form is filled but not sent: the tap on the login button belongs to the
             // "servers" step. That lets the register and password sights branch off from the same
             // filled form. The account typed here decides the rest of this tree, because its
             // login leads to a choice of roles, where the accounts of the other roots go straight
             // to a city.
             g.bootToLogin();
             g.setText("r.loginUI.txt_zh", "multi");
             g.setText("r.loginUI.txt_mm", "secret2");
         },
         true},
        {"register", "login", "r.registUi", "", [](Game& g) { g.tap("r.loginUI.btn_zczh"); }},
        {"edit_password", "login", "r.editPasswordUi", "", [](Game& g) { g.tap("r.loginUI.btn_xgzl"); }},
        {"find_password", "login", "r.passwordUi", "", [](Game& g) { g.tap("r.loginUI.btn_zhmm"); }},
        {"servers", "login", "r.chooseSrvUi", "",
         [](Game& g) {
             // Sends what the "login" step typed. The stack is checked before the requests: the
             // first tells that the right screen was opened, the second that nothing is still on
             // its way to change it.
             g.tap("r.loginUI.btn_dlyx");
             ASSERT_TRUE(g.onTop("AdSrvMediator"));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"all_servers", "servers", "r.allSrvUi", "",
         [](Game& g) {
             g.tap("r.chooseSrvUi.btn_all");
             ASSERT_TRUE(g.onTop("AdAllSrvMediator"));
             ASSERT_TRUE(g.settled());
         }},
        {"roles", "servers", "r.chooserole", "",
         [](Game& g) {
             // The same button is tapped in "veteran_home" and "daily_gift", where it ends at
             // UserMapMediator. With this account it ends at the role choice, so a fixture change
             // that left the account a single role would break this step and the sights that hang
             // on it.
             g.tap("r.chooseSrvUi.mc_tj.btn_btn");
             ASSERT_TRUE(g.onTop("ChooseRoleMediator"));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"new_role", "roles", "r.CreateRoleMediator", "",
         [](Game& g) {
             // Slot 1 is the free one in the fixture and leads to the creation of a role, while
             // slot 0, tapped by "held_home", enters the game. The name is put in here because the
             // next step just taps the button and relies on it.
             g.tap("r.chooserole.role_1");
             ASSERT_TRUE(g.onTop("CreateRoleMediator"));
             g.type("r.CreateRoleMediator.nameTxt", "武松");
         },
         true},
        // A new role's introduction and its first story scene.
        {"introduction", "new_role", "r.FirstMainMc", "",
         [](Game& g) {
             g.tap("r.CreateRoleMediator.btn");
             ASSERT_TRUE(g.onTop("FirstGameMediator"));
             // Two different things are checked here and in many later steps. onTop() looks at the
             // stack of screens, layer("r") at the clips drawn on the screen layer. Comparing with
             // a list of exactly one clip fails as long as the previous screen's clip is still
             // there beside the new one, so after it the new screen stands alone.
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"FirstMainMc"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"story_scene", "introduction", "p.SceneChatMediator", "",
         [](Game& g) {
             // Leaves the first scene open and untouched at its start; "first_guide" goes on from
             // here and reads this same scene as its scene 0.
             g.tap("r.FirstMainMc.hint");
             ASSERT_TRUE(g.until([&] { return g.find("p.SceneChatMediator") != nullptr; }));
             g.rest();
         },
         true},
        // The rest of the introduction read and fought through into the city, where
        // the first guide talks over it.
        {"first_guide", "story_scene", "r.TishiTalkMc", "",
         [](Game& g) {
             // Three scenes with two battles between them: scene 0, battle, scene 1, battle, scene
             // 2, city. On the first pass the wait holds at once, since "story_scene" left its
             // chat open; on the later two it covers the time the introduction takes to bring up
             // the next chat.
             for (int scene = 0; scene < 3; ++scene) {
                 ASSERT_TRUE(g.until([&] { return g.find("p.SceneChatMediator") != nullptr; }))
                     << "scene " << scene;
                 // The number of taps a scene needs is not fixed here; the loop ends as soon as
                 // the chat is gone, so no tap is sent to a missing clip. Forty taps with 100 ms
                 // after each allow a scene about 4 s of virtual time. A scene with more lines
                 // than that leaves the chat open and fails at the check below.
                 for (int i = 0; i < 40 && g.find("p.SceneChatMediator"); ++i) {
                     g.tap("p.SceneChatMediator.bk_mc.hint");
                     g.advance(100);
                 }
                 ASSERT_FALSE(g.find("p.SceneChatMediator"));
                 // The last scene is followed by the city and not by a battle, so waiting for
                 // ZhanDouMediator here would fail.
                 if (scene == 2) break;
                 // This check has to come before the wait for FirstGameMediator. That screen was
                 // on top before the battle too, so without it the wait could hold at once and the
                 // loop would look for the next scene while the battle was still to come.
                 ASSERT_TRUE(g.onTop("ZhanDouMediator"));
                 // The battle plays itself without taps and gets 60 s of virtual time in place of
                 // the default 20. The test for an empty stack guards back(), which is undefined
                 // on an empty vector, should a poll fall between two screens.
                 ASSERT_TRUE(g.until(
                     [&] { return !g.stack().empty() && g.stack().back() == "FirstGameMediator"; }, 60000));
             }
             ASSERT_TRUE(g.onTop("UserMapMediator"));
             ASSERT_TRUE(g.until([&] { return g.find("r.TishiTalkMc") != nullptr; }));
             g.rest();
         }},
        // A city another player holds: its garrison, that player's city and generals.
        {"held_home", "roles", "r.userHome", "",
         [](Game& g) {
             // Slot 0 holds an existing role, so the tap goes into the game at once. The wait is
             // for mcBS inside the city and not for the city clip alone, so the step does not pass
             // on a city that is still without its parts.
             g.tap("r.chooserole.role_0");
             ASSERT_TRUE(g.onTop("UserMapMediator"));
             ASSERT_TRUE(g.until([&] { return g.find("r.userHome.mcBS") != nullptr; }));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},
        // Cultivation and inheritance from the general platform's menu: 花荣
        // cultivated with a green soul, then the inheritance ratio raised and his
        // parts passed to 燕青.
        {"cultivation", "held_home", "r.peiYangMc", "",
         [](Game& g) {
             // The second button lies in the menu that the first tap opens, so the pair cannot be
             // swapped or shortened. The same pattern returns for each building of the home city:
             // btnXX opens btnXXm, and the wanted button is inside.
             g.tap("r.userHome.btnJL");
             g.tap("r.userHome.btnJLm.btnPY");
             ASSERT_TRUE(g.onTop("JiangLingPeiYangMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"peiYangMc"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"cultivation_general", "cultivation", "r.peiYangMc", "",
         [](Game& g) {
             // Goes out to the general picker and comes back. The wait is for the first row and
             // not for the picker's clip, since the row is what gets tapped. Choosing it closes
             // the picker by itself, which the wait for peiYangMc alone on the layer confirms.
             g.tap("r.peiYangMc.mc_tx");
             ASSERT_TRUE(
                 g.until([&] { return g.find("r.Occupy_ChooseWuJiangMediator._soldierItem0") != nullptr; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.Occupy_ChooseWuJiangMediator._soldierItem0");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"peiYangMc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"cultivation_roll", "cultivation_general", "r.peiYangMc", "",
         [](Game& g) {
             // The button btn_bc becoming visible is taken as the sign that the roll has come
             // back; the screen's clip stays the same, so neither the stack nor the layer would
             // show a change.
             g.tap("r.peiYangMc.btn_py");
             ASSERT_TRUE(shown(g, "r.peiYangMc.btn_bc"));
             ASSERT_TRUE(g.settled());
         }},
        {"inheritance", "cultivation_general", "r.jiChengMc", "",
         [](Game& g) {
             // Branches from "cultivation_general" and not from "cultivation_roll", so the general
             // arrives here without a roll made on him. Both roads begin again from the boot, and
             // what one of them does to a general is not seen on the other.
             g.tap("r.peiYangMc.tab_jc");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"jiChengMc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"inheritance_raise", "inheritance", "r.jiChengMc.jiChengTsqrMc", "",
         [](Game& g) {
             g.tap("r.jiChengMc.btn_ts");
             ASSERT_TRUE(shown(g, "r.jiChengMc.jiChengTsqrMc"));
         }},
        {"inheritance_preview", "inheritance", "r.jiChengMc.jiChengOvMc", "",
         [](Game& g) {
             // The picker is visited twice, for btn_ccwj and then for btn_jcwj, and each visit
             // must end with jiChengMc alone on the layer before the next tap, as the buttons
             // tapped belong to that screen. Both visits take the first row offered. Tapping
             // btn_jc comes last, when both generals are in place, and brings up the preview over
             // the screen.
             g.tap("r.jiChengMc.btn_ccwj");
             ASSERT_TRUE(
                 g.until([&] { return g.find("r.Occupy_ChooseWuJiangMediator._soldierItem0") != nullptr; }));
             g.tap("r.Occupy_ChooseWuJiangMediator._soldierItem0");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"jiChengMc"}; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.jiChengMc.btn_jcwj");
             ASSERT_TRUE(
                 g.until([&] { return g.find("r.Occupy_ChooseWuJiangMediator._soldierItem0") != nullptr; }));
             g.tap("r.Occupy_ChooseWuJiangMediator._soldierItem0");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"jiChengMc"}; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.jiChengMc.btn_jc");
             ASSERT_TRUE(shown(g, "r.jiChengMc.jiChengOvMc"));
         }},
        {"garrison", "held_home", "p.zhushouxxUI", "p.zhushouxxUI.panel",
         [](Game& g) {
             // The same portrait leads to different places. In this city, held by another player,
             // it opens the garrison pop-up at once; in the city of "garrison_profit" the first
             // tap shows the profit and a second one is needed for the garrison.
             g.tap("r.userHome.mcHead.mcZLB.mcTX");
             ASSERT_TRUE(g.until([&] { return g.find("p.zhushouxxUI") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"garrison_general", "garrison", "p.WuJiangInfo_messageBox_Mediator",
         "p.WuJiangInfo_messageBox_Mediator.panel",
         [](Game& g) {
             g.tap("p.zhushouxxUI.info_btn");
             ASSERT_TRUE(g.until([&] { return g.find("p.WuJiangInfo_messageBox_Mediator") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"other_city", "garrison", "r.otherhome", "",
         [](Game& g) {
             g.tap("p.zhushouxxUI.cc_btn");
             ASSERT_TRUE(g.onTop("UserMapOtherMediator"));
             // Being on top of the stack does not yet mean that the other player's city is drawn,
             // so the step also waits for a part inside it. The following sights tap buttons of
             // this clip.
             ASSERT_TRUE(g.until([&] { return g.find("r.otherhome.mcBS") != nullptr; }));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},
        {"other_tavern", "other_city", "r.jiuGuanMc", "",
         [](Game& g) {
             g.tap("r.otherhome.btnZM");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"jiuGuanMc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"other_generals", "other_city", "r.alljlmc", "",
         [](Game& g) {
             g.tap("r.otherhome.btnJL");
             ASSERT_TRUE(g.onTop("JiangLingAllListMediator"));
             // The first row is the proof that the list has been filled, and "other_general" taps
             // exactly this row.
             ASSERT_TRUE(g.until([&] { return g.find("r.alljlmc.mljlmc.row_0") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"other_general", "other_generals", "p.WuJiangInfo_messageBox_Mediator",
         "p.WuJiangInfo_messageBox_Mediator.panel",
         [](Game& g) {
             g.tap("r.alljlmc.mljlmc.row_0");
             ASSERT_TRUE(g.until([&] { return g.find("p.WuJiangInfo_messageBox_Mediator") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},

        // The home city and what it opens.
        {"home", "", "r.userHome", "",
         [](Game& g) {
             // The root most of the table hangs on. enterGame() ends with the city drawn and
             // settled; the rest after it gives tweens and toasts another 3 s, so that steps
             // starting here meet a quiet screen.
             g.enterGame();
             g.rest();
         },
         true},
        // The own garrison: its profit, its pop-up and the general picker.
        {"garrison_profit", "home", "r.userHome.ovra_cc_syts", "r.userHome.ovra_cc_syts.panel",
         [](Game& g) {
             g.tap("r.userHome.mcHead.mcZLB.mcTX");
             ASSERT_TRUE(g.until([&] { return g.find("r.userHome.ovra_cc_syts") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"own_garrison", "garrison_profit", "p.zhushouxxUI", "p.zhushouxxUI.panel",
         [](Game& g) {
             // The profit has to be confirmed first. After that the same portrait, tapped a second
             // time, opens the garrison. The last check does not wait: the pop-up must be there by
             // the time tap() returns, and a change that made it depend on a later event would
             // fail here.
             g.tap("r.userHome.ovra_cc_syts.btnOk");
             ASSERT_TRUE(g.settled());
             g.tap("r.userHome.mcHead.mcZLB.mcTX");
             ASSERT_TRUE(g.find("p.zhushouxxUI"));
         }},
        {"general_picker", "own_garrison", "r.Occupy_ChooseWuJiangMediator", "",
         [](Game& g) {
             g.tap("p.zhushouxxUI.btnHuan");
             ASSERT_TRUE(g.onTop("Occupy_ChooseWuJiangMediator"));
             ASSERT_TRUE(
                 g.until([&] { return g.find("r.Occupy_ChooseWuJiangMediator._soldierItem0") != nullptr; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"picker_menu", "general_picker", "r.Occupy_ChooseWuJiangMediator.menuMc", "",
         [](Game& g) {
             // Row 1 and not row 0 is tapped, and the menu is asked for with shown() because
             // finding it in the tree would not prove that it has been opened.
             g.tap("r.Occupy_ChooseWuJiangMediator._soldierItem1");
             ASSERT_TRUE(shown(g, "r.Occupy_ChooseWuJiangMediator.menuMc"));
         }},
        // The level-up pop-up, as a level gained in a battle or from an item opens it.
        {"level_up", "home", "p.RoleLevelUpInfoMediator", "p.RoleLevelUpInfoMediator.panel",
         [](Game& g) {
             // No server reply stands behind this level. The step writes it into the proxy the
             // city uses and then sends the notification itself. The order matters: whoever
             // answers ROLE_UPGRADE by reading the proxy must already find 3 there. The pop-up is
             // expected at once, so the check that follows is a plain find().
             auto user = g.facade().retrieve<UserInfoProxy>();
             ASSERT_TRUE(user);
             // A level that opens two things: the next opening over two lines.
             user->level = 3;
             g.facade().sendNotification(GameFacade::ROLE_UPGRADE);
             ASSERT_TRUE(g.find("p.RoleLevelUpInfoMediator"));
             g.rest();
         }},
        {"mine_menu", "home", "r.userHome.btnKSm", "",
         [](Game& g) {
             g.tap("r.userHome.btnKS");
             ASSERT_TRUE(shown(g, "r.userHome.btnKSm"));
         }},
        {"market_menu", "home", "r.userHome.btnZSm", "",
         [](Game& g) {
             // Leaves the menu open, which "exchange", "treasury" and "upgrade" rely on: their
             // first tap goes straight to a button inside btnZSm.
             g.tap("r.userHome.btnZS");
             ASSERT_TRUE(shown(g, "r.userHome.btnZSm"));
         }},
        {"exchange", "market_menu", "p.MarketUI", "p.MarketUI.panel",
         [](Game& g) {
             g.tap("r.userHome.btnZSm.btnDH");
             ASSERT_TRUE(g.until([&] { return g.find("p.MarketUI") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"treasury", "market_menu", "r.yinku", "r.yinku.panel",
         [](Game& g) {
             g.tap("r.userHome.btnZSm.btnYK");
             ASSERT_TRUE(g.until([&] { return g.find("r.yinku") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"treasury_raise", "treasury", "r.yinkusj", "r.yinkusj.panel",
         [](Game& g) {
             g.tap("r.yinku.btnTS");
             ASSERT_TRUE(g.until([&] { return g.find("r.yinkusj") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"upgrade", "market_menu", "p.UpgradeMediator", "p.UpgradeMediator.panel",
         [](Game& g) {
             g.tap("r.userHome.btnZSm.btnSJ");
             ASSERT_TRUE(g.until([&] { return g.find("p.UpgradeMediator") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        // The training grounds from the general platform's menu, a running slot's
        // menu; and, once 时迁 is hired in the tavern, the general and offer
        // choosers of an empty slot and the training's result.
        {"training", "home", "r.XunLianWuJiangMediator", "",
         [](Game& g) {
             g.tap("r.userHome.btnJL");
             g.tap("r.userHome.btnJLm.btnXL");
             ASSERT_TRUE(g.onTop("XunLianWuJiangMediator"));
             ASSERT_TRUE(
                 g.until([&] { return g.layer("r") == std::vector<std::string>{"XunLianWuJiangMediator"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"training_menu", "training", "r.XunLianWuJiangMediator.menuMc", "",
         [](Game& g) {
             // Slot 1 has a training running in the fixture and therefore opens a menu. Slot 3,
             // which "training_generals" taps, is empty and opens the choice of a general.
             g.tap("r.XunLianWuJiangMediator._soldierItem1");
             ASSERT_TRUE(shown(g, "r.XunLianWuJiangMediator.menuMc"));
         }},
        {"training_generals", "tavern", "p.XunLian_ChooseHeroMediator", "p.XunLian_ChooseHeroMediator.panel",
         [](Game& g) {
             // This road starts in the tavern and not at "training", because a general has to be
             // hired before an empty slot has anyone to offer. An entry can have just one
             // predecessor, so the way from the city to the training grounds is repeated below.
             // The alert asks to confirm the hiring, and its reply must be in before the step
             // leaves the tavern.
             g.tap("r.jiuGuanMc.row_0.btn_zm");
             g.tap("a.alert.ok_btn");
             ASSERT_TRUE(g.settled());
             g.tap("r.jiuGuanMc.btn_fh");
             ASSERT_TRUE(g.onTop("UserMapMediator"));
             // The tavern's clip must be off the layer before the city's buttons are used; being
             // on top of the stack alone would not tell that.
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"userHome"}; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.userHome.btnJL");
             g.tap("r.userHome.btnJLm.btnXL");
             ASSERT_TRUE(g.onTop("XunLianWuJiangMediator"));
             ASSERT_TRUE(g.settled());
             g.tap("r.XunLianWuJiangMediator._soldierItem3");
             // Looks for the first row inside the chooser. If the hiring above had not worked and
             // the list stayed empty, the step would stop here instead of at the next sight's tap
             // on that row.
             ASSERT_TRUE(
                 g.until([&] { return g.find("p.XunLian_ChooseHeroMediator._soldierItem0") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"training_offers", "training_generals", "p.XunLian_ChooseTypeMediator",
         "p.XunLian_ChooseTypeMediator.panel",
         [](Game& g) {
             g.tap("p.XunLian_ChooseHeroMediator._soldierItem0");
             // The wait is for bar1 and not for the pop-up's clip, since "training_result" taps
             // the bars without waiting for them again.
             ASSERT_TRUE(g.until([&] { return g.find("p.XunLian_ChooseTypeMediator.bar1") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"training_result", "training_offers", "r.XunLian_getExpMediator", "r.XunLian_getExpMediator.panel",
         [](Game& g) {
             // Two bars are tapped one after the other, and the result is awaited after the
             // second. Its close button serves as the sign that the pop-up has its content, and
             // the rest lets its motion end.
             g.tap("p.XunLian_ChooseTypeMediator.bar0");
             g.tap("p.XunLian_ChooseTypeMediator.bar1");
             ASSERT_TRUE(g.until([&] { return g.find("r.XunLian_getExpMediator.closeBtn") != nullptr; }));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},
        // The resource points from the territory building: the own free points and
        // the detail of an unheld one.
        {"res_points", "home", "r.ResListMc", "",
         [](Game& g) {
             g.tap("r.userHome.btnLD");
             g.tap("r.userHome.btnLDm.btnZL");
             ASSERT_TRUE(g.onTop("ResListMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"ResListMc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"res_point_detail", "res_points", "r.PlunderInfoMc", "",
         [](Game& g) {
             // Taps the first resource point. The detail is a screen of its own and replaces the
             // list on the layer, which is why the wait names PlunderInfoMc as the sole clip.
             g.tap("r.ResListMc.mc_zy0");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"PlunderInfoMc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"platform_menu", "home", "r.userHome.btnJLm", "",
         [](Game& g) {
             g.tap("r.userHome.btnJL");
             ASSERT_TRUE(shown(g, "r.userHome.btnJLm"));
         }},
        {"more_menu", "home", "r.userHome.menuMc", "",
         [](Game& g) {
             g.tap("r.userHome.btnMore");
             ASSERT_TRUE(shown(g, "r.userHome.menuMc"));
         }},
        {"profile", "home", "r.userinfomc", "",
         [](Game& g) {
             g.tap("r.userHome.mcHead.mcRWTX");
             ASSERT_TRUE(g.onTop("UserInfoMediator"));
             ASSERT_TRUE(g.settled());
         }},
        {"vip", "more_menu", "r.VipMediator", "",
         [](Game& g) {
             g.tap("r.userHome.menuMc.btnVIP");
             // An empty text is what textOf() gives both for a missing field and for one not yet
             // filled. The wait therefore covers the opening of the screen as well as the arrival
             // of the VIP data, which a wait for the clip would not.
             ASSERT_TRUE(g.until([&] { return !g.textOf("r.VipMediator.vipLvText").empty(); }));
             ASSERT_TRUE(g.settled());
         }},
        {"vip_privileges", "vip", "r.VipInfoMediator_0", "",
         [](Game& g) {
             g.tap("r.VipMediator.funBtn");
             // The privilege pages are told apart by the number at the end of the name,
             // VipInfoMediator_0 and VipInfoMediator_1. Each has its own place on the stack and
             // its own clip, so the paths of the next step change along with the page.
             ASSERT_TRUE(g.onTop("VipInfoMediator_0"));
             ASSERT_TRUE(g.settled());
         }},
        {"vip_privileges_more", "vip_privileges", "r.VipInfoMediator_1", "",
         [](Game& g) {
             g.tap("r.VipInfoMediator_0.topBtn1");
             ASSERT_TRUE(g.onTop("VipInfoMediator_1"));
             ASSERT_TRUE(g.settled());
         }},
        {"recharge", "vip", "r.ChongzhiUI", "",
         [](Game& g) {
             g.tap("r.VipMediator.rechargeBtn");
             ASSERT_TRUE(g.until([&] { return g.find("r.ChongzhiUI") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"recharge_records", "recharge", "r.ChongzhijiluUI", "",
         [](Game& g) {
             g.tap("r.ChongzhiUI.tabJL");
             ASSERT_TRUE(g.until([&] { return g.find("r.ChongzhijiluUI") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},

        // The generals.
        {"roster", "home", "r.jianglingmc", "",
         [](Game& g) {
             g.tap("r.userHome.btnJL");
             g.tap("r.userHome.btnJLm.btnWJ");
             ASSERT_TRUE(g.onTop("JiangLingMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"jianglingmc"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"alert", "roster", "a.alert", "a.alert.bg",
         [](Game& g) {
             // Row 1 opens menu1, while row 0, tapped by "general_menu", opens menu2. The button
             // wanted here is in menu1, so a fixture that reordered the generals would break both
             // steps. The alert is left unanswered; "toast" confirms it.
             g.tap("r.jianglingmc.mainListMc.row_1");
             g.tap("r.jianglingmc.menu1.btn_ls");
             ASSERT_TRUE(g.find("a.alert"));
         }},
        // The toast rises over the roster's rows: caught as it crosses the
        // second row's light top.
        {"toast", "alert", "czcgMc", "",
         [](Game& g) {
             // Confirms the alert that the previous sight left open; the toast is the answer to
             // that.
             g.tap("a.alert.ok_btn");
             ASSERT_TRUE(g.until([&] { return g.find("czcgMc") != nullptr; }));
             // The toast moves while the clock runs, so the step stops at a height instead of
             // resting: a rest() here would let it rise past and vanish. It is looked up anew at
             // each poll, because it can be gone by then, and a missing toast counts as not there
             // yet. 1200 ms bounds the wait, so a toast that never gets up to y 200 fails soon.
             ASSERT_TRUE(g.until([&] { return g.find("czcgMc") && g.find("czcgMc")->y() <= 200; }, 1200));
         }},
        {"general_menu", "roster", "r.jianglingmc.menu2", "",
         [](Game& g) {
             g.tap("r.jianglingmc.mainListMc.row_0");
             ASSERT_TRUE(shown(g, "r.jianglingmc.menu2"));
         }},
        {"general_detail", "general_menu", "r.infoMc", "",
         [](Game& g) {
             g.tap("r.jianglingmc.menu2.btn_ck");
             ASSERT_TRUE(g.onTop("JiangLingInfoMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"infoMc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"general_seasoning", "general_detail", "r.infoMc.menu5", "",
         [](Game& g) {
             // The first general is still cooling down, so his button opens menu5 with the time
             // left, not the seasoning screen. A filled time text shows that the menu is complete,
             // since the clip could be there before its text.
             g.tap("r.infoMc.btn_ll");
             ASSERT_TRUE(g.until([&] { return !g.textOf("r.infoMc.menu5.txt_time").empty(); }));
             ASSERT_TRUE(g.settled());
         }},
        // Seasoning: short of helps, the friends to invite and those invited; and
        // free, once the cool-down of the other general is cleared.
        {"seasoning", "general_detail", "r.lilianMc", "",
         [](Game& g) {
             // Turns to the other general first. He is not cooling down, and the same button that
             // gives "general_seasoning" its menu leads him to the screen lilianMc.
             g.tap("r.infoMc.btn_pageDown");
             g.tap("r.infoMc.btn_ll");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"lilianMc"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"seasoning_invite", "seasoning", "r.yqmc", "",
         [](Game& g) {
             g.tap("r.lilianMc.mc_ctr.btn_yq");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"yqmc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"seasoning_invited", "seasoning", "r.yyqmc", "",
         [](Game& g) {
             g.tap("r.lilianMc.mc_ctr.btn_ck");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"yyqmc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"seasoning_free", "general_seasoning", "r.lilianMc", "",
         [](Game& g) {
             // The cool-down is cleared with btn_qk and confirmed in the alert. The menu counts as
             // closed when it is not found or has lost its parent. That must be awaited before
             // btn_ll is tapped again: the same button opened the menu earlier, and after the
             // clearing it opens lilianMc. The last check, mc_ljll visible, tells this free
             // seasoning from the one in "seasoning", which has the same clip on the layer.
             g.tap("r.infoMc.menu5.btn_qk");
             g.tap("a.alert.ok_btn");
             ASSERT_TRUE(g.until([&] {
                 auto* menu = g.find("r.infoMc.menu5");
                 return !menu || !menu->parent();
             }));
             ASSERT_TRUE(g.settled());
             g.tap("r.infoMc.btn_ll");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"lilianMc"}; }));
             ASSERT_TRUE(g.settled());
             ASSERT_TRUE(shown(g, "r.lilianMc.mc_ljll"));
         }},
        {"general_extract", "general_detail", "r.infoMc.delOrange", "r.infoMc.delOrange.panel",
         [](Game& g) {
             // The extraction is shown for the general on the next page, so the page is turned
             // before btn_tqwh is tapped.
             g.tap("r.infoMc.btn_pageDown");
             g.tap("r.infoMc.btn_tqwh");
             ASSERT_TRUE(g.find("r.infoMc.delOrange"));
         }},
        {"roster_garrison", "roster", "r.jianglingmc", "",
         [](Game& g) {
             // The tabs of the roster change the content and not the screen, so the stack and the
             // layer look the same before and after. What can be checked here is that the requests
             // of the tab have ended.
             g.tap("r.jianglingmc.tab_zf");
             ASSERT_TRUE(g.settled());
         }},
        {"roster_team", "roster", "r.jianglingmc", "",
         [](Game& g) {
             g.tap("r.jianglingmc.tab_cz");
             ASSERT_TRUE(g.settled());
         }},
        {"roster_skills", "roster", "r.jianglingmc", "",
         [](Game& g) {
             g.tap("r.jianglingmc.tab_jn");
             // The skills tab has a list clip of its own, jinengListMc. Its first row proves both
             // that the tab has changed and that the list is filled, and "skill_books" taps a
             // skill in that row.
             ASSERT_TRUE(g.until([&] { return g.find("r.jianglingmc.jinengListMc.row_0") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"skill_books", "roster_skills", "p.usetool", "p.usetool.panel",
         [](Game& g) {
             g.tap("r.jianglingmc.jinengListMc.row_0.skill2");
             ASSERT_TRUE(g.until([&] { return g.find("p.usetool") != nullptr; }));
         }},
        {"roster_equipment", "roster", "r.jianglingmc", "",
         [](Game& g) {
             g.tap("r.jianglingmc.tab_zb");
             ASSERT_TRUE(g.until([&] { return g.find("r.jianglingmc.zhuangbeiListMc.row_0") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"equipment", "roster_equipment", "r.zhuangBeiMc", "",
         [](Game& g) {
             g.tap("r.jianglingmc.zhuangbeiListMc.row_0.mc_zb1");
             ASSERT_TRUE(g.onTop("JiangLingZhuangBeiMediator"));
             ASSERT_TRUE(g.settled());
         }},

        // The level-32 role of the veteran account: a general's fusion, the chosen
        // secondary, and the result of a fusion that works and one that fails.
        {"veteran_home", "", "r.userHome", "",
         [](Game& g) {
             // Repeats the whole login, because the "login" step types another account and a walk
             // cannot change an earlier step. This account is taken straight from the server
             // choice to its city, with no role choice between.
             g.bootToLogin();
             g.setText("r.loginUI.txt_zh", "veteran");
             g.setText("r.loginUI.txt_mm", "secret3");
             g.tap("r.loginUI.btn_dlyx");
             ASSERT_TRUE(g.onTop("AdSrvMediator"));
             g.tap("r.chooseSrvUi.mc_tj.btn_btn");
             ASSERT_TRUE(g.onTop("UserMapMediator"));
             ASSERT_TRUE(g.until([&] { return g.find("r.userHome") != nullptr; }));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},
        {"fusion", "veteran_home", "r.hcjlmc", "",
         [](Game& g) {
             // The way through the roster is written out again: "roster" and "general_menu" come
             // after "home", which is the city of another account. Each screen is awaited alone on
             // the layer before its buttons are tapped, since three screens follow each other
             // here.
             g.tap("r.userHome.btnJL");
             g.tap("r.userHome.btnJLm.btnWJ");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"jianglingmc"}; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.jianglingmc.mainListMc.row_0");
             g.tap("r.jianglingmc.menu2.btn_ck");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"infoMc"}; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.infoMc.btn_hc");
             ASSERT_TRUE(g.onTop("JiangLingHeChengMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"hcjlmc"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"fusion_secondary", "fusion", "r.hcjlmc", "",
         [](Game& g) {
             g.tap("r.hcjlmc.mc_ctr.wj_0");
             // The name of the chosen secondary must be filled in. As textOf() also gives an empty
             // string for a field it cannot find, a wrong path fails here too and cannot pass
             // unnoticed.
             ASSERT_FALSE(g.textOf("r.hcjlmc.mc_ctr.txt_fjmc").empty());
         }},
        {"fusion_done", "fusion_secondary", "r.hcjlmc.mc_reslut_ok", "",
         [](Game& g) {
             g.tap("r.hcjlmc.mc_ctr.btn_hc");
             ASSERT_TRUE(shown(g, "r.hcjlmc.mc_reslut_ok"));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},
        {"fusion_failed", "fusion", "r.hcjlmc.mc_reslut_fail", "",
         [](Game& g) {
             // Starts from "fusion" and not from "fusion_secondary", so that no secondary is
             // chosen yet. The page is turned first, and the general chosen there is the one whose
             // fusion fails in the fixture; the other sight takes the same position on the first
             // page and succeeds.
             g.tap("r.hcjlmc.mc_ctr.btn_pageDown");
             g.tap("r.hcjlmc.mc_ctr.wj_0");
             g.tap("r.hcjlmc.mc_ctr.btn_hc");
             ASSERT_TRUE(shown(g, "r.hcjlmc.mc_reslut_fail"));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},

        // The VIP account's role: the daily gift its login opens once the city has
        // come, the recharge tip of a box above its VIP level, and the finished goal
        // the city names after the bag, which the completion pop-up claims.
        {"daily_gift", "", "l.EveryDayGiftMediator", "l.EveryDayGiftMediator.bg",
         [](Game& g) {
             g.bootToLogin();
             g.setText("r.loginUI.txt_zh", "vip");
             g.setText("r.loginUI.txt_mm", "secret4");
             g.tap("r.loginUI.btn_dlyx");
             ASSERT_TRUE(g.onTop("AdSrvMediator"));
             g.tap("r.chooseSrvUi.mc_tj.btn_btn");
             ASSERT_TRUE(g.onTop("UserMapMediator"));
             // The gift pop-up lies on layer "l", where the loading clip appears as well. The step
             // therefore does not use settled() but names what it needs: the city drawn, the
             // gift's first box there, the loading clip gone and, in the next line, no request
             // under way.
             ASSERT_TRUE(g.until([&] {
                 return g.find("r.userHome") && g.find("l.EveryDayGiftMediator.item1") && !g.find("l.loadingMc");
             }));
             ASSERT_TRUE(g.until([] { return rt::Http::pendingCount() == 0; }));
             g.rest();
         }},
        {"daily_gift_tip", "daily_gift", "l.EveryDayGiftMediator.EveryDayTipUI",
         "l.EveryDayGiftMediator.EveryDayTipUI.bg",
         [](Game& g) {
             // Box 2 asks for a higher VIP level than the account has, so its button brings the
             // tip instead of a reward. "quest_done" uses box 1, which can be claimed.
             g.tap("l.EveryDayGiftMediator.item2.lqBtn");
             ASSERT_TRUE(g.until([&] { return g.find("l.EveryDayGiftMediator.EveryDayTipUI") != nullptr; }));
             ASSERT_TRUE(g.until([] { return rt::Http::pendingCount() == 0; }));
             g.rest();
         }},
        {"quest_done", "daily_gift", "rw.renwu", "rw.renwu.bg",
         [](Game& g) {
             // A claimed box makes the city name the finished goal.
             g.tap("l.EveryDayGiftMediator.item1.lqBtn");
             ASSERT_TRUE(g.until([&] { return !shown(g, "l.EveryDayGiftMediator.item1.lqBtn"); }));
             // The claim must have been answered before the pop-up is closed, because the goal
             // expected at the end of this step depends on the server having counted the claimed
             // box.
             ASSERT_TRUE(g.until([] { return rt::Http::pendingCount() == 0; }));
             g.tap("l.EveryDayGiftMediator.backBtn");
             // The bag is opened just to be closed again: coming back from it makes the city name
             // the finished goal. Its clip has to stand alone on the layer before close_btn is
             // tapped. The pop-up then comes up under "rw", with btnOk2 as the sign that it can be
             // claimed.
             g.tap("r.userHome.btnBeibao");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"package"}; }));
             g.tap("r.package.close_btn");
             ASSERT_TRUE(g.until([&] { return g.find("rw.renwu.btnOk2") != nullptr; }));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},

        // Items.
        {"bag", "home", "r.package", "",
         [](Game& g) {
             g.tap("r.userHome.btnBeibao");
             ASSERT_TRUE(g.onTop("BackageMediator"));
             ASSERT_TRUE(g.settled());
             // Selecting an item starts the blinking frame, which is then brought to a fixed one.
             // The selection is kept by the sights that follow unless they tap another cell, as
             // "sell" and "bag_plain_item" do.
             g.tap("r.package.grid.grid0");
             selectionAt(g, "r.package.grid.grid0.s_frame", 5);
         },
         true},
        {"bag_plain_item", "bag", "r.package", "",
         [](Game& g) {
             // A quality-1 item: its name in black.
             g.tap("r.package.grid.grid3");
             selectionAt(g, "r.package.grid.grid3.s_frame", 6);
         }},
        {"bag_expand", "bag", "p.kuorong", "p.kuorong.panel", [](Game& g) { g.tap("r.package.kr_btn"); }},
        {"sell", "bag", "p.jiaoyi", "p.jiaoyi.panel",
         [](Game& g) {
             // The blue helmet.
             g.tap("r.package.grid.grid1");
             // sold_btn acts on the selected item, so the tap on the cell has to come first;
             // without it the pop-up would be about the item the "bag" step selected.
             g.tap("r.package.sold_btn");
             ASSERT_TRUE(g.until([&] { return g.find("p.jiaoyi") != nullptr; }));
         }},
        {"shop", "home", "r.store", "",
         [](Game& g) {
             // The shop is reached through the more menu, whose button must be tapped before btnSC
             // can be.
             g.tap("r.userHome.btnMore");
             g.tap("r.userHome.menuMc.btnSC");
             ASSERT_TRUE(g.onTop("StoreMediator"));
             ASSERT_TRUE(g.settled());
             // A blue item's name.
             g.tap("r.store.grid.grid1");
             selectionAt(g, "r.store.grid.grid1.s_frame", 6);
         },
         true},
        {"buy", "shop", "p.jiaoyi", "p.jiaoyi.panel",
         [](Game& g) {
             // No cell is tapped here. The item bought is the one the "shop" step left selected,
             // so a change of the cell there also changes what this pop-up shows.
             g.tap("r.store.buy_btn");
             ASSERT_TRUE(g.until([&] { return g.find("p.jiaoyi") != nullptr; }));
         }},

        // The tavern.
        {"tavern", "home", "r.jiuGuanMc", "",
         [](Game& g) {
             // Two buttons with the same last name: the first is the building in the city, the
             // second lies in the menu btnZMm which the first opens.
             g.tap("r.userHome.btnZM");
             g.tap("r.userHome.btnZMm.btnZM");
             ASSERT_TRUE(g.onTop("JiangLingJiuGuanMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"jiuGuanMc"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"tavern_refresh", "tavern", "p.refreshJL", "p.refreshJL.panel",
         [](Game& g) {
             g.tap("r.jiuGuanMc.btn_sx");
             ASSERT_TRUE(g.find("p.refreshJL"));
         }},
        {"tavern_rules", "tavern", "p.JGGuiZeUI", "p.JGGuiZeUI.panel",
         [](Game& g) {
             // Pressed and released as two calls in place of one tap(), with the release at the
             // centre of the same button. The check follows the release, so the rules must still
             // be open when the finger is up.
             g.press("r.jiuGuanMc.btnInfo");
             g.releaseAt(g.centreOf("r.jiuGuanMc.btnInfo"));
             ASSERT_TRUE(g.find("p.JGGuiZeUI"));
         }},
        {"enhance", "home", "r.tjpmc", "",
         [](Game& g) {
             g.tap("r.userHome.btnTJP");
             g.tap("r.userHome.btnTJPm.btnQH");
             ASSERT_TRUE(g.onTop("TieJiangPuMediator"));
             // The weapon tab is chosen before the cell, because the cells hold the items of the
             // tab in view. The item stays selected for "enhanced", which taps nothing but the
             // enhance button.
             g.tap("r.tjpmc.zhuangBeiListMc.tab_weapon");
             g.tap("r.tjpmc.zhuangBeiListMc.grid.grid0");
             ASSERT_TRUE(g.settled());
         }},
        {"enhanced", "enhance", "r.tjpmc.qhcg", "",
         [](Game& g) {
             g.tap("r.tjpmc.mc_ctr.btn_qh");
             // The order of the two checks matters. The success clip is the result of the server's
             // reply, so the requests must have ended before a find() that does not wait can
             // expect it.
             ASSERT_TRUE(g.settled());
             ASSERT_TRUE(g.find("r.tjpmc.qhcg"));
         }},
        {"forge", "enhance", "r.duanzhaomc", "",
         [](Game& g) {
             g.tap("r.tjpmc.tab_dz");
             ASSERT_TRUE(g.onTop("DuanZhaoMediator"));
             ASSERT_TRUE(g.settled());
         }},

        // The campaign and its battle.
        {"campaign", "home", "r.SmallLevelUI", "",
         [](Game& g) {
             g.tap("r.userHome.btnZhanzheng");
             ASSERT_TRUE(g.until([&] { return g.find("r.SmallLevelUI.level1") != nullptr; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"difficulty", "campaign", "a.ndxz", "",
         [](Game& g) {
             g.tap("r.SmallLevelUI.nanMc");
             ASSERT_TRUE(g.until([&] { return g.find("a.ndxz") != nullptr; }));
         }},
        {"campaign_stages", "campaign", "r.SmallLevelUI", "",
         [](Game& g) {
             // The stages are drawn inside the same clip, SmallLevelUI, after the alert is
             // confirmed. The stack and the layer do not change, so the first stage figure, npc1,
             // is what tells the stages from the list of levels.
             g.tap("r.SmallLevelUI.level1");
             g.tap("a.alert.ok_btn");
             ASSERT_TRUE(g.until([&] { return g.find("r.SmallLevelUI.npcContainer.npc1") != nullptr; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"pre_battle", "campaign_stages", "p.ReadyBattleUI", "p.ReadyBattleUI.panel",
         [](Game& g) {
             g.tap("r.SmallLevelUI.npcContainer.npc1");
             ASSERT_TRUE(g.until([&] { return g.find("p.ReadyBattleUI") != nullptr; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"battle", "pre_battle", "r.ZhanDouMediator", "",
         [](Game& g) {
             g.tap("p.ReadyBattleUI.jlBtn");
             ASSERT_TRUE(g.onTop("ZhanDouMediator"));
             // Stops in the middle of the fight, at the first moment a number hangs over a unit,
             // so there must be no rest() after it: the number would be gone. Up to 60 s of
             // virtual time are given for the units to take their places and strike. The predicate
             // is the free function itself, as it needs nothing from the game.
             ASSERT_TRUE(g.until(numberFloats, 60000)) << "no blow struck";
         },
         true},
        {"battle_result", "battle", "r.ZhanDouMediator.ZhanDouResultMediator", "",
         [](Game& g) {
             // Goes on with the battle that the "battle" step stopped in the middle and lets it
             // play to its end, again with 60 s. The ok button is awaited because "lottery" and
             // the sights after it leave through this pop-up.
             ASSERT_TRUE(g.until(
                 [&] { return g.find("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn") != nullptr; }, 60000));
             g.rest();
         },
         true},
        {"rating", "battle_result", "r.ZhanDouMediator.PingFenDetailMediator",
         "r.ZhanDouMediator.PingFenDetailMediator.bg",
         [](Game& g) {
             g.tap("r.ZhanDouMediator.ZhanDouResultMediator.btn_detail");
             ASSERT_TRUE(g.find("r.ZhanDouMediator.PingFenDetailMediator"));
         }},
        {"rating_advice", "rating", "r.ZhanDouMediator.PingFenInstructionMediator",
         "r.ZhanDouMediator.PingFenInstructionMediator.bg",
         [](Game& g) {
             g.tap("r.ZhanDouMediator.PingFenDetailMediator.btn_dj");
             ASSERT_TRUE(g.find("r.ZhanDouMediator.PingFenInstructionMediator"));
         }},
        // The card draw the won stage grants: the board, the draw made without a
        // discard (the skill book won) and its detail.
        {"lottery", "battle_result", "r.RollUI", "",
         [](Game& g) {
             g.tap("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn");
             ASSERT_TRUE(g.onTop("RollMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"RollUI"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"lottery_result", "lottery", "r.RollUI", "",
         [](Game& g) {
             // The draw takes two taps with a check between them: rollBtn brings the hint tipMc,
             // and after that a box can be picked. okBtn appears once the box has been opened, and
             // "prize_detail" needs it.
             g.tap("r.RollUI.rollBtn");
             ASSERT_TRUE(shown(g, "r.RollUI.tipMc"));
             g.tap("r.RollUI.box1");
             ASSERT_TRUE(shown(g, "r.RollUI.okBtn"));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"prize_detail", "lottery_result", "p.ChouJiangResultMediator", "p.ChouJiangResultMediator.panel",
         [](Game& g) {
             g.tap("r.RollUI.okBtn");
             ASSERT_TRUE(g.find("p.ChouJiangResultMediator"));
         }},
        // An attack on a city, started as the occupation's march starts it,
        // skipped to its declaration.
        {"declaration", "home", "r.ZhanDouMediator.XuanYanMediator", "r.ZhanDouMediator.XuanYanMediator.bg",
         [](Game& g) {
             // switchTo() is given just a name and a level, so the battle's mode and target are
             // passed through static members. They have to be set before the switch, or the screen
             // would open with whatever values they had.
             ZhanDouMediator::fightMode = 4;
             ZhanDouMediator::attackTarget = {{"cl", 1}, {"gid", 71}, {"tuid", 600018}, {"cr", 1}};
             stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
             ASSERT_TRUE(shown(g, "r.ZhanDouMediator.jszd_btn"));
             // The fight is skipped, its result confirmed and the alert after it closed; the
             // declaration comes up only behind these three. The alert is awaited, because
             // closeAlert() before it is there would have nothing to close.
             g.tap("r.ZhanDouMediator.jszd_btn");
             g.tap("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn");
             ASSERT_TRUE(g.until([&] { return g.find("a.alert") != nullptr; }));
             g.closeAlert();
             ASSERT_TRUE(g.until([&] { return g.find("r.ZhanDouMediator.XuanYanMediator") != nullptr; }));
         }},
        // The treasure hunt from the mine menu, and a dig that finds the way down.
        {"treasure_hunt", "home", "r.TanbaoUI", "",
         [](Game& g) {
             g.tap("r.userHome.btnKS");
             g.tap("r.userHome.btnKSm.btnTB");
             ASSERT_TRUE(g.onTop("TanbaoMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"TanbaoUI"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"hunt_result", "treasure_hunt", "r.TanbaoUI.TanbaoJieguoUI2", "r.TanbaoUI.TanbaoJieguoUI2.panel",
         [](Game& g) {
             g.tap("r.TanbaoUI.tanbaoBtn");
             // The first tap sets the board in motion, and the 3 s of rest let it come to a stop
             // before pai1 is tapped. The result is then awaited by its own path, since the screen
             // underneath remains.
             g.rest();
             g.tap("r.TanbaoUI.pai1");
             ASSERT_TRUE(g.until([&] { return g.find("r.TanbaoUI.TanbaoJieguoUI2") != nullptr; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        // The contested sites, which the quest board and the military intelligence
        // still to come open: the day's list, the open site and its hero board.
        {"contested_sites", "home", "r.ZhuLuListMediator", "",
         [](Game& g) {
             // There is no button to tap on this road, so the step pushes the screen itself. The
             // name is taken from the class, and the layer is checked as after a tap, so the
             // sights behind this one cannot tell the difference.
             stage::switchTo(ZhuLuListMediator::NAME, stage::ShowLevel::Push);
             ASSERT_TRUE(g.onTop(ZhuLuListMediator::NAME));
             ASSERT_TRUE(
                 g.until([&] { return g.layer("r") == std::vector<std::string>{"ZhuLuListMediator"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"contested_site", "contested_sites", "r.ZhuLuInfoMediator", "",
         [](Game& g) {
             // The fourth place in the list, counted from 0, is the site that is open in the
             // fixture. The three sights after this one use buttons that belong to its screen.
             g.tap("r.ZhuLuListMediator.mc_zy3");
             ASSERT_TRUE(g.onTop(ZhuLuInfoMediator::NAME));
             ASSERT_TRUE(
                 g.until([&] { return g.layer("r") == std::vector<std::string>{"ZhuLuInfoMediator"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"site_heroes", "contested_site", "r.HeroListMediator", "",
         [](Game& g) {
             g.tap("r.ZhuLuInfoMediator.btn_hero");
             ASSERT_TRUE(g.onTop(HeroListMediator::NAME));
             ASSERT_TRUE(shown(g, "r.HeroListMediator.row_0"));
             ASSERT_TRUE(g.settled());
         }},
        // The open site's armies: the player's own, and every army marching there.
        {"own_armies", "contested_site", "r.ZhuLuJglbMediator", "",
         [](Game& g) {
             g.tap("r.ZhuLuInfoMediator.btn_cy");
             ASSERT_TRUE(g.onTop("ZhuLuJglbMediator"));
             // A high row is awaited so that the whole list is there and not just its beginning.
             // This ties the sight to the fixture: here it is row_2, in "all_armies" row_4, and
             // both must be changed if the server is given other armies.
             ASSERT_TRUE(shown(g, "r.ZhuLuJglbMediator.row_2"));
             ASSERT_TRUE(g.settled());
         }},
        {"all_armies", "contested_site", "r.ZhuLuGjdlMediator", "",
         [](Game& g) {
             g.tap("r.ZhuLuInfoMediator.btn_gjdl");
             ASSERT_TRUE(g.onTop("ZhuLuGjdlMediator"));
             ASSERT_TRUE(shown(g, "r.ZhuLuGjdlMediator.row_4"));
             ASSERT_TRUE(g.settled());
         }},
        // The military intelligence from the home city: the own tab, then the enemy tab.
        {"intelligence", "home", "r.junqing_mc", "",
         [](Game& g) {
             g.tap("r.userHome.btnJunqing");
             ASSERT_TRUE(g.onTop(JunQingMediator::NAME));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"junqing_mc"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"intelligence_enemy", "intelligence", "r.junqing_mc", "",
         [](Game& g) {
             g.tap("r.junqing_mc.typeBtn2");
             // Both tabs use the clip junqing_mc, so the layer cannot show the change. The
             // requests are let through first, and then an item of the enemy tab must be visible.
             ASSERT_TRUE(g.settled());
             ASSERT_TRUE(shown(g, "r.junqing_mc.item1"));
         }},
        // The letters from the home city on the tab the server chose, and the friend
        // helper from its friends' tab.
        {"letters", "home", "r.RizhiUI", "",
         [](Game& g) {
             g.tap("r.userHome.btnRizhi");
             ASSERT_TRUE(g.onTop("RizhiMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"RizhiUI"}; }));
             ASSERT_TRUE(g.settled());
             ASSERT_TRUE(shown(g, "r.RizhiUI.item2"));
         },
         true},
        {"friend_helper", "letters", "r.FriendHelper", "",
         [](Game& g) {
             g.tap("r.RizhiUI.helperBtn");
             ASSERT_TRUE(g.onTop("FriendHelperMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"FriendHelper"}; }));
             ASSERT_TRUE(g.settled());
         }},
        // The quest board: the day's quests, a box's rewards, the events and an event.
        {"quest_board", "home", "r.rwlist", "",
         [](Game& g) {
             g.tap("r.userHome.btnRW");
             // Waiting for a quest's own clip, and not for rwlist, makes sure that the list is
             // filled. "quest_events" does the same with mcHDI4 after changing the tab inside the
             // same screen.
             ASSERT_TRUE(shown(g, "r.rwlist.mcItem2"));
             ASSERT_TRUE(g.settled());
         }},
        {"quest_box", "quest_board", "r.rwlist.renwubox", "r.rwlist.renwubox.bg",
         [](Game& g) {
             g.tap("r.rwlist.mcBoxHYD.box2");
             ASSERT_TRUE(g.until([&] { return g.find("r.rwlist.renwubox") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"quest_events", "quest_board", "r.rwlist", "",
         [](Game& g) {
             g.tap("r.rwlist.btnHD");
             ASSERT_TRUE(shown(g, "r.rwlist.mcHDI4"));
             ASSERT_TRUE(g.settled());
         }},
        {"quest_event", "quest_events", "r.rwlist.ovra_rw_hd", "r.rwlist.ovra_rw_hd.bg",
         [](Game& g) {
             g.tap("r.rwlist.mcHDI1");
             ASSERT_TRUE(g.until([&] { return g.find("r.rwlist.ovra_rw_hd") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        // The goals from the header's goal box: the claimable sub-goal chosen.
        {"goals", "home", "r.mubaiMaiUI", "",
         [](Game& g) {
             // The path ends in a clip inside the goal box of the header. The button lq_btn being
             // visible means that a goal which can be claimed is the one chosen.
             g.tap("r.userHome.mcHead.mcMB.mc");
             ASSERT_TRUE(g.onTop("MuBiaoMediator"));
             ASSERT_TRUE(shown(g, "r.mubaiMaiUI.lq_btn"));
             ASSERT_TRUE(g.settled());
         },
         true},
        // The player search, which the social screens still to come open.
        {"search", "home", "a.search1", "",
         [](Game& g) {
             // The pop-up is made from the registry and registered with the facade by hand, which
             // is enough to open it. It is expected at once and without a request, so there is
             // nothing to wait for.
             g.facade().registerMediator(ScreenRegistry::makePopUp(SearchMediator::NAME));
             ASSERT_TRUE(g.find("a.search1"));
         }},
        {"search_results", "search", "a.searchresult", "",
         [](Game& g) {
             // The search runs over two panels: btn1 of search1 leads to search2, where the text
             // is entered. The wait names the page text inside the result, which stands there when
             // the result has been laid out.
             g.tap("a.search1.btn1");
             g.setText("a.search2.inputTxt", "好汉");
             g.tap("a.search2.ok_btn");
             ASSERT_TRUE(g.until([&] { return g.find("a.searchresult.pageTxt") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        // The arena from the home city, its opponents, a cooling opponent's menu
        // and that opponent's line-up.
        {"arena", "home", "r.LeitaiMainMediator", "",
         [](Game& g) {
             g.tap("r.userHome.btnLT");
             ASSERT_TRUE(g.onTop("LeitaiMainMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"LeitaiMainMediator"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"arena_opponents", "arena", "p.LeitaiTiaoZhanMediator", "p.LeitaiTiaoZhanMediator.panel",
         [](Game& g) {
             g.tap("r.LeitaiMainMediator.tiaozhanBtn");
             // The third opponent's button stands for the whole list. The false after this
             // function is written out merely because the initialisers are positional and the list
             // of pairs comes behind it.
             ASSERT_TRUE(shown(g, "p.LeitaiTiaoZhanMediator.btn3"));
         },
         false,
         // The level lies on the player's portrait.
         {{"icon", "icon.iconMc > txt"}}},
        {"arena_menu", "arena_opponents", "p.LeitaiTiaoZhanMediator.menuMc1", "",
         [](Game& g) {
             g.tap("p.LeitaiTiaoZhanMediator.btn1");
             ASSERT_TRUE(shown(g, "p.LeitaiTiaoZhanMediator.menuMc1"));
         }},
        {"arena_lineup", "arena_menu", "p.LeitaiTiaoZhanMediator.zhenrong", "p.LeitaiTiaoZhanMediator.zhenrong.panel",
         [](Game& g) {
             // The line-up is asked for in the menu and confirmed in an alert, so the reply comes
             // after the second tap. The wait is for a general in the line-up and not for its
             // frame.
             g.tap("p.LeitaiTiaoZhanMediator.menuMc1.btn_zr");
             g.tap("a.alert.ok_btn");
             ASSERT_TRUE(g.until([&] { return g.find("p.LeitaiTiaoZhanMediator.zhenrong.gen_1") != nullptr; }));
             ASSERT_TRUE(g.settled());
         },
         false,
         {{"icon", "icon.iconMc > txt"}}},
        // The arena's noble title pop-up, its rankings tab with the own part and
        // the top 100, and its rules tab.
        {"arena_title", "arena", "p.LeitaiUpgradeJueweiMediator", "p.LeitaiUpgradeJueweiMediator.panel",
         [](Game& g) {
             g.tap("r.LeitaiMainMediator.tishengBtn");
             ASSERT_TRUE(shown(g, "p.LeitaiUpgradeJueweiMediator.reqMc2"));
         }},
        {"arena_ranks", "arena", "r.LeitaiPaihangMediator", "",
         [](Game& g) {
             g.tap("r.LeitaiMainMediator.topBtn1");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"LeitaiPaihangMediator"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"arena_top100", "arena_ranks", "r.LeitaiPaihangMediator", "",
         [](Game& g) {
             g.tap("r.LeitaiPaihangMediator.btnTop100");
             // The top 100 is shown in the same clip as the rankings, so a look at the layer would
             // hold before anything had changed. The page text tells: "1/20" is the first of 20
             // pages, which for 100 places makes five to a page. A different page size or a
             // shorter fixture list changes this text.
             ASSERT_TRUE(g.until([&] { return g.textOf("r.LeitaiPaihangMediator.pageTxt") == "1/20"; }));
             ASSERT_TRUE(g.settled());
         }},
        {"arena_rules", "arena_ranks", "r.LeitaiGuizeMediator", "",
         [](Game& g) {
             g.tap("r.LeitaiPaihangMediator.topBtn2");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"LeitaiGuizeMediator"}; }));
             ASSERT_TRUE(g.settled());
         }},
        // The chat: the world and private tabs and the friend picker.
        {"chat_world", "home", "r.WorldChat", "",
         [](Game& g) {
             g.tap("r.userHome.btnChat");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"WorldChat"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"chat_private", "chat_world", "r.VipChat", "",
         [](Game& g) {
             g.tap("r.WorldChat.type2Btn");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"VipChat"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"chat_friends", "chat_private", "p.friendChooser", "p.friendChooser.panel",
         [](Game& g) {
             g.tap("r.VipChat.btnHY");
             ASSERT_TRUE(g.until([&] { return g.find("p.friendChooser.item1") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        // The player menu on a name and the block list over the world tab.
        {"chat_menu", "chat_world", "r.WorldChat.chat_m", "r.WorldChat.chat_m",
         [](Game& g) {
             // Taps the first chat line, where the menu for that player opens. It belongs to the
             // chat's own clip and not to the pop-up layer, hence the path under WorldChat.
             g.tap("r.WorldChat.area1");
             ASSERT_TRUE(g.find("r.WorldChat.chat_m"));
         }},
        {"chat_block_list", "chat_world", "r.PingBiUI", "",
         [](Game& g) {
             g.tap("r.WorldChat.type3Btn");
             ASSERT_TRUE(g.until([&] { return g.find("r.PingBiUI.item5") && g.find("r.PingBiUI.item5")->visible(); }));
             ASSERT_TRUE(g.settled());
         }},
        // The social lists from the more menu: the neighbours, the friends, the
        // search's two panels and its results.
        {"social_lists", "home", "r.FriendsListMediator", "",
         [](Game& g) {
             g.tap("r.userHome.btnMore");
             g.tap("r.userHome.menuMc.btnShejiao");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"FriendsListMediator"}; }));
             ASSERT_TRUE(g.settled());
         },
         true},
        {"social_friends", "social_lists", "r.FriendsListMediator", "",
         [](Game& g) {
             g.tap("r.FriendsListMediator.topBtn0");
             // The neighbours are already listed in the same rows when the tab is changed, so bar0
             // being there proves nothing. The name in it does: once it is the first friend's, the
             // rows have been filled anew.
             ASSERT_TRUE(g.until([&] { return g.textOf("r.FriendsListMediator.bar0.nameTxt") == "阮小二"; }));
             ASSERT_TRUE(g.settled());
         }},
        {"social_search_kind", "social_lists", "r.FriendsListMediator.searchTypePanel",
         "r.FriendsListMediator.searchTypePanel.panel",
         [](Game& g) {
             g.tap("r.FriendsListMediator.searchBtn");
             ASSERT_TRUE(g.find("r.FriendsListMediator.searchTypePanel"));
         }},
        {"social_search_text", "social_search_kind", "r.FriendsListMediator.searchInputPanel",
         "r.FriendsListMediator.searchInputPanel.panel",
         [](Game& g) {
             // Choosing the kind of search opens the second panel, and the text goes into that. It
             // is left there for "social_search_results", which does no more than press the
             // button.
             g.tap("r.FriendsListMediator.searchTypePanel.btn0");
             g.type("r.FriendsListMediator.searchInputPanel.inputTxt", "好汉");
         }},
        {"social_search_results", "social_search_text", "r.FriendSearchResultMediator", "",
         [](Game& g) {
             g.tap("r.FriendsListMediator.searchInputPanel.funBtn");
             ASSERT_TRUE(
                 g.until([&] { return g.layer("r") == std::vector<std::string>{"FriendSearchResultMediator"}; }));
             ASSERT_TRUE(g.settled());
         }},
        // The own message board from the home city: its messages, a reply box, the
        // delete menu and the block list; the war-merit log from the profile.
        {"board", "home", "r.LiuyanUI", "",
         [](Game& g) {
             g.tap("r.userHome.btnLY");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"LiuyanUI"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"board_reply", "board", "r.LiuyanUI.huifuUI", "r.LiuyanUI.huifuUI.bg",
         [](Game& g) {
             g.tap("r.LiuyanUI.item1.hfBtn");
             ASSERT_TRUE(g.find("r.LiuyanUI.huifuUI"));
             g.setText("r.LiuyanUI.huifuUI.msgTxt", "多谢太尉！");
         }},
        {"board_delete", "board", "r.LiuyanUI.deleteMenu", "r.LiuyanUI.deleteMenu.bg",
         [](Game& g) {
             g.tap("r.LiuyanUI.item2.scBtn");
             ASSERT_TRUE(g.find("r.LiuyanUI.deleteMenu"));
         }},
        {"board_blocked", "board", "r.PingBiUI", "",
         [](Game& g) {
             // The block list is the same clip that "chat_block_list" opens from the chat. Here it
             // must stand alone on the layer, in place of the board.
             g.tap("r.LiuyanUI.pbBtn");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"PingBiUI"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"merit_log", "profile", "r.zgRizhi", "",
         [](Game& g) {
             g.tap("r.userinfomc.btn_ck");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"zgRizhi"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"merit_log_page2", "merit_log", "r.zgRizhi", "",
         [](Game& g) {
             g.tap("r.zgRizhi.btnDown");
             // Turning the page keeps the clip, so the page text is compared. "2/2" also fixes the
             // length of the fixture's log: more entries, enough for a third page, would fail this
             // step.
             ASSERT_TRUE(g.until([&] { return g.textOf("r.zgRizhi.pgTxt") == "2/2"; }));
             ASSERT_TRUE(g.settled());
         }},
        // The seat ladder of multi's first role (seat 40): the ladder tab, seat 39,
        // its hero boards and the rules.
        {"seat_ladder", "held_home", "r.zuociMain", "",
         [](Game& g) {
             // Comes after "held_home" because the seat belongs to that role. The campaign screen
             // is a stop on the way, awaited by its button zcBtn. The ladder is then expected as
             // soon as the tap returns.
             g.tap("r.userHome.btnZhanzheng");
             ASSERT_TRUE(g.until([&] { return g.find("r.SmallLevelUI.zcBtn") != nullptr; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.SmallLevelUI.zcBtn");
             ASSERT_TRUE(g.find("r.zuociMain"));
         }},
        {"seat_rules", "seat_ladder", "p.zcGuizeUI", "p.zcGuizeUI.panel",
         [](Game& g) {
             g.tap("r.zuociMain.btn_guize");
             ASSERT_TRUE(g.until([&] { return g.find("p.zcGuizeUI") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
        {"seat_detail", "seat_ladder", "r.zuociDetail", "",
         [](Game& g) {
             g.tap("r.zuociMain.curBtn");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"zuociDetail"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"seat_boards", "seat_detail", "r.ZuoCiHeroListMediator", "",
         [](Game& g) {
             g.tap("r.zuociDetail.yxBtn");
             ASSERT_TRUE(
                 g.until([&] { return g.layer("r") == std::vector<std::string>{"ZuoCiHeroListMediator"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"seat_lowest_rated", "seat_boards", "r.ZuoCiHeroListMediator", "",
         [](Game& g) {
             // The tab changes the rows within the same clip and none of them is named here, so
             // this step vouches just for the tap and for the end of the requests.
             g.tap("r.ZuoCiHeroListMediator.topBtn2");
             ASSERT_TRUE(g.settled());
         }},
        // The own territory, the resource points' third tab, and its siege targets.
        {"territory", "res_points", "r.lindi", "",
         [](Game& g) {
             // The territory is a tab to the player but a clip of its own on the layer, unlike the
             // tabs of the roster, so it can be awaited like a screen.
             g.tap("r.ResListMc.tab_ld");
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"lindi"}; }));
             ASSERT_TRUE(g.settled());
         }},
        {"siege_targets", "territory", "r.GongChengMediator", "",
         [](Game& g) {
             g.tap("r.lindi.btnZhan");
             ASSERT_TRUE(g.onTop("GongChengMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"GongChengMediator"}; }));
             ASSERT_TRUE(g.settled());
         },
         false,
         // The portrait widget lays a player's level over his portrait.
         {{"soldierMc", "soldierMc.iconMc > txt"}}},
        // A friend's city from the friends' second page (童威 allows a gift and an
        // ask), and its gift screen.
        {"friend_city", "social_friends", "r.otherhome", "",
         [](Game& g) {
             g.tap("r.FriendsListMediator.nextBtn");
             // The wait must come before the tap on bar0. Until the second page has come, that row
             // still holds the first friend of the first page, 阮小二, and the tap would open his
             // city, where the gift need not be allowed. Nothing later in the step would notice
             // the wrong city.
             ASSERT_TRUE(g.until([&] { return g.textOf("r.FriendsListMediator.bar0.nameTxt") == "童威"; }));
             ASSERT_TRUE(g.settled());
             g.tap("r.FriendsListMediator.bar0");
             ASSERT_TRUE(g.onTop("UserMapOtherMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"otherhome"}; }));
             ASSERT_TRUE(g.settled());
             g.rest();
         }},
        {"gift", "friend_city", "r.GiftOperationMediator", "",
         [](Game& g) {
             g.tap("r.otherhome.btnGift");
             ASSERT_TRUE(g.onTop("GiftOperationMediator"));
             ASSERT_TRUE(g.until([&] { return g.layer("r") == std::vector<std::string>{"GiftOperationMediator"}; }));
             ASSERT_TRUE(g.settled());
         }},
        // The friends asked for the market's missing silk, from its upgrade.
        {"ask_friends", "upgrade", "p.AskforGiftMediator", "p.AskforGiftMediator.panel",
         [](Game& g) {
             // Asks from inside the upgrade pop-up. The first friend's row shows that the list has
             // come, which the frame of the pop-up alone would not.
             g.tap("p.UpgradeMediator.askforBtn");
             ASSERT_TRUE(g.until([&] { return g.find("p.AskforGiftMediator.bar0") != nullptr; }));
             ASSERT_TRUE(g.settled());
         }},
    };
}

} // namespace

const std::vector<Sight>& sights() {
    // Built at the first call and kept until the program ends. The vector is const and never
    // grows, so the pointers that sight() gives out stay valid for that time. The language also
    // makes sure that it is built once if two threads come here together.
    static const std::vector<Sight> all = table();
    return all;
}

// Searches from the front and gives the first entry with that name, so a second one of the same
// name could not be reached. An unknown name gives nullptr, which the caller has to check. The
// pointer belongs to the table and is not to be freed.
const Sight* sight(std::string_view name) {
    for (const Sight& s : sights())
        if (s.name == name) return &s;
    return nullptr;
}

// Walks from the root to the sight wanted. For "training_result" the steps opened are "home",
// "tavern", "training_generals", "training_offers" and then the sight itself. The walk always
// begins at a root, which boots and logs in, so it expects a freshly set up game and not one that
// stands at an earlier sight. The chain of predecessors must not form a ring, as the recursion
// would have no end.
void reach(LocalServerGame& game, const Sight& s) {
    if (!s.after.empty()) {
        const Sight* before = sight(s.after);
        // Catches a misspelt or removed predecessor before the pointer is used. The message gives
        // both names, so the entry to correct can be found in the table.
        ASSERT_TRUE(before) << "the sight \"" << s.name << "\" comes after \"" << s.after
                            << "\", which the table lacks";
        reach(game, *before);
        // A fatal assertion inside the inner call ends that call alone. Without this line the step
        // would go on to tap on a screen that was never reached and add failures that hide the
        // first one. It returns without a message, because the inner call has already named the
        // sight that failed.
        if (::testing::Test::HasFatalFailure()) return;
    }
    s.open(game);
    // The step's function cannot hand back a result, so its failure is read from the running test.
    // The message adds the name of the sight to the bare condition reported from inside the step.
    // The look covers the whole test, so a fatal failure from before the walk would be counted
    // here as well.
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "opening the sight \"" << s.name << "\"";
}
