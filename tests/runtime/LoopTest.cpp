/*
 * Drives the single rt::Loop and checks the order and the instants at which posted tasks, timers,
 * intervals and frames run. On the virtual clock time moves only when a test advances or runs the
 * loop, so callbacks can log "name@ms" and the log is compared exactly. Scheduling returns a
 * handle that owns the task, so a test must hold the handle for as long as the task should be able
 * to run. The loop outlives each test, so clock, frame ticking and hooks are reset around it. The
 * real-clock tests check bounds instead of exact times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/Domain.h"
#include "rt/Loop.h"

namespace {

class LoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.useVirtualClock();
        loop.setFrameTicking(false);
    }

    // Hooks may capture the fixture or a test's locals, and the loop lives on after both, so all
    // three slots are emptied.
    void TearDown() override {
        for (int order = 0; order < 3; ++order)
            loop.setFrameHook(order, nullptr);
    }

    // Records "name@ms" for each call.
    std::function<void()> note(const std::string& name) {
        // The time is read when the callback runs, not when it is made. The cast drops the
        // fraction, so a call at 83.5 is logged as 83.
        return
            [this, name] { log.push_back(name + "@" + std::to_string(static_cast<int>(loop.getTimer()))); };
    }

    void hookFrames() {
        loop.setFrameHook(0, note("display"));
        loop.setFrameHook(1, note("tweens"));
        loop.setFrameHook(2, note("paint"));
    }

    rt::Loop& loop = rt::Loop::instance();
    std::vector<std::string> log;
};

// At 83 "a" runs before "b" because it was created first, and the task it posts runs before the
// next timer. "createdByC" is made at 50 with 33 to go, so it is due at 83 too but comes after
// "b". The frame hooks follow the timers. "e" comes last since 83.5 is a later instant, although
// its log entry also says 83.
TEST_F(LoopTest, OneInstantRunsPostedThenTimersByDueAndCreationThenFrameThenTweens) {
    hookFrames();
    loop.setFrameTicking(true); // frame 1 due at 83
    // Also takes the handles made inside callbacks; as locals there they would die at once and
    // cancel their tasks.
    std::vector<rt::TaskHandle> keep;
    keep.push_back(loop.setTimeout(
        [&] {
            note("a")();
            keep.push_back(loop.post(note("postedByA")));
        },
        83));
    keep.push_back(loop.setTimeout(note("b"), 83));
    keep.push_back(loop.setTimeout(
        [&] {
            note("c")();
            keep.push_back(loop.setTimeout(note("createdByC"), 33)); // also due at 83
        },
        50));
    keep.push_back(loop.setTimeout(note("e"), 83.5));

    loop.advance(100);

    const std::vector<std::string> expected = {"c@50",      "a@83",          "postedByA@83",
                                               "b@83",      "createdByC@83", "display@83",
                                               "tweens@83", "paint@83",      "e@83"};
    EXPECT_EQ(log, expected);
}

TEST_F(LoopTest, PostedTasksRunOnTheNextTurnBeforeTimersDueNow) {
    auto timer = loop.setTimeout(note("timeout"), 0);
    auto task = loop.post(note("posted"));
    EXPECT_TRUE(log.empty()) << "a post never runs on the caller's stack";
    loop.runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"posted@0", "timeout@0"}));
    EXPECT_FALSE(task.pending());
}

TEST_F(LoopTest, TaskPostedByATaskRunsInTheSameRunPending) {
    std::vector<rt::TaskHandle> keep;
    keep.push_back(loop.post([&] {
        note("first")();
        keep.push_back(loop.post(note("second")));
        // The new task has not run yet: posting from inside a task only queues it.
        EXPECT_EQ(log.size(), 1u);
    }));
    loop.runPending();
    EXPECT_EQ(log, (std::vector<std::string>{"first@0", "second@0"}));
}

TEST_F(LoopTest, DestroyedHandlesNeverRun) {
    {
        // These three handles die at the end of the block, before the loop has run any of their
        // tasks.
        auto timer = loop.setTimeout(note("timeout"), 10);
        auto interval = loop.setInterval(note("interval"), 10);
        auto task = loop.post(note("posted"));
        EXPECT_TRUE(timer.pending());
    }
    rt::TaskHandle reset = loop.setTimeout(note("reset"), 10);
    reset.reset();
    rt::TaskHandle movedOver = loop.setTimeout(note("movedOver"), 10);
    // Assigning over a handle cancels the task it held, so only the replacement is left.
    movedOver = loop.setTimeout(note("replacement"), 10);
    loop.advance(50);
    EXPECT_EQ(log, (std::vector<std::string>{"replacement@10"}));
}

TEST_F(LoopTest, CancelInsideACallbackStopsATimerDueAtTheSameInstant) {
    // Declared before the first timer so that its callback can capture it. Both timers are due at
    // 10, and the first runs first because it was created first.
    rt::TaskHandle second;
    auto first = loop.setTimeout(
        [&] {
            note("first")();
            second.reset();
        },
        10);
    second = loop.setTimeout(note("second"), 10);
    loop.advance(20);
    EXPECT_EQ(log, (std::vector<std::string>{"first@10"}));
}

TEST_F(LoopTest, IntervalCancellingItselfStops) {
    // Declared ahead of the call so that the callback can reset its own handle while it is
    // running.
    rt::TaskHandle interval;
    int runs = 0;
    interval = loop.setInterval(
        [&] {
            if (++runs == 3) interval.reset();
        },
        10);
    loop.advance(100);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(interval.pending());
}

TEST_F(LoopTest, IntervalKeepsItsGridWhateverTheSteps) {
    auto interval = loop.setInterval(note("i"), 30);
    // 143 steps of 7 ms make 1001 ms, which holds 33 whole periods of 30 (990 ms). Most steps end
    // off the grid, yet each callback must see its exact due time.
    for (int i = 0; i < 143; ++i)
        loop.advance(7); // 1001 ms
    ASSERT_EQ(log.size(), 33u);
    for (size_t k = 0; k < log.size(); ++k)
        EXPECT_EQ(log[k], "i@" + std::to_string(30 * (k + 1)));
}

TEST_F(LoopTest, ClocksFollowVirtualTime) {
    loop.useVirtualClock(1'600'000'000'000);
    EXPECT_EQ(loop.getTimer(), 0);
    loop.advance(1500.5);
    EXPECT_DOUBLE_EQ(loop.getTimer(), 1500.5);
    // The wall clock counts whole milliseconds, so the half millisecond is dropped here but kept
    // by getTimer().
    EXPECT_EQ(loop.now(), 1'600'000'001'500);
}

TEST_F(LoopTest, FramesAreExactOverOneSecond) {
    std::vector<double> at;
    loop.setFrameHook(0, [&] { at.push_back(loop.getTimer()); });
    loop.setFrameHook(1, [] {});
    loop.setFrameTicking(true);
    for (int ms = 0; ms < 1000; ++ms)
        loop.advance(1);
    // Twelve frames a second, frame k due at k * 1000 / 12 rounded down: 83.3 gives 83, 166.7
    // gives 166, and the third falls on 250.
    const std::vector<double> expected = {83, 166, 250, 333, 416, 500, 583, 666, 750, 833, 916, 1000};
    EXPECT_EQ(at, expected);
    EXPECT_EQ(loop.frameCount(), 12u);
}

TEST_F(LoopTest, FramesDoNotDriftOver1200Frames) {
    double last = 0;
    loop.setFrameHook(0, [&] { last = loop.getTimer(); });
    loop.setFrameHook(1, [] {});
    loop.setFrameTicking(true);
    // Frame 1200 is due at 1200 * 1000 / 12 = 100000, just inside the 100002 ms covered. Adding a
    // rounded 83 ms per frame would put it at 99600 instead.
    for (int i = 0; i < 14286; ++i)
        loop.advance(7); // 100002 ms in uneven steps
    EXPECT_EQ(loop.frameCount(), 1200u);
    EXPECT_EQ(last, 100000);
    // A single jump must run each of the 1200 frames it passes, not just one.
    loop.advance(100000);
    EXPECT_EQ(loop.frameCount(), 2400u);
}

TEST_F(LoopTest, FrameTickingOffThenOnStartsAFreshGrid) {
    loop.setFrameHook(0, note("frame"));
    loop.setFrameHook(1, [] {});
    loop.advance(500);
    EXPECT_TRUE(log.empty());
    loop.setFrameTicking(true);
    loop.advance(100);
    // The 500 ms without ticking are not made up for: the first frame comes 83 ms after the
    // switch.
    EXPECT_EQ(log, (std::vector<std::string>{"frame@583"}));
}

TEST_F(LoopTest, LocalTimeInAFixedZone) {
    struct Case {
        int offsetMinutes;
        int64_t seconds;
        rt::LocalTime expected;
    };
    // 1 January 1970 was a Thursday, so weekday 4 means counting from Sunday as 0. The instant
    // 1'700'000'000 is 22:13 on the 14th at offset 0 but 06:13 on the 15th at +480, so the day and
    // weekday must move with the zone.
    const Case cases[] = {
        {480, 0, {1970, 1, 1, 8, 0, 0, 4}},
        {480, 1'700'000'000, {2023, 11, 15, 6, 13, 20, 3}},
        {0, 1'700'000'000, {2023, 11, 14, 22, 13, 20, 2}},
        {-300, 1'700'000'000, {2023, 11, 14, 17, 13, 20, 2}},
        {480, 951'753'600, {2000, 2, 29, 0, 0, 0, 2}}, // leap day starts at UTC+8 midnight
    };
    for (const auto& c : cases) {
        loop.setTimeZoneOffset(c.offsetMinutes);
        const rt::LocalTime t = loop.localTime(c.seconds);
        const auto& e = c.expected;
        EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second, t.weekday}),
                  std::vector<int>({e.year, e.month, e.day, e.hour, e.minute, e.second, e.weekday}))
            << c.offsetMinutes << " " << c.seconds;
    }
}

TEST_F(LoopTest, SeededRandomRepeatsAndStaysInRange) {
    loop.seedRandom(42);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(loop.random());
    loop.seedRandom(42);
    for (int i = 0; i < 100; ++i) {
        const double r = loop.random();
        EXPECT_EQ(r, first[i]);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    // Without this a generator that returns one constant would pass.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(LoopTest, TasksRunInTheirDomainAndDropWithIt) {
    const rt::DomainId module = rt::newDomain();
    std::vector<rt::DomainId> seen;
    rt::TaskHandle moduleTimer, moduleTask, ownTimer, laterModuleTimer;
    {
        // The module is the current domain only while the tasks are created, yet both must run in
        // it after the scope has ended.
        rt::DomainScope scope(module);
        moduleTimer = loop.setTimeout([&] { seen.push_back(rt::currentDomain()); }, 10);
        moduleTask = loop.post([&] { seen.push_back(rt::currentDomain()); });
    }
    ownTimer = loop.setTimeout([&] { seen.push_back(rt::currentDomain()); }, 20);
    loop.runPending();
    EXPECT_EQ(seen, (std::vector<rt::DomainId>{module}));

    // Cancels the timer due at 10 though its handle is still held. ownTimer was made outside the
    // scope, so it survives and reports domain 0.
    rt::dropDomain(module);
    EXPECT_FALSE(moduleTimer.pending());
    loop.advance(30);
    EXPECT_EQ(seen, (std::vector<rt::DomainId>{module, 0}));
}

TEST_F(LoopTest, VirtualRunJumpsToQuit) {
    auto later = loop.setTimeout([&] { loop.quit(3); }, 5000);
    // On the virtual clock run() jumps straight to the timer at 5000 without waiting, and returns
    // the code given to quit().
    EXPECT_EQ(loop.run(), 3);
    EXPECT_EQ(loop.getTimer(), 5000);
    EXPECT_FALSE(loop.quitting());
    EXPECT_EQ(loop.run(), -1) << "nothing left to run";
}

TEST_F(LoopTest, QuitDuringAdvanceLetsTimeGoOn) {
    auto quitter = loop.setTimeout([&] { loop.quit(5); }, 10);
    auto after = loop.setTimeout(note("after"), 20);
    // quit() only records the request and its code here; advance() still goes on to the timer at
    // 20.
    loop.advance(30);
    EXPECT_TRUE(loop.quitting());
    EXPECT_EQ(loop.quitCode(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"after@20"}));
}

TEST_F(LoopTest, RealClockRunsAShortTimerAndQuits) {
    loop.useRealClock();
    loop.setFrameHook(0, [] {});
    loop.setFrameHook(1, [] {});
    double firedAt = -1;
    auto timer = loop.setTimeout(
        [&] {
            firedAt = loop.getTimer();
            loop.quit(7);
        },
        15);
    // Ends the run with another code if the short timer never fires, so a failure cannot hang the
    // test.
    auto safety = loop.setTimeout([&] { loop.quit(99); }, 3000);
    EXPECT_EQ(loop.run(), 7);
    EXPECT_GE(firedAt, 15);
    EXPECT_FALSE(loop.isVirtual());
}

TEST_F(LoopTest, RealClockCallsPollersWithTheTimeToTheNextTimer) {
    loop.useRealClock();
    loop.setFrameTicking(false);
    std::vector<int> waits;
    // The poller is told how many milliseconds remain until the next timer. Its third call quits,
    // well before the 1000 ms timer. The first wait may be a little under 1000 because real time
    // has passed since the timer was set.
    const int poller = loop.addPoller([&](int maxWaitMs) {
        waits.push_back(maxWaitMs);
        if (waits.size() == 3) loop.quit(0);
    });
    auto timer = loop.setTimeout([] {}, 1000);
    EXPECT_EQ(loop.run(), 0);
    loop.removePoller(poller);
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_GT(waits[0], 900);
    EXPECT_LE(waits[0], 1000);
}

} // namespace
