/*
 * Checks how the one shared stage finds the object under a point and turns taps, finger moves and
 * focus changes into events. The helpers build named objects, and the tests compare those names,
 * taken straight from a hit or from log lines that listeners write. A finger is played as press,
 * then moves, then release, and the target is looked up again at each step. Children, size and
 * focus are state of the single stage, not of a test's own object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/TextField.h"

using namespace rt;

namespace {

// Hands out shared ownership, so the test's own pointer keeps the object alive after it is taken
// off the stage.
template <class T = Sprite> std::shared_ptr<T> named(const std::string& name) {
    auto o = std::make_shared<T>();
    o->setName(name);
    return o;
}

// A sprite with a filled rectangle that catches taps.
std::shared_ptr<Sprite> pad(const std::string& name, double x, double y, double w, double h) {
    auto s = named(name);
    s->graphics.beginFill(0x00ff00);
    s->graphics.drawRect(0, 0, w, h);
    // The rectangle starts at the local origin and the object itself is moved, so a child's x and
    // y count from its parent: "hole" at 10,10 inside "overlay" at 0,200 covers 10..20 across and
    // 210..220 down.
    s->moveTo(x, y);
    return s;
}

std::string nameAt(double x, double y) {
    auto* o = Stage::instance().objectUnderPoint(x, y);
    // The dash means that nothing was hit, which stays distinct from hitting an object whose name
    // is empty.
    return o ? o->name() : "-";
}

} // namespace

TEST(DisplayStage, OneStageWithASettableSize) {
    auto& stage = Stage::instance();
    EXPECT_EQ(&stage, Stage::shared().get());
    EXPECT_EQ(320, stage.stageWidth());
    EXPECT_EQ(480, stage.stageHeight());
    EXPECT_EQ(12, stage.frameRate());
    stage.setSize(800, 600);
    EXPECT_EQ(800, stage.stageWidth());
    EXPECT_EQ(600, stage.stageHeight());
}

TEST(DisplayStage, ObjectUnderPointFindsTheTopmostThatTakesThePointer) {
    auto& stage = Stage::instance();
    auto low = pad("low", 0, 0, 100, 100);
    auto high = pad("high", 50, 50, 100, 100);
    stage.addChild(low);
    stage.addChild(high);

    // A container whose art is a shape: the shape's area belongs to it.
    auto button = named("button");
    auto art = named<Shape>("art");
    art->graphics.beginFill(0);
    art->graphics.drawRect(0, 0, 20, 20);
    button->addChild(art);
    button->moveTo(200, 0);
    stage.addChild(button);

    // A clip with children that do not take the pointer one by one.
    auto closed = pad("closed", 200, 100, 40, 40);
    // "inner" covers 200..210 by 100..110 on the stage, so the point 205,105 lies on it, yet the
    // answer has to be its parent.
    closed->setMouseChildren(false);
    closed->addChild(pad("inner", 0, 0, 10, 10));
    stage.addChild(closed);

    // An overlay that lets taps through its own area but not through its child.
    auto overlay = pad("overlay", 0, 200, 100, 100);
    overlay->setMouseEnabled(false);
    overlay->addChild(pad("hole", 10, 10, 10, 10));
    auto under = pad("under", 0, 200, 100, 100);
    // Index 0 puts "under" below everything added so far, so it can only be found if the overlay
    // really lets the point through.
    stage.addChildAt(under, 0);
    stage.addChild(overlay);

    auto hidden = pad("hidden", 0, 400, 50, 50);
    stage.addChildAt(pad("belowHidden", 0, 400, 50, 50), 0);
    stage.addChild(hidden);
    // The hidden pad lies exactly over "belowHidden"; an invisible object must not shield what is
    // beneath it.
    hidden->setVisible(false);

    // A masked pad shows and hits only inside its mask.
    auto masked = pad("masked", 150, 300, 100, 100);
    auto mask = pad("mask", 150, 300, 10, 10);
    masked->setMask(mask);
    stage.addChild(masked);
    // The mask is added last and so lies above the masked pad, but 155,305 must still answer
    // "masked": a mask takes no hits for itself.
    stage.addChild(mask);

    // Mirrored: covers 280..300 across.
    auto mirrored = pad("mirrored", 300, 0, 20, 20);
    // Scaling by -1 flips the pad about its own x of 300, so local 0..20 lands on 300 down to 280,
    // and 305 is outside.
    mirrored->setScaleX(-1);
    stage.addChild(mirrored);

    struct Case {
        double x, y;
        std::string name;
    };
    // At 60,60 both "low" and "high" match and the later child wins. The far edge is outside:
    // "high" spans 50..150, so 149,149 hits and 150,150 does not. The point 200,350 is within the
    // masked pad but beyond its mask, which ends at 160,310.
    const std::vector<Case> cases = {
        {10, 10, "low"},          {60, 60, "high"},     {149, 149, "high"}, {150, 150, "-"},
        {205, 5, "button"},       {205, 105, "closed"}, {50, 250, "under"}, {12, 212, "hole"},
        {10, 410, "belowHidden"}, {155, 305, "masked"}, {200, 350, "-"},    {300, 470, "-"},
        {285, 5, "mirrored"},     {305, 5, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, nameAt(c.x, c.y)) << c.x << "," << c.y;
}

TEST(DisplayStage, TapSendsDownUpAndClickThatBubble) {
    auto& stage = Stage::instance();
    auto panel = pad("panel", 10, 10, 200, 200);
    auto btn = pad("btn", 20, 20, 30, 30);
    // The button's place adds to the panel's, so it covers 30..60 on the stage and the tap at
    // 35,35 falls on it.
    panel->addChild(btn);
    stage.addChild(panel);
    // The handlers keep a reference to the log, so it is declared before the listener handles and
    // outlives them.
    std::vector<std::string> log;
    Listeners ls;
    for (const char* type : {ev::MOUSE_DOWN, ev::MOUSE_UP, ev::CLICK}) {
        ls += panel->listen(type, [&log](Event& e) {
            // The cast is unchecked, so this handler may only be attached to event types that are
            // sent as a MouseEvent.
            auto& m = static_cast<MouseEvent&>(e);
            log.push_back(e.type() + ":" + e.targetObject()->name() + "@" + std::to_string(int(m.stageX)) +
                          "," + std::to_string(int(m.stageY)));
        });
    }
    EXPECT_EQ(btn.get(), stage.tap(35, 35));
    EXPECT_EQ((std::vector<std::string>{"mouseDown:btn@35,35", "mouseUp:btn@35,35", "click:btn@35,35"}), log);

    log.clear();
    // The panel ends at 210, so this tap has no target: it returns null and no listener on the
    // panel runs.
    EXPECT_EQ(nullptr, stage.tap(300, 300));
    EXPECT_TRUE(log.empty());
}

TEST(DisplayStage, AFingerPressesMovesAndReleasesWhereItIs) {
    auto& stage = Stage::instance();
    auto a = pad("a", 0, 0, 50, 50);
    auto b = pad("b", 100, 0, 50, 50);
    stage.addChild(a);
    stage.addChild(b);
    std::vector<std::string> log;
    Listeners ls;
    for (const char* type : {ev::MOUSE_DOWN, ev::MOUSE_MOVE, ev::MOUSE_UP, ev::CLICK})
        ls += stage.listen(type, [&log](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            log.push_back(e.type() + ":" + e.targetObject()->name() + "@" + std::to_string(int(m.stageX)));
        });
    stage.move(10, 10); // not touching: nothing
    EXPECT_FALSE(stage.pointerDown());
    stage.press(10, 10);
    EXPECT_TRUE(stage.pointerDown());
    // No button is held to the first target: the move and the release go to "b", which is under
    // the finger now. A click needs press and release on the same object, so none follows.
    stage.move(120, 10);
    EXPECT_EQ(stage.pointer().x, 120);
    stage.release(120, 10);
    EXPECT_EQ((std::vector<std::string>{"mouseDown:a@10", "mouseMove:b@120", "mouseUp:b@120"}), log)
        << "a release elsewhere is no tap";
    EXPECT_FALSE(stage.pointerDown());

    log.clear();
    stage.press(110, 10);
    // The stage has no name, which is why the expected entry reads "mouseMove:@300" with nothing
    // before the at sign. Straying off "b" does not spoil the click, since the release comes back
    // to it.
    stage.move(300, 300); // over nothing: the stage hears it
    stage.move(130, 10);
    stage.release(130, 10);
    stage.release(130, 10); // released once only
    EXPECT_EQ((std::vector<std::string>{"mouseDown:b@110", "mouseMove:@300", "mouseMove:b@130",
                                        "mouseUp:b@130", "click:b@130"}),
              log);

    log.clear();
    stage.press(10, 10);
    // The release goes to the stage itself at the last known position, x 10, and makes no click
    // even though "a" is still there.
    stage.releaseOutside();
    EXPECT_EQ((std::vector<std::string>{"mouseDown:a@10", "mouseUp:@10"}), log);
}

TEST(DisplayStage, TargetLeavingTheStageOnPressGetsNoClick) {
    auto& stage = Stage::instance();
    auto btn = pad("btn", 0, 0, 30, 30);
    stage.addChild(btn);
    std::vector<std::string> log;
    Listener d = btn->listen(ev::MOUSE_DOWN, [&](Event&) {
        log.push_back("down");
        // The local pointer still owns the button here, so removing it from inside its own handler
        // does not destroy it.
        btn->removeFromParent();
    });
    Listener c = btn->listen(ev::CLICK, [&](Event&) { log.push_back("click"); });
    stage.tap(5, 5);
    EXPECT_EQ((std::vector<std::string>{"down"}), log);
}

TEST(DisplayStage, TapOnAnInputFieldFocusesIt) {
    auto& stage = Stage::instance();
    auto input = named<TextField>("input");
    input->setType(TextType::Input);
    input->setBox({0, 0, 100, 20});
    auto label = named<TextField>("label");
    label->setBox({0, 0, 100, 20});
    // Moves the label to 50..70 down, clear of the input at 0..20, so each tap below reaches just
    // one field.
    label->setY(50);
    stage.addChild(input);
    stage.addChild(label);
    std::vector<std::string> log;
    Listener in = input->listen(ev::FOCUS_IN, [&](Event&) { log.push_back("in"); });
    Listener out = input->listen(ev::FOCUS_OUT, [&](Event&) { log.push_back("out"); });

    stage.tap(5, 55);
    EXPECT_EQ(nullptr, stage.focus());
    stage.tap(5, 5);
    EXPECT_EQ(input.get(), stage.focus());
    // Dropping the focus from code must send FOCUS_OUT just as a tap sends FOCUS_IN; the tap on
    // the label added nothing to the log.
    stage.setFocus(nullptr);
    EXPECT_EQ((std::vector<std::string>{"in", "out"}), log);

    stage.tap(5, 5);
    input->removeFromParent(); // a field off the stage holds no focus
    EXPECT_EQ(nullptr, stage.focus());
    stage.addChild(input);
    stage.tap(5, 5);
    // The field is focused and on the stage at this point, so reset has both a focus and children
    // to clear.
    stage.reset();
    EXPECT_EQ(nullptr, stage.focus());
    EXPECT_EQ(0, stage.numChildren());
}
