// The tip runner over small screens: how it finds a path, when and where it shows
// a cell (the hand, the bubble, the mask), how presses and taps move the guide on,
// the bag finder, the scene cells, and the taps it takes and gives back.
#include "game/guide/TipRunnerSteps.h"
#include "view/SceneChatMediator.h"

using rt::Json;
using rt::Point;

// ---- the lookup ----

class TipLookup : public TipRunnerSteps {
  protected:
    // Builds one tree for all lookups: a nested strip, a menu and two maps on layer "r", and an
    // alert on layer "a". A path names the layer first, then the clip, then one child for each
    // further part.
    void SetUp() override {
        TipRunnerSteps::SetUp();
        auto home = screen("r", "userHome");
        auto head = part(home, "mcHead");
        auto strip = part(head, "mcMB");
        box = part(strip, "mc");
        // Made in code after the screen was built: a menu and an alert.
        menu = part(home, "menuMc");
        entry = controlAt(menu, "btnSC", {60, 60});
        auto alert = screen("a", "alert");
        // An alert with an area of its own would cover the maps below it, and the tap at (50, 50)
        // in the second test would not reach them.
        alert->setBox({});
        ok = controlAt(alert, "ok_btn", {160, 300});
        // Two clips of one name while an old and a new screen coexist.
        oldMap = screen("r", "SmallLevelUI");
        // Added last, so it lies above the old map of the same name; the lookup is expected to
        // pick it for that reason.
        newMap = screen("r", "SmallLevelUI");
        controlAt(oldMap, "level1", {50, 50});
        newLevel = controlAt(newMap, "level1", {50, 50});
    }
    std::shared_ptr<rt::MovieClip> box, menu, oldMap, newMap;
    std::shared_ptr<rt::SimpleButton> entry, ok, newLevel;
};

TEST_F(TipLookup, WalksOneChildAtATimeAndRecordsTheLayerAndTheClip) {
    struct Row {
        std::string path;
        rt::DisplayObject* found;
        std::string layer, clip; // "" recorded as nothing
    };
    // All rows use one runner, so they also show that a lookup drops what the one before recorded:
    // the unknown layer "x" leaves neither layer nor clip although the row above it recorded "r".
    // A path that breaks off deeper keeps the layer and clip it had already passed.
    const std::vector<Row> rows{
        {"r.userHome.mcHead.mcMB.mc", box.get(), "r", "userHome"},
        {"r.userHome.menuMc.btnSC", entry.get(), "r", "userHome"},
        {"a.alert.ok_btn", ok.get(), "a", "alert"},
        {"r.SmallLevelUI.level1", newLevel.get(), "r", "SmallLevelUI"},
        {"r.userHome.mcHead.nothing.mc", nullptr, "r", "userHome"},
        {"r.nothing.btn", nullptr, "r", ""},
        {"x.userHome.mcHead", nullptr, "", ""},
        {"r..mcHead", nullptr, "r", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(runner->getMcByFullName(row.path).get(), row.found);
        EXPECT_EQ(runner->lastLayer() ? runner->lastLayer()->name() : "", row.layer);
        EXPECT_EQ(runner->lastClip() ? runner->lastClip()->name() : "", row.clip);
    }
    EXPECT_EQ(runner->lastClip(), nullptr);
    // A successful lookup first, so that there is something recorded which the empty path could
    // wrongly clear.
    runner->getMcByFullName("a.alert.ok_btn");
    EXPECT_EQ(runner->getMcByFullName(""), nullptr);
    EXPECT_EQ(runner->lastLayer()->name(), "a") << "an empty path records nothing";
    EXPECT_EQ(runner->lastClip(), ok->parent());
    EXPECT_EQ(runner->lastClip(), runner->getMcByFullName("a.alert").get());
}

// Both maps hold a "level1" at the same point, so neither the hand's place nor the tap count tells
// them apart. The recorded clip does, and so does the advance, which needs a press of the very
// control the lookup found.
TEST_F(TipLookup, TheTopmostOfTwoEqualNamesIsTheOneShownAndTapped) {
    start(Json::array({homeStep(cell("r.SmallLevelUI.level1", "f"))}));
    render();
    EXPECT_EQ(runner->lastClip(), newMap.get());
    EXPECT_EQ(handAt(), (Point{50, 50}));
    tapAt({50, 50});
    EXPECT_EQ(tapped["level1"], 1);
    EXPECT_EQ(runner->currentCell(), nullptr) << "the new map's level advanced the guide";
}

// ---- showing ----

class TipShowing : public TipRunnerSteps {
  protected:
    // Four controls 60 px apart, each 20 px wide, so the hand's x alone tells which cell is shown.
    void SetUp() override {
        TipRunnerSteps::SetUp();
        home = screen("r", "userHome");
        a = controlAt(home, "a", {40, 100});
        b = controlAt(home, "b", {100, 100});
        c = controlAt(home, "c", {160, 100});
        d = controlAt(home, "d", {220, 100});
    }
    std::shared_ptr<rt::MovieClip> home;
    std::shared_ptr<rt::SimpleButton> a, b, c, d;
};

// Starting a script only stores it. The target may not be drawn yet at that moment, so the first
// overlay waits for RENDER_OK, which finds the target and puts the mask, then the hand, on the
// target's layer.
TEST_F(TipShowing, NothingShowsBeforeTheScreensRenderOk) {
    start(Json::array({homeStep(cell("r.userHome.a", "f"))}));
    EXPECT_TRUE(overlaysDown());
    EXPECT_FALSE(runner->shown());
    render();
    EXPECT_EQ(layerOfOverlay(runner->hand()), "r");
    EXPECT_EQ(layerOfOverlay(runner->mask()), "r");
    EXPECT_EQ(layer("r").back(), TiShiMediator::HAND) << "the hand above the mask";
    EXPECT_TRUE(ringShown());
    EXPECT_TRUE(runner->passThrough());
    EXPECT_TRUE(runner->shown());
}

TEST_F(TipShowing, AHiddenTargetIsMissingButAHiddenParentIsNot) {
    auto panel = part(home, "panel");
    auto inner = controlAt(panel, "inner", {120, 200});
    panel->setVisible(false);
    // The "m" keeps the cell current when its target is missing, so the place stays at 0, 0 and
    // the look-ahead can't blur the result.
    start(Json::array({homeStep(cell("r.userHome.panel.inner", "fm"))}));
    render();
    EXPECT_EQ(runner->hand()->parent(), home->parent()) << "only the target's own flag counts";
    EXPECT_EQ(handAt(), (Point{120, 200}));

    start(Json::array({homeStep(cell("r.userHome.a", "fm"))}));
    a->setVisible(false);
    render();
    EXPECT_TRUE(overlaysDown()) << "a hidden target is not there";
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    a->setVisible(true);
    render();
    EXPECT_TRUE(runner->shown()) << "a later RENDER_OK finds it";
}

// The second cell's target is visible, so without "m" the look-ahead would move on to it. Three
// renders show that waiting doesn't shift the place either.
TEST_F(TipShowing, AMustCellWaitsWithoutAMask) {
    start(Json::array({homeStep(cell("r.userHome.gone", "tfm"), cell("r.userHome.b", "f"))}));
    for (int i = 0; i < 3; ++i)
        render();
    EXPECT_TRUE(overlaysDown());
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_TRUE(tappable(*a)) << "the game stays usable while the guide waits";
}

// The look-ahead begins at the current cell, which lacks "m". The "m" of a later cell doesn't stop
// it: b is hidden, c is hidden though marked, d is visible, so the place goes from 0, 0 to 0, 2.
TEST_F(TipShowing, TheLookAheadTakesTheFirstShownCellOfTheScreenOnTop) {
    b->setVisible(false);
    c->setVisible(false);
    start(Json::array(
        {homeStep(cell("r.userHome.b", "f"), cell("r.userHome.c", "fm"), cell("r.userHome.d", "f"))}));
    render();
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 2})) << "hidden, hidden, visible: the third";
    EXPECT_EQ(handAt(), (Point{220, 100}));
    EXPECT_TRUE(runner->shown());
    // The search goes forward from the current cell, now the third, so a skipped target that turns
    // up later has no effect.
    c->setVisible(true);
    render();
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 2})) << "the second is never shown";
    EXPECT_EQ(handAt(), (Point{220, 100}));

    // Steps of another screen are passed over whole; a talk without a target counts.
    start(
        Json::array({homeStep(cell("r.userHome.gone", "f")), step("StoreMediator", cell("r.userHome.a", "f")),
                     homeStep(cell("", "tf"), cell("r.userHome.b", "f"))}));
    render();
    // The first step's target is missing. The second names a screen that isn't on top, so it is
    // skipped although its target "a" is visible. The third opens with a talk that has no path,
    // which needs no target and is taken.
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{2, 0}));
    EXPECT_EQ(layerOfOverlay(runner->bubble()), "r");

    // Nothing found: nothing shown, the cell stays.
    start(Json::array({homeStep(cell("r.userHome.gone", "f"), cell("r.userHome.b", "f"))}));
    b->setVisible(false);
    render();
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_TRUE(overlaysDown());
    EXPECT_FALSE(runner->shown());
}

// Separates two jobs of a RENDER_OK: the finder runs on each one and rewrites the cell's path, but
// a cell that is already shown isn't placed again.
TEST_F(TipShowing, TwoRenderOkShowACellOnceAndRunItsFinderOnBoth) {
    auto bagScreen = screen("r", "package");
    auto grid = part(bagScreen, "grid");
    for (int i = 0; i < 20; ++i)
        controlAt(grid, "grid" + std::to_string(i), {20.0 + 40 * (i % 5), 100.0 + 40 * (i / 5)});
    // Three filler records take positions 0 to 2, so the key appended below lies at position 3,
    // which is "grid3" with its centre at x = 20 + 40 * 3 = 140.
    bagOf(40, 3);
    Json list = bag->list();
    list.push_back({{"wid", 77}, {"djid", 87}, {"mc", "旧铜钥匙"}, {"num", 1}});
    bag->setList(list);
    auto script = start(Json::array(
        {step("BackageMediator",
              Json{{"dynamic", true}, {"fun", "getItemIcon"}, {"arg", "旧铜钥匙"}, {"f", true}})}));
    onTop("BackageMediator");
    render();
    // The runner writes into the script object it was handed, so the path it found can be read
    // here.
    const Json& shownCell = (*script)["d"][0]["data"][0];
    EXPECT_EQ(shownCell["btn"], "r.package.grid.grid3");
    EXPECT_EQ(shownCell["dynamic"], true) << "on the first page the cell stays dynamic";
    const Point first = handAt();
    EXPECT_EQ(first, (Point{140, 100}));

    // Removing the first record moves the key from position 3 to 2. The path follows to "grid2",
    // centred at x = 100, while the hand stays at 140.
    list.erase(list.begin());
    bag->setList(list);
    render();
    EXPECT_EQ((*script)["d"][0]["data"][0]["btn"], "r.package.grid.grid2") << "found anew";
    EXPECT_EQ(handAt(), first) << "not shown a second time";
}

// ---- geometry ----

class TipGeometry : public TipRunnerSteps {
  protected:
    // A menu at 1.5 scale, as the home screen opens them, holding the target with
    // its centre at that point of the layer (every coordinate exact in binary).
    std::shared_ptr<rt::SimpleButton> menuTarget(double layerX, double layerY) {
        // Rounds the centre down to a half in the menu's own units, and the menu's offset makes up
        // the rest. For 247: 247 / 1.5 is about 164.67, rounded down to 164.5; 1.5 * 164.5 =
        // 246.75, so the menu starts at 0.25 and the sum is exactly 247.
        const double cx = std::floor(layerX / 1.5 * 2) / 2, cy = std::floor(layerY / 1.5 * 2) / 2;
        auto home = screen("r", "userHome");
        auto menu = part(home, "btnJLm", {layerX - 1.5 * cx, layerY - 1.5 * cy}, 1.5);
        return controlAt(menu, "btnWJ", {cx, cy});
    }
};

// While a cell talks, the hand doesn't point at its target yet: it waits at a fixed place without
// its ring. The two rows sit on either side of the limit, with 246 still unmirrored.
TEST_F(TipGeometry, TheHandIsMirroredRightOf246AndWaitsAtItsTalkPoint) {
    struct Row {
        double x;
        bool mirrored;
        Point waits;
    };
    for (const Row& row : {Row{247, true, {318, 440}}, Row{246, false, {228, 440}}}) {
        SCOPED_TRACE(row.x);
        menuTarget(row.x, 150);
        start(Json::array({homeStep(cell("r.userHome.btnJLm.btnWJ", "tf"))}));
        render();
        EXPECT_DOUBLE_EQ(runner->targetPoint().x, row.x);
        EXPECT_DOUBLE_EQ(runner->targetPoint().y, 150);
        EXPECT_EQ(runner->mirrored(), row.mirrored);
        EXPECT_EQ(handAt(), row.waits);
        EXPECT_FALSE(ringShown());
        EXPECT_EQ(layerOfOverlay(runner->bubble()), "r");
        // Empties the layer so that the next row finds its own "userHome" alone, with no overlays
        // left from this one.
        layerOf("r")->removeChildren();
    }
}

TEST_F(TipGeometry, AMaskTapReachesTheTargetOnlyWithin40Px) {
    menuTarget(160, 200);
    // The second cell is missing and marked "m", so after the advance the guide neither ends nor
    // moves on, and the place can be read as 0, 1.
    start(Json::array({homeStep(cell("r.userHome.btnJLm.btnWJ", "f"), cell("r.userHome.gone", "fm"))}));
    render();
    ASSERT_EQ(layerOfOverlay(runner->mask()), "r");
    // One tap 40 px to the right and one 40 px below. Neither reports a press, which would take
    // the overlays down, so the mask is still up for the tap at 39 px.
    tapAt({200, 200});
    tapAt({160, 240});
    EXPECT_EQ(tapped["btnWJ"], 0) << "40 px away is too far";
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_FALSE(tappable(*find("r.userHome.btnJLm")->parent())) << "the screen waits under the mask";
    tapAt({199, 200});
    EXPECT_EQ(tapped["btnWJ"], 1) << "39 px away reaches it, as a tap of its own";
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
}

// Both targets lie 120 px across and 160 px up from (228, 440), which makes 200 px and half a
// second at that speed. The mirrored hand is drawn waiting at x = 318, yet its travel is expected
// to take the same time.
TEST_F(TipGeometry, AHandTravelsToItsTargetAt400PxASecondThenMasksWithPassThrough) {
    // 200 px from the talk point each, one of them mirrored.
    for (Point target : {Point{108, 280}, Point{348, 280}}) {
        SCOPED_TRACE(target.x);
        menuTarget(target.x, target.y);
        start(Json::array({homeStep(cell("r.userHome.btnJLm.btnWJ", "t"))}));
        render();
        EXPECT_FALSE(runner->mask()->parent()) << "no mask without f";
        // Dismissing the bubble starts the travel. Until the hand arrives no tap is let through,
        // not even one on the target.
        tapBubble();
        EXPECT_FALSE(runner->bubble()->parent());
        EXPECT_TRUE(runner->travelling());
        EXPECT_FALSE(runner->passThrough());
        EXPECT_FALSE(tappable(*find("r.userHome"))) << "the screen's taps are taken for the travel";
        // 492 ms is just short of the 500 ms of the travel; the 92 ms further down bring the total
        // to 584, past its end.
        advance(492);
        EXPECT_TRUE(runner->travelling()) << "half a second it takes";
        EXPECT_FALSE(ringShown());
        advance(92);
        EXPECT_FALSE(runner->travelling());
        EXPECT_EQ(handAt(), target);
        EXPECT_TRUE(ringShown());
        // The cell has no "f", so no mask showed during its talk, but the arrival puts one up all
        // the same.
        EXPECT_EQ(layerOfOverlay(runner->mask()), "r");
        EXPECT_TRUE(runner->passThrough());
        EXPECT_EQ(layer("r").back(), TiShiMediator::HAND);
        layerOf("r")->removeChildren();
    }
}

// ---- presses ----

class TipPresses : public TipRunnerSteps {
  protected:
    void SetUp() override {
        TipRunnerSteps::SetUp();
        home = screen("r", "userHome");
        a = controlAt(home, "a", {40, 100});
        b = controlAt(home, "b", {100, 100});
    }
    std::shared_ptr<rt::MovieClip> home;
    std::shared_ptr<rt::SimpleButton> a, b;
};

// A press is compared with the current cell's target. The wrong control leaves the place alone and
// only takes the overlays down, so the next RENDER_OK can show the same cell again; the right one
// moves the place on.
TEST_F(TipPresses, TheVeryControlAdvancesAnotherTakesTheOverlaysDownUntilTheNextRenderOk) {
    start(Json::array({homeStep(cell("r.userHome.a", "f"), cell("r.userHome.b", "f"))}));
    render();
    press(std::static_pointer_cast<rt::DisplayObject>(b));
    EXPECT_TRUE(overlaysDown());
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_TRUE(tappable(*a)) << "the screen has its taps back";
    render();
    EXPECT_EQ(handAt(), (Point{40, 100})) << "the same cell again";
    press(std::static_pointer_cast<rt::DisplayObject>(a));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    // press() sends no RENDER_OK, so the guide has moved to the second cell without showing it
    // yet.
    EXPECT_FALSE(runner->shown());
}

// The row's centre is (120, 220). (110, 220) lies inside the label, so the label is the event's
// target. (120, 250) is below the row's edge at 240 but within 40 px of the centre, so the tap is
// given to the row itself.
TEST_F(TipPresses, ATapThroughTheMaskArrivesAsTheFingersOwn) {
    auto list = part(home, "mainListMc");
    auto row = part(list, "row_0", {20, 200});
    row->setBox({0, 0, 200, 40});
    auto label = part(row, "nameMc", {80, 5});
    label->setBox({0, 0, 80, 30});
    std::vector<std::string> reached;
    // This listener sends no ON_PRESS, so the first tap doesn't advance the guide and the mask is
    // still up for the second.
    auto heardOnList = list->listen(rt::ev::CLICK, [&](rt::Event& e) {
        reached.push_back(e.targetObject()->name() + ">" + e.currentTargetObject()->name());
    });
    start(Json::array({homeStep(cell("r.userHome.mainListMc.row_0", "f"))}));
    render();
    ASSERT_EQ(runner->targetPoint(), (Point{120, 220}));
    tapAt({110, 220});
    tapAt({120, 250});
    EXPECT_EQ(reached, (std::vector<std::string>{"nameMc>mainListMc", "row_0>mainListMc"}))
        << "the part under the finger, else the target; bubbling to the parents";
}

// Neither a talk without a path nor a scene cell has a control to wait for, so the body of the
// press isn't compared: first a control no cell names, then a plain string.
TEST_F(TipPresses, AnyPressAdvancesATalkOrASceneCell) {
    start(Json::array({homeStep(cell("", "tf"), Json{{"chat", 12}}, cell("r.userHome.b", "f"))}));
    render();
    press(std::static_pointer_cast<rt::DisplayObject>(a));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    render();
    press(Json("whatever"));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 2}));
}

// Nothing is rendered here, so presses count against the current cell even when it isn't shown. A
// body that isn't a display object means no control, which equals a missing target and passes the
// first cell, but differs from "a", which is found.
TEST_F(TipPresses, ABodyThatIsNoDisplayObjectNamesNoControl) {
    start(Json::array({homeStep(cell("r.userHome.gone"), cell("r.userHome.a"), cell("r.userHome.b"))}));
    press(Json(7));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1})) << "a missing target and no control match";
    press(Json{{"btn", "a"}});
    press(std::any());
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1})) << "a target found is no match for no control";
    press(std::static_pointer_cast<rt::DisplayObject>(a));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 2}));
}

TEST_F(TipPresses, WhileAMaskedTalkShowsTheMaskTakesNoTapAndTheBubbleAdvances) {
    start(Json::array({homeStep(cell("", "tf"), cell("r.userHome.b", "f"))}));
    render();
    EXPECT_EQ(layerOfOverlay(runner->mask()), "r");
    EXPECT_FALSE(runner->passThrough());
    // Both taps hit the centre of a control, the second that of the next cell's target. The mask
    // swallows them, since a talk without a path has no target to let them through to.
    tapAt({40, 100});
    tapAt({100, 100});
    EXPECT_TRUE(tapped.empty());
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    const size_t renders = heard->count(GameFacade::RENDER_OK);
    tapBubble();
    EXPECT_EQ(heard->count(GameFacade::RENDER_OK), renders + 1) << "the dismissed bubble redraws";
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    EXPECT_EQ(handAt(), (Point{100, 100})) << "that RENDER_OK shows the next cell";
}

// Passing the last cell drops the script and ends the guide. The flags and goal from SetUp give
// the end nothing to start, so isGuiding stays false.
TEST_F(TipPresses, TheLastCellEndsTheScriptAndTheGuide) {
    start(Json::array({homeStep(cell("r.userHome.a", "f"))}));
    render();
    tapAt({40, 100});
    EXPECT_EQ(tapped["a"], 1);
    EXPECT_EQ(runner->script(), nullptr);
    EXPECT_EQ(runner->currentCell(), nullptr);
    EXPECT_FALSE(guide->isGuiding);
    EXPECT_TRUE(overlaysDown());
    EXPECT_TRUE(tappable(*a));
    // A redraw after the end must not bring the last cell back.
    render();
    EXPECT_TRUE(overlaysDown());
}

// ---- the bag finder ----

class TipBagFinder : public TipRunnerSteps {
  protected:
    // The bag screen shows one page of 20 places in rows of five, with the button that turns the
    // page at (280, 400).
    void SetUp() override {
        TipRunnerSteps::SetUp();
        onTop("BackageMediator");
        auto bagScreen = screen("r", "package");
        next = controlAt(bagScreen, "right_btn", {280, 400});
        auto grid = part(bagScreen, "grid");
        for (int i = 0; i < 20; ++i)
            cells.push_back(
                controlAt(grid, "grid" + std::to_string(i), {20.0 + 40 * (i % 5), 100.0 + 40 * (i / 5)}));
    }
    // A bag with the key at that position among other items.
    void keyAt(int position) {
        // 30 records need two pages of 20. Position -1 matches none of them, which gives a bag
        // without the key.
        Json list = Json::array();
        for (int i = 0; i < 30; ++i)
            list.push_back({{"wid", 9000 + i},
                            {"djid", i == position ? 87 : 31},
                            {"mc", i == position ? "旧铜钥匙" : "小还丹"},
                            {"num", 1}});
        bag->setList(list);
        bag->gs = 40;
    }
    // The cell carries no path of its own. The finder works it out from the item's name and the
    // bag's list, then writes it into the cell.
    static Json finder() {
        return {{"talk", "钥匙在这里"},
                {"f", true},
                {"dynamic", true},
                {"fun", "getItemIcon"},
                {"arg", "旧铜钥匙"}};
    }
    std::shared_ptr<rt::SimpleButton> next;
    std::vector<std::shared_ptr<rt::SimpleButton>> cells;
};

// Position 25 is on the second page: 25 / 20 = 1 page to turn and 25 % 20 = 5, so "grid5". One
// cell that points at the page button is put in before the key's cell, which makes three cells out
// of two.
TEST_F(TipBagFinder, AnItemOnALaterPageTurnsThePagesFirst) {
    keyAt(25);
    auto script = start(Json::array({step("BackageMediator", finder(), cell("r.package.use_btn", "f"))}));
    render();
    const Json& steps = (*script)["d"][0]["data"];
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], (Json{{"f", true}, {"btn", "r.package.right_btn"}}));
    EXPECT_EQ(steps[1]["btn"], "r.package.grid.grid5");
    // Cleared so that the finder doesn't run again once the page has turned; another run would put
    // in one more page turn.
    EXPECT_EQ(steps[1]["dynamic"], false);
    EXPECT_EQ(steps[1]["talk"], "钥匙在这里");
    EXPECT_EQ(steps[2]["btn"], "r.package.use_btn");
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_EQ(handAt(), (Point{280, 400}));
    // The button reports its press and then redraws, so this one tap advances the guide and shows
    // the key's cell.
    tapAt({280, 400});
    EXPECT_EQ(tapped["right_btn"], 1);
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    EXPECT_EQ(layerOfOverlay(runner->bubble()), "r") << "the key's own cell talks";
    EXPECT_EQ(steps.size(), 3u) << "no longer dynamic, found once";
}

// When the finder has no hit the guide stays on its cell, although the next one's target is
// visible and the cell isn't marked "m". It then counts as a cell with a missing target that a
// press of some other control passes.
TEST_F(TipBagFinder, NoSuchItemShowsNothingAndAPressPassesTheCell) {
    keyAt(-1);
    start(Json::array({step("BackageMediator", finder(), cell("r.package.right_btn", "f"))}));
    render();
    EXPECT_TRUE(overlaysDown());
    EXPECT_FALSE(runner->shown());
    press(std::static_pointer_cast<rt::DisplayObject>(cells[0]));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    render();
    EXPECT_EQ(handAt(), (Point{280, 400}));
}

// ---- scene cells ----

class TipScenes : public TipRunnerSteps {};

// Showing a scene cell registers the scene's player and then sends the scene's number. The close
// takes the player down again, moves to the next cell and sends a RENDER_OK that shows it.
TEST_F(TipScenes, ASceneCellPlaysItsSceneAndItsCloseMovesTheGuideOn) {
    start(Json::array({homeStep(Json{{"chat", 12}}, cell("", "tf"), Json{{"chat", 3}})}));
    render();
    auto player = facade().retrieveMediator(SceneChatMediator::NAME);
    ASSERT_TRUE(player);
    EXPECT_TRUE(find("p.SceneChatMediator")) << "the scene plays";
    // A second redraw while the scene plays must not start it over, hence the count of one below.
    render();
    EXPECT_EQ(facade().retrieveMediator(SceneChatMediator::NAME), player) << "registered once";
    EXPECT_EQ(heard->count(ReceiveServerEvent::SCENE_CHAT_START), 1u);
    EXPECT_EQ(heard->last(ReceiveServerEvent::SCENE_CHAT_START), Json(12));

    const size_t renders = heard->count(GameFacade::RENDER_OK);
    facade().sendNotification(ReceiveServerEvent::SCENE_CHAT_CLOSE, Json(1));
    EXPECT_FALSE(facade().hasMediator(SceneChatMediator::NAME));
    EXPECT_EQ(heard->count(GameFacade::RENDER_OK), renders + 1);
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    EXPECT_EQ(layerOfOverlay(runner->bubble()), "r") << "that RENDER_OK shows the next cell";

    // The bubble's own RENDER_OK shows the third cell at once, so scene 3 starts without a
    // render() here.
    tapBubble();
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 2}));
    EXPECT_EQ(heard->last(ReceiveServerEvent::SCENE_CHAT_START), Json(3));
    EXPECT_TRUE(facade().hasMediator(SceneChatMediator::NAME)) << "registered again for the next scene";
    // The close moves the guide on whether its body is 1, as above, or 0. After the last cell that
    // also ends the script.
    facade().sendNotification(ReceiveServerEvent::SCENE_CHAT_CLOSE, Json(0));
    EXPECT_EQ(runner->script(), nullptr) << "the last cell passed";
    EXPECT_FALSE(guide->isGuiding);
}

TEST_F(TipScenes, ACloseWhileNoGuideRunsChangesNothing) {
    start(Json::array({homeStep(Json{{"chat", 12}}, cell("", "tf"))}));
    render();
    // The runner still holds its script; only the model's flag says that no guide runs. The close
    // is then ignored altogether and the player stays registered.
    guide->isGuiding = false;
    const size_t renders = heard->count(GameFacade::RENDER_OK);
    facade().sendNotification(ReceiveServerEvent::SCENE_CHAT_CLOSE, Json(0));
    EXPECT_TRUE(facade().hasMediator(SceneChatMediator::NAME));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_EQ(heard->count(GameFacade::RENDER_OK), renders);
}

// ---- starting, and the taps given back ----

class TipTaps : public TipRunnerSteps {
  protected:
    void SetUp() override {
        TipRunnerSteps::SetUp();
        home = screen("r", "userHome");
        a = controlAt(home, "a", {40, 100});
        b = controlAt(home, "b", {100, 300});
    }
    std::shared_ptr<rt::MovieClip> home;
    std::shared_ptr<rt::SimpleButton> a, b;
};

// The mask covers only the layer of its target, so a pop-up above it can still be tapped. Its
// button doesn't redraw; a RENDER_OK after the press would put the overlays straight back up.
TEST_F(TipTaps, APressOnAHigherLayerGivesTheScreenItsTapsBack) {
    auto popUp = screen("p", "refreshJL");
    popUp->setBox({});
    auto close = controlAt(popUp, "close_btn", {300, 20}, false);
    start(Json::array({homeStep(cell("r.userHome.a", "f"))}));
    render();
    EXPECT_FALSE(tappable(*a));
    EXPECT_TRUE(tappable(*close)) << "the mask lies within its layer";
    tapAt({300, 20});
    EXPECT_EQ(tapped["close_btn"], 1);
    EXPECT_TRUE(overlaysDown());
    EXPECT_TRUE(tappable(*a));
    EXPECT_TRUE(tappable(*b));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
}

// The press comes as a notification and no tap passes through the mask. The mask must still come
// down, because the next cell waits for a hidden target and could leave the screen blocked.
TEST_F(TipTaps, APressWithoutATapThenAMustCellHiddenLeavesTheScreenTappable) {
    start(Json::array({homeStep(cell("r.userHome.a", "f"), cell("r.userHome.b", "fm"))}));
    render();
    EXPECT_FALSE(tappable(*b));
    b->setVisible(false);
    press(std::static_pointer_cast<rt::DisplayObject>(a));
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    render();
    EXPECT_TRUE(overlaysDown()) << "it waits without a mask";
    EXPECT_TRUE(tappable(*a));
}

TEST_F(TipTaps, ANewScriptStopsATravelAndGivesTheTapsBack) {
    start(Json::array({homeStep(cell("r.userHome.a", "t"))}));
    render();
    tapBubble();
    ASSERT_TRUE(runner->travelling());
    EXPECT_FALSE(tappable(*a));
    // The new script arrives in the middle of a travel. It has to cancel the movement as well as
    // clear the overlays, or the old hand would land over the new script.
    start(Json::array({homeStep(cell("r.userHome.b", "tfm"))}));
    EXPECT_FALSE(runner->travelling());
    EXPECT_TRUE(overlaysDown());
    EXPECT_TRUE(tappable(*a));
    // From (228, 440) to (40, 100) is about 389 px, some 970 ms at 400 px a second, so the old
    // travel would have ended within this time.
    advance(1000);
    EXPECT_TRUE(overlaysDown()) << "the stopped travel never arrives";
    render();
    EXPECT_EQ(handAt(), (Point{228, 440}));
}

TEST_F(TipTaps, ATargetGoneWithoutAPressTakesTheOverlaysWithIt) {
    start(Json::array({homeStep(cell("r.userHome.a", "tf"))}));
    render();
    tapBubble();
    ASSERT_TRUE(runner->travelling());
    // The screen replaced by one of the same name, no press reported.
    home->removeFromParent();
    // Checked before a render: the target's leaving the stage is enough to stop the travel and
    // take the overlays down.
    EXPECT_TRUE(overlaysDown());
    EXPECT_FALSE(runner->travelling());
    auto fresh = screen("r", "userHome");
    auto again = controlAt(fresh, "a", {60, 120});
    EXPECT_TRUE(tappable(*again)) << "nothing masks the new screen";
    render();
    // The place in the script survives the change of screen, so the cell is looked up again by its
    // path and starts over with its talk.
    EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_EQ(layerOfOverlay(runner->bubble()), "r") << "the cell shows anew on the new screen";
    EXPECT_EQ(runner->targetPoint(), (Point{60, 120}));
}

// Once removed, the runner hears no more notifications, so it must clear its mask as it goes;
// otherwise the mask would go on taking the screen's taps.
TEST_F(TipTaps, TheRunnersRemovalTakesItsOverlaysAndGivesTheTapsBack) {
    start(Json::array({homeStep(cell("r.userHome.a", "f"))}));
    render();
    EXPECT_FALSE(tappable(*a));
    facade().removeMediator(TiShiMediator::NAME);
    EXPECT_TRUE(overlaysDown());
    EXPECT_TRUE(tappable(*a));
    tapAt({40, 100});
    EXPECT_EQ(tapped["a"], 1);
}

// The cell has no path, so no lookup has recorded a layer to use. The overlays then go on "r",
// even with a pop-up open on "p".
TEST_F(TipTaps, AScriptsFirstTalkBeforeAnyLookupGoesOnTheScreensLayer) {
    screen("p", "usetool");
    start(Json::array({homeStep(cell("", "tf"))}));
    render();
    EXPECT_EQ(layerOfOverlay(runner->bubble()), "r");
    EXPECT_EQ(layerOfOverlay(runner->mask()), "r");
    EXPECT_EQ(layer("r").back(), TiShiMediator::BUBBLE);
}

// One script has a step without cells, the other no steps at all. Both end on the start itself,
// without a RENDER_OK. start() sets isGuiding each time, so the false comes from the runner.
TEST_F(TipTaps, AScriptWithoutACellEndsAtOnce) {
    start(Json::array({homeStep()}));
    EXPECT_FALSE(guide->isGuiding);
    EXPECT_EQ(runner->script(), nullptr);
    start(Json::array());
    EXPECT_FALSE(guide->isGuiding);
}

// The bodies cover an empty one, plain JSON values, a shared value that is no object, a "d" that
// is no list and a null script. Each must leave both the script and the place in it, here the
// second cell, so that the guide resumes there.
TEST_F(TipTaps, ABodyThatIsNoScriptLeavesTheRunningScript) {
    auto running = start(Json::array({homeStep(cell("r.userHome.a", "f"), cell("r.userHome.b", "f"))}));
    render();
    press(std::static_pointer_cast<rt::DisplayObject>(a));
    for (std::any body : {std::any(), std::any(Json("start tishi")), std::any(Json{{"d", 1}}),
                          std::any(std::make_shared<Json>(Json::array())),
                          std::any(std::make_shared<Json>(Json{{"d", "x"}})), std::any(GuideScript())}) {
        facade().sendNotification(GameFacade::START_TISHI, body);
        EXPECT_EQ(runner->script(), running);
        EXPECT_EQ(at(), (std::pair<size_t, size_t>{0, 1}));
    }
    render();
    EXPECT_EQ(handAt(), (Point{100, 300}));
}
