// The cultivation tab: what each state shows and what moves it from one to the
// next, the trips to the picker and the inheritance tab that come back to the same
// state, the soul counts and marks, the parts panel and the roll's differences,
// and the soul shortage panel.
#include "game/cultivation/CultivationSteps.h"
#include "lang/view/JiangLingPeiYangMediatorLang.h"

namespace {

using L = JiangLingPeiYangMediatorLang;
using Names = std::vector<std::string>;

// Drives the cultivation tab as a player would, by taps and server replies, and checks both what
// is drawn and what PeiYang and the proxies hold. The helpers of CultivationSteps stock the roster
// and the bag, open the tab above Opener and read digits, counts and marks back from the clips.
// toRoll goes on to a roll: a general must be picked before the roll button works, and the request
// is checked before its reply is given. The state and the soul kind outlive the tab's closing, so
// tests that reopen it in a loop leave through a path that resets them, or set what they need.
class CultivationScreen : public CultivationSteps {
  protected:
    // A general picked and a roll shown: state 3.
    void toRoll() {
        threeGenerals();
        stockSouls();
        openCultivation();
        pickForCultivation(0);
        tap(py("btn_py"));
        // Kind 1 goes out although no soul button was tapped. A test that calls this helper again
        // therefore also proves that the previous visit left kind 1 behind.
        expectRequest({.option = "city", .task = "pywj", .fields = {{"gid", "1"}, {"type", "1"}}});
        // Against parts of 10/5/8/0 this roll differs by +3, 0, -6 and +4; later checks of the
        // attack row read the +3.
        reply(rolled(13, 5, 2, 4));
    }
};

TEST_F(CultivationScreen, EachStateShowsItsControls) {
    struct Shown {
        bool back, roll, keep, parts, cap, explanation, placeholder, prompt;
    };
    // Reads the controls afresh at each call, in the order of the fields of Shown, which the
    // braced lists passed to expect must keep too.
    const auto controls = [&] {
        return Shown{shown(py("btn_fh")),  shown(py("btn_py")),  shown(py("btn_bc")),  shown(py("mc_pysx")),
                     shown(py("mc_zcsm")), shown(py("mc_pysm")), shown(py("mc_none")), shown(py("mc_xzwj"))};
    };
    // The state number is only a label for failures here; it is compared with nothing, so
    // PeiYang::st and drawnState() are checked separately.
    const auto expect = [&](const Shown& want, int state) {
        const Shown got = controls();
        EXPECT_EQ(got.back, want.back) << state;
        EXPECT_EQ(got.roll, want.roll) << state;
        EXPECT_EQ(got.keep, want.keep) << state;
        EXPECT_EQ(got.parts, want.parts) << state;
        EXPECT_EQ(got.cap, want.cap) << state;
        EXPECT_EQ(got.explanation, want.explanation) << state;
        EXPECT_EQ(got.placeholder, want.placeholder) << state;
        EXPECT_EQ(got.prompt, want.prompt) << state;
    };
    threeGenerals();
    stockSouls();
    // Counted before the tab opens, so that the comparison below covers the opening itself and not
    // the requests of the login.
    const size_t sent = http().requests().size();
    openCultivation();
    EXPECT_EQ(stack().back(), PeiYang::NAME);
    EXPECT_EQ(layer("r"), Names{"peiYangMc"});
    EXPECT_EQ(http().requests().size(), sent) << "nothing is asked";
    // Frame 2 is the tab in front and frame 1 the other one; the inheritance tab uses the same
    // frames the other way round.
    EXPECT_EQ(frameOf(py("tab_py.mc_tab")), 2);
    EXPECT_EQ(frameOf(py("tab_jc.mc_tab")), 1);
    expect({true, false, false, false, false, true, true, true}, 1);
    // In state 1 the back button, the other tab, the portrait and the soul kinds act.
    for (const char* control : {"btn_fh", "tab_jc", "mc_tx", "btn_wh1", "btn_wh2", "btn_wh3", "btn_wh4"})
        EXPECT_TRUE(tappable(py(control))) << control;
    EXPECT_EQ(textOf(py("mc_tx.nameTxt")), "");

    pickForCultivation(0);
    EXPECT_EQ(PeiYang::st, 2);
    EXPECT_EQ(drawnState(), 2);
    expect({true, true, false, true, true, false, false, false}, 2);
    EXPECT_EQ(textOf(py("mc_tx.nameTxt")), "甲");
    EXPECT_EQ(textOf(py("mc_zcsm.txt_zc")), "第40位");
    EXPECT_EQ(textOf(py("mc_zcsm.txt_pysx")), "40");
    EXPECT_EQ(textOf(py("mc_zcsm.txt_jb")), "30级");
    EXPECT_TRUE(tappable(py("btn_py")));

    tap(py("btn_py"));
    // Only the attack and stamina parts differ from the general's 10/5/8/0, by +2 and +1.
    reply(rolled(12, 5, 9, 0));
    EXPECT_EQ(PeiYang::st, 3);
    expect({true, true, true, true, true, false, false, false}, 3);
    EXPECT_TRUE(tappable(py("btn_bc")));

    tap(py("btn_bc"));
    // Keeping sends the general alone. A type field would belong to a roll, so its absence is
    // checked as well.
    expectRequest({.option = "city", .task = "bcpy", .fields = {{"gid", "1"}}, .absent = {"type"}});
    reply(rolled(12, 5, 9, 0));
    EXPECT_EQ(PeiYang::st, 2);
    expect({true, true, false, true, true, false, false, false}, 2);
    EXPECT_EQ(lastToast(), L::msg2);
    EXPECT_EQ(textOf(py("mc_pysx.txt_gjs")), "12/40") << "the kept parts are the general's";
    // The attack follows its part: it was 120 with a part of 10, the kept part is 12, so it
    // becomes 120 + 2 = 122.
    EXPECT_EQ(generals->getGenById(1)->at("gj"), 122);
    // The difference row must leave the clip, not just be emptied, since nothing is left to keep.
    EXPECT_FALSE(find(py("mc_pysx.cz_gj")));
}

TEST_F(CultivationScreen, APickDropsTheRollAndARollReplyShowsIt) {
    toRoll();
    EXPECT_EQ(drawnState(), 3);
    // The reply itself is held in pydata, with the rolled value 13 and not the difference of 3.
    EXPECT_EQ(generals->pydata.value("gj", 0), 13);
    // Another pick: state 2 with the new general and no roll.
    pickForCultivation(2);
    EXPECT_EQ(PeiYang::st, 2);
    EXPECT_EQ(drawnState(), 2);
    // The cleared roll is an empty object, not null, and the comparison tells the two apart.
    EXPECT_EQ(generals->pydata, Json::object());
    // Cell 2 is the third one, hence gid 3. Comparing pointers makes sure the choice is the
    // roster's own record and not a copy.
    EXPECT_EQ(generals->curPeiYangGen, generals->getGenById(3));
    EXPECT_EQ(textOf(py("mc_tx.nameTxt")), "丙");
    EXPECT_EQ(textOf(py("mc_zcsm.txt_jb")), "25级");
    EXPECT_FALSE(find(py("mc_pysx.cz_gj")));
}

TEST_F(CultivationScreen, ThePickerClosedFromARollComesBackToTheSameRoll) {
    toRoll();
    // Remembered as text because coming back may rebuild the row; what the player reads has to
    // match, not the clip.
    const std::string before = digits(py("mc_pysx.cz_gj"));
    tap(py("mc_tx"));
    ASSERT_EQ(stack().back(), Occupy_ChooseWuJiangMediator::NAME);
    EXPECT_EQ(pickerNames(), (Names{"甲", "乙", "丙"})) << "every general may be cultivated";
    tap("r." + Occupy_ChooseWuJiangMediator::NAME + ".closeBtn");
    // The whole stack is compared, so a second cultivation tab left under or over the first would
    // show up.
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "Opener", PeiYang::NAME}));
    EXPECT_EQ(PeiYang::st, 3);
    EXPECT_EQ(drawnState(), 3);
    EXPECT_EQ(digits(py("mc_pysx.cz_gj")), before);
    EXPECT_EQ(textOf(py("mc_tx.nameTxt")), "甲");

    // A pick from there: state 2 without the roll.
    pickForCultivation(1);
    EXPECT_EQ(drawnState(), 2);
    EXPECT_EQ(textOf(py("mc_tx.nameTxt")), "乙");
}

TEST_F(CultivationScreen, TheTabRoundTripKeepsTheGeneralTheKindAndTheRoll) {
    toRoll();
    // The roll was made with kind 1; choosing kind 3 afterwards gives the round trip a mark that
    // differs from the default.
    tap(py("btn_wh3"));
    tap(py("tab_jc"));
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "Opener", JiCheng::NAME})) << "the tabs replace each other";
    EXPECT_TRUE(tabShown("jiChengMc"));
    tap(jc("tab_py"));
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "Opener", PeiYang::NAME}));
    EXPECT_TRUE(tabShown("peiYangMc"));
    EXPECT_EQ(drawnState(), 3);
    EXPECT_EQ(marks(), "3");
    EXPECT_EQ(textOf(py("mc_tx.nameTxt")), "甲");
    // The rolled 13 less the current 10 is +3, and each glyph is followed by l for green.
    EXPECT_EQ(digits(py("mc_pysx.cz_gj")), "+l3l");
}

TEST_F(CultivationScreen, BackFromEitherTabClearsEverythingAndLeavesBoth) {
    for (const bool fromInheritance : {false, true}) {
        // The second pass begins with a complete roll again, and its expected request with type 1
        // would fail had the first pass left kind 2 selected.
        toRoll();
        tap(py("btn_wh2"));
        // Both inheritance choices are set straight in the model, so that the cultivation tab's
        // back button has something to clear that it did not choose itself.
        generals->curCcGen = generals->getGenById(1);
        generals->curJcGen = generals->getGenById(2);
        if (fromInheritance) tap(py("tab_jc"));
        tap(fromInheritance ? jc("btn_fh") : py("btn_fh"));
        EXPECT_EQ(stack().back(), "Opener") << fromInheritance;
        EXPECT_EQ(PeiYang::st, 1);
        EXPECT_EQ(PeiYang::type, 1);
        EXPECT_EQ(generals->curPeiYangGen, nullptr);
        EXPECT_EQ(generals->pydata, Json::object());
        EXPECT_EQ(generals->curCcGen, nullptr);
        EXPECT_EQ(generals->curJcGen, nullptr);
        // Leaves Opener too, because toRoll pushes another one on the next pass.
        stage::switchTo("", stage::ShowLevel::Back);
    }
    // The next visit starts without a general.
    openCultivation();
    EXPECT_EQ(drawnState(), 1);
    EXPECT_EQ(marks(), "1");
}

TEST_F(CultivationScreen, TheSoulCountsAreWhiteAndRedrawnAndAKindMovesOnlyTheMark) {
    threeGenerals();
    stockSouls();
    openCultivation();
    // The green stacks of 2 and 3 add up to 5, one purple soul makes the third number 1, and the
    // item that is no soul counts nowhere.
    EXPECT_EQ(counts(), "5,0,1,0");
    EXPECT_EQ(marks(), "1");
    pickForCultivation(0);
    // The clip's address is kept, since equal digits would not reveal a needless redraw.
    auto* before = find(py("btn_wh1.icon.num"));
    presses.clear();
    tap(py("btn_wh3"));
    EXPECT_EQ(presses, Names{"btn_wh3"});
    EXPECT_EQ(PeiYang::type, 3);
    EXPECT_EQ(marks(), "3");
    EXPECT_EQ(find(py("btn_wh1.icon.num")), before) << "the counts stay as drawn";
    EXPECT_EQ(drawnState(), 2);

    // A roll with a purple soul: its request names the kind, its reply's bag is drawn.
    tap(py("btn_py"));
    expectRequest({.option = "city", .task = "pywj", .fields = {{"gid", "1"}, {"type", "3"}}});
    // The list replaces the bag: green stays 2 + 3 = 5, the purple soul is gone because it is not
    // listed, and 12 orange ones appear.
    reply(rolled(1, 1, 1, 1, {{"list", Json::array({soul(9501, 1, 2), soul(9502, 1, 3), soul(9600, 4, 12)})}}));
    EXPECT_EQ(counts(), "5,0,0,12");
    for (int kind = 1; kind <= 4; ++kind) {
        auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(need(py("btn_wh" + std::to_string(kind) + ".icon")));
        ASSERT_TRUE(icon);
        const auto& kids = icon->children();
        // Counting the children by name catches an old number left under the new one, which a
        // lookup by path could miss.
        EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](const auto& c) { return c->name() == "num"; }), 1)
            << kind << ": the previous count is replaced";
    }
    // The count stands centred on its button.
    const auto two = glyphs(py("btn_wh4.icon.num"));
    // Stops here unless 12 gave two glyphs, as both are indexed below.
    ASSERT_EQ(two.size(), 2u);
    auto* number = need(py("btn_wh4.icon.num"));
    // The middle lies halfway between the first glyph's x and a point 11 beyond the last one's,
    // shifted by the row's own x; it may miss 35 by 1 at most.
    EXPECT_NEAR(number->x() + (two[0].x + two[1].x + 11) / 2, 35, 1);
}

TEST_F(CultivationScreen, ThePartsShowAgainstTheCapAndAnEmptyCapLeavesTheBarEmpty) {
    struct Case {
        Json part, cap;
        std::string text;
        double bar;
    };
    // The bar is part / cap held between 0 and 1, so 7/20 gives 0.35 and 30/20 gives 1, while a
    // cap of zero or less gives 0. Numbers may come as strings, text that is no number reads as 0,
    // and values beyond the 32-bit range stop at its ends, as 2147483648 does at 2147483647.
    const std::vector<Case> cases{
        {7, 20, "7/20", 0.35},
        {20, 20, "20/20", 1},
        {0, 20, "0/20", 0},
        {5, 0, "5/0", 0},
        {5, -3, "5/-3", 0},
        {0, 0, "0/0", 0},
        {30, 20, "30/20", 1},
        {"12", "48", "12/48", 0.25},
        {"2147483648", 4294967295.0, "2147483647/2147483647", 1},
        {1e300, -2147483648.0, "2147483647/-2147483648", 0},
        {"abc", 40, "0/40", 0},
    };
    for (const auto& c : cases) {
        roster(Json::array({general(1, "甲", {{"gjp", c.part}, {"pysx", c.cap}})}));
        // Set again in each pass, after the roster has been replaced, so that it points at the new
        // record. Choosing in the model spares the trip through the picker.
        generals->curPeiYangGen = generals->getGenById(1);
        PeiYang::st = 2;
        openCultivation();
        EXPECT_EQ(textOf(py("mc_pysx.txt_gjs")), c.text) << c.text;
        EXPECT_NEAR(scaleOf(py("mc_pysx.mc_gj.mc_smz")), c.bar, 1e-9) << c.text;
        // The cap's own field must agree with the half after the slash, sign included: "5/-3"
        // gives "-3".
        EXPECT_EQ(textOf(py("mc_zcsm.txt_pysx")), c.text.substr(c.text.find('/') + 1)) << c.text;
        stage::switchTo("", stage::ShowLevel::Back);
    }
    // Called directly, without a screen: a part that is not a number gives an empty bar instead of
    // passing NaN on as a scale.
    EXPECT_EQ(PeiYang::barScale(std::nan(""), 10), 0);
}

TEST_F(CultivationScreen, TheRollsDifferencesAreRightAlignedInTheirColours) {
    roster(Json::array({general(1, "甲", {{"gjp", 10}, {"fyp", 5}, {"tlp", 8}, {"mjp", 0}})}));
    stockSouls();
    openCultivation();
    pickForCultivation(0);
    tap(py("btn_py"));
    // Less 10/5/8/0 this is +4, 0, -3 and +31: a gain in green, no change as a white 0 without a
    // sign, a loss in red, and one row with two digits.
    reply(rolled(14, 5, 5, 31));
    EXPECT_EQ(digits(py("mc_pysx.cz_gj")), "+l4l");
    EXPECT_EQ(digits(py("mc_pysx.cz_fy")), "0b");
    EXPECT_EQ(digits(py("mc_pysx.cz_tl")), "-h3h");
    EXPECT_EQ(digits(py("mc_pysx.cz_mj")), "+l3l1l");
    // Every row ends at the same right edge, its glyphs 10.6 apart.
    std::vector<double> ends;
    for (const char* row : {"cz_gj", "cz_fy", "cz_tl", "cz_mj"}) {
        const auto g = glyphs(py(std::string("mc_pysx.") + row));
        ASSERT_FALSE(g.empty());
        // A glyph's x is relative to its row, so the row's x is added to get the place where the
        // last glyph stands.
        ends.push_back(need(py(std::string("mc_pysx.") + row))->x() + g.back().x);
        for (size_t i = 1; i < g.size(); ++i)
            EXPECT_NEAR(g[i].x - g[i - 1].x, 10.6, 1e-9) << row;
    }
    // The first end is counted as well, so 4 means that all four rows agree exactly.
    EXPECT_EQ(std::count(ends.begin(), ends.end(), ends.front()), 4);
    // Rows stand one below another, in the order attack, defence, stamina, agility.
    EXPECT_LT(need(py("mc_pysx.cz_gj"))->y(), need(py("mc_pysx.cz_fy"))->y());
    EXPECT_LT(need(py("mc_pysx.cz_tl"))->y(), need(py("mc_pysx.cz_mj"))->y());
    EXPECT_EQ(textOf(py("mc_pysx.txt_gjs")), "10/40") << "the current parts stay until the roll is kept";

    // A refused roll or keep changes nothing.
    tap(py("btn_py"));
    // The refusal carries an attack value on purpose: were it taken, the row would read 1 - 10 =
    // -9 instead of +4.
    reply({{"status", 1001}, {"gj", 1}});
    tap(py("btn_bc"));
    reply({{"status", 1002}, {"message", "x"}});
    EXPECT_EQ(PeiYang::st, 3);
    EXPECT_EQ(digits(py("mc_pysx.cz_gj")), "+l4l");
    EXPECT_EQ(textOf(py("mc_pysx.txt_gjs")), "10/40");
    // No success notice has been heard at all, and the message of the refusal is not shown as one
    // either.
    EXPECT_EQ(lastToast(), "");
}

TEST_F(CultivationScreen, ARollWithoutASoulOffersTheShortagePanel) {
    threeGenerals();
    stockSouls();
    user->zc = 109;
    openCultivation();
    pickForCultivation(0);
    EXPECT_EQ(textOf(py("mc_zcsm.txt_zc")), "第109位");
    // Blue is one of the kinds stockSouls leaves at zero, so the roll button has to open the panel
    // instead of sending.
    tap(py("btn_wh2"));
    const size_t sent = http().requests().size();
    tap(py("btn_py"));
    EXPECT_EQ(http().requests().size(), sent) << "no soul of the kind: nothing is sent";
    ASSERT_TRUE(find(py("peiYangYbMc")));
    // The price is the entry of pyybhf at kind - 1: 20 for blue here, and 100 for orange further
    // down.
    EXPECT_EQ(textOf(py("peiYangYbMc.txt_yb")), "20");
    EXPECT_EQ(textOf(py("peiYangYbMc.txt_sm")), "蓝武魂不足，请选择以下方式");
    for (const char* control : {"btn_yb", "btn_djt", "btn_shop", "btn_fh"})
        EXPECT_TRUE(tappable(py(std::string("peiYangYbMc.") + control))) << control;
    EXPECT_FALSE(tappable(py("btn_py"))) << "the panel lies over the screen";

    // Its close button, then again, and gold ingots: the kind + 4, the panel waits.
    presses.clear();
    // This button has the same name as the tab's own back button, but it takes away the panel
    // only; the general stays chosen for the next roll.
    tap(py("peiYangYbMc.btn_fh"));
    EXPECT_FALSE(find(py("peiYangYbMc")));
    tap(py("btn_wh4"));
    tap(py("btn_py"));
    EXPECT_EQ(textOf(py("peiYangYbMc.txt_yb")), "100");
    EXPECT_EQ(textOf(py("peiYangYbMc.txt_sm")), "橙武魂不足，请选择以下方式");
    tap(py("peiYangYbMc.btn_yb"));
    expectRequest({.option = "city", .task = "pywj", .fields = {{"gid", "1"}, {"type", "8"}}});
    // The panel's buttons are heard as presses like those of the tab, its close button included.
    EXPECT_EQ(presses, (Names{"btn_fh", "btn_wh4", "btn_py", "btn_yb"}));
    reply({{"status", 1001}});
    EXPECT_TRUE(find(py("peiYangYbMc"))) << "a refused roll leaves the panel";
    tap(py("peiYangYbMc.btn_yb"));
    reply(rolled(3, 3, 3, 3));
    EXPECT_FALSE(find(py("peiYangYbMc")));
    EXPECT_EQ(drawnState(), 3);

    // With a price list too short the price stays empty.
    game->pyybhf = Json::array({10});
    // Orange is still selected and none has been added to the bag, so the panel opens again and
    // looks for a fourth price in a list of one.
    tap(py("btn_py"));
    EXPECT_EQ(textOf(py("peiYangYbMc.txt_yb")), "");
}

TEST_F(CultivationScreen, TheShortagePanelsWayOutLeavesStateOne) {
    const std::vector<std::pair<std::string, std::string>> ways{{"btn_djt", "JiangLingMediator"},
                                                                {"btn_shop", "StoreMediator"}};
    for (const auto& [button, screen] : ways) {
        threeGenerals();
        openCultivation();
        pickForCultivation(0);
        // No souls are stocked in this test, so any kind would lead to the panel; kind 3 is chosen
        // to make the return to kind 1 visible.
        tap(py("btn_wh3"));
        tap(py("btn_py"));
        tap(py("peiYangYbMc." + button));
        EXPECT_EQ(stack(), (Names{"AdLoginMediator", "Opener", screen})) << button << ": in the tab's place";
        EXPECT_EQ(PeiYang::st, 1) << button;
        EXPECT_EQ(PeiYang::type, 1) << button;
        EXPECT_EQ(generals->curPeiYangGen, nullptr) << button;
        // Two steps back, one from the screen the panel led to and one from Opener, so that the
        // next pass starts from the same stack.
        stage::switchTo("", stage::ShowLevel::Back);
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

} // namespace
