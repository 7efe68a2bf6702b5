// The arena's opponents pop-up over the main screen: its rows, the checks of a
// tapped opponent, the two menus with their shortages and questions, the line-up
// panel and the general info box, the renewals and the challenge.
#include "game/arena/ArenaSteps.h"
#include "ui/BaseEquipItem.h"
#include "ui/wujiang/SkillIcon.h"

namespace {

using rt::Json;

// Tests name the pop-up's parts through the path helpers below, while openWith opens the arena
// with chosen opponents and then the pop-up over it. User and opponent fields are also changed
// directly to reach a state without a server reply.
class ArenaOpponents : public ArenaSteps {
  protected:
    void SetUp() override {
        ArenaSteps::SetUp();
        // One log takes both kinds of shortage; tests tell them apart by the notification's name.
        shortages = listen({GameFacade::YB_BZ, GameFacade::YP_BZ}, "Shortages");
    }
    void openWith(const std::vector<Json>& list) {
        Json offered = Json::array();
        for (const Json& o : list)
            offered.push_back(o);
        openArena(info({{"dslist", offered}}));
        openOpponents();
    }
    // Without a path this is the row itself: row(1) is "btn1" in the pop-up and row(1, "bg") is
    // "btn1.bg".
    static std::string row(int i, const std::string& path = "") {
        return pop("btn" + std::to_string(i) + (path.empty() ? "" : "." + path));
    }
    // Kind 1 is the menu of an opponent cooling down, kind 2 that of a ready one.
    static std::string menu(int kind, const std::string& path = "") {
        return pop("menuMc" + std::to_string(kind) + (path.empty() ? "" : "." + path));
    }
    // A tap beside the open menu, on the catcher under it.
    void tapOutsideTheMenu() { tapAt({4, 4}); }
    // The line-up panel and the general info box are parts of the pop-up, not screens of their
    // own.
    static std::string panel(const std::string& path) { return pop("zhenrong." + path); }
    static std::string box(const std::string& path) { return pop("wujiangInfo." + path); }
    // A line-up reply of n generals.
    static Json lineUp(int n) {
        // For n = 2 the generals are 将0 and 将1 with the ids 300 and 301.
        Json generals = Json::array();
        for (int k = 0; k < n; ++k)
            generals.push_back({{"gid", 300 + k}, {"xm", "将" + std::to_string(k)}, {"tf", 12}, {"llcs", 0}});
        return {{"status", 0}, {"generals", generals}};
    }
    std::shared_ptr<NotificationLog> shortages;
};

// Two opponents fill two of the four rows and the rest are hidden. The first has a rank of 55 but
// no points, so no rank is shown, and its xb of 1 picks the girl's portrait. The renewal line
// reads 602 seconds as 00:10:02.
TEST_F(ArenaOpponents, RowsFollowTheOpponentsOffered) {
    openWith({opponent(1, {{"jf", 0}, {"pm", 55}, {"xb", 1}, {"dj", 33}}), opponent(2, {{"cd", 40}})});
    EXPECT_EQ(layer("p"), Names{"LeitaiTiaoZhanMediator"});
    EXPECT_TRUE(shown(row(0)));
    EXPECT_TRUE(shown(row(1)));
    EXPECT_FALSE(shown(row(2)));
    EXPECT_FALSE(shown(row(3)));
    EXPECT_EQ(textOf(row(0, "nameTxt")), "对手1");
    EXPECT_EQ(textOf(row(0, "jueweiTxt")), "男爵");
    EXPECT_EQ(textOf(row(0, "paimingTxt")), "无") << "not ranked with 0 points";
    EXPECT_EQ(textOf(row(1, "paimingTxt")), "2");
    EXPECT_EQ(textOf(row(1, "jifenTxt")), "100");
    EXPECT_EQ(textOf(row(0, "icon.nameTxt")), "名字");
    EXPECT_EQ(textOf(row(0, "icon.lvTxt")), "33");
    auto* portrait = dynamic_cast<rt::DisplayObjectContainer*>(need(row(0, "icon.iconMc")));
    ASSERT_TRUE(portrait && portrait->numChildren() == 1);
    EXPECT_EQ(portrait->getChildAt(0)->className(), "ui.icons.WanJia_girl");
    EXPECT_EQ(frameOf(row(0, "bg")), 2) << "ready";
    EXPECT_EQ(frameOf(row(1, "bg")), 1) << "cooling down";
    EXPECT_EQ(textOf(pop("txt_djs")), "00:10:02后刷新");
    EXPECT_FALSE(tappable(main("tiaozhanBtn"))) << "the pop-up lies over the main screen";

    // A renewal of four shows every row.
    facade().retrieve<UserInfoProxy>()->updateLeiTaiDs(1);
    reply({{"status", 0}, {"dslist", opponents(4)}, {"sxsj", 0}});
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(shown(row(i))) << i;
    EXPECT_EQ(textOf(row(3, "nameTxt")), "对手904");
    EXPECT_EQ(frameOf(row(1, "bg")), 2);
}

// A row tap, its checks in order: no matches, no generals, no team, then the menu
// of a cooling or a ready opponent.
struct TapCase {
    // An empty alert means that the tap raises none, an empty tag a plain notice, and an empty
    // menu that none opens.
    int sycs, yzjcs;
    bool generals, team;
    int cd;
    std::string alert, tag, menu;
};
// GoogleTest finds this by argument lookup and prints a failing case with it in place of raw
// bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << "sycs " << c.sycs << ", yzjcs " << c.yzjcs << ", cd " << c.cd;
}
class ArenaRowTap : public ArenaOpponents, public ::testing::WithParamInterface<TapCase> {};

// Opens the pop-up first and sets the record afterwards, so what is checked is the state at the
// tap.
TEST_P(ArenaRowTap, ChecksInOrder) {
    const TapCase& c = GetParam();
    openWith({opponent(1, {{"cd", c.cd}})});
    user->sycs = c.sycs;
    user->yzjcs = c.yzjcs;
    if (!c.generals)
        generals->updateGen(Json{{"generals", Json::array()}});
    else
        roster(c.team);
    // Opening may have raised alerts already, so only the growth of the log counts.
    const size_t raised = alerts->log.size();
    tap(row(0));
    if (c.alert.empty()) {
        EXPECT_EQ(alerts->log.size(), raised);
    } else {
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(lastTag(), c.tag);
        // Type 2 goes with a tag, which names the question being answered; type 1 is a notice
        // without one.
        EXPECT_EQ(lastAlert().value("type", 0), c.tag.empty() ? 1 : 2);
    }
    // The index is -1 while no menu is open and otherwise that of the tapped row, 0 here.
    EXPECT_EQ(opponentsPopUp()->cIndex(), c.menu.empty() ? -1 : 0);
    if (!c.menu.empty()) {
        EXPECT_TRUE(find(pop(c.menu)));
    }
}

// The first two cases have no match left: with 2 purchases made the question names a price, with 4
// it doesn't, though the tag is the same. The third lacks both generals and a team, and the
// missing generals are reported first. The last two pass the checks and differ only in the
// cool-down, which picks the menu.
INSTANTIATE_TEST_SUITE_P(
    Arena, ArenaRowTap,
    ::testing::Values(TapCase{0, 2, true, true, 0, "您的打擂场次已用完,花费20元宝可增加10次打擂场次，确定增加？", "zjcc", ""},
                      TapCase{0, 4, true, true, 0, "您的打擂场次已用完!", "zjcc", ""},
                      TapCase{3, 0, false, false, 0, "您现在还米有武将，快去酒馆中招募一个吧!", "", ""},
                      TapCase{3, 0, true, false, 0, "您没有出征武将，请到“点将台”选择武将设为出征！", "", ""},
                      TapCase{3, 0, true, true, 3725, "", "", "menuMc1"},
                      TapCase{3, 0, true, true, 0, "", "", "menuMc2"}));

TEST_F(ArenaOpponents, TheMenuLiesOverTheRowAndTheCatcherClosesIt) {
    openWith({opponent(1), opponent(2), opponent(3, {{"cd", 3725}})});
    tap(row(2));
    auto* menuClip = need(menu(1));
    ASSERT_TRUE(menuClip);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(textOf(menu(1, "mc_time.txt_time")), "01:02:05");
    EXPECT_DOUBLE_EQ(menuClip->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(menuClip->scaleY(), 1.5);
    // The menu's corner belongs in the middle of the tapped row, cut to whole pixels.
    const rt::Rect cell = need(row(2))->getBounds(nullptr);
    EXPECT_EQ(menuClip->getBounds(nullptr).x, std::trunc(cell.x + cell.width / 2));
    EXPECT_EQ(menuClip->getBounds(nullptr).y, std::trunc(cell.y + cell.height / 2));
    EXPECT_TRUE(shown(pop("btnMenuContainer")));
    EXPECT_TRUE(tappable(menu(1, "btn_js")));
    EXPECT_TRUE(tappable(menu(1, "btn_zr")));
    EXPECT_FALSE(tappable(row(0))) << "the catcher lies over the other rows";
    EXPECT_FALSE(tappable(pop("closeBtn")));

    // The tap falls on the catcher, which goes away with the menu and frees the rows again.
    tapOutsideTheMenu();
    EXPECT_FALSE(find(menu(1)));
    EXPECT_FALSE(shown(pop("btnMenuContainer")));
    EXPECT_TRUE(tappable(row(0)));

    // A ready opponent's menu offers the challenge where the other had the speed-up.
    tap(row(0));
    EXPECT_TRUE(find(menu(2, "btn_tz")));
    EXPECT_TRUE(find(menu(2, "btn_zr")));
    EXPECT_FALSE(find(menu(2, "btn_js")));
}

// The cool-down of 2 reaches 0 in the second second, the first redraw to find it over. The third
// and fourth seconds are redraws two and three, and the fifth second brings the one that closes
// the menu.
TEST_F(ArenaOpponents, AFinishedCoolDownClosesItsMenuOnTheFourthRedraw) {
    openWith({opponent(1, {{"cd", 2}})});
    tap(row(0));
    passSeconds(1);
    EXPECT_EQ(textOf(menu(1, "mc_time.txt_time")), "00:00:01");
    passSeconds(1); // 0: the first redraw that finds it over
    EXPECT_EQ(textOf(menu(1, "mc_time.txt_time")), "00:00:00");
    passSeconds(1);
    passSeconds(1);
    EXPECT_TRUE(find(menu(1))) << "three redraws leave it";
    passSeconds(1);
    EXPECT_FALSE(find(menu(1)));
    // The delay reads 3 once the menu has gone.
    EXPECT_EQ(opponentsPopUp()->menuHideDelay(), 3);
    EXPECT_FALSE(shown(pop("btnMenuContainer")));
}

TEST_F(ArenaOpponents, ShortagesAreCaughtBeforeAnyQuestion) {
    openWith({opponent(1, {{"cd", 100}}), opponent(2, {{"hyp", 1}})});
    // One short of the 5 that the speed-up and the line-up each cost. Either button reports the
    // shortage, closes the menu and sends nothing.
    user->yl = 4;
    tap(row(0));
    tap(menu(1, "btn_js"));
    EXPECT_EQ(shortages->last(GameFacade::YP_BZ), Json(5));
    EXPECT_FALSE(find(menu(1)));
    closeAlert();
    tap(row(0));
    tap(menu(1, "btn_zr"));
    EXPECT_EQ(shortages->count(GameFacade::YP_BZ), 2u);
    EXPECT_FALSE(find(menu(1)));
    EXPECT_FALSE(pending());
    closeAlert();

    // A paid line-up costs nothing again.
    tap(row(1));
    tap(menu(2, "btn_zr"));
    expectRequest({.option = "dalei", .task = "hqdlzr", .fields = {{"tuid", "2"}}});
    EXPECT_FALSE(tappable(menu(2, "btn_tz"))) << "the overlay takes taps while the line-up is asked";
    reply(lineUp(1));

    tap(pop("zhenrong.btn_fh"));
    // The way back from the panel shows the menu again, and its catcher has to go before the
    // renewal button can be tapped.
    tapOutsideTheMenu();
    // The renewal costs 10: at 9 the shortage is reported at once, and at 10 the question comes.
    // Type "1" marks this paid renewal, where the automatic one sends "0".
    user->yb = 9;
    tap(pop("btn_sx"));
    EXPECT_EQ(shortages->last(GameFacade::YB_BZ), Json(10));
    closeAlert();
    user->yb = 10;
    tap(pop("btn_sx"));
    EXPECT_EQ(lastAlertMsg(), "刷新可以有机会遇到较弱的挑战对手，将花费10元宝，您确定吗？");
    answerOk();
    expectRequest({.option = "dalei", .task = "sxds", .fields = {{"type", "1"}}});
}

// The request names the tapped row's opponent, 2.
TEST_F(ArenaOpponents, TheSpeedUpOfAMenuClearsThatOpponentsCoolDown) {
    openWith({opponent(1), opponent(2, {{"cd", 100}})});
    tap(row(1));
    tap(menu(1, "btn_js"));
    EXPECT_EQ(lastAlertMsg(), "加速需消耗5银票，确定加速？");
    EXPECT_EQ(lastTag(), "mLTCD");
    answerOk();
    expectRequest({.option = "dalei", .task = "jscd", .fields = {{"tuid", "2"}}});
    EXPECT_FALSE(find(menu(1))) << "the confirmed speed-up closes its menu";
    EXPECT_FALSE(tappable(row(1))) << "the overlay takes taps while the speed-up is out";
    // The reply brings only the new balance, so the cool-down is cleared on this side, and only
    // for the opponent asked about.
    reply({{"status", 0}, {"yp", 95}});
    EXPECT_EQ(user->dsList[1]["cd"], 0);
    EXPECT_EQ(frameOf(row(1, "bg")), 2);
    EXPECT_TRUE(tappable(row(1)));
}

TEST_F(ArenaOpponents, TheLineUpPanelAndTheGeneralInfoBox) {
    // With hyp not set, the first look at the line-up has to be paid for and so asks first.
    openWith({opponent(1, {{"cd", 3725}, {"mc", "扈三娘"}, {"jw", "子爵"}})});
    tap(row(0));
    tap(menu(1, "btn_zr"));
    EXPECT_EQ(lastAlertMsg(), "查看阵容需消耗5银票，确定查看？");
    answerOk();
    expectRequest({.option = "dalei", .task = "hqdlzr", .fields = {{"tuid", "1"}}});
    // Seven generals come for five slots, and the second is replaced by one with full details.
    Json reply7 = lineUp(7);
    reply7["generals"][1] = {{"gid", 11},
                            {"xm", "秦明"},
                            {"tf", 10},
                            {"llcs", 2},
                            {"zy", 3},
                            {"gj", 150},
                            {"mj", 90},
                            {"fy", 80},
                            {"tl", 70},
                            {"zb3", {{"gj", 30}, {"iconid", "Ico001"}, {"xyd", 2}}},
                            {"zb1", {{"tl", 12}, {"iconid", "Ico002"}, {"xyd", 1}}},
                            {"jniid1", "jn_huogong"},
                            {"jndj1", 3}};
    reply(reply7);
    // The reply marks the line-up as paid, which is why the later looks in this test send their
    // request without a question.
    EXPECT_EQ(user->dsList[0]["hyp"], 1) << "a second look costs nothing";
    EXPECT_TRUE(shown(pop("zhenrong")));
    EXPECT_EQ(textOf(panel("txt_name")), "扈三娘");
    EXPECT_EQ(textOf(panel("txt_jw")), "子爵");
    EXPECT_EQ(textOf(panel("icon.nameTxt")), "名字");
    EXPECT_EQ(textOf(panel("txt_sj")), "01:02:05后可挑战");
    EXPECT_TRUE(shown(panel("btn_js")));
    EXPECT_FALSE(shown(panel("btn_tz")));
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(shown(panel("gen_" + std::to_string(k)))) << k;
    EXPECT_EQ(textOf(panel("gen_0.nameTxt")), "将0");
    EXPECT_EQ(textOf(panel("gen_1.nameTxt")), "秦明");
    EXPECT_TRUE(tappable(panel("btn_fh")));

    // The totals include the equipment, and the box splits them: attack 150 is 120 plus 30 from
    // zb3, and tl 70 is 58 plus 12 from zb1. In the same way tf 10 with llcs 2 reads "8+2". A
    // value with no bonus, such as mj, leaves its extra text empty.
    tap(panel("gen_1"));
    EXPECT_EQ(textOf(box("timesTxt")), "8+2");
    EXPECT_EQ(frameOf(box("jobTxtMc")), 3);
    EXPECT_EQ(textOf(box("gTxt")), "120");
    EXPECT_EQ(textOf(box("geTxt")), "+30");
    EXPECT_EQ(textOf(box("tTxt")), "58");
    EXPECT_EQ(textOf(box("teTxt")), "+12");
    EXPECT_EQ(textOf(box("mTxt")), "90");
    EXPECT_EQ(textOf(box("meTxt")), "");
    EXPECT_EQ(textOf(box("fTxt")), "80");
    // The equipment slots are found by type; there are four although the general wears only two
    // pieces.
    std::vector<const BaseEquipItem*> slots;
    for (const auto& c : dynamic_cast<rt::DisplayObjectContainer*>(need(pop("wujiangInfo")))->children())
        if (auto* s = dynamic_cast<const BaseEquipItem*>(c.get())) slots.push_back(s);
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_TRUE(tappable(box("closeBtn")));
    tap(box("closeBtn"));
    EXPECT_FALSE(shown(pop("wujiangInfo")));

    // The panel's way back shows the menu again; a refused look shows no generals.
    tap(panel("btn_fh"));
    EXPECT_FALSE(shown(pop("zhenrong")));
    EXPECT_TRUE(find(menu(1)));
    tap(menu(1, "btn_zr"));
    expectRequest({.option = "dalei", .task = "hqdlzr"});
    // The panel still opens on a refusal, and the generals of the earlier look must not stay in
    // it.
    reply({{"status", 1005}});
    EXPECT_TRUE(shown(pop("zhenrong")));
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(shown(panel("gen_" + std::to_string(k)))) << k;
    // Two generals: the others' slots hidden.
    tap(panel("btn_fh"));
    tap(menu(1, "btn_zr"));
    reply(lineUp(2));
    EXPECT_TRUE(shown(panel("gen_1")));
    EXPECT_FALSE(shown(panel("gen_2")));
}

// The challenge closes the pop-up, clears the arena flag and hands the battle its mode and the
// opponent's id.
TEST_F(ArenaOpponents, TheChallengeStartsTheArenaBattle) {
    standIn(ZhanDouMediator::NAME);
    openWith({opponent(1), opponent(2, {{"cd", 50}})});
    // One tick: the pop-up shows what the main screen has already counted.
    passSeconds(10);
    // 602 - 10 = 592 seconds, which is 9 minutes and 52 seconds.
    EXPECT_EQ(textOf(pop("txt_djs")), "00:09:52后刷新");
    tap(row(0));
    tap(menu(2, "btn_tz"));
    EXPECT_FALSE(opponentsPopUp());
    EXPECT_TRUE(layer("p").empty());
    EXPECT_FALSE(user->inLeitai);
    // Starting the challenge sets no cool-down in the kept list.
    EXPECT_EQ(user->dsList[0]["cd"], 0);
    EXPECT_EQ(ZhanDouMediator::fightMode, 8);
    EXPECT_EQ(ZhanDouMediator::attackTarget, (Json{{"tuid", 1}}));
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
}

// hyp is 1, so the panel opens without a payment. The cool-down of 1 keeps the challenge button
// hidden until a second has passed; the open panel then changes by itself, with no new reply.
TEST_F(ArenaOpponents, TheChallengeFromTheLineUpPanel) {
    standIn(ZhanDouMediator::NAME);
    openWith({opponent(1, {{"hyp", 1}, {"cd", 1}})});
    tap(row(0));
    tap(menu(1, "btn_zr"));
    reply(lineUp(1));
    EXPECT_FALSE(shown(panel("btn_tz")));
    passSeconds(1);
    EXPECT_TRUE(shown(panel("btn_tz")));
    EXPECT_EQ(textOf(panel("txt_sj")), "");
    tap(panel("btn_tz"));
    EXPECT_EQ(ZhanDouMediator::attackTarget, (Json{{"tuid", 1}}));
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
}

// The shop and the recharge accepted from a shortage prompt take the pop-up away;
// the market opens over it.
class ArenaShortageAnswer : public ArenaOpponents, public ::testing::WithParamInterface<const char*> {};

TEST_P(ArenaShortageAnswer, RemovesThePopUpUnlessItIsTheMarket) {
    const std::string tag = GetParam();
    openWith({opponent(901), opponent(902)});
    // The answer is sent by its tag alone, without raising a shortage first.
    facade().sendNotification(GameFacade::ALERT_OK, Json(tag));
    EXPECT_EQ(opponentsPopUp() != nullptr, tag == "duihuan");
    EXPECT_EQ(layer("p").empty(), tag != "duihuan");
}

// Only "duihuan" leaves the pop-up in place.
INSTANTIATE_TEST_SUITE_P(Arena, ArenaShortageAnswer, ::testing::Values("ypbz", "chongYuanBao", "duihuan"));

// The question about the first opponent is still open when the list changes under it, so its
// answer must not reach whoever now stands in that row.
TEST_F(ArenaOpponents, ARenewalClosesAnOpenMenu) {
    openWith({opponent(1, {{"cd", 100}}), opponent(2)});
    tap(row(0));
    tap(menu(1, "btn_js"));
    EXPECT_EQ(lastTag(), "mLTCD");
    // The automatic renewal lands before the answer.
    user->updateLeiTaiDs(0);
    // The new opponent is cooling down as well, so a speed-up would be possible if the row alone
    // decided. One opponent for two rows also hides the second.
    reply({{"status", 0}, {"dslist", Json::array({opponent(7, {{"cd", 100}})})}});
    EXPECT_FALSE(find(menu(1)));
    EXPECT_FALSE(shown(pop("btnMenuContainer")));
    EXPECT_FALSE(shown(row(1)));
    answerOk();
    EXPECT_FALSE(pending()) << "no speed-up for an opponent no longer picked";
}

// 100 - 10 = 90 seconds, shown as 00:01:30.
TEST_F(ArenaOpponents, TheLineUpPanelKeepsItsOpponentThroughARenewal) {
    openWith({opponent(1, {{"cd", 100}, {"hyp", 1}})});
    tap(row(0));
    tap(menu(1, "btn_zr"));
    reply(lineUp(1));
    passSeconds(10);
    EXPECT_EQ(textOf(panel("txt_sj")), "00:01:30后可挑战");
    user->updateLeiTaiDs(0);
    // The same opponent returns with a new cool-down of 500. Five seconds later the list has
    // counted to 495, while the panel's opponent is no longer in it and stays at 90.
    reply({{"status", 0}, {"dslist", Json::array({opponent(1, {{"cd", 500}})})}});
    EXPECT_FALSE(find(menu(1)));
    passSeconds(5);
    EXPECT_EQ(user->dsList[0]["cd"], 495);
    EXPECT_EQ(textOf(panel("txt_sj")), "00:01:30后可挑战") << "the panel's opponent is the one it was opened for";
    EXPECT_EQ(opponentsPopUp()->curDs()["cd"], 90);
}

// Four purchases in the record don't hold the request back once the question is confirmed. The
// limit message comes from the server's status 1002.
TEST_F(ArenaOpponents, ThePurchaseQuestionOfARowIsAnsweredByTheMainScreen) {
    openWith({opponent(901), opponent(902)});
    user->sycs = 0;
    user->yzjcs = 4;
    user->yb = 100;
    tap(row(1));
    EXPECT_EQ(lastTag(), "zjcc");
    answerOk();
    expectRequest({.option = "dalei", .task = "zjcs"});
    reply({{"status", 1002}});
    EXPECT_EQ(lastAlertMsg(), "您今天增加次数的机会已用完，每天最多有4次补充机会！");
}

TEST_F(ArenaOpponents, TheCloseButtonRemovesThePopUp) {
    openWith({opponent(901), opponent(902)});
    tap(row(0));
    // The open menu's catcher covers the close button, so the menu has to be closed first.
    tapOutsideTheMenu();
    tap(pop("closeBtn"));
    EXPECT_FALSE(opponentsPopUp());
    EXPECT_TRUE(layer("p").empty());
    EXPECT_TRUE(tappable(main("tiaozhanBtn")));
}

} // namespace
