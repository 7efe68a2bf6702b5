// The arena end to end against the local server on the real clock: from the home
// city into the arena, a replay from its log, the opponents with a paid line-up and
// a paid renewal, a challenge fought and played to its result, back to an arena
// asked anew, whose waiting reward is collected and whose matches are bought; the
// noble title raised, the rankings with the top 100 and a ranked player's city, and
// the rules.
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
    static std::string ranks(const std::string& path) { return "r.LeitaiPaihangMediator." + path; }
    static std::string title(const std::string& path) { return "p.LeitaiUpgradeJueweiMediator." + path; }
    bool ranksShown() {
        return runUntil([&] { return layer("r") == Names{"LeitaiPaihangMediator"}; }) && idle();
    }
    std::string lastOf(const std::string& task, const std::string& key) const {
        const auto hits = server.hits();
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            if (it->param("task") == task) return it->param(key);
        return {};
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

TEST_F(ArenaRoad, TheTitleTheRankingsAVisitAndTheRules) {
    enterArena();
    auto user = facade().retrieve<UserInfoProxy>();
    // The title pop-up: three requirements, all met; the upgrade is announced.
    tap(main("tishengBtn"));
    ASSERT_TRUE(find(title("funBtn")));
    EXPECT_EQ(textOf(title("jwTxt")), "校尉");
    EXPECT_EQ(textOf(title("jwNextTxt")), "都尉");
    EXPECT_EQ(textOf(title("reqMc2.nameTxt")), "玄铁");
    EXPECT_FALSE(shown(title("reqMc3")));
    tap(title("funBtn"));
    EXPECT_TRUE(layer("p").empty());
    ASSERT_TRUE(runUntil([&] { return lastAlertMsg() == "恭喜您的爵位提升至都尉,您所有的武将属性均提升8%"; }) && idle());
    EXPECT_EQ(asked("tsjw"), 1u);
    EXPECT_EQ(textOf(main("swTxt")), "760");
    closeAlert();
    tap(main("tishengBtn"));
    EXPECT_EQ(textOf(title("jwTxt")), "都尉");
    EXPECT_EQ(frameOf(title("reqMc3.statusMc")), 2);
    tap(title("funBtn"));
    EXPECT_EQ(lastAlertMsg(), "您的玩家等级需达到20级!");
    closeAlert();

    // The rankings: the own part, then two pages of the top 100.
    tap(main("topBtn1"));
    ASSERT_TRUE(ranksShown());
    EXPECT_EQ(textOf(ranks("listItem2.nameTxt")), "宋江");
    EXPECT_EQ(frameOf(ranks("listItem2.bg")), 2);
    tap(ranks("btnTop100"));
    ASSERT_TRUE(runUntil([&] { return textOf(ranks("pageTxt")) == "1/20"; }) && idle());
    EXPECT_EQ(lastOf("qybm", "ys"), "1");
    EXPECT_EQ(textOf(ranks("listItem0.nameTxt")), "卢俊义");
    tap(ranks("nextBtn"));
    ASSERT_TRUE(runUntil([&] { return textOf(ranks("pageTxt")) == "2/20"; }) && idle());
    EXPECT_EQ(textOf(ranks("listItem1.nameTxt")), "高俅");

    // 高俅's city, without browsing buttons, and back to page 2.
    tap(ranks("listItem1"));
    ASSERT_TRUE(onTop("UserMapOtherMediator"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"otherhome"}; }) && idle());
    EXPECT_EQ(lastOf("qqwjccxx", "tuid"), "600777");
    EXPECT_EQ(lastOf("qqwjccxx", "type"), "5");
    for (const char* browse : {"btnPrevF", "btnNextF", "btnPrevB", "btnNextB"})
        EXPECT_FALSE(find(std::string("r.otherhome.") + browse) && shown(std::string("r.otherhome.") + browse))
            << browse;
    tap("r.otherhome.btnExit");
    ASSERT_TRUE(ranksShown());
    EXPECT_EQ(textOf(ranks("pageTxt")), "2/20");
    EXPECT_EQ(textOf(ranks("listItem1.nameTxt")), "高俅");
    EXPECT_EQ(asked("qybm"), 2u);
    EXPECT_EQ(asked("wdph"), 1u);

    // The rules, and the arena closed from them.
    tap(ranks("topBtn2"));
    ASSERT_TRUE(runUntil([&] { return layer("r") == Names{"LeitaiGuizeMediator"}; }) && idle());
    EXPECT_FALSE(textOf("r.LeitaiGuizeMediator.rulesTxt").empty());
    tap("r.LeitaiGuizeMediator.closeBtn");
    ASSERT_TRUE(onTop("UserMapMediator"));
    EXPECT_FALSE(user->inLeitai);
    EXPECT_TRUE(user->paihang100Arr.empty());
}

} // namespace
