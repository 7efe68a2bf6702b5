#include "rt/Loop.h"

namespace rt {

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeat_(repeatCount) {}

Timer::~Timer() {
    ++*generation_;
}

void Timer::start() {
    if (running()) return;
    schedule();
}

void Timer::stop() {
    ++*generation_;
    task_.reset();
}

void Timer::reset() {
    stop();
    count_ = 0;
}

bool Timer::running() const {
    return task_.pending();
}

void Timer::setDelay(double ms) {
    delay_ = ms;
    if (!running()) return;
    ++*generation_;
    schedule();
}

void Timer::schedule() {
    task_ = Loop::instance().setInterval([this] { tick(); }, delay_);
}

void Timer::tick() {
    // The callbacks may stop, restart or destroy this timer: after each, only go on
    // while it is still the same run of the same timer.
    auto generation = generation_;
    const uint64_t run = *generation;
    ++count_;
    const bool last = repeat_ > 0 && count_ >= repeat_;
    if (last) task_.reset();
    if (auto each = onTimer) each();
    if (!last || *generation != run) return;
    if (auto done = onComplete) done();
}

} // namespace rt
