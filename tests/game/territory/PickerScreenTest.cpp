// The general picker's screen: whom each purpose lists and when, the pages, the
// menu over a general with its tap catcher, the plain choices, the statics on
// leaving, and the display paths the guide walks.
#include "game/territory/PickerSteps.h"
#include "model/ResProxy.h"
#include "view/JiangLingPeiYangMediator.h"

namespace {

// Fixture with two shorthands for reading the picker: the names on the page and the frame of one
// of its parts.
class PickerScreen : public PickerSteps {
  protected:
    // Generals whose ids are listed, in order.
    std::vector<std::string> listed() const {
        // Reads the page on show, at most six names, and leaves out cleared cells. A longer roster
        // has to be checked page by page.
        std::vector<std::string> out;
        for (const auto& name : names())
            if (!name.empty()) out.push_back(name);
        return out;
    }
    int frameAt(const std::string& path) const { return frameOf(at(path)); }
};

TEST_F(PickerScreen, APlainChoiceListsItsGeneralsAtOnce) {
    // 3 has a cultivated part and is the current source; 2 has one too.
    roster(Json::array({general(1, "甲"), general(2, "乙", {{"gjp", 5}}), general(3, "丙", {{"fyp", 2}}),
                        general(4, "丁")}));
    // Set after the roster, because the general is looked up in it.
    generals->curCcGen = generals->getGenById(3);
    // Types 1 and 2 list everyone. Type 3 wants a cultivated part, which 乙 and 丙 have, and drops 丙
    // as the source already chosen. Type 4 drops 丙 alone.
    const std::vector<std::pair<int, std::vector<std::string>>> rows{
        {1, {"甲", "乙", "丙", "丁"}}, {2, {"甲", "乙", "丙", "丁"}}, {3, {"乙"}}, {4, {"甲", "乙", "丁"}}};
    for (const auto& [type, expected] : rows) {
        // The number of requests is taken before opening, so the comparison below covers just this
        // opening.
        const size_t sent = http().requests().size();
        pickerReady = 0;
        openPlain(type);
        EXPECT_EQ(http().requests().size(), sent) << type << ": nothing is asked";
        EXPECT_EQ(pickerReady, 1) << type;
        EXPECT_EQ(listed(), expected) << type;
        // Types 1 to 4 use frames 2 to 5; frame 1 belongs to the march.
        EXPECT_EQ(frameAt("mcTitle"), type + 1);
        EXPECT_EQ(frameAt("mcTxt"), type + 1);
        EXPECT_FALSE(find(at("btnMenuContainer"))) << "no catcher for a plain choice";
        tap(at("closeBtn"));
        EXPECT_EQ(Picker::type, 0);
        EXPECT_EQ(stack().back(), "Opener");
    }
    EXPECT_TRUE(facade().hasProxy(ResProxy::NAME));
}

TEST_F(PickerScreen, AMarchListsTheFreeGeneralsOnceTheirStatesHaveCome) {
    // 1 in the campaign team, 2 the city's defender, 3 away at a point (back home by
    // the states' answer), 4 idle.
    const Json roster0 =
        Json::array({general(1, "甲", {{"czzt", 1}, {"czzt2", 1}}), general(2, "乙", {{"scg", 1}}),
                     general(3, "丙", {{"czzt", 4}}), general(4, "丁")});
    // General 3 comes home because his tuid and states are set to 0. General 2 stays the defender,
    // and his tuid is the player's own id. Generals 1 and 4 are not in the answer and keep what
    // the roster gave them.
    const Json back = {{"status", 0},
                       {"ginfo", Json::array({Json{{"gid", 3},
                                                   {"tuid", 0},
                                                   {"scg", 0},
                                                   {"czzt", 0},
                                                   {"czzt2", 0},
                                                   {"smz", 100},
                                                   {"smsx", 100},
                                                   {"jb", 30},
                                                   {"jy", 0},
                                                   {"xjjy", 10}},
                                              Json{{"gid", 2}, {"tuid", 500123}, {"scg", 1}}})}};
    // Modes 1 to 4 list even the team member and the defender. Modes 6 to 10 leave out 甲 and 乙 but
    // keep 丙, who counts as free only through the answer.
    const std::vector<std::pair<int, std::vector<std::string>>> rows{{1, {"甲", "乙", "丙", "丁"}},
                                                                     {2, {"甲", "乙", "丙", "丁"}},
                                                                     {3, {"甲", "乙", "丙", "丁"}},
                                                                     {4, {"甲", "乙", "丙", "丁"}},
                                                                     {6, {"丙", "丁"}},
                                                                     {7, {"丙", "丁"}},
                                                                     {8, {"丙", "丁"}},
                                                                     {9, {"丙", "丁"}},
                                                                     {10, {"丙", "丁"}}};
    for (const auto& [mode, expected] : rows) {
        // The answer of the row before has brought general 3 home, so the roster is loaded again
        // to have him away at the start of each row.
        roster(roster0);
        pickerReady = 0;
        openMarch({{"mode", mode}, {"tuid", 600}, {"zydid", 11}});
        EXPECT_FALSE(pickerShown()) << mode << ": nothing is shown before the states";
        EXPECT_EQ(pickerReady, 0) << mode;
        answerStates(back);
        EXPECT_EQ(pickerReady, 1) << mode;
        EXPECT_EQ(listed(), expected) << mode;
        EXPECT_EQ(frameAt("mcTitle"), 1);
        // A march has a catcher from the start, but it stays hidden until a menu opens.
        EXPECT_FALSE(shown(at("btnMenuContainer")));
        tap(at("closeBtn"));
    }
}

TEST_F(PickerScreen, AFailedStateFetchSaysSoAndGoesBack) {
    // Two generals are there, so the alert below comes from the failed answer and not from an
    // empty roster. The server's own message is not the one shown.
    roster(generalsUpTo(2));
    openMarch({{"mode", 4}, {"tuid", 500123}});
    answerStates({{"status", 1001}, {"message", "出错"}});
    EXPECT_EQ(lastAlertMsg(), "当前您没有可以出战的武将，请招募一名武将！");
    // The picker still reports itself ready once, although it is never drawn; whoever waits for
    // that report is not left waiting.
    EXPECT_EQ(pickerReady, 1);
    EXPECT_EQ(stack().back(), "Opener");
    EXPECT_FALSE(pickerShown());
    EXPECT_TRUE(find("r.Opener"));
}

TEST_F(PickerScreen, ThirteenGeneralsTakeThreePages) {
    roster(generalsUpTo(13));
    openPlain(1);
    // Each row holds the page text, whether the back and forward buttons show, and the six cells.
    // Thirteen generals at six a page fill two pages and leave one for the third.
    const std::vector<std::tuple<std::string, bool, bool, std::vector<std::string>>> pages{
        {"1/3", false, true, {"将1", "将2", "将3", "将4", "将5", "将6"}},
        {"2/3", true, true, {"将7", "将8", "将9", "将10", "将11", "将12"}},
        {"3/3", true, false, {"将13", "", "", "", "", ""}}};
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto& [text, previous, next, cells] = pages[p];
        EXPECT_EQ(textOf(at("pageTxt")), text);
        EXPECT_EQ(shown(at("prevBtn")), previous) << text;
        EXPECT_EQ(shown(at("nextBtn")), next) << text;
        EXPECT_EQ(names(), cells) << text;
        if (p + 1 < pages.size()) {
            // Counted just before the tap, so that exactly one drawing is put down to the page
            // change.
            const size_t renders = count(GameFacade::RENDER_OK);
            tap(at("nextBtn"));
            EXPECT_EQ(count(GameFacade::RENDER_OK), renders + 1) << "a page drawn is told";
        }
    }
    // The cleared cells show no troop type; the full one its own.
    EXPECT_TRUE(shown(at("_soldierItem0.jobMc")));
    // The frame matches the `zy` of 2 that general() gives.
    EXPECT_EQ(frameAt("_soldierItem0.jobMc"), 2);
    // Starts at 1 because cell 0 holds the thirteenth general. The cleared cells lose both job
    // marks but still take taps.
    for (int i = 1; i < Picker::CELLS; ++i) {
        EXPECT_FALSE(shown(at("_soldierItem" + std::to_string(i) + ".jobMc"))) << i;
        EXPECT_FALSE(shown(at("_soldierItem" + std::to_string(i) + ".soldierMc.mcJob"))) << i;
        EXPECT_TRUE(tappable(cell(i))) << i;
    }
    EXPECT_TRUE(tappable(at("prevBtn")));
    EXPECT_TRUE(tappable(at("closeBtn")));
    tap(at("prevBtn"));
    EXPECT_EQ(textOf(at("pageTxt")), "2/3");
}

TEST_F(PickerScreen, AnEmptyListReadsOneOfOneAndItsCellsDoNothing) {
    // No roster is loaded here, so the march has nobody to list.
    openMarch({{"mode", 6}, {"tuid", 600}, {"zydid", 11}});
    answerStates();
    // With no generals the page count is still 1, not 0.
    EXPECT_EQ(textOf(at("pageTxt")), "1/1");
    EXPECT_FALSE(shown(at("prevBtn")));
    EXPECT_FALSE(shown(at("nextBtn")));
    EXPECT_EQ(names(), std::vector<std::string>(6, ""));
    for (int i = 0; i < Picker::CELLS; ++i) {
        tap(cell(i));
        EXPECT_FALSE(find(at("menuMc"))) << i;
    }
    EXPECT_EQ(pressed.size(), 6u) << "each tap is still told";
    EXPECT_EQ(stack().back(), Picker::NAME);
}

TEST_F(PickerScreen, TheMenuOpensCentredOverTheGeneralAboveItsCatcher) {
    // Also registers the info pop-up that the menu's second button opens further down.
    standInsForTargets();
    roster(generalsUpTo(3));
    openMarch({{"mode", 4}, {"tuid", 500123}});
    answerStates();
    // Cell 2 holds general 3, the gid expected in the info pop-up below.
    tap(cell(2));
    auto* menu = need(at("menuMc"));
    auto* item = need(cell(2));
    auto* catcher = need(at("btnMenuContainer"));
    ASSERT_TRUE(menu && item && catcher);
    EXPECT_DOUBLE_EQ(menu->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(menu->scaleY(), 1.5);
    // The menu's size is cut to whole numbers before centring, and the position once more after
    // it. For example, a cell at x 10 and 100 wide with a menu 75 wide gives 10 + 12.5, cut to 22.
    const double w = std::trunc(menu->width()), h = std::trunc(menu->height());
    EXPECT_DOUBLE_EQ(menu->x(), std::trunc(item->x() + (item->width() - w) / 2));
    EXPECT_DOUBLE_EQ(menu->y(), std::trunc(item->y() + (item->height() - h) / 2));
    EXPECT_EQ(menu->x(), std::trunc(menu->x()));
    // The catcher lies over the whole page, just below the menu.
    auto* clip = dynamic_cast<rt::DisplayObjectContainer*>(need("r." + Picker::NAME));
    // The last child is drawn on top, so the menu takes taps before the catcher, and the catcher
    // before everything else on the page.
    EXPECT_EQ(clip->getChildIndex(menu), clip->numChildren() - 1);
    EXPECT_EQ(clip->getChildIndex(catcher), clip->numChildren() - 2);
    EXPECT_TRUE(catcher->visible());
    EXPECT_DOUBLE_EQ(catcher->width(), 320);
    EXPECT_DOUBLE_EQ(catcher->height(), 416);
    // With the catcher on top, neither a cell nor the close button can be reached while a menu is
    // open.
    EXPECT_FALSE(tappable(cell(0)));
    EXPECT_FALSE(tappable(at("closeBtn")));

    // Its info button shows the general; the menu stays.
    tap(at("menuMc.btn1"));
    // Stops the test when the pop-up is missing, because it is dereferenced next.
    ASSERT_TRUE(infoPopUp());
    EXPECT_EQ(infoPopUp()->args.params.value("gid", 0), 3);
    EXPECT_TRUE(find(at("menuMc")));

    // A tap beside the menu closes it, and is no press.
    const size_t presses = pressed.size();
    // The point lies inside the catcher's 320 by 416 but outside the menu.
    tapAt({10, 370});
    EXPECT_FALSE(find(at("menuMc")));
    EXPECT_FALSE(catcher->visible());
    EXPECT_EQ(pressed.size(), presses);
    EXPECT_TRUE(tappable(cell(0)));

    // A new menu for another general; only one at a time.
    tap(cell(0));
    // The catcher covers the cells, so the first menu must be closed before another general can be
    // tapped.
    tap(at("btnMenuContainer"));
    tap(cell(1));
    // Counts the children by name, since a lookup by path would find one menu and not reveal a
    // second.
    size_t menus = 0;
    for (const auto& child : clip->children())
        menus += child->name() == "menuMc" ? 1 : 0;
    EXPECT_EQ(menus, 1u);
    // The width measured on the first menu is used again; only the cell differs.
    EXPECT_DOUBLE_EQ(need(at("menuMc"))->x(),
                     std::trunc(need(cell(1))->x() + (need(cell(1))->width() - w) / 2));
}

TEST_F(PickerScreen, TheGuidesPathsResolveAndItsTapsAreTold) {
    roster(generalsUpTo(2));
    openMarch({{"mode", 4}, {"tuid", 500123}});
    answerStates();
    // The paths are written out instead of built with at(), so renaming the screen would fail here
    // rather than change both sides together.
    ASSERT_TRUE(find("r.Occupy_ChooseWuJiangMediator._soldierItem0"));
    tap("r.Occupy_ChooseWuJiangMediator._soldierItem0");
    ASSERT_TRUE(find("r.Occupy_ChooseWuJiangMediator.menuMc.btn0"));
    tap("r.Occupy_ChooseWuJiangMediator.menuMc.btn0");
    // The press on the cell is told before the drawing of the menu it opens, so a listener must
    // wait for the second render before it looks for btn0.
    EXPECT_EQ(events, (std::vector<std::string>{"render", "press _soldierItem0", "render", "press btn0"}));
    ASSERT_EQ(pressed.size(), 2u);
    // Compares the objects themselves: the notification carries the very control on the screen,
    // not just its name.
    EXPECT_EQ(pressed[0].get(), find("r.Occupy_ChooseWuJiangMediator._soldierItem0"));
    EXPECT_EQ(pressed[1].get(), find("r.Occupy_ChooseWuJiangMediator.menuMc.btn0"));
    EXPECT_EQ(task(), "szzf");
}

struct PlainRow {
    int type;
    std::string opener;
};

// Cultivation and inheritance take the tapped general and go back to their screen.
TEST_F(PickerScreen, ThePlainGrowthChoicesWriteTheModelAndGoBack) {
    // Both generals have a cultivated part, so type 3 lists both and cell 1 is general 2 for each
    // type.
    roster(Json::array({general(1, "甲", {{"gjp", 3}}), general(2, "乙", {{"tlp", 4}})}));
    const std::vector<PlainRow> rows{
        {2, "JiangLingPeiYangMediator"}, {3, "JiangLingJiChengMediator"}, {4, "JiangLingJiChengMediator"}};
    for (const auto& row : rows) {
        // The three choices start empty, while `pydata` and `st` get values that type 2 must
        // change, so both a write and its absence can be seen.
        generals->curPeiYangGen = nullptr;
        generals->curCcGen = nullptr;
        generals->curJcGen = nullptr;
        generals->pydata = Json{{"gj", 9}};
        JiangLingPeiYangMediator::st = 3;
        // Pushed by hand because openPlain starts from "Opener", while here each type must return
        // to a screen of its own.
        stage::switchTo(row.opener, stage::ShowLevel::Push);
        Picker::type = row.type;
        stage::switchTo(Picker::NAME, stage::ShowLevel::Push);
        tap(cell(1));
        EXPECT_EQ(stack().back(), row.opener) << row.type;
        EXPECT_EQ(Picker::type, 0) << row.type << ": reset at removal";
        const auto chosen = generals->getGenById(2);
        if (row.type == 2) {
            // Cultivation also clears the pending data and moves `st` from 3 to 2.
            EXPECT_EQ(generals->curPeiYangGen, chosen);
            EXPECT_EQ(generals->pydata, Json::object());
            EXPECT_EQ(JiangLingPeiYangMediator::st, 2);
        } else {
            // Type 3 fills the source and type 4 the receiver; `st` keeps the 3 set above.
            EXPECT_EQ(row.type == 3 ? generals->curCcGen : generals->curJcGen, chosen) << row.type;
            EXPECT_EQ(JiangLingPeiYangMediator::st, 3);
        }
    }
}

TEST_F(PickerScreen, LeavingResetsTheTypeAndKeepsTheTarget) {
    standInsForTargets();
    roster(generalsUpTo(1));
    openPlain(1);
    tap(at("closeBtn"));
    EXPECT_EQ(Picker::type, 0);
    // The next opening with a target alone is a march, whatever the last one was.
    const Json target{{"mode", 4}, {"tuid", 500123}};
    openMarch(target);
    // The request for the states shows that the march was chosen, since a plain choice asks
    // nothing.
    EXPECT_EQ(task(), "sywjzlsj");
    answerStates();
    // Set by hand while the picker is open, so the 0 below must come from its removal by a
    // replacing screen and not from the earlier close.
    Picker::type = 2;
    stage::switchTo("ZhanDouMediator", stage::ShowLevel::Replace);
    EXPECT_FALSE(pickerShown());
    EXPECT_EQ(Picker::type, 0) << "reset when the screen went";
    // Unlike the type, the target survives the screen, so each march has to write its own before
    // opening the picker, as openMarch does.
    EXPECT_EQ(Picker::target, target);
}

} // namespace
