#pragma once
// The one event loop and its clocks. Real time for the programs, virtual time for
// tests: a test advances the clock and everything due in that span runs in order.
// Order at one instant: posted tasks, then timers by due time then creation, then
// the frame tick (clips, frame actions, ENTER_FRAME), then tweens, then the painter.
// Frame k after the frame clock starts is due at floor(k * 1000 / 12) ms, so frames
// never drift however many pass.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "rt/Domain.h"

namespace rt {

// Broken-down local time (month 1-12, weekday 0 = Sunday).
struct LocalTime {
    int year, month, day, hour, minute, second, weekday;
};

// A handle to something scheduled; destroying or resetting it cancels it.
class TaskHandle {
  public:
    TaskHandle() = default;
    TaskHandle(TaskHandle&&) noexcept;
    TaskHandle& operator=(TaskHandle&&) noexcept;
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    ~TaskHandle() { reset(); }
    void reset();
    bool pending() const;
    explicit TaskHandle(uint64_t id) : id_(id) {}

  private:
    uint64_t id_ = 0;
};

class Loop {
  public:
    static Loop& instance();

    // Switches to a virtual clock starting at epochMs (tests hold an
    // rt::VirtualClockScope of rt/testing/VirtualClock.h). Drops everything
    // scheduled. getTimer() restarts at 0.
    void useVirtualClock(int64_t epochMs = 1'700'000'000'000);
    // Back to real time; drops everything scheduled, getTimer() restarts at 0.
    void useRealClock();
    bool isVirtual() const;

    // Milliseconds since the clock started (the platform's getTimer()).
    double getTimer() const;
    // Wall clock, epoch milliseconds.
    int64_t now() const;

    // Local time of epoch seconds in the zone set here (default: the system's).
    LocalTime localTime(int64_t epochSeconds) const;
    // Offset of the local zone from UTC, in minutes (east positive); nullopt: system.
    void setTimeZoneOffset(std::optional<int> minutes);

    // Random numbers in [0, 1); seedable for tests.
    double random();
    void seedRandom(uint64_t seed);

    // Runs fn on the next turn of the loop (never on the caller's stack).
    [[nodiscard]] TaskHandle post(std::function<void()> fn);
    // Runs fn once after ms.
    [[nodiscard]] TaskHandle setTimeout(std::function<void()> fn, double ms);
    // Runs fn every ms (at least 1) until cancelled; periods are kept without drift.
    [[nodiscard]] TaskHandle setInterval(std::function<void()> fn, double ms);

    // Virtual clock: moves time forward by ms, running everything due on the way,
    // each at its own instant. With the real clock it only runs what is due now.
    void advance(double ms);
    // Runs what is due now (posted tasks included, and tasks they post) without
    // moving time.
    void runPending();

    // Runs until quit() (returns its code). Real clock: waits on the pollers and
    // timers in between. Virtual clock: jumps from one due instant to the next, and
    // returns -1 once nothing is left to run.
    int run();
    void quit(int code = 0);
    bool quitting() const;
    // The code of the last quit() (0 before any).
    int quitCode() const;

    // Frame ticks at 12 per second (a frame every 83 1/3 ms, kept exact). On by
    // default; switching on starts a new frame grid at the current time.
    void setFrameTicking(bool on);
    bool frameTicking() const;
    uint64_t frameCount() const;
    // Hooks run on each frame tick in order 0, 1, 2. Order 0 defaults to
    // rt::runFrameTick and 1 to rt::runTweens; setting an empty hook restores that
    // default (order 2, the painter, has none).
    using FrameHook = std::function<void()>;
    void setFrameHook(int order, FrameHook hook); // order 0: display, 1: tweens, 2: painter

    // I/O sources (HTTP, windows): polled with a time-out while the loop waits.
    // poll(maxWaitMs) may wait for its I/O up to maxWaitMs and must return then;
    // it is called every turn of run() with the real clock.
    using Poller = std::function<void(int maxWaitMs)>;
    int addPoller(Poller p);
    void removePoller(int id);

    // Drops every timer and task of a domain (module unload).
    void dropDomain(DomainId id);

    struct Impl;

  private:
    friend class TaskHandle;
    Loop();
    std::unique_ptr<Impl> impl_;
};

// A repeating timer (repeatCount 0: for ever) in the platform's style.
class Timer {
  public:
    Timer(double delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    void reset(); // stops and sets the count to 0
    bool running() const;
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    // On a running timer this restarts the period from now.
    void setDelay(double ms);
    int repeatCount() const { return repeat_; }
    void setRepeatCount(int count) { repeat_ = count; }

    std::function<void()> onTimer;    // each tick
    std::function<void()> onComplete; // after the last tick of a counted timer

  private:
    void schedule();
    void tick();
    double delay_;
    int repeat_;
    int count_ = 0;
    // Tells a tick whether the timer was destroyed or restarted by its own callback.
    std::shared_ptr<uint64_t> generation_ = std::make_shared<uint64_t>(0);
    TaskHandle task_;
};

} // namespace rt
