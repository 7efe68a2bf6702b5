// The inheritance tab: choosing the source and the heir through the picker, the
// level and copper rules, the preview and the inheritance, the ratio with its
// stars and bar, the two raise panels and the star effect.
#include "game/cultivation/CultivationSteps.h"
#include "lang/view/JiangLingJiChengMediatorLang.h"

namespace {

using L = JiangLingJiChengMediatorLang;
using Names = std::vector<std::string>;

// Drives the inheritance tab from the choice of a source and an heir to the reply that moves the
// parts, and through the raising of the ratio. The choices live in JiangLingProxy and the ratio
// and prices in GameProxy, so a test can set them there before the tab opens or reach them by
// taps. The button leads to a level and copper check, then to a preview, and only the preview's
// confirmation sends a request. Accepted replies alone change the model. Loops leave by the back
// button, which clears the choices for the next pass.
class InheritanceScreen : public CultivationSteps {
  protected:
    // The source and the heir chosen in the model, the tab opened.
    void chosen(Json source, Json heir) {
        // The source must carry gid 1 and the heir gid 2, as they are looked up by these numbers.
        // The roster is filled first because the choices point into it, and the tab opens last so
        // that its first drawing has both.
        roster(Json::array({std::move(source), std::move(heir)}));
        generals->curCcGen = generals->getGenById(1);
        generals->curJcGen = generals->getGenById(2);
        openInheritance();
    }
    // The answer to a raise.
    static Json raised(double jcbl, double xcyb = 20, double yjyb = 200) {
        // The default prices equal those of SetUp, so a test that passes the ratio alone leaves
        // the prices unchanged.
        return {{"status", 0}, {"jcbl", jcbl}, {"xcyb", xcyb}, {"yjyb", yjyb}};
    }
};

TEST_F(InheritanceScreen, BothGeneralsComeFromThePickerAndTheSourceNeedsAPart) {
    threeGenerals();
    openInheritance();
    EXPECT_EQ(frameOf(jc("tab_jc.mc_tab")), 2);
    EXPECT_EQ(frameOf(jc("tab_py.mc_tab")), 1);
    EXPECT_TRUE(shown(jc("mc_xzcctxt")));
    EXPECT_TRUE(shown(jc("mc_xzjctxt")));
    // Two clips share the button's place: btn_jc_d shows while a choice is missing and btn_jc once
    // both are made.
    EXPECT_FALSE(shown(jc("btn_jc")));
    EXPECT_TRUE(shown(jc("btn_jc_d")));
    EXPECT_EQ(textOf(jc("txt_tqhf")), "5000");
    for (const char* control : {"tab_py", "btn_ccwj", "btn_jcwj", "btn_fh", "btn_ts"})
        EXPECT_TRUE(tappable(jc(control))) << control;

    presses.clear();
    tap(jc("btn_ccwj"));
    ASSERT_EQ(stack().back(), Occupy_ChooseWuJiangMediator::NAME);
    EXPECT_EQ(presses, Names{"btn_ccwj"});
    EXPECT_EQ(pickerNames(), (Names{"甲", "丙"})) << "乙 has no cultivated part";
    // Cells count only the generals listed: with 乙 left out, cell 1 is 丙, whose gid is 3.
    tap(pickerCell(1));
    EXPECT_EQ(stack().back(), JiCheng::NAME);
    EXPECT_EQ(generals->curCcGen, generals->getGenById(3));
    EXPECT_EQ(textOf(jc("mc_cctx.nameTxt")), "丙");
    EXPECT_FALSE(shown(jc("mc_xzcctxt")));
    EXPECT_FALSE(shown(jc("btn_jc"))) << "the heir is still missing";

    tap(jc("btn_jcwj"));
    // An heir needs no cultivated part, so 乙 is offered here though it was refused as a source.
    EXPECT_EQ(pickerNames(), (Names{"甲", "乙"})) << "the source is no heir";
    tap(pickerCell(1));
    EXPECT_EQ(generals->curJcGen, generals->getGenById(2));
    EXPECT_EQ(textOf(jc("mc_jctx.nameTxt")), "乙");
    EXPECT_FALSE(shown(jc("mc_xzjctxt")));
    EXPECT_TRUE(shown(jc("btn_jc")));
    EXPECT_FALSE(shown(jc("btn_jc_d")));
    EXPECT_TRUE(tappable(jc("btn_jc")));

    // Neither the source nor the heir is offered as the source again.
    tap(jc("btn_ccwj"));
    // 丙 is the source and 乙 the heir, which leaves 甲 alone.
    EXPECT_EQ(pickerNames(), Names{"甲"});
    tap("r." + Occupy_ChooseWuJiangMediator::NAME + ".closeBtn");
    EXPECT_EQ(generals->curCcGen, generals->getGenById(3)) << "closing changes nothing";
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "Opener", JiCheng::NAME}));
}

TEST_F(InheritanceScreen, TheHeirsLevelAndTheCopperComeBeforeThePreview) {
    struct Case {
        int heirLevel, sourceLevel;
        uint32_t copper;
        double cost;
        const std::string* alert; // null: the preview
    };
    // An heir of the source's level or above passes, and copper equal to the cost is enough: 30
    // against 30 and 5000 against 5000 reach the preview, 29 and 4999 do not. The level is checked
    // first, so level 1 with no copper gives msg3 and not msg4. A cost that is not a number blocks
    // nothing, even with an empty purse.
    const std::vector<Case> cases{
        {29, 30, 20000, 5000, &L::msg3}, {30, 30, 20000, 5000, nullptr}, {31, 30, 4999, 5000, &L::msg4},
        {31, 30, 5000, 5000, nullptr},   {1, 30, 0, 5000, &L::msg3},     {30, 30, 0, std::nan(""), nullptr},
    };
    for (const auto& c : cases) {
        user->tq = c.copper;
        game->jctqhf = c.cost;
        // The log of alerts grows over the whole loop, so each case compares with its own starting
        // size.
        const size_t alertsBefore = alerts->log.size();
        chosen(general(1, "甲", {{"jb", c.sourceLevel}, {"gjp", 4}}), general(2, "乙", {{"jb", c.heirLevel}}));
        const size_t sent = http().requests().size();
        tap(jc("btn_jc"));
        EXPECT_EQ(http().requests().size(), sent) << "the preview comes first";
        if (c.alert) {
            ASSERT_EQ(alerts->log.size(), alertsBefore + 1) << c.heirLevel << " " << c.copper;
            EXPECT_EQ(lastAlertMsg(), *c.alert);
            EXPECT_EQ(lastAlert().value("type", 0), 1);
            EXPECT_FALSE(find(jc("jiChengOvMc")));
            // Closed before the pass ends, as the back button is tapped next.
            closeAlert();
        } else {
            EXPECT_EQ(alerts->log.size(), alertsBefore) << c.heirLevel << " " << c.copper;
            ASSERT_TRUE(find(jc("jiChengOvMc"))) << c.heirLevel << " " << c.copper;
            // The preview covers the screen, so it has to go before the back button can be
            // reached.
            tap(jc("jiChengOvMc.btn_cancle"));
        }
        tap(jc("btn_fh"));
    }
}

TEST_F(InheritanceScreen, ThePreviewShowsTheGainsAndTheInheritanceEmptiesTheChoices) {
    // At 75 the fractions are cut off visibly: 7 gives 5.25 and so 5, 10 gives 7.5 and so 7, and 2
    // gives 1.5 and so 1.
    game->jcbl = 75;
    chosen(general(1, "甲", {{"gjp", 7}, {"fyp", 2}, {"tlp", 10}, {"mjp", 0}, {"gj", 130}, {"fy", 90}}),
           general(2, "乙", {{"gjp", 0}, {"fyp", 5}, {"tlp", "0"}, {"mjp", 0}, {"gj", 100}, {"fy", 80}}));
    presses.clear();
    tap(jc("btn_jc"));
    EXPECT_EQ(presses, Names{"btn_jc"});
    const std::string ov = "jiChengOvMc.";
    ASSERT_TRUE(find(jc("jiChengOvMc")));
    // The plain fields hold the heir's cultivated parts of 0/5/0/0, not its attack of 100 or
    // defence of 80.
    EXPECT_EQ(textOf(jc(ov + "txt_gj")), "0");
    EXPECT_EQ(textOf(jc(ov + "txt_fy")), "5");
    EXPECT_EQ(textOf(jc(ov + "txt_tl")), "0");
    EXPECT_EQ(textOf(jc(ov + "txt_mj")), "0");
    EXPECT_EQ(textOf(jc(ov + "txt_gjp")), "+5") << "floor(7 x 0.75)";
    // The source's 2 would bring floor(2 x 0.75) = 1, less than the 5 the heir has, so the gain is
    // 0 and not negative.
    EXPECT_EQ(textOf(jc(ov + "txt_fyp")), "+0") << "the heir's own part is larger";
    EXPECT_EQ(textOf(jc(ov + "txt_tlp")), "+7");
    EXPECT_EQ(textOf(jc(ov + "txt_mjp")), "+0");
    EXPECT_EQ(textOf(jc(ov + "txt_jcbl")), "75%");
    EXPECT_TRUE(tappable(jc(ov + "btn_ok")));
    EXPECT_FALSE(tappable(jc("btn_fh"))) << "the preview lies over the screen";

    // Its buttons send no press; a refused inheritance leaves all as it was.
    tap(jc(ov + "btn_ok"));
    expectRequest({.option = "city", .task = "wjjc", .fields = {{"ccgid", "1"}, {"jcgid", "2"}}});
    EXPECT_EQ(presses, Names{"btn_jc"});
    // The refusal carries a ratio of 10, which must not replace the 75.
    reply({{"status", 1003}, {"jcbl", 10}});
    EXPECT_TRUE(find(jc("jiChengOvMc")));
    EXPECT_EQ(generals->curCcGen, generals->getGenById(1));
    EXPECT_EQ(generals->getGenById(1)->at("gjp"), 7);
    EXPECT_EQ(game->jcbl, 75);
    EXPECT_EQ(lastToast(), "");

    tap(jc(ov + "btn_ok"));
    // The accepted reply brings the ratio for the next inheritance; this one is still reckoned
    // with the 75 of the preview.
    reply({{"status", 0}, {"jcbl", 50}, {"xcyb", 20}, {"yjyb", 250}});
    EXPECT_FALSE(find(jc("jiChengOvMc")));
    EXPECT_EQ(lastToast(), L::msg2);
    EXPECT_EQ(generals->curCcGen, nullptr);
    EXPECT_EQ(generals->curJcGen, nullptr);
    EXPECT_TRUE(shown(jc("mc_xzcctxt")));
    EXPECT_TRUE(shown(jc("mc_xzjctxt")));
    EXPECT_EQ(textOf(jc("mc_cctx.nameTxt")), "");
    EXPECT_FALSE(shown(jc("btn_jc")));
    EXPECT_TRUE(shown(jc("btn_jc_d")));
    EXPECT_EQ(textOf(jc("txt_jcbl")), "50%");
    const Json& source = *generals->getGenById(1);
    const Json& heir = *generals->getGenById(2);
    EXPECT_EQ(source.at("gjp"), 0);
    EXPECT_EQ(source.at("fyp"), 0) << "the source loses the part the heir did not take";
    // With the new ratio of 50 this would be floor(7 x 0.5) = 3; the 5 shows that the parts are
    // moved before the ratio is replaced, or with the old one kept aside.
    EXPECT_EQ(heir.at("gjp"), 5);
    EXPECT_EQ(heir.at("fyp"), 5);
    // The heir's part came as the string "0", and it ends as the number 7.
    EXPECT_EQ(heir.at("tlp"), 7);
}

TEST_F(InheritanceScreen, ThePreviewsCancelSendsNothing) {
    chosen(general(1, "甲", {{"gjp", 4}}), general(2, "乙"));
    tap(jc("btn_jc"));
    // Counted with the preview already open, so only the cancel button could add a request.
    const size_t sent = http().requests().size();
    tap(jc("jiChengOvMc.btn_cancle"));
    EXPECT_FALSE(find(jc("jiChengOvMc")));
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_TRUE(shown(jc("btn_jc"))) << "the choices stay";
}

TEST_F(InheritanceScreen, AnInheritanceOfTheCultivatedGeneralLeavesItsRoll) {
    // General 1 is the source, 2 the heir and 3 takes no part, which covers both ways of being
    // involved and the one of not being.
    for (const int cultivated : {1, 2, 3}) {
        roster(Json::array({general(1, "甲", {{"gjp", 6}}), general(2, "乙"), general(3, "丙")}));
        generals->curPeiYangGen = generals->getGenById(cultivated);
        // A roll waiting to be kept is put together by hand: the reply in pydata and state 3 must
        // agree, or the cultivation tab would have nothing to draw for it.
        generals->pydata = Json{{"status", 0}, {"gj", 9}, {"fy", 0}, {"tl", 0}, {"mj", 0}};
        PeiYang::st = 3;
        generals->curCcGen = generals->getGenById(1);
        generals->curJcGen = generals->getGenById(2);
        openInheritance();
        tap(jc("btn_jc"));
        tap(jc("jiChengOvMc.btn_ok"));
        reply({{"status", 0}, {"jcbl", 58}, {"xcyb", 20}, {"yjyb", 200}});
        // Goes over by the tab and not by the back button, which would reset the state and hide
        // what the inheritance did to it.
        tap(jc("tab_py"));
        const bool involved = cultivated != 3;
        EXPECT_EQ(PeiYang::st, involved ? 2 : 3) << cultivated;
        EXPECT_EQ(drawnState(), involved ? 2 : 3) << cultivated;
        // The roll is dropped exactly when its general was source or heir, since the parts it was
        // compared with may have changed.
        EXPECT_EQ(generals->pydata.empty(), involved) << cultivated;
        tap(py("btn_fh"));
    }
}

TEST_F(InheritanceScreen, TheRatioShowsAsTextStarsAndBar) {
    struct Case {
        double jcbl;
        std::string text, stars;
        double bar;
        bool raise;
    };
    // Stars light at 50, 60, 70, 80 and 90, and the bar shows the way to the next ten: 52 gives
    // 0.2, 49 gives 0.9 and 62.5 gives 0.25. At 100 it is full instead of starting again at 0, and
    // the raise button goes. A negative ratio keeps its text but has an empty bar, and one that is
    // not a number reads as 0%.
    const std::vector<Case> cases{
        {52, "52%", "x....", 0.2, true},  {50, "50%", "x....", 0, true},   {49, "49%", ".....", 0.9, true},
        {60, "60%", "xx...", 0, true},    {70, "70%", "xxx..", 0, true},   {80, "80%", "xxxx.", 0, true},
        {90, "90%", "xxxxx", 0, true},    {99, "99%", "xxxxx", 0.9, true}, {100, "100%", "xxxxx", 1, false},
        {0, "0%", ".....", 0, true},      {-5, "-5%", ".....", 0, true},   {std::nan(""), "0%", ".....", 0, true},
        {62.5, "62.5%", "xx...", 0.25, true},
    };
    for (const auto& c : cases) {
        game->jcbl = c.jcbl;
        openInheritance();
        EXPECT_EQ(textOf(jc("txt_jcbl")), c.text);
        EXPECT_EQ(stars(), c.stars) << c.text;
        EXPECT_NEAR(scaleOf(jc("mc_bl.mc_smz")), c.bar, 1e-9) << c.text;
        EXPECT_EQ(shown(jc("btn_ts")), c.raise) << c.text;
        tap(jc("btn_fh"));
    }
}

TEST_F(InheritanceScreen, TheRaisePanelsSayThePricesAndSendTheirCommands) {
    threeGenerals();
    // With an empty purse from the start, the raise panels and their requests must work without
    // any check of the player's gold.
    user->yb = 0;
    openInheritance();
    presses.clear();
    tap(jc("btn_ts"));
    ASSERT_TRUE(find(jc("jiChengTsqrMc")));
    EXPECT_EQ(textOf(jc("jiChengTsqrMc.txt_info")), "当前继承比例  +58%");
    // The price is the reply's xcyb, and one step is 2 points of ratio.
    EXPECT_EQ(textOf(jc("jiChengTsqrMc.txt_infoa")), "花费20元宝可提升2%,确认提升?");
    for (const char* control : {"btn_ts", "btn_tsa", "btn_qx"})
        EXPECT_TRUE(tappable(jc(std::string("jiChengTsqrMc.") + control))) << control;
    const size_t sent = http().requests().size();
    tap(jc("jiChengTsqrMc.btn_qx"));
    EXPECT_FALSE(find(jc("jiChengTsqrMc")));

    tap(jc("btn_ts"));
    tap(jc("jiChengTsqrMc.btn_tsa"));
    EXPECT_FALSE(find(jc("jiChengTsqrMc")));
    ASSERT_TRUE(find(jc("jiChengYjqrMc")));
    // The full raise names what is missing up to 100: 100 - 58 = 42, and 40 after the step to 60.
    EXPECT_EQ(textOf(jc("jiChengYjqrMc.txt_info")), "花费200元宝可提升42%,确认提升?");
    tap(jc("jiChengYjqrMc.btn_qx"));
    EXPECT_FALSE(find(jc("jiChengYjqrMc")));
    EXPECT_EQ(http().requests().size(), sent) << "cancelled: nothing sent";
    // Both entries come from the tab's own button; the panel has one of the same name, which would
    // add further entries if it were heard.
    EXPECT_EQ(presses, (Names{"btn_ts", "btn_ts"})) << "the panels' buttons send no press";

    // One step, with no gold ingots in the purse: the server decides.
    tap(jc("btn_ts"));
    tap(jc("jiChengTsqrMc.btn_ts"));
    EXPECT_FALSE(find(jc("jiChengTsqrMc")));
    // The same task serves both panels: yjjc is 0 for one step and 1 for the raise to 100.
    expectRequest({.option = "city", .task = "tsjcbl", .fields = {{"yjjc", "0"}}});
    reply({{"status", 1001}, {"jcbl", 99}});
    EXPECT_EQ(textOf(jc("txt_jcbl")), "58%") << "refused: nothing changes";
    tap(jc("btn_ts"));
    tap(jc("jiChengTsqrMc.btn_ts"));
    // An accepted raise also brings new prices, 30 and 180, which the panels opened next must show
    // in place of 20 and 200.
    reply(raised(60, 30, 180));
    EXPECT_EQ(textOf(jc("txt_jcbl")), "60%");
    tap(jc("btn_ts"));
    EXPECT_EQ(textOf(jc("jiChengTsqrMc.txt_infoa")), "花费30元宝可提升2%,确认提升?");
    tap(jc("jiChengTsqrMc.btn_tsa"));
    EXPECT_EQ(textOf(jc("jiChengYjqrMc.txt_info")), "花费180元宝可提升40%,确认提升?");

    // To 100: the raise button goes.
    tap(jc("jiChengYjqrMc.btn_qd"));
    EXPECT_FALSE(find(jc("jiChengYjqrMc")));
    expectRequest({.option = "city", .task = "tsjcbl", .fields = {{"yjjc", "1"}}});
    reply(raised(100, 0, 0));
    EXPECT_EQ(stars(), "xxxxx");
    EXPECT_EQ(scaleOf(jc("mc_bl.mc_smz")), 1);
    EXPECT_FALSE(shown(jc("btn_ts")));
}

TEST_F(InheritanceScreen, ARaiseThatLightsAStarPlaysItsEffectOnce) {
    struct Case {
        double from, to;
        std::vector<rt::Point> effects;
    };
    // An effect stands at the star just lit, 28 apart from its neighbours: 90 for the second, 118
    // for the third, 174 for the fifth. Reaching 50 lights the first star without an effect, and
    // 98 to 100 or 62 to 64 light none. The reply decides the new ratio, so 80 to 90 works though
    // the button offers 2 points.
    const std::vector<Case> cases{
        {58, 60, {rt::Point{90, 260}}}, {68, 70, {rt::Point{118, 260}}}, {80, 90, {rt::Point{174, 260}}},
        {48, 50, {}},                   {98, 100, {}},                   {62, 64, {}},
    };
    for (const auto& c : cases) {
        game->jcbl = c.from;
        openInheritance();
        tap(jc("btn_ts"));
        tap(jc("jiChengTsqrMc.btn_ts"));
        reply(raised(c.to));
        // Read before any time passes, while the effect is still in the clip.
        const auto effects = starEffects();
        ASSERT_EQ(effects.size(), c.effects.size()) << c.to;
        for (size_t i = 0; i < effects.size(); ++i) {
            EXPECT_EQ(effects[i].x, c.effects[i].x) << c.to;
            EXPECT_EQ(effects[i].y, c.effects[i].y) << c.to;
        }
        // There is no branch for four stars because no case ends between 80 and 89; adding such a
        // case needs one.
        EXPECT_EQ(stars(), c.to >= 90 ? "xxxxx" : c.to >= 70 ? "xxx.." : c.to >= 60 ? "xx..." : "x....") << c.to;
        // One round of its frames, and it leaves the clip.
        advance(2000);
        // The effect has to remove itself, or it would pile up with each raise while the tab stays
        // open.
        EXPECT_TRUE(starEffects().empty()) << c.to;
        tap(jc("btn_fh"));
    }
}

} // namespace
