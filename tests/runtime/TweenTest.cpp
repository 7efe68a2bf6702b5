/*
 * Checks the easing curves and the tweens that use them to move a display object's properties.
 * Tween::to and Tween::from register a tween, and the loop then moves it forward on frame ticks,
 * writing the values before it calls onUpdate and, at the end, onComplete. A virtual clock drives
 * the loop, with ticks falling at 83, 166, 250 ms and so on, twelve in a second. Tweens can be
 * ended early one by one, by target, by domain or all at once, and ending them this way calls no
 * callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "rt/Domain.h"
#include "rt/Loop.h"
#include "rt/Tween.h"
#include "rt/testing/VirtualClock.h"

using namespace rt;

namespace {

constexpr double kEps = 1e-9;

// An easing function takes the time, start value, change and duration; these arguments reduce it
// to a plain curve from 0 to 1.
double ease(const char* name, double p) {
    return easing(name)(p, 0, 1, 1);
}

} // namespace

TEST(TwEasing, EveryCurveStartsAtZeroAndEndsAtOne) {
    const char* curves[] = {"Sine", "Quad", "Cubic", "Quart",   "Quint",
                            "Expo", "Circ", "Back",  "Elastic", "Bounce"};
    for (const char* curve : curves) {
        for (const char* form : {"easeIn", "easeOut", "easeInOut"}) {
            const std::string name = std::string(form) + curve;
            EXPECT_NEAR(ease(name.c_str(), 0), 0, kEps) << name;
            EXPECT_NEAR(ease(name.c_str(), 1), 1, kEps) << name;
        }
    }
}

TEST(TwEasing, Midpoints) {
    // The InOut forms are tested at 0.25 because at 0.5 they only show the crossing point. There
    // each half runs at double speed and half height: easeInOutCubic gives 0.5 * 0.5^3 = 0.0625.
    // An unknown name falls back to the linear curve.
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        double p, want;
    } cases[] = {
        {"easeInSine", 0.5, 1 - std::cos(pi / 4)},
        {"easeOutSine", 0.5, std::sin(pi / 4)},
        {"easeInOutSine", 0.25, (1 - std::cos(pi / 4)) / 2},
        {"easeInQuad", 0.5, 0.25},
        {"easeOutQuad", 0.5, 0.75},
        {"easeInOutCubic", 0.25, 0.0625},
        {"easeOutQuart", 0.5, 1 - 0.0625},
        {"easeInQuint", 0.5, 0.03125},
        {"easeInExpo", 0.5, 0.03125},
        {"easeInCirc", 0.5, 1 - std::sqrt(0.75)},
        {"easeInBack", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"easeInOutBack", 0.5, 0.5},
        {"easeInOutBack", 0.25, 0.5 * (0.25 * (3.5949095 * 0.5 - 2.5949095))},
        {"easeInOutElastic", 0.5, 0.5},
        {"easeInOutElastic", 0.25, -0.5 * std::pow(2, -5) * std::sin((-0.5 - 0.1125) * 2 * pi / 0.45)},
        {"easeOutElastic", 0.5, std::pow(2, -5) * std::sin((0.5 - 0.075) * 2 * pi / 0.3) + 1},
        {"easeOutBounce", 0.5, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
        {"easeInBounce", 0.5, 1 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)},
        {"linear", 0.3, 0.3},
        {"noSuchCurve", 0.3, 0.3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ease(c.name, c.p), c.want, kEps) << c.name;
    // Scaled to start, change and duration.
    EXPECT_NEAR(easing("easeInQuad")(5, 10, 20, 10), 15, kEps);
    // Back overshoots below the start on the way in.
    EXPECT_LT(ease("easeInBack", 0.2), 0);
}

// The clock scope is built before the object and lives as long as the test, so tweens started in a
// test run on virtual time.
class TwTween : public ::testing::Test {
  protected:
    VirtualClockScope clock;
    std::shared_ptr<DisplayObject> obj = std::make_shared<DisplayObject>();
};

TEST_F(TwTween, ValuesFollowTheClockOnFrameTicksAndEndExactly) {
    std::vector<std::pair<double, double>> seen; // time, x
    bool completed = false;
    double xAtComplete = -1;
    // Designated initialisers must follow the order in which the fields are declared, so a new
    // option has to go in its place and not simply at the end.
    Tween::to(obj, {.to = {{Prop::X, 100}, {Prop::Alpha, 0}},
                    .durationMs = 1000,
                    .onComplete =
                        [&] {
                            completed = true;
                            xAtComplete = obj->x();
                        },
                    .onUpdate = [&] { seen.emplace_back(Loop::instance().getTimer(), obj->x()); }});
    EXPECT_EQ(obj->x(), 0); // nothing moves before a tick
    Loop::instance().advance(500);
    ASSERT_FALSE(seen.empty());
    // 100 px in 1000 ms is a tenth of the time, so each recorded x can be checked against the tick
    // it was seen on.
    for (auto [t, x] : seen)
        EXPECT_NEAR(x, t / 10, kEps) << t;
    EXPECT_NEAR(obj->alpha(), 1 - seen.back().first / 1000, kEps);
    EXPECT_FALSE(completed);
    Loop::instance().advance(600);
    EXPECT_TRUE(completed);
    // Compared without a tolerance: the last tick must land on the target value itself, and must
    // do so before onComplete reads it.
    EXPECT_EQ(xAtComplete, 100);
    EXPECT_EQ(obj->alpha(), 0);
    EXPECT_EQ(seen.back().second, 100);
    EXPECT_EQ(seen.back().first, 1000); // the frame at 1000 ms ends it
    // The tick that ends the tween also calls onUpdate, and the one after it, within the 1100 ms,
    // no longer does.
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(Tween::running(), 0u);
}

TEST_F(TwTween, EasedValuesAndEveryProperty) {
    Tween::to(obj, {.to = {{Prop::Y, 80}, {Prop::ScaleX, 2}, {Prop::ScaleY, 3}, {Prop::Rotation, 90}},
                    .durationMs = 1000,
                    .ease = "easeInSine"});
    Loop::instance().advance(500);
    // The sine curve at the halfway point gives about 23.4 of the 80.
    EXPECT_NEAR(obj->y(), 80 * (1 - std::cos(std::numbers::pi / 4)), kEps);
    Loop::instance().advance(500);
    EXPECT_EQ(obj->y(), 80);
    EXPECT_EQ(obj->scaleX(), 2);
    EXPECT_EQ(obj->scaleY(), 3);
    EXPECT_EQ(obj->rotation(), 90);
}

TEST_F(TwTween, DelayHoldsAndStartValuesAreReadWhenItEnds) {
    Tween::to(obj, {.to = {{Prop::X, 100}}, .durationMs = 500, .delayMs = 500});
    Loop::instance().advance(300);
    // Had the start value been read when the tween was made, the move to 20 would be lost and x
    // would run from 0.
    obj->setX(20); // moved during the delay: the tween starts from here
    Loop::instance().advance(200);
    EXPECT_EQ(obj->x(), 20);
    Loop::instance().advance(83); // frame at 583
    // The delay ended at 500, so the frame at 583 is 83 ms into a run of 500, which gives about
    // 33.3.
    EXPECT_NEAR(obj->x(), 20 + 80 * 83.0 / 500, kEps);
    Loop::instance().advance(500);
    EXPECT_EQ(obj->x(), 100);
}

TEST_F(TwTween, FromShowsItsValuesAtOnceAndEndsAtTheCurrentOnes) {
    obj->moveTo(50, 60);
    // Here the values under "to" are where the object starts, and the current ones are kept as the
    // goal. They show even while the delay runs, so the object does not appear in its final place
    // first.
    Tween::from(obj, {.to = {{Prop::X, 0}, {Prop::Alpha, 0}}, .durationMs = 1000, .delayMs = 1000});
    EXPECT_EQ(obj->x(), 0);
    EXPECT_EQ(obj->alpha(), 0);
    Loop::instance().advance(1500);
    EXPECT_NEAR(obj->x(), 25, 1);
    Loop::instance().advance(500);
    EXPECT_EQ(obj->x(), 50);
    // A property that is not listed keeps its value.
    EXPECT_EQ(obj->y(), 60);
    EXPECT_EQ(obj->alpha(), 1);
}

TEST_F(TwTween, ZeroDurationEndsOnTheNextTick) {
    int done = 0;
    // No duration is given. The tween still waits for a tick, so its callback does not run inside
    // the call that makes it.
    Tween::to(obj, {.to = {{Prop::X, 7}}, .onComplete = [&] { ++done; }});
    EXPECT_EQ(obj->x(), 0);
    Loop::instance().advance(100);
    EXPECT_EQ(obj->x(), 7);
    EXPECT_EQ(done, 1);
}

TEST_F(TwTween, KillStopsWhereItIsWithoutCallbacks) {
    auto other = std::make_shared<DisplayObject>();
    int calls = 0;
    auto a = Tween::to(obj, {.to = {{Prop::X, 100}}, .durationMs = 1000, .onComplete = [&] { ++calls; }});
    auto b = Tween::to(obj, {.to = {{Prop::Y, 100}}, .durationMs = 1000, .onComplete = [&] { ++calls; }});
    auto c = Tween::to(other, {.to = {{Prop::X, 100}}, .durationMs = 1000});
    Loop::instance().advance(500);
    const double x = obj->x();
    Tween::killTweensOf(obj.get());
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(b->active());
    // A killed tween lets go of its target, although the handle itself remains usable.
    EXPECT_EQ(a->target(), nullptr);
    EXPECT_TRUE(c->active());
    EXPECT_EQ(c->target(), other.get());
    EXPECT_EQ(Tween::running(), 1u);
    Loop::instance().advance(1000);
    // Both tweens of the object end where they were, without jumping to the final value, while the
    // one on the other object runs to its end.
    EXPECT_EQ(obj->x(), x);
    EXPECT_EQ(other->x(), 100);
    EXPECT_EQ(calls, 0);
}

TEST_F(TwTween, KillAllAndKillOfOneHandle) {
    auto other = std::make_shared<DisplayObject>();
    auto a = Tween::to(obj, {.to = {{Prop::X, 100}}, .durationMs = 1000});
    // The handle is thrown away on purpose: the count below shows that a tween keeps running
    // without one.
    Tween::to(other, {.to = {{Prop::X, 100}}, .durationMs = 1000});
    a->kill();
    EXPECT_EQ(Tween::running(), 1u);
    Tween::to(obj, {.to = {{Prop::Y, 100}}, .durationMs = 1000});
    Tween::killAll();
    EXPECT_EQ(Tween::running(), 0u);
    Loop::instance().advance(2000);
    // Nothing was advanced before the kill, so no value has moved.
    EXPECT_EQ(obj->x(), 0);
    EXPECT_EQ(obj->y(), 0);
    EXPECT_EQ(other->x(), 0);
}

TEST_F(TwTween, CallbacksMayKillAndStartTweensOfTheirOwnObject) {
    std::vector<std::string> order;
    // A kills its own tween from its update: no complete follows.
    std::shared_ptr<Tween> self;
    // The update callback reads self by reference, and self is set only when the call returns.
    // That works because no update runs before the next tick.
    self = Tween::to(obj, {.to = {{Prop::Alpha, 0}},
                           .durationMs = 1000,
                           .onComplete = [&] { order.push_back("self complete"); },
                           .onUpdate =
                               [&] {
                                   order.push_back("self update");
                                   self->kill();
                               }});
    // B completes and chains a second tween on the same object, which starts from
    // B's final value and waits for the next tick; it also kills C.
    auto c = Tween::to(obj, {.to = {{Prop::Y, 50}}, .durationMs = 1000});
    Tween::to(obj, {.to = {{Prop::X, 10}}, .durationMs = 250, .onComplete = [&] {
                        order.push_back("b complete");
                        // The kill must come before the new tween is made, or it would end that
                        // one too.
                        Tween::killTweensOf(obj.get());
                        Tween::to(obj, {.to = {{Prop::X, 20}},
                                        .durationMs = 250,
                                        .onComplete = [&] { order.push_back("chain complete"); },
                                        .onUpdate = [&] { order.push_back("chain update"); }});
                    }});
    Loop::instance().advance(250);
    // The first entry comes at 83 and the second at 250. The chained tween adds none, because it
    // does not run on the tick that created it.
    EXPECT_EQ(order, (std::vector<std::string>{"self update", "b complete"}));
    EXPECT_FALSE(c->active());
    const double y = obj->y();
    Loop::instance().advance(500);
    EXPECT_EQ(obj->x(), 20);
    EXPECT_EQ(obj->y(), y);
    EXPECT_EQ(order.back(), "chain complete");
    // The tween killed itself at 83, so the later ticks must not call it again.
    EXPECT_EQ(std::count(order.begin(), order.end(), "self update"), 1);
}

TEST_F(TwTween, CompletionsOnOneTickRunInStartOrderAfterFinalValues) {
    auto other = std::make_shared<DisplayObject>();
    std::vector<std::string> order;
    Tween::to(obj, {.to = {{Prop::X, 1}},
                    .durationMs = 100,
                    .onComplete = [&] { order.push_back("a x=" + std::to_string(int(obj->x()))); },
                    .onUpdate = [&] { order.push_back("a update"); }});
    Tween::to(other, {.to = {{Prop::X, 2}}, .durationMs = 150, .onComplete = [&] {
                          order.push_back("b x=" + std::to_string(int(other->x())));
                      }});
    // Covers the ticks at 83 and 166. Both tweens, of 100 and 150 ms, are past their end at the
    // second tick, so both complete there, and the one started first goes first.
    Loop::instance().advance(166);
    EXPECT_EQ(order, (std::vector<std::string>{"a update", "a update", "a x=1", "b x=2"}));
}

TEST_F(TwTween, KeepsItsTargetOnlyWhileRunning) {
    std::weak_ptr<DisplayObject> weak = obj;
    auto t = Tween::to(obj, {.to = {{Prop::X, 100}}, .durationMs = 500});
    // Drops the test's own reference, which leaves the running tween as the only owner.
    obj.reset();
    Loop::instance().advance(250);
    EXPECT_FALSE(weak.expired());
    Loop::instance().advance(250);
    EXPECT_TRUE(weak.expired());
    // The handle is still held here, so it must not be what keeps the object alive.
    EXPECT_FALSE(t->active());
    EXPECT_EQ(t->target(), nullptr);

    // A null target still gives a handle that can be asked, but one that was never active.
    auto none = Tween::to(nullptr, {.to = {{Prop::X, 1}}, .durationMs = 100});
    EXPECT_FALSE(none->active());
}

TEST_F(TwTween, BelongsToItsDomain) {
    const DomainId module = newDomain();
    DomainId seenIn = -1;
    auto other = std::make_shared<DisplayObject>();
    std::shared_ptr<Tween> own, theirs;
    {
        DomainScope scope(module);
        // The tween belongs to the domain that is current when it is made, and its callbacks run
        // in that domain even though the scope has closed by then.
        theirs = Tween::to(
            obj, {.to = {{Prop::X, 100}}, .durationMs = 100, .onUpdate = [&] { seenIn = currentDomain(); }});
    }
    own = Tween::to(other, {.to = {{Prop::X, 100}}, .durationMs = 1000});
    EXPECT_EQ(theirs->domain(), module);
    // Only the tick at 83 falls in this span, so the tween of 100 ms is still running when its
    // domain is dropped.
    Loop::instance().advance(90);
    EXPECT_EQ(seenIn, module);
    // The loop must put the caller's domain back after the callback.
    EXPECT_EQ(currentDomain(), 0);

    dropDomain(module);
    EXPECT_FALSE(theirs->active());
    EXPECT_TRUE(own->active());
}

TEST_F(TwTween, KillAllOfADomainLeavesTheOthers) {
    const DomainId module = newDomain();
    auto other = std::make_shared<DisplayObject>();
    std::shared_ptr<Tween> theirs;
    {
        DomainScope scope(module);
        theirs = Tween::to(obj, {.to = {{Prop::X, 100}}, .durationMs = 1000});
    }
    auto own = Tween::to(other, {.to = {{Prop::X, 100}}, .durationMs = 1000});
    // Ends the tween made inside the scope before its first tick, which is why its object stays at
    // 0 below.
    Tween::killDomain(module);
    EXPECT_FALSE(theirs->active());
    EXPECT_TRUE(own->active());
    Loop::instance().advance(1000);
    EXPECT_EQ(obj->x(), 0);
    EXPECT_EQ(other->x(), 100);
}
