#pragma once
// The one event loop and its clocks. Real time for the programs, virtual time for
// tests: a test advances the clock and everything due in that span runs in order.
// Order at one instant: timers by due time then creation, then the frame tick
// (clips, frame actions, ENTER_FRAME), then tweens.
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

    // Switches to a virtual clock starting at epochMs (tests). Drops everything
    // scheduled. getTimer() restarts at 0.
    void useVirtualClock(int64_t epochMs = 1'700'000'000'000);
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
    // Runs fn every ms until cancelled.
    [[nodiscard]] TaskHandle setInterval(std::function<void()> fn, double ms);

    // Virtual clock: moves time forward by ms, running everything due on the way.
    void advance(double ms);
    // Runs what is due now (posted tasks included) without moving time.
    void runPending();

    // Real clock: runs until quit() (returns its code).
    int run();
    void quit(int code = 0);
    bool quitting() const;

    // Frame ticks at 12 per second (a frame every 83 1/3 ms, kept exact).
    void setFrameTicking(bool on);
    bool frameTicking() const;
    uint64_t frameCount() const;
    // Hooks run on each frame tick in order: the display's, then tweens'.
    using FrameHook = std::function<void()>;
    void setFrameHook(int order, FrameHook hook); // order 0: display, 1: tweens, 2: painter

    // I/O sources (HTTP, windows): polled with a time-out while the loop waits.
    // poll(maxWaitMs) must return soon; it is called every turn.
    using Poller = std::function<void(int maxWaitMs)>;
    int addPoller(Poller p);
    void removePoller(int id);

    // Drops every timer and task of a domain (module unload).
    void dropDomain(DomainId id);

    struct Impl;

private:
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
    void setDelay(double ms);
    int repeatCount() const { return repeat_; }

    std::function<void()> onTimer;    // each tick
    std::function<void()> onComplete; // after the last tick of a counted timer

private:
    void schedule();
    double delay_;
    int repeat_;
    int count_ = 0;
    TaskHandle task_;
};

} // namespace rt
