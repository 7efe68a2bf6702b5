/*
 * Checks when timers tick, complete, restart and stop, by moving a virtual clock and comparing a
 * log of timed entries. The fixture turns off frame ticking and holds the clock scope, watch makes
 * a timer write to the log, and loop.advance then runs the callbacks that fall due, so the tests
 * do not wait in real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "rt/testing/VirtualClock.h"

namespace {

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override { loop.setFrameTicking(false); }
    rt::VirtualClockScope clock;

    // Logs each tick and the completion of a timer with the time they happened.
    void watch(rt::Timer& timer) {
        // The count has already gone up when onTimer runs, so the first entry reads t1. The
        // callback holds a reference to the timer, which must outlive its use.
        timer.onTimer = [this, &timer] { log.push_back("t" + std::to_string(timer.currentCount()) + at()); };
        timer.onComplete = [this] { log.push_back("done" + at()); };
    }

    std::string at() const { return "@" + std::to_string(static_cast<int>(loop.getTimer())); }

    rt::Loop& loop = rt::Loop::instance();
    std::vector<std::string> log;
};

TEST_F(TimerTest, CountedTimerTicksThenCompletesOnce) {
    rt::Timer timer(100, 3);
    watch(timer);
    bool runningInLastTick = true;
    // The capture copies the logging callback before the assignment replaces it, so the wrapper
    // can still call it.
    timer.onTimer = [&, each = timer.onTimer] {
        each();
        runningInLastTick = timer.running();
    };
    timer.start();
    loop.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@100", "t2@200", "t3@300", "done@300"}));
    EXPECT_FALSE(timer.running());
    // The timer counts as stopped before its last onTimer runs, and not just after onComplete.
    EXPECT_FALSE(runningInLastTick);
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, UncountedTimerRunsUntilStopped) {
    rt::Timer timer(100);
    watch(timer);
    timer.start();
    timer.start(); // a second start changes nothing
    loop.advance(1000);
    EXPECT_EQ(timer.currentCount(), 10);
    timer.stop();
    loop.advance(1000);
    EXPECT_EQ(timer.currentCount(), 10);
    EXPECT_EQ(log.back(), "t10@1000");
    timer.start(); // carries on counting
    loop.advance(100);
    // The stop lasted from 1000 to 2000, and the new start ticks a full period later, at 2100.
    EXPECT_EQ(timer.currentCount(), 11);
    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    EXPECT_FALSE(timer.running());
}

TEST_F(TimerTest, RestartInItsOwnCallbackBeginsAFreshRun) {
    rt::Timer timer(100, 3);
    watch(timer);
    bool restarted = false;
    timer.onTimer = [&, each = timer.onTimer] {
        each();
        // Without the flag, the timer would start over at each second tick and never complete.
        if (timer.currentCount() == 2 && !restarted) {
            restarted = true;
            timer.reset();
            timer.start();
        }
    };
    timer.start();
    loop.advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@100", "t2@200", "t1@300", "t2@400", "t3@500", "done@500"}));
}

TEST_F(TimerTest, RestartOnTheLastTickSkipsThatCompletion) {
    rt::Timer timer(100, 1);
    watch(timer);
    int runs = 0;
    // The reset and start at 100 begin a new run, so the completion due for the old one is dropped
    // and only the tick at 200 completes.
    timer.onTimer = [&, each = timer.onTimer] {
        each();
        if (++runs == 1) {
            timer.reset();
            timer.start();
        }
    };
    timer.start();
    loop.advance(500);
    EXPECT_EQ(log, (std::vector<std::string>{"t1@100", "t1@200", "done@200"}));
}

TEST_F(TimerTest, DestroyedInItsOwnCallback) {
    auto timer = std::make_unique<rt::Timer>(100, 1);
    bool completed = false;
    // Here reset belongs to the unique_ptr and destroys the timer while its callback is still
    // running. The loop must then not go back to it for onComplete.
    timer->onTimer = [&] { timer.reset(); };
    timer->onComplete = [&] { completed = true; };
    timer->start();
    loop.advance(500);
    EXPECT_EQ(timer, nullptr);
    EXPECT_FALSE(completed);
}

TEST_F(TimerTest, DestroyedTimerNeverTicks) {
    int ticks = 0;
    {
        rt::Timer timer(100);
        timer.onTimer = [&] { ++ticks; };
        timer.start();
    }
    loop.advance(500);
    EXPECT_EQ(ticks, 0);
}

TEST_F(TimerTest, ChangingTheDelayOfARunningTimerRestartsItsPeriod) {
    rt::Timer timer(100);
    watch(timer);
    timer.start();
    loop.advance(150);
    timer.setDelay(200);
    loop.advance(300);
    // The change at 150 starts a new period of 200, so the next tick comes at 350 and not at 200.
    EXPECT_EQ(log, (std::vector<std::string>{"t1@100", "t2@350"}));

    rt::Timer idle(100);
    idle.setDelay(50);
    // Changing the delay of a stopped timer must not start it.
    EXPECT_FALSE(idle.running());
    EXPECT_EQ(idle.delay(), 50);
}

} // namespace
