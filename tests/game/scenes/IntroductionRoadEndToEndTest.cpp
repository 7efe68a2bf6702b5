// A new role's way into the city, end to end: the real libcurl client on the real
// clock against the scripted local server, from role creation through the
// prologue, the three opening scenes and the two scripted battles to the home city.
#include "game/guide/GuideSteps.h"
#include "lang/view/FirstGameMediatorLang.h"
#include "support/ServerRoad.h"
#include "view/FirstGameMediator.h"

namespace {

class IntroductionRoad : public ServerRoad {
  protected:
    static constexpr const char* P = "p.SceneChatMediator.";

    // The second role of the account with several has none yet: it is created.
    void createRole() {
        chooseServerAs("multi", "secret2");
        ASSERT_TRUE(onTop("ChooseRoleMediator"));
        tap("r.chooserole.role_1");
        ASSERT_TRUE(onTop("CreateRoleMediator"));
        setText("r.CreateRoleMediator.nameTxt", "武松");
        tap("r.CreateRoleMediator.btn");
        ASSERT_TRUE(onTop("FirstGameMediator"));
        ASSERT_TRUE(runUntil([&] { return layer("r") == std::vector<std::string>{"FirstMainMc"}; }));
    }
    bool sceneShown() {
        return runUntil([&] { return find("p.SceneChatMediator") != nullptr; });
    }
    // Reads the scene to its end, a tap at a time.
    void readScene() {
        for (int i = 0; i < 40 && find("p.SceneChatMediator"); ++i)
            tap(std::string(P) + "bk_mc.hint");
        EXPECT_EQ(find("p.SceneChatMediator"), nullptr);
    }
    bool battleFoughtOut() {
        if (!runUntil([&] { return !stack().empty() && stack().back() == "ZhanDouMediator"; })) return false;
        return runUntil([&] { return !stack().empty() && stack().back() == "FirstGameMediator"; }, 60000);
    }
};

TEST_F(IntroductionRoad, ANewRolePlaysTheWholeIntroductionIntoTheCity) {
    createRole();
    auto scripts = std::make_shared<ScriptLog>();
    facade().registerMediator(scripts);
    auto order = listen({GameFacade::START_TISHI, GameFacade::RENDER_OK}, "GuideLog");
    EXPECT_EQ(textOf("r.FirstMainMc.txtMc.txt"), FirstGameMediatorLang::lang1);
    tap("r.FirstMainMc.hint");

    ASSERT_TRUE(sceneShown());
    EXPECT_TRUE(layer("r").empty());
    EXPECT_EQ(textOf(std::string(P) + "upMc.nameTxt"), "老丈");
    readScene();
    ASSERT_TRUE(battleFoughtOut()) << "the first battle";

    ASSERT_TRUE(sceneShown());
    EXPECT_TRUE(shown(std::string(P) + "tipMc"));
    readScene();
    ASSERT_TRUE(battleFoughtOut()) << "the second battle";

    ASSERT_TRUE(sceneShown());
    EXPECT_EQ(textOf(std::string(P) + "upMc.nameTxt"), "武松") << "the player's own line";
    tap(std::string(P) + "bk_mc.hint");
    tap(std::string(P) + "bk_mc.hint");
    EXPECT_TRUE(runUntil(
        [&] { return textOf(std::string(P) + "upMc.contentTxt") == "在下武松，本是村中一介布衣。"; }));
    readScene();

    ASSERT_TRUE(onTop("UserMapMediator"));
    EXPECT_EQ(stack(),
              (std::vector<std::string>{"AdLoginMediator", "ChooseRoleMediator", "UserMapMediator"}));
    // The city, with the first guide's mask, bubble and hand over it.
    ASSERT_TRUE(runUntil([&] {
        return layer("r") ==
               std::vector<std::string>{"userHome", "TishiMasker", "TishiTalkMc", "TishiTalkPoint"};
    }));
    EXPECT_EQ(FirstGameMediator::step, 3);
    EXPECT_EQ(tasks(),
              (std::vector<std::string>{"drdyyhfuq", "register", "login", "createRole", "getCityInfo"}))
        << "the introduction asks the server nothing";

    // The first home screen starts the first guide at once, before it draws.
    auto guide = facade().retrieve<StatusProxy>();
    ASSERT_EQ(scripts->started.size(), 1u);
    EXPECT_EQ(scripts->started[0], guide->scripts()[0].data);
    EXPECT_EQ(guide->getStatus(0), 1);
    EXPECT_EQ(guide->getStatus(1), 0);
    EXPECT_TRUE(guide->isGuiding);
    const auto names = order->names();
    const auto start = std::find(names.begin(), names.end(), GameFacade::START_TISHI);
    ASSERT_NE(start, names.end());
    EXPECT_NE(std::find(start, names.end(), GameFacade::RENDER_OK), names.end()) << "then the home draws";
}

} // namespace
