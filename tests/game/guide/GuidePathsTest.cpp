// The guide's contract with the screens: every display path its scripts point at
// (the table's, the claim scripts' and the bag finder's) resolves through the tip
// runner's own lookup on the real screen as a player brings it up from the local
// server's fixtures, its clip lying directly in the layer the path names; every
// step names a registered screen that is on top while its controls are pointed at;
// and a tap on each target reports that very control before the screen redraws.
// Screens not built yet are named here, checked against their catalogue class
// where the catalogue has it, and fail this test once they are registered, so that
// their paths join the live check.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "game/guide/ServedGame.h"
#include "model/StatusProxy.h"
#include "rt/Assets.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/TiShiMediator.h"
#include "view/UserMapOtherMediator.h"

namespace {

// Every path the guide points at, with the screens of the steps it stands in.
std::map<std::string, std::set<std::string>> guidePaths() {
    std::map<std::string, std::set<std::string>> out;
    auto collect = [&out](const Json& body) {
        for (const auto& step : body["d"])
            for (const auto& cell : step["data"])
                if (cell.contains("btn") && !cell["btn"].get<std::string>().empty())
                    out[cell["btn"].get<std::string>()].insert(step["m"].get<std::string>());
    };
    const StatusProxy guide;
    for (const auto& script : guide.scripts())
        collect(*script.data);
    for (auto make : {&StatusProxy::firstGoalClaim, &StatusProxy::shortClaim, &StatusProxy::claimAndClose,
                      &StatusProxy::claimPrompt})
        collect(*make());
    // The bag finder's: a cell of the first page and the next-page button.
    for (int cell = 0; cell < 20; ++cell)
        out["r.package.grid.grid" + std::to_string(cell)].insert("BackageMediator");
    out["r.package.right_btn"].insert("BackageMediator");
    return out;
}

// Every step's screen.
std::set<std::string> stepScreens() {
    std::set<std::string> out;
    auto collect = [&out](const Json& body) {
        for (const auto& step : body["d"])
            out.insert(step["m"].get<std::string>());
    };
    const StatusProxy guide;
    for (const auto& script : guide.scripts())
        collect(*script.data);
    for (auto make : {&StatusProxy::firstGoalClaim, &StatusProxy::shortClaim, &StatusProxy::claimAndClose,
                      &StatusProxy::claimPrompt})
        collect(*make());
    return out;
}

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        out.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    out.push_back(path.substr(start));
    return out;
}

// Walks the names from `from`, one child at a time.
::testing::AssertionResult walk(const rt::DisplayObject* from, const std::vector<std::string>& names,
                                size_t first, const std::string& what) {
    std::string walked = what;
    for (size_t i = first; i < names.size(); ++i) {
        const auto* box = dynamic_cast<const rt::DisplayObjectContainer*>(from);
        const auto next = box ? box->getChildByName(names[i]) : nullptr;
        if (!next) return ::testing::AssertionFailure() << "no \"" << names[i] << "\" in " << walked;
        from = next.get();
        walked += "." + names[i];
    }
    return ::testing::AssertionSuccess();
}

bool claims(const std::vector<std::string>& prefixes, const std::string& path) {
    for (const auto& p : prefixes)
        if (path == p || path.rfind(p + ".", 0) == 0) return true;
    return false;
}

class GuideScreens;

// A screen or pop-up as a player brings it up from the home city, and the paths
// (by prefix) it must then resolve.
struct Live {
    std::string name;
    std::vector<std::string> claims;
    std::function<void(GuideScreens&)> bringUp;
};

void PrintTo(const Live& row, std::ostream* os) {
    *os << row.name;
}

// A screen or pop-up the registry lacks yet: its registered name, the clip the
// paths begin with and its catalogue class.
struct Unbuilt {
    std::string name;
    bool popUp;
    std::string clip;
    std::string catalogueClass;
};

const std::vector<Unbuilt> kUnbuilt{
};

// The ways a player brings the screens up from the home city.
class GuideScreens : public ServedGame {
  public:
    using ServedGame::tap;
    void home(const std::string& button) { tap("r.userHome." + button); }
    void menu(const std::string& button, const std::string& entry) {
        home(button);
        tapAndWait("r.userHome." + button + "m." + entry);
    }
    void roster() {
        menu("btnJL", "btnWJ");
        ASSERT_TRUE(find("r.jianglingmc.mainListMc.row_0"));
    }
    void detail() {
        roster();
        tap("r.jianglingmc.mainListMc.row_0");
        tapAndWait("r.jianglingmc.menu2.btn_ck");
    }
    void chapters() { tapAndWait("r.userHome.btnZhanzheng"); }
    void stages() {
        chapters();
        tap("r.SmallLevelUI.level1");
        tapAndWait("a.alert.ok_btn");
    }
    void bag() { tapAndWait("r.userHome.btnBeibao"); }
    void goals() { tapAndWait("r.userHome.mcHead.mcMB.mc"); }
    void store() {
        home("btnMore");
        tapAndWait("r.userHome.menuMc.btnSC");
    }
    void blacksmith() { menu("btnTJP", "btnQH"); }
    void tavern() { menu("btnZM", "btnZM"); }
    void grounds() { menu("btnJL", "btnXL"); }
    // The training's general chooser with 时迁, hired in the tavern, to choose.
    void trainingChooser() {
        tavern();
        tap("r.jiuGuanMc.row_0.btn_zm");
        tapAndWait("a.alert.ok_btn");
        tapAndWait("r.jiuGuanMc.btn_fh");
        grounds();
        tapAndWait("r.XunLianWuJiangMediator._soldierItem3");
    }
    void trainingOffers() {
        trainingChooser();
        tapAndWait("p.XunLian_ChooseHeroMediator._soldierItem0");
    }
    // A visit to the player the fixtures answer for.
    void otherCity() {
        UserMapOtherMediator::tuid = 600777;
        UserMapOtherMediator::tuname = "高俅";
        UserMapOtherMediator::type = 7;
        stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
        idle();
    }

    // The game's layer of that name.
    rt::DisplayObject* gameLayer(const std::string& name) const {
        auto game = facade().retrieve<GameProxy>();
        if (!game) return nullptr;
        const auto& names = GameProxy::mcNameArr;
        for (size_t i = 0; i < names.size() && i < game->mcArr.size(); ++i)
            if (names[i] == name) return game->mcArr[i].get();
        return nullptr;
    }
};

class GuidePaths : public GuideScreens, public ::testing::WithParamInterface<Live> {};

const std::vector<Live> kLive{
    {"Home",
     {"r.userHome.mcHead", "r.userHome.btnZS", "r.userHome.btnJL", "r.userHome.btnKS", "r.userHome.btnLD",
      "r.userHome.btnTJP", "r.userHome.btnZM", "r.userHome.btnBeibao", "r.userHome.btnZhanzheng",
      "r.userHome.btnLT", "r.userHome.btnShou", "r.userHome.btnMore"},
     [](GuideScreens&) {}},
    {"MarketMenu", {"r.userHome.btnZSm"}, [](GuideScreens& g) { g.home("btnZS"); }},
    {"PlatformMenu", {"r.userHome.btnJLm"}, [](GuideScreens& g) { g.home("btnJL"); }},
    {"MineMenu", {"r.userHome.btnKSm"}, [](GuideScreens& g) { g.home("btnKS"); }},
    {"TerritoryMenu", {"r.userHome.btnLDm"}, [](GuideScreens& g) { g.home("btnLD"); }},
    {"BlacksmithMenu", {"r.userHome.btnTJPm"}, [](GuideScreens& g) { g.home("btnTJP"); }},
    {"TavernMenu", {"r.userHome.btnZMm"}, [](GuideScreens& g) { g.home("btnZM"); }},
    {"MoreMenu", {"r.userHome.menuMc"}, [](GuideScreens& g) { g.home("btnMore"); }},
    {"UpgradePopUp", {"p.UpgradeMediator"}, [](GuideScreens& g) { g.menu("btnZS", "btnSJ"); }},
    {"MarketPopUp", {"p.MarketUI"}, [](GuideScreens& g) { g.menu("btnZS", "btnDH"); }},
    {"Roster",
     {"r.jianglingmc.mainListMc", "r.jianglingmc.tab_zb", "r.jianglingmc.btn_fh"},
     [](GuideScreens& g) { g.roster(); }},
    {"RosterRowMenu",
     {"r.jianglingmc.menu2"},
     [](GuideScreens& g) {
         g.roster();
         g.tap("r.jianglingmc.mainListMc.row_0");
     }},
    {"RosterEquipment",
     {"r.jianglingmc.zhuangbeiListMc"},
     [](GuideScreens& g) {
         g.roster();
         g.tapAndWait("r.jianglingmc.tab_zb");
     }},
    {"Detail", {"r.infoMc"}, [](GuideScreens& g) { g.detail(); }},
    // The fixture's general knows a skill in the first slot; the second opens the books.
    {"ItemPicker",
     {"p.usetool"},
     [](GuideScreens& g) {
         g.detail();
         g.tap("r.infoMc.skill2");
     }},
    // The use button shows once an item is chosen.
    {"BagWithAChoice",
     {"r.package.use_btn"},
     [](GuideScreens& g) {
         g.bag();
         g.tap("r.package.grid.grid0");
     }},
    {"Bag", {"r.package"}, [](GuideScreens& g) { g.bag(); }},
    {"AlertOverTheBag",
     {"a.alert"},
     [](GuideScreens& g) {
         g.bag();
         g.tap("r.package.grid.grid0");
         g.tapAndWait("r.package.use_btn");
     }},
    {"ChapterMap", {"r.SmallLevelUI.level1", "r.SmallLevelUI.zcBtn"}, [](GuideScreens& g) { g.chapters(); }},
    {"AlertOverTheCampaign",
     {"a.alert"},
     [](GuideScreens& g) {
         g.chapters();
         g.tap("r.SmallLevelUI.level1");
     }},
    {"StageMap",
     {"r.SmallLevelUI.npcContainer", "r.SmallLevelUI.zcBtn"},
     [](GuideScreens& g) { g.stages(); }},
    {"PreBattle",
     {"p.ReadyBattleUI"},
     [](GuideScreens& g) {
         g.stages();
         g.tapAndWait("r.SmallLevelUI.npcContainer.npc1");
     }},
    {"Store", {"r.store"}, [](GuideScreens& g) { g.store(); }},
    {"TradeDialog",
     {"p.jiaoyi"},
     [](GuideScreens& g) {
         g.store();
         g.tapAndWait("r.store.type2_btn");
         g.tap("r.store.grid.grid2");
         g.tap("r.store.buy_btn");
     }},
    {"Blacksmith",
     {"r.tjpmc"},
     [](GuideScreens& g) {
         g.blacksmith();
         g.tap("r.tjpmc.zhuangBeiListMc.tab_weapon");
         g.tapAndWait("r.tjpmc.zhuangBeiListMc.grid.grid0");
     }},
    {"Tavern", {"r.jiuGuanMc"}, [](GuideScreens& g) { g.tavern(); }},
    {"TavernRefresh",
     {"p.refreshJL"},
     [](GuideScreens& g) {
         g.tavern();
         g.tap("r.jiuGuanMc.btn_sx");
     }},
    {"OtherCity", {"r.otherhome"}, [](GuideScreens& g) { g.otherCity(); }},
    {"Arena", {"r.LeitaiMainMediator"}, [](GuideScreens& g) { g.tapAndWait("r.userHome.btnLT"); }},
    // The goals open on the claimable sub-goal; the second row has a guide.
    {"Goals",
     {"r.mubaiMaiUI.item0", "r.mubaiMaiUI.lq_btn", "r.mubaiMaiUI.btnClose"},
     [](GuideScreens& g) { g.goals(); }},
    {"GoalsOnAGuidedRow",
     {"r.mubaiMaiUI.help_btn"},
     [](GuideScreens& g) {
         g.goals();
         g.tap("r.mubaiMaiUI.item1");
     }},
    {"SocialScreen",
     {"r.FriendsListMediator"},
     [](GuideScreens& g) {
         g.home("btnMore");
         g.tapAndWait("r.userHome.menuMc.btnShejiao");
     }},
    {"TrainingGrounds", {"r.XunLianWuJiangMediator"}, [](GuideScreens& g) { g.grounds(); }},
    {"TrainingChooser", {"p.XunLian_ChooseHeroMediator"}, [](GuideScreens& g) { g.trainingChooser(); }},
    {"TrainingOffers", {"p.XunLian_ChooseTypeMediator"}, [](GuideScreens& g) { g.trainingOffers(); }},
    {"TrainingResult",
     {"r.XunLian_getExpMediator"},
     [](GuideScreens& g) {
         g.trainingOffers();
         g.tapAndWait("p.XunLian_ChooseTypeMediator.bar1");
     }},
    // The garrison pop-up's change opens the picker as the home's garrison button does.
    {"Picker",
     {"r.Occupy_ChooseWuJiangMediator._soldierItem0"},
     [](GuideScreens& g) {
         g.tapAndWait("r.userHome.mcHead.mcZLB.mcTX");
         g.tapAndWait("r.userHome.ovra_cc_syts.btnOk");
         g.tapAndWait("r.userHome.mcHead.mcZLB.mcTX");
         g.tapAndWait("p.zhushouxxUI.btnHuan");
     }},
    {"PickerWithItsMenu",
     {"r.Occupy_ChooseWuJiangMediator"},
     [](GuideScreens& g) {
         g.tapAndWait("r.userHome.mcHead.mcZLB.mcTX");
         g.tapAndWait("r.userHome.ovra_cc_syts.btnOk");
         g.tapAndWait("r.userHome.mcHead.mcZLB.mcTX");
         g.tapAndWait("p.zhushouxxUI.btnHuan");
         g.tap("r.Occupy_ChooseWuJiangMediator._soldierItem0");
     }},
};

} // namespace

TEST_P(GuidePaths, ResolvesOnTheRealScreen) {
    const Live& row = GetParam();
    enterGame();
    row.bringUp(*this);
    idle();
    ASSERT_FALSE(stack().empty());
    const std::string top = stack().back();
    auto runner = facade().retrieveMediatorAs<TiShiMediator>(TiShiMediator::NAME);
    ASSERT_TRUE(runner) << "the stage registers the runner once the player is in";
    size_t resolved = 0;
    for (const auto& [path, screens] : guidePaths()) {
        if (!claims(row.claims, path)) continue;
        SCOPED_TRACE(path);
        ++resolved;
        const auto names = split(path);
        ASSERT_GE(names.size(), 2u);
        EXPECT_TRUE(runner->getMcByFullName(path)) << walk(root.get(), names, 0, "the game root").message();
        auto* layerObj = runner->lastLayer();
        EXPECT_TRUE(layerObj && layerObj == gameLayer(names[0]))
            << "\"" << names[0] << "\" is no display layer";
        auto* clip = runner->lastClip();
        EXPECT_TRUE(clip && clip->parent() == layerObj) << "the clip lies in its layer";
        EXPECT_TRUE(screens.count(top)) << "pointed at while " << top << " is on top";
    }
    EXPECT_GT(resolved, 0u) << "the row resolves no path of the guide";
}

INSTANTIATE_TEST_SUITE_P(Screens, GuidePaths, ::testing::ValuesIn(kLive),
                         [](const ::testing::TestParamInfo<Live>& info) { return info.param.name; });

namespace {

// One target of the scripts and the row that brings it up; of the bag finder's,
// the first cell (it holds an item).
struct Target {
    std::string path;
    const Live* row;
};

void PrintTo(const Target& t, std::ostream* os) {
    *os << t.path;
}

std::vector<Target> scriptTargets() {
    std::vector<Target> out;
    for (const auto& [path, screens] : guidePaths()) {
        const bool finder = path.rfind("r.package.grid.grid", 0) == 0 || path == "r.package.right_btn";
        if (finder && path != "r.package.grid.grid0") continue;
        for (const auto& row : kLive) {
            if (!claims(row.claims, path)) continue;
            out.push_back({path, &row});
            break;
        }
    }
    return out;
}

// Targets the fixtures bring up hidden: their presses are checked where they show.
const std::map<std::string, std::string> kHiddenAtBringUp{
    {"p.UpgradeMediator.funBtn", "the market's upgrade lacks its material"},
    {"r.otherhome.btnJia", "the visited player offers no friendship"},
    {"r.userHome.btnShou", "the own city is garrisoned"},
};

// Targets whose tap registers a pop-up still to be built: nothing redraws yet.
const std::map<std::string, std::string> kOpensUnbuiltPopUp{
    {"r.LeitaiMainMediator.tishengBtn", "the noble-title pop-up"},
};

// The presses and redraws the screens report, in order, with the pressed control.
class PressLog : public mvc::Mediator {
  public:
    PressLog() : mvc::Mediator("PressLog") {}
    std::vector<std::string> listNotificationInterests() const override {
        return {GameFacade::ON_PRESS, GameFacade::RENDER_OK};
    }
    void handleNotification(const mvc::Notification& n) override {
        heard.push_back({n.getName(), n.getName() == GameFacade::ON_PRESS ? n.object().get() : nullptr});
    }
    std::vector<std::pair<std::string, const rt::DisplayObject*>> heard;
};

class GuidePresses : public GuideScreens, public ::testing::WithParamInterface<Target> {};

} // namespace

TEST_P(GuidePresses, ATapOnATargetReportsThatControlBeforeTheScreenRedraws) {
    enterGame();
    const auto& target = GetParam();
    target.row->bringUp(*this);
    idle();
    auto runner = facade().retrieveMediatorAs<TiShiMediator>(TiShiMediator::NAME);
    ASSERT_TRUE(runner);
    auto control = runner->getMcByFullName(target.path);
    ASSERT_TRUE(control) << target.path;
    if (kHiddenAtBringUp.count(target.path)) {
        EXPECT_FALSE(control->visible()) << "shown now: take it from the hidden ones";
        return;
    }
    ASSERT_TRUE(control->visible()) << target.path << " is there to be tapped";
    // A tap may lead to a screen that is not built yet.
    for (const auto& u : kUnbuilt)
        allowMissingScreen(u.name);
    auto log = std::make_shared<PressLog>();
    facade().registerMediator(log);
    tap(target.path);
    idle();
    const auto& heard = log->heard;
    const auto press = std::find_if(heard.begin(), heard.end(),
                                    [](const auto& h) { return h.first == GameFacade::ON_PRESS; });
    ASSERT_NE(press, heard.end()) << "no ON_PRESS";
    EXPECT_EQ(press->second, control.get()) << "ON_PRESS names another control";
    if (!missingScreens.empty() || kOpensUnbuiltPopUp.count(target.path)) return; // what it opens would redraw
    const bool redrawn =
        std::any_of(press, heard.end(), [](const auto& h) { return h.first == GameFacade::RENDER_OK; });
    EXPECT_TRUE(redrawn) << "no RENDER_OK after the press";
}

INSTANTIATE_TEST_SUITE_P(Targets, GuidePresses, ::testing::ValuesIn(scriptTargets()),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             std::string name = info.param.path;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The tables themselves, with the catalogue the game is built from.
class GuidePathTable : public GameHarness {};

TEST_F(GuidePathTable, EveryPathHasItsScreen) {
    for (const auto& [path, screens] : guidePaths()) {
        bool live = false;
        for (const auto& row : kLive)
            live |= claims(row.claims, path);
        bool unbuilt = false;
        for (const auto& u : kUnbuilt)
            unbuilt |= !u.clip.empty() && claims({u.clip}, path);
        EXPECT_TRUE(live != unbuilt) << path << (live ? " is live and named unbuilt" : " has no screen");
    }
}

TEST_F(GuidePathTable, EveryStepNamesARegisteredScreen) {
    std::set<std::string> unbuilt;
    for (const auto& u : kUnbuilt)
        unbuilt.insert(u.name);
    for (const auto& m : stepScreens())
        EXPECT_TRUE(ScreenRegistry::hasScreen(m) || unbuilt.count(m)) << m;
}

// Once one of these is registered, move its paths into the live rows above.
TEST_F(GuidePathTable, UnbuiltScreensAreCheckedAgainstTheirCatalogueUntilRegistered) {
    const auto paths = guidePaths();
    for (const auto& u : kUnbuilt) {
        SCOPED_TRACE(u.name);
        EXPECT_FALSE(u.popUp ? ScreenRegistry::hasPopUp(u.name) : ScreenRegistry::hasScreen(u.name))
            << u.name << " is registered now: give its paths a live row";
        if (u.catalogueClass.empty() || !rt::Assets::instance().has(u.catalogueClass)) continue;
        auto clip = rt::Assets::instance().create(u.catalogueClass);
        ASSERT_TRUE(clip);
        for (const auto& [path, screens] : paths) {
            if (!claims({u.clip}, path)) continue;
            EXPECT_TRUE(walk(clip.get(), split(path), 2, u.catalogueClass)) << path;
        }
    }
}
