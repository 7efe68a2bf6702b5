// The arena end to end against the local server on the real clock: from the home
// city into the arena, a replay from its log, the opponents with a paid line-up and
// a paid renewal, a challenge fought and played to its result, back to an arena
// asked anew, whose waiting reward is collected and whose matches are bought.
#include "GameFacade.h"
#include "model/UserInfoProxy.h"
#include "support/ServerRoad.h"
#include "view/ZhanDouMediator.h"

namespace {

using Names = std::vector<std::string>;

class ArenaRoad : public ServerRoad {
  protected:
    bool idle() {
        return runUntil([&] { return rt::Http::pendingCount() == 0 && !find("l.loadingMc"); });
    }
    static std::string main(const std::string& path) { return "r.LeitaiMainMediator." + path; }
    static std::string pop(const std::string& path) { return "p.LeitaiTiaoZhanMediator." + path; }
    bool arenaShown() {
        return runUntil([&] { return layer("r") == Names{"LeitaiMainMediator"}; }) && idle();
    }
    size_t asked(const std::string& task) const {
        size_t n = 0;
        for (const auto& t : tasks())
            n += t == task;
        return n;
    }
    void answerQuestion() {
        ASSERT_TRUE(runUntil([&] { return find("a.alert.ok_btn") != nullptr; }));
        tap("a.alert.ok_btn");
    }
    void enterArena() {
        enterGame();
        tap("r.userHome.btnLT");
        ASSERT_TRUE(arenaShown());
    }
};

TEST_F(ArenaRoad, FromTheHomeCityToAChallengeAndBackToAFreshArena) {
    enterArena();
    auto user = facade().retrieve<UserInfoProxy>();
    EXPECT_TRUE(user->inLeitai);
    EXPECT_EQ(textOf(main("ccTxt")), "10");
    EXPECT_EQ(textOf(main("hyTxt")), "再打15场领取20点声望和2个玄铁");
    EXPECT_NE(textOf(main("dtTxt0")).find("1小时前李逵  挑战了你，你胜利了!"), std::string::npos)
        << textOf(main("dtTxt0"));
    EXPECT_TRUE(tappable(main("dtBtn0")));
    EXPECT_FALSE(shown(main("dtBtn1")));

    // The opponents: a paid look at a cooling one's line-up.
    tap(main("tiaozhanBtn"));
    ASSERT_TRUE(find(pop("btn3")));
    EXPECT_EQ(textOf(pop("btn3.paimingTxt")), "无");
    tap(pop("btn1"));
    ASSERT_TRUE(find(pop("menuMc1")));
    EXPECT_EQ(textOf(pop("menuMc1.mc_time.txt_time")).substr(0, 4), "01:0");
    tap(pop("menuMc1.btn_zr"));
    answerQuestion();
    ASSERT_TRUE(runUntil([&] { return find(pop("zhenrong.gen_1")) != nullptr; }) && idle());
    EXPECT_EQ(server.hits().back().param("tuid"), "600102");
    EXPECT_EQ(textOf(pop("zhenrong.txt_name")), "李逵");
    EXPECT_EQ(textOf(pop("zhenrong.gen_0.nameTxt")), "扈三娘");
    EXPECT_FALSE(shown(pop("zhenrong.gen_2")));
    tap(pop("zhenrong.btn_fh"));
    tapAt({4, 4}); // beside the menu, on the catcher under it

    // A paid renewal brings two others.
    tap(pop("btn_sx"));
    answerQuestion();
    ASSERT_TRUE(runUntil([&] { return !shown(pop("btn2")); }) && idle());
    EXPECT_EQ(textOf(pop("btn0.nameTxt")), "张顺");

    // The challenge: fought on the server, played back, its result closed.
    tap(pop("btn0"));
    tap(pop("menuMc2.btn_tz"));
    EXPECT_TRUE(layer("p").empty());
    ASSERT_TRUE(runUntil([&] { return facade().hasMediator("ZhanDouResultMediator"); }, 30000))
        << ::testing::PrintToString(stack()) << " " << ::testing::PrintToString(tasks()) << " "
        << ::testing::PrintToString(layer("a"));
    const auto fought = server.hits();
    bool challenged = false;
    for (const auto& hit : fought)
        challenged = challenged || (hit.param("task") == "dlt" && hit.param("tuid") == "600105");
    EXPECT_TRUE(challenged);
    EXPECT_EQ(user->ltjf, 352);
    tap("r.ZhanDouMediator.ZhanDouResultMediator.ok_btn");
    ASSERT_TRUE(arenaShown());
    EXPECT_EQ(asked("hqltxx"), 2u) << "a challenge makes the arena ask again";
    EXPECT_EQ(textOf(main("ccTxt")), "9");
    EXPECT_NE(textOf(main("dtTxt0")).find("你挑战了扈三娘，胜利了！积分+12!"), std::string::npos);

    // Its milestone's reward, collected; ten more matches bought.
    EXPECT_EQ(textOf(main("klTxt")), "您可以领取20点声望和2个玄铁");
    auto toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
    tap(main("funBtn"));
    ASSERT_TRUE(runUntil([&] { return toasts->heard(GameFacade::CAOZUO_OK); }) && idle());
    EXPECT_EQ(toasts->last(GameFacade::CAOZUO_OK), "声望+20，玄铁+2");
    EXPECT_FALSE(shown(main("funBtn")));
    tap(main("changciBtn"));
    answerQuestion();
    ASSERT_TRUE(runUntil([&] { return textOf(main("ccTxt")) == "20"; }) && idle());
    EXPECT_EQ(lastAlertMsg(), "您花了20元宝补充了10次挑战次数！");
}

TEST_F(ArenaRoad, AReplayFromTheLogComesBackToTheOpenArena) {
    enterArena();
    tap(main("dtBtn0"));
    ASSERT_TRUE(runUntil([&] { return find("r.ZhanDouMediator") != nullptr; }));
    EXPECT_EQ(server.hits().back().param("msgid"), "7001");
    EXPECT_EQ(ZhanDouMediator::fightMode, 10);
    // Played to its end, the replay goes back to the arena, which stayed open.
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"LeitaiMainMediator"}; }, 30000))
        << ::testing::PrintToString(stack()) << " " << ::testing::PrintToString(layer("r"));
    EXPECT_TRUE(idle());
    EXPECT_EQ(asked("hqltxx"), 1u);
    EXPECT_EQ(textOf(main("ccTxt")), "10");
    tap(main("closeBtn"));
    ASSERT_TRUE(onTop("UserMapMediator"));
}

} // namespace
