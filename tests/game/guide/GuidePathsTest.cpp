// The guide's contract with the screens: every display path its scripts point at
// (the table's, the claim scripts' and the bag finder's) resolves, one name at a
// time, on the real screen as a player brings it up from the local server's
// fixtures, its clip lying directly in the layer the path names, and every step
// names a registered screen that is on top while its controls are pointed at.
// Screens not built yet are named here, checked against their catalogue class
// where the catalogue has it, and fail this test once they are registered, so that
// their paths join the live check.
#include <functional>
#include <map>
#include <set>

#include "game/guide/ServedGame.h"
#include "model/StatusProxy.h"
#include "rt/Assets.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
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

class GuidePaths;

// A screen or pop-up as a player brings it up from the home city, and the paths
// (by prefix) it must then resolve.
struct Live {
    std::string name;
    std::vector<std::string> claims;
    std::function<void(GuidePaths&)> bringUp;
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
    {"MuBiaoMediator", false, "r.mubaiMaiUI", "mbRW"},
    {"FriendsListMediator", false, "r.FriendsListMediator", "vw_friendListpanel"},
    {"LeitaiMainMediator", false, "r.LeitaiMainMediator", "vw_LeiTaiMain"},
    // Named by steps of talks only.
    {"JiangLingPeiYangMediator", false, "", ""},
    {"ResListMediator", false, "", ""},
};

class GuidePaths : public ServedGame, public ::testing::WithParamInterface<Live> {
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

const std::vector<Live> kLive{
    {"Home",
     {"r.userHome.mcHead", "r.userHome.btnZS", "r.userHome.btnJL", "r.userHome.btnKS", "r.userHome.btnLD",
      "r.userHome.btnTJP", "r.userHome.btnZM", "r.userHome.btnBeibao", "r.userHome.btnZhanzheng",
      "r.userHome.btnLT", "r.userHome.btnShou", "r.userHome.btnMore"},
     [](GuidePaths&) {}},
    {"MarketMenu", {"r.userHome.btnZSm"}, [](GuidePaths& g) { g.home("btnZS"); }},
    {"PlatformMenu", {"r.userHome.btnJLm"}, [](GuidePaths& g) { g.home("btnJL"); }},
    {"MineMenu", {"r.userHome.btnKSm"}, [](GuidePaths& g) { g.home("btnKS"); }},
    {"TerritoryMenu", {"r.userHome.btnLDm"}, [](GuidePaths& g) { g.home("btnLD"); }},
    {"BlacksmithMenu", {"r.userHome.btnTJPm"}, [](GuidePaths& g) { g.home("btnTJP"); }},
    {"TavernMenu", {"r.userHome.btnZMm"}, [](GuidePaths& g) { g.home("btnZM"); }},
    {"MoreMenu", {"r.userHome.menuMc"}, [](GuidePaths& g) { g.home("btnMore"); }},
    {"UpgradePopUp", {"p.UpgradeMediator"}, [](GuidePaths& g) { g.menu("btnZS", "btnSJ"); }},
    {"MarketPopUp", {"p.MarketUI"}, [](GuidePaths& g) { g.menu("btnZS", "btnDH"); }},
    {"Roster",
     {"r.jianglingmc.mainListMc", "r.jianglingmc.tab_zb", "r.jianglingmc.btn_fh"},
     [](GuidePaths& g) { g.roster(); }},
    {"RosterRowMenu",
     {"r.jianglingmc.menu2"},
     [](GuidePaths& g) {
         g.roster();
         g.tap("r.jianglingmc.mainListMc.row_0");
     }},
    {"RosterEquipment",
     {"r.jianglingmc.zhuangbeiListMc"},
     [](GuidePaths& g) {
         g.roster();
         g.tapAndWait("r.jianglingmc.tab_zb");
     }},
    {"Detail", {"r.infoMc"}, [](GuidePaths& g) { g.detail(); }},
    // The fixture's general knows a skill in the first slot; the second opens the books.
    {"ItemPicker",
     {"p.usetool"},
     [](GuidePaths& g) {
         g.detail();
         g.tap("r.infoMc.skill2");
     }},
    {"Bag", {"r.package"}, [](GuidePaths& g) { g.bag(); }},
    {"AlertOverTheBag",
     {"a.alert"},
     [](GuidePaths& g) {
         g.bag();
         g.tap("r.package.grid.grid0");
         g.tapAndWait("r.package.use_btn");
     }},
    {"ChapterMap", {"r.SmallLevelUI.level1", "r.SmallLevelUI.zcBtn"}, [](GuidePaths& g) { g.chapters(); }},
    {"AlertOverTheCampaign",
     {"a.alert"},
     [](GuidePaths& g) {
         g.chapters();
         g.tap("r.SmallLevelUI.level1");
     }},
    {"StageMap", {"r.SmallLevelUI.npcContainer", "r.SmallLevelUI.zcBtn"}, [](GuidePaths& g) { g.stages(); }},
    {"PreBattle",
     {"p.ReadyBattleUI"},
     [](GuidePaths& g) {
         g.stages();
         g.tapAndWait("r.SmallLevelUI.npcContainer.npc1");
     }},
    {"Store", {"r.store"}, [](GuidePaths& g) { g.store(); }},
    {"TradeDialog",
     {"p.jiaoyi"},
     [](GuidePaths& g) {
         g.store();
         g.tapAndWait("r.store.type2_btn");
         g.tap("r.store.grid.grid2");
         g.tap("r.store.buy_btn");
     }},
    {"Blacksmith",
     {"r.tjpmc"},
     [](GuidePaths& g) {
         g.blacksmith();
         g.tap("r.tjpmc.zhuangBeiListMc.tab_weapon");
         g.tapAndWait("r.tjpmc.zhuangBeiListMc.grid.grid0");
     }},
    {"Tavern", {"r.jiuGuanMc"}, [](GuidePaths& g) { g.tavern(); }},
    {"TavernRefresh",
     {"p.refreshJL"},
     [](GuidePaths& g) {
         g.tavern();
         g.tap("r.jiuGuanMc.btn_sx");
     }},
    {"OtherCity", {"r.otherhome"}, [](GuidePaths& g) { g.otherCity(); }},
    {"TrainingGrounds", {"r.XunLianWuJiangMediator"}, [](GuidePaths& g) { g.grounds(); }},
    {"TrainingChooser", {"p.XunLian_ChooseHeroMediator"}, [](GuidePaths& g) { g.trainingChooser(); }},
    {"TrainingOffers", {"p.XunLian_ChooseTypeMediator"}, [](GuidePaths& g) { g.trainingOffers(); }},
    {"TrainingResult",
     {"r.XunLian_getExpMediator"},
     [](GuidePaths& g) {
         g.trainingOffers();
         g.tapAndWait("p.XunLian_ChooseTypeMediator.bar1");
     }},
    // The garrison pop-up's change opens the picker as the home's garrison button does.
    {"PickerWithItsMenu",
     {"r.Occupy_ChooseWuJiangMediator"},
     [](GuidePaths& g) {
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
    size_t resolved = 0;
    for (const auto& [path, screens] : guidePaths()) {
        if (!claims(row.claims, path)) continue;
        SCOPED_TRACE(path);
        ++resolved;
        const auto names = split(path);
        ASSERT_GE(names.size(), 2u);
        EXPECT_TRUE(walk(root.get(), names, 0, "the game root"));
        auto* layerObj = find(names[0]);
        EXPECT_TRUE(layerObj && layerObj == gameLayer(names[0]))
            << "\"" << names[0] << "\" is no display layer";
        auto* clip = find(names[0] + "." + names[1]);
        EXPECT_TRUE(clip && clip->parent() == layerObj) << "the clip lies in its layer";
        EXPECT_TRUE(screens.count(top)) << "pointed at while " << top << " is on top";
    }
    EXPECT_GT(resolved, 0u) << "the row resolves no path of the guide";
}

INSTANTIATE_TEST_SUITE_P(Screens, GuidePaths, ::testing::ValuesIn(kLive),
                         [](const ::testing::TestParamInfo<Live>& info) { return info.param.name; });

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
