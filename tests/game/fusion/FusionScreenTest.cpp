// The fusion screen: what it draws of the main general and the terms, the candidates
// and their pages, choosing the secondary, the checks of both generals in order, the
// gold toggle, the result panels, the way back to the detail screen, and what each
// press announces.
#include "game/fusion/FusionSteps.h"

using rt::Json;

namespace {

// Gives these tests a suite name of their own; the roster, the logs and the terms come from
// FusionSteps.
class FusionScreenTest : public FusionSteps {};

TEST_F(FusionScreenTest, TheDetailScreenOpensItOnTheMainGeneralItsTermsAndNoSecondary) {
    throughDetail(Json::array({mainGeneral({{"jb", 42}}), fit(2), fit(3)}));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"hcjlmc"}) << "the detail screen went on UPDATE_CLIP";
    EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
    EXPECT_FALSE(shown("r.hcjlmc.mc_reslut_ok"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_reslut_fail"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.btn_hc"));
    EXPECT_TRUE(shown("r.hcjlmc.btn_fh"));

    // The main general was given level 42 so that his level cannot be mistaken for the 40 asked of
    // the secondary.
    EXPECT_EQ(levelOf("r.hcjlmc.mc_ctr.wj_z"), "42");
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.wj_z.bgMc"), 4) << "blue";
    auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(need("r.hcjlmc.mc_ctr.wj_z.iconMc"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->children().size(), 1u) << "the portrait";
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_mc"), "卢俊义");
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_jj"), 1);
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_xjjj"), 2);
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_hf"), "3万/2万");
    // Green because the 3万 held cover the 2万 asked; the next test has the red of a shortage.
    EXPECT_EQ(field("r.hcjlmc.mc_ctr.txt_hf")->runAt(0).color, 0x00FF00u);
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_xyyb"), "50");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjiang"), "40级绿色武将");
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_sfyb"), 1);
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.mc_fjjj"));
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "");

    // The same chance drawn twice: 60 percent as the bar's scale of 0.6 and as digits.
    EXPECT_DOUBLE_EQ(barScale(), 0.6);
    EXPECT_EQ(chanceDigits(), "60%");
    auto* digits = dynamic_cast<rt::DisplayObjectContainer*>(need("r.hcjlmc.mc_ctr.mc_cglsz"));
    ASSERT_TRUE(digits);
    EXPECT_DOUBLE_EQ(digits->x(), 133);
    EXPECT_DOUBLE_EQ(digits->y(), 155);
    // Starts far below any glyph's x, so the first glyph replaces it. The digits lie to the left
    // of their container's origin, and the largest x belongs to the last one.
    double right = -1e9;
    for (const auto& glyph : digits->children())
        right = std::max(right, glyph->x());
    EXPECT_NEAR(right, -10.6, 1e-9) << "the last glyph ends at the origin";
}

TEST_F(FusionScreenTest, AHigherRankAsksMoreOfTheSecondaryAndNoChanceLeavesTheBarEmpty) {
    userInfo()->tq = 100;
    // Rank 2 raises the demand on the secondary from a green general of level 40 to a blue one of
    // level 50, and the rank aimed at from 2 to 3.
    roster(Json::array({mainGeneral({{"tf", 48}, {"llcs", 20}, {"jj", 2}, {"jb", 50}})}));
    Json noChance = terms();
    // Terms without a chance, as opposed to a chance of 0: no digits are drawn at all, and the
    // bar's scale is 0.
    noChance.erase("cgl");
    push(1, noChance);
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_jj"), 2);
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_xjjj"), 3);
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjiang"), "50级蓝色武将");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_hf"), "100/2万");
    EXPECT_EQ(field("r.hcjlmc.mc_ctr.txt_hf")->runAt(0).color, 0xFF0000u);
    EXPECT_DOUBLE_EQ(barScale(), 0);
    EXPECT_EQ(chanceDigits(), "(none)");
}

TEST_F(FusionScreenTest, CandidatesAreTheOtherGeneralsInTheModelsOrderFiveToAPage) {
    // The main general stands third, out of the team; the others show their levels
    // 31 to 36.
    Json generals = Json::array();
    // The level is 20 plus the id, so the levels read from the cells tell which general stands
    // where: 11 shows 31 and 16 shows 36.
    for (int gid : {11, 12})
        generals.push_back(fit(gid, {{"jb", 20 + gid}}));
    // In the middle of the list on purpose. If he were not left out, he would take the third cell
    // and push the others on by one.
    generals.push_back(mainGeneral({{"czzt", 0}, {"czzt2", 0}}));
    for (int gid : {13, 14, 15, 16})
        generals.push_back(fit(gid, {{"jb", 20 + gid}}));
    roster(generals);
    push(1);
    // Pages count from 0: six candidates at five to a page end on page 1, which the text shows as
    // 1/2.
    ASSERT_EQ(screen()->lastPage(), 1);
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_pageInfo"), "1/2");
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.txt_pageInfo"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.btn_pageUp"));
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.btn_pageDown"));
    std::vector<std::string> levels;
    for (int i = 0; i < 5; ++i)
        levels.push_back(levelOf("r.hcjlmc.mc_ctr.wj_" + std::to_string(i)));
    EXPECT_EQ(levels, (std::vector<std::string>{"31", "32", "33", "34", "35"}));

    tap("r.hcjlmc.mc_ctr.btn_pageDown");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_pageInfo"), "2/2");
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.btn_pageUp"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.btn_pageDown"));
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.wj_0"));
    EXPECT_EQ(levelOf("r.hcjlmc.mc_ctr.wj_0"), "36");
    // The cells behind the last candidate are hidden, so the second page does not keep the
    // generals of the first.
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.wj_" + std::to_string(i))) << i;
    tap("r.hcjlmc.mc_ctr.btn_pageUp");
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_pageInfo"), "1/2");
    EXPECT_EQ(levelOf("r.hcjlmc.mc_ctr.wj_4"), "35");
}

TEST_F(FusionScreenTest, WithoutOtherGeneralsNothingIsOffered) {
    roster(Json::array({mainGeneral()}));
    push(1);
    // No candidates is not an empty page 1/1: the cells, both arrows and the page text are all
    // hidden, and with nobody to choose there is no fusion button.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.wj_" + std::to_string(i))) << i;
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.btn_pageUp"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.btn_pageDown"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.txt_pageInfo"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr.btn_hc"));
}

TEST_F(FusionScreenTest, ChoosingShowsTheSecondaryMovesTheHighlightAndSurvivesPaging) {
    Json generals = Json::array({mainGeneral()});
    // Six candidates, so that the last one, 7, stands alone on the second page. His rank 3 sets
    // him apart from the others at rank 1.
    for (int gid = 2; gid <= 7; ++gid)
        generals.push_back(fit(gid, {{"xm", "将" + std::to_string(gid)}, {"jj", gid == 7 ? 3 : 1}}));
    roster(generals);
    push(1);

    // Counted rather than cleared: choosing a candidate must add nothing to the log, unlike the
    // buttons, which announce a press and a draw.
    const size_t before = heard->log.size();
    tap("r.hcjlmc.mc_ctr.wj_0");
    EXPECT_EQ(heard->log.size(), before) << "a candidate announces no press and no draw";
    EXPECT_TRUE(highlighted(0));
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.btn_hc"));
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "将2");
    EXPECT_EQ(levelOf("r.hcjlmc.mc_ctr.wj_f"), "40");
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.mc_fjjj"));
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_fjjj"), 1);

    tap("r.hcjlmc.mc_ctr.wj_1");
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "将3");

    // The sixth, on the second page.
    tap("r.hcjlmc.mc_ctr.btn_pageDown");
    tap("r.hcjlmc.mc_ctr.wj_0");
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_fjjj"), 3);
    ASSERT_TRUE(screen()->secondary());
    EXPECT_EQ((*screen()->secondary())["gid"], 7);
    // Away and back again. The cell's highlight belongs to the page as drawn, while the choice is
    // kept by the screen, so the second page returns without a highlight but with general 7 still
    // chosen.
    tap("r.hcjlmc.mc_ctr.btn_pageUp");
    tap("r.hcjlmc.mc_ctr.btn_pageDown");
    EXPECT_FALSE(highlighted(0)) << "the highlight goes at every page";
    ASSERT_TRUE(screen()->secondary());
    EXPECT_EQ((*screen()->secondary())["gid"], 7) << "the choice stays";
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjmc"), "将7");
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.btn_hc"));
}

TEST_F(FusionScreenTest, TheChecksRunInOrderEachAtItsBoundary) {
    const Json helmet{{"wid", 91}, {"djid", 501}, {"mc", "铁盔"}, {"lx", 4}, {"st", 1}};
    const Json blade{{"wid", 92}, {"djid", 611}, {"mc", "镔铁刀"}, {"lx", 4}, {"st", 3}};
    struct Case {
        std::string what;
        Json main, secondary;
        // gs is the bag's capacity and items the number of entries in it, so the free cells are gs
        // minus items.
        int gs, items;
        std::string alert; // "": the fusion is sent
    };
    // The rows stand in pairs around an edge. At rank 2 the seasonings pass at 20 and fail at 19;
    // tf goes down with them, 48 to 47, so the difference of 28 stays the same and only the count
    // decides. Two worn items fail with 5 - 4 = 1 free cell and pass with 5 - 3 = 2, while a
    // secondary without items passes even when the bag is full. An empty object keeps the defaults
    // of the general.
    const std::vector<Case> cases{
        {"blue at rank 2",
         {{"tf", 43}, {"llcs", 20}, {"jj", 2}, {"jb", 50}},
         {{"tf", 23}, {"jb", 50}},
         20,
         0,
         "主武将不能再合成了！蓝色武将最多只能合成1次"},
        {"purple at rank 2 with 20 seasonings",
         {{"tf", 48}, {"llcs", 20}, {"jj", 2}, {"jb", 50}},
         {{"tf", 23}, {"jb", 50}},
         20,
         0,
         ""},
        {"rank 1 at level 39", {{"jb", 39}}, {}, 20, 0, "主武将必须大于或等于40级。"},
        {"rank 1 at level 40", {{"jb", 40}}, {}, 20, 0, ""},
        {"19 seasonings at rank 2",
         {{"tf", 47}, {"llcs", 19}, {"jj", 2}, {"jb", 50}},
         {{"tf", 23}, {"jb", 50}},
         20,
         0,
         "该武将在当前军阶下未达到10次历练次数。"},
        {"a green secondary of level 41", {}, {{"jb", 41}}, 20, 0, "副武将不符合合成条件！"},
        {"a blue secondary of level 40", {}, {{"tf", 23}}, 20, 0, "副武将不符合合成条件！"},
        {"a secondary in a city", {}, {{"tuid", 600777}}, 20, 0, "该副武将正在驻守，不能合成！"},
        {"a secondary at a resource point", {}, {{"czzt", 4}}, 20, 0, "该副武将正在进行资源战，不能合成！"},
        {"a secondary of state 3", {}, {{"czzt", 3}}, 20, 0, ""},
        {"two items, one free cell",
         {},
         {{"zb1", helmet}, {"zb3", blade}},
         5,
         4,
         "不能合成，副武将所穿戴的装备无法返回背包！背包已满，请先整理或扩容！"},
        {"two items, two free cells", {}, {{"zb1", helmet}, {"zb3", blade}}, 5, 3, ""},
        {"no items, a full bag", {}, {}, 5, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roster(Json::array()); // records of the same id would keep the last row's fields
        roster(Json::array({mainGeneral(c.main), fit(2, c.secondary)}));
        bagOf(c.gs, c.items);
        // Cleared after the roster and the bag are set, so an alert read below belongs to this
        // row's press.
        alerts->log.clear();
        push(1);
        tap("r.hcjlmc.mc_ctr.wj_0");
        tap("r.hcjlmc.mc_ctr.btn_hc");
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts->log.empty()) << lastAlertMsg();
            expectRequest({"city", "wjhc", {{"mid", "1"}, {"sid", "2"}, {"hyb", "0"}}});
            // Ends the request without a fusion, so no request is left open for the next row.
            reply({{"status", 1001}});
        } else {
            EXPECT_EQ(lastAlertMsg(), c.alert);
            // A refusal must come before anything is sent, not after the server's answer.
            EXPECT_EQ(pending(), nullptr);
            closeAlert();
            EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.btn_hc")) << "the choice stays";
            EXPECT_TRUE(highlighted(0));
        }
        // Takes the screen down, so the next row builds a new one on page one with no secondary
        // chosen.
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

TEST_F(FusionScreenTest, TheGoldToggleMakesSuccessSureAndBack) {
    roster(Json::array({mainGeneral(), fit(2)}));
    push(1);
    tap("r.hcjlmc.mc_ctr.wj_0");
    tap("r.hcjlmc.mc_ctr.mc_sfyb");
    // Frame 2 is the toggle switched on. The certainty is only drawn over the server's terms: the
    // 60 percent has to be kept, because switching off shows it again.
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_sfyb"), 2);
    EXPECT_EQ(chanceDigits(), "100%");
    EXPECT_DOUBLE_EQ(barScale(), 1);
    tap("r.hcjlmc.mc_ctr.btn_hc");
    expectRequest({"city", "wjhc", {{"mid", "1"}, {"sid", "2"}, {"hyb", "1"}}});
    // This answer leaves the screen in use with its secondary still chosen, so the test can toggle
    // and press again without choosing anew.
    reply({{"status", 1001}});

    tap("r.hcjlmc.mc_ctr.mc_sfyb");
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_sfyb"), 1);
    EXPECT_EQ(chanceDigits(), "60%");
    EXPECT_DOUBLE_EQ(barScale(), 0.6);
    tap("r.hcjlmc.mc_ctr.btn_hc");
    expectRequest({"city", "wjhc", {{"hyb", "0"}}});
    reply({{"status", 1001}});
}

TEST_F(FusionScreenTest, WithoutAChanceTheToggleOffEmptiesTheBarAgain) {
    roster(Json::array({mainGeneral(), fit(2)}));
    Json noChance = terms();
    noChance.erase("cgl");
    push(1, noChance);
    tap("r.hcjlmc.mc_ctr.mc_sfyb");
    EXPECT_EQ(chanceDigits(), "100%");
    // Switching off has to draw the missing chance again; leaving the digits alone would keep the
    // 100% on show.
    tap("r.hcjlmc.mc_ctr.mc_sfyb");
    EXPECT_EQ(chanceDigits(), "(none)");
    EXPECT_DOUBLE_EQ(barScale(), 0);
}

TEST_F(FusionScreenTest, ASuccessShowsTheGeneralAsTheModelHoldsItAndTheDetailShowsItOnReturn) {
    // The main general leads the team; after the fusion the reply lists it second.
    throughDetail(Json::array({mainGeneral(), fit(2), fit(3, {{"xm", "燕青"}})}));
    tap("r.hcjlmc.mc_ctr.wj_0");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    ASSERT_EQ(task(), "wjhc");
    // The reply changes the order as well as the general: he moves from index 0 to 1, and the
    // secondary, 2, is gone. Level 43 and rank 2 appear only here, so the panel that shows them
    // must read the updated model.
    reply({{"status", 0},
           {"gid", 1},
           {"tq", 10000},
           {"generals", Json::array({fit(3, {{"xm", "燕青"}, {"czzt2", 1}}),
                                     mainGeneral({{"jj", 2}, {"jb", 43}, {"czzt2", 0}})})}});
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr"));
    EXPECT_TRUE(shown("r.hcjlmc.mc_reslut_ok"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_reslut_fail"));
    EXPECT_EQ(levelOf("r.hcjlmc.mc_reslut_ok.mc_wj"), "43");
    EXPECT_EQ(textOf("r.hcjlmc.mc_reslut_ok.mc_wj.nameTxt"), "卢俊义");
    EXPECT_EQ(frameOf("r.hcjlmc.mc_reslut_ok.mc_xjj"), 2);
    EXPECT_EQ(lastToast(), "合成成功");
    EXPECT_EQ(userInfo()->tq, 10000u);
    // The index follows the general to his new place. Had it stayed 0, the detail screen below
    // would open on 燕青.
    EXPECT_EQ(model->curIndex, 1);

    tap("r.hcjlmc.mc_reslut_ok.btn_ok");
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"infoMc"});
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "卢俊义");
    EXPECT_EQ(frameOf("r.infoMc.mc_jj"), 2);
}

TEST_F(FusionScreenTest, AFailedAttemptShowsTheFailurePanelAndLeadsBack) {
    throughDetail(Json::array({mainGeneral(), fit(2)}));
    tap("r.hcjlmc.mc_ctr.wj_0");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    // The attempt costs the secondary, so the list holds the main general alone, still at rank 1.
    // Status 2200 picks the failure panel.
    reply({{"status", 2200}, {"gid", 1}, {"generals", Json::array({mainGeneral()})}});
    EXPECT_FALSE(shown("r.hcjlmc.mc_ctr"));
    EXPECT_TRUE(shown("r.hcjlmc.mc_reslut_fail"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_reslut_ok"));
    EXPECT_EQ(lastToast(), "合成失败");
    tap("r.hcjlmc.mc_reslut_fail.btn_ok");
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
    EXPECT_EQ(frameOf("r.infoMc.mc_jj"), 1);
}

TEST_F(FusionScreenTest, AFullBagOnTheServerLeavesTheScreenAsItWas) {
    throughDetail(Json::array({mainGeneral(), fit(2)}));
    tap("r.hcjlmc.mc_ctr.wj_0");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    // The server can find the bag full although the check before sending passed. The alert is the
    // one of that check, and since no attempt was made there is no result panel and no failure
    // toast.
    reply({{"status", 1030}});
    EXPECT_EQ(lastAlertMsg(), "不能合成，副武将所穿戴的装备无法返回背包！背包已满，请先整理或扩容！");
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr"));
    EXPECT_TRUE(shown("r.hcjlmc.mc_ctr.btn_hc"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_reslut_ok"));
    EXPECT_FALSE(shown("r.hcjlmc.mc_reslut_fail"));
    EXPECT_EQ(stack().back(), Screen::NAME);
    EXPECT_NE(lastToast(), "合成失败");
}

TEST_F(FusionScreenTest, TheBackButtonReturnsToTheDetailScreen) {
    throughDetail(Json::array({mainGeneral(), fit(2)}));
    tap("r.hcjlmc.btn_fh");
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"infoMc"});
    // Going back removes the mediator as well as the clip, so the next fusion starts with a new
    // one.
    EXPECT_FALSE(facade().hasMediator(Screen::NAME));
}

TEST_F(FusionScreenTest, EachButtonAnnouncesItsPressFirstAndADrawLast) {
    Json generals = Json::array({mainGeneral()});
    // Six candidates give the two pages the arrows need. Level 39 is not the 40 asked, so the
    // fusion button ends in an alert instead of a request and the screen stays for the presses
    // after it.
    for (int gid = 2; gid <= 7; ++gid)
        generals.push_back(fit(gid, {{"jb", 39}}));
    throughDetail(generals);
    tap("r.hcjlmc.mc_ctr.wj_0");
    // Taps one control and checks the log from its press to its last draw. The control has to be
    // visible at the time of the call, so the order of the calls below matters: the back button
    // leaves the screen and comes last.
    auto pressed = [&](const std::string& path, const std::function<void()>& after = {}) {
        SCOPED_TRACE(path);
        heard->log.clear();
        // Found before the tap, because a button that leaves the screen can no longer be found
        // afterwards. From here on the pointer is only compared.
        rt::DisplayObject* control = need(path);
        rt::DisplayObject* announced = nullptr;
        // The object is taken while the notification is being heard, and only from the first
        // press.
        heard->onHear = [&](const mvc::Notification& n) {
            if (n.getName() == GameFacade::ON_PRESS && !announced) announced = n.object().get();
        };
        tap(path);
        // The listener refers to locals of this call, so it must be gone before the call returns.
        heard->onHear = nullptr;
        if (after) after();
        // Two entries at least, so that the first and the last are not the same one and neither is
        // read from an empty log.
        ASSERT_GE(heard->log.size(), 2u);
        EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
        EXPECT_EQ(announced, control);
        EXPECT_EQ(heard->log.back().name, GameFacade::RENDER_OK);
    };
    pressed("r.hcjlmc.mc_ctr.btn_pageDown");
    pressed("r.hcjlmc.mc_ctr.btn_pageUp");
    pressed("r.hcjlmc.mc_ctr.mc_sfyb");
    pressed("r.hcjlmc.mc_ctr.btn_hc", [&] { closeAlert(); });
    pressed("r.hcjlmc.btn_fh");
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);

    // The result panels' buttons, after a fusion that went through.
    tap("r.infoMc.btn_hc");
    reply(terms());
    tap("r.hcjlmc.mc_ctr.wj_0");
    // The result is announced directly: a secondary of level 39 would be refused at the button and
    // never reach a result.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_JLHC_OK, Json{{"status", 2200}, {"gid", 1}});
    pressed("r.hcjlmc.mc_reslut_fail.btn_ok");
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
}

TEST_F(FusionScreenTest, ServerNumbersAtTheRangeEndsDrawAndCheckWithoutOverflow) {
    // One number comes as text and one as a double, both at the end of a 32-bit range.
    roster(Json::array({mainGeneral({{"jj", "2147483647"}, {"jb", 4294967295.0}}), fit(2)}));
    Json odd{{"status", 0}, {"hctq", "4294967295"}, {"xyyb", 1e300}, {"cgl", "150"}};
    push(1, odd);
    // The level asked is ten times the rank plus 3, as rank 1 asks 40 and rank 2 asks 50. Here
    // that is 2147483650 times 10, which does not fit in 32 bits.
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_fjiang"), "21474836500级武将") << "no colour of that rank";
    EXPECT_EQ(textOf("r.hcjlmc.mc_ctr.txt_xyyb"), "1e+300");
    EXPECT_DOUBLE_EQ(barScale(), 1) << "a chance above 100 fills the bar, no more";
    EXPECT_EQ(chanceDigits(), "150%");
    EXPECT_EQ(frameOf("r.hcjlmc.mc_ctr.mc_jj"), 4);
    tap("r.hcjlmc.mc_ctr.wj_0");
    tap("r.hcjlmc.mc_ctr.btn_hc");
    // The number of fusions named is the rank minus one, as the 1 named at rank 2.
    EXPECT_EQ(lastAlertMsg(), "主武将不能再合成了！蓝色武将最多只能合成2147483646次");
    EXPECT_EQ(pending(), nullptr);
}

} // namespace
