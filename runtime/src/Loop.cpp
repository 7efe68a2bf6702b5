/*
 * Runs posted tasks, timers and a grid of 12 frames a second, against either the steady clock or a
 * virtual clock that moves only when told. Each step does the first thing that is due: the posted
 * batch, else one timer, else one frame. A real run alternates bounded turns of such steps with a
 * wait in the pollers, or a sleep if there are none. A virtual run jumps its clock to the next due
 * time instead and calls no poller. The tasks map owns the callbacks, while the timer set and the
 * posted queue hold only ids.
 */
#include "rt/Loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "rt/Display.h"
#include "rt/Tween.h"

namespace rt {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Frame k of a grid is due this many ms after the grid's start; integer ms so that
// 12 frames are exactly 1000 ms and nothing accumulates.
double frameOffsetMs(uint64_t k) {
    // Multiplied before dividing, so each offset is rounded on its own: frames 1, 2, 3 and 12 fall
    // at 83, 166, 250 and 1000 ms.
    return static_cast<double>((k * 1000) / 12);
}

constexpr int kMaxWaitMs = 1000;
// Each of several pollers waits at most this long, so none starves the others.
constexpr int kSharedPollerWaitMs = 10;
constexpr int kStepsPerTurn = 10000;

} // namespace

struct Loop::Impl {
    struct Task {
        double due = 0;
        // The origin repeats are counted from; runOneTimer moves it when a real timer falls
        // behind.
        double start = 0;
        double interval = 0; // > 0: repeating
        uint64_t runs = 0;
        // Tells cancel whether the id is in the timer set.
        bool posted = false;
        DomainId domain = 0;
        // Shared so that a callback still exists while it runs, even if it cancels its own task.
        std::shared_ptr<std::function<void()>> fn;
    };

    bool virtualClock = false;
    double virtualNow = 0;
    int64_t virtualEpochMs = 0;
    SteadyClock::time_point realStart = SteadyClock::now();

    std::optional<int> zoneOffsetMinutes;
    std::mt19937_64 rng{std::random_device{}()};

    uint64_t lastId = 0;
    std::unordered_map<uint64_t, Task> tasks;
    std::set<std::pair<double, uint64_t>> timers; // (due, id): creation order breaks ties
    std::deque<uint64_t> posted;

    bool frameOn = true;
    double frameBase = 0;    // start of the current frame grid
    uint64_t frameIndex = 0; // frames of the current grid already run
    uint64_t frameTotal = 0;
    FrameHook hooks[3];

    std::map<int, Poller> pollers;
    int lastPollerId = 0;

    bool quitRequested = false;
    int quitCode = 0;

    double clock() const {
        if (virtualClock) return virtualNow;
        return std::chrono::duration<double, std::milli>(SteadyClock::now() - realStart).count();
    }

    // The frame switch, hooks, pollers and lastId survive. Since ids go on counting, a handle from
    // before the restart cannot match a new task.
    void restart() {
        // Dropped tasks may hold handles that cancel as they go: they are destroyed
        // once the loop no longer lists them.
        auto doomed = std::move(tasks);
        tasks.clear();
        timers.clear();
        posted.clear();
        realStart = SteadyClock::now();
        virtualNow = 0;
        frameBase = 0;
        frameIndex = 0;
        frameTotal = 0;
        quitRequested = false;
        doomed.clear();
    }

    uint64_t add(std::function<void()> fn, double delay, double interval, bool isPosted) {
        Task task;
        task.start = clock();
        task.due = task.start + std::max(0.0, delay);
        task.interval = interval;
        task.posted = isPosted;
        // The creator's domain is kept, so that the callback runs in it and dropDomain can find
        // the task.
        task.domain = currentDomain();
        task.fn = std::make_shared<std::function<void()>>(std::move(fn));
        // Ids start at 1, as TaskHandle uses 0 for no task.
        const uint64_t id = ++lastId;
        if (isPosted) {
            posted.push_back(id);
        } else {
            timers.emplace(task.due, id);
        }
        tasks.emplace(id, std::move(task));
        return id;
    }

    void cancel(uint64_t id) {
        auto it = tasks.find(id);
        if (it == tasks.end()) return;
        // The set is keyed by due time and id, so task.due must always equal the time stored
        // there. A posted id stays in its queue, and runPosted skips it once the task is gone.
        if (!it->second.posted) timers.erase({it->second.due, id});
        tasks.erase(it);
    }

    static void call(const std::shared_ptr<std::function<void()>>& fn, DomainId domain) {
        DomainScope scope(domain);
        if (*fn) (*fn)();
    }

    // Runs the tasks posted before this turn; tasks they post wait for the next.
    bool runPosted() {
        if (posted.empty()) return false;
        std::deque<uint64_t> batch;
        batch.swap(posted);
        for (uint64_t id : batch) {
            auto it = tasks.find(id);
            if (it == tasks.end()) continue;
            auto fn = it->second.fn;
            const DomainId domain = it->second.domain;
            // Erased before the call, so within the callback its handle is no longer pending. A
            // callback may also cancel later tasks of the same batch, hence the look-up for each
            // id.
            tasks.erase(it);
            call(fn, domain);
        }
        return true;
    }

    // Runs one timer only, the earliest due and then the lowest id, so that whatever it posts runs
    // before the next timer.
    bool runOneTimer(double now) {
        if (timers.empty() || timers.begin()->first > now) return false;
        const uint64_t id = timers.begin()->second;
        timers.erase(timers.begin());
        auto it = tasks.find(id);
        if (it == tasks.end()) return true;
        Task& task = it->second;
        auto fn = task.fn;
        const DomainId domain = task.domain;
        if (task.interval > 0) {
            // Rescheduled before the call so that the callback can cancel it.
            // Periods count from the start, so no rounding piles up.
            ++task.runs;
            // With start 0 and interval 100, the run at 100 makes runs 1 and the next due time
            // 200, however late within that period it ran.
            task.due = task.start + static_cast<double>(task.runs + 1) * task.interval;
            // A late real timer drops the runs it missed. If the run due at 100 happens at 350,
            // the next would be 200, already past, so counting restarts at 350 and the next run is
            // due at 450.
            if (!virtualClock && task.due <= now) {
                task.start = now;
                task.runs = 0;
                task.due = now + task.interval;
            }
            timers.emplace(task.due, id);
        } else {
            tasks.erase(it);
        }
        call(fn, domain);
        return true;
    }

    // Frame 0 is the start of the grid itself and is not run; the first frame comes 83 ms later.
    double nextFrameDue() const { return frameBase + frameOffsetMs(frameIndex + 1); }

    bool runFrame(double now) {
        if (!frameOn || nextFrameDue() > now) return false;
        ++frameIndex;
        // A real loop that fell behind skips the missed frames instead of bursting.
        if (!virtualClock) {
            // With a grid from 0 and now at 400, the frames due at 83, 166, 250 and 333 become one
            // tick, and the next is due at 416. frameTotal counts ticks run, not frames skipped.
            while (frameBase + frameOffsetMs(frameIndex + 1) <= now)
                ++frameIndex;
        }
        ++frameTotal;
        tickHooks();
        return true;
    }

    // Hooks 0 and 1 replace the frame tick and the tweens, while hook 2 is an addition with no
    // default. Each is copied before its call, so it may replace itself through setFrameHook.
    void tickHooks() {
        DomainScope scope(0);
        if (hooks[0]) {
            FrameHook hook = hooks[0];
            hook();
        } else {
            runFrameTick();
        }
        if (hooks[1]) {
            FrameHook hook = hooks[1];
            hook();
        } else {
            runTweens();
        }
        if (hooks[2]) {
            FrameHook hook = hooks[2];
            hook();
        }
    }

    // One step at the current instant; false when nothing was due.
    bool step() {
        const double now = clock();
        if (runPosted()) return true;
        if (runOneTimer(now)) return true;
        return runFrame(now);
    }

    // Everything due now. Only run() stops early for a quit; advancing a virtual
    // clock runs on so that a test can quit and still look at what follows.
    void runInstant(bool stopOnQuit) {
        while (!(stopOnQuit && quitRequested) && step()) {
        }
    }

    // A real turn does a bounded amount of work, so that tasks which keep posting
    // more cannot starve the pollers.
    void runTurn() {
        for (int i = 0; i < kStepsPerTurn && !quitRequested; ++i) {
            if (!step()) return;
        }
    }

    // The next instant anything is due; nullopt when nothing is scheduled.
    std::optional<double> nextDue() const {
        if (!posted.empty()) return clock();
        std::optional<double> next;
        if (!timers.empty()) next = timers.begin()->first;
        // While frames tick there is always a next instant; nullopt needs them off and both queues
        // empty.
        if (frameOn) next = next ? std::min(*next, nextFrameDue()) : nextFrameDue();
        return next;
    }

    int waitMs() const {
        auto next = nextDue();
        if (!next) return kMaxWaitMs;
        // Rounded up so that the loop does not wake just short of the due time and spin: 0.3 ms
        // waits 1 ms. Anything overdue waits 0.
        const double wait = std::ceil(*next - clock());
        return static_cast<int>(std::clamp(wait, 0.0, static_cast<double>(kMaxWaitMs)));
    }

    void waitForWork() {
        const int wait = waitMs();
        if (pollers.empty()) {
            if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            return;
        }
        const int each = pollers.size() == 1 ? wait : std::min(wait, kSharedPollerWaitMs);
        // Pollers may add or remove pollers, so the walk uses a list of ids and looks each one up
        // again. The copy below lets a poller remove itself while it runs.
        std::vector<int> ids;
        for (auto& [id, poller] : pollers)
            ids.push_back(id);
        for (int id : ids) {
            auto it = pollers.find(id);
            if (it == pollers.end()) continue;
            Poller poller = it->second;
            poller(each);
        }
    }

    int finishRun() {
        // Cleared so that run can be called again; quitCode keeps its value for later reading.
        quitRequested = false;
        return quitCode;
    }

    int runReal() {
        while (!quitRequested) {
            runTurn();
            if (quitRequested) break;
            waitForWork();
        }
        return finishRun();
    }

    int runVirtual() {
        while (!quitRequested) {
            runInstant(true);
            if (quitRequested) break;
            auto next = nextDue();
            // Nothing can ever become due, so the run ends with -1 instead of hanging.
            if (!next) return -1;
            virtualNow = std::max(virtualNow, *next);
        }
        return finishRun();
    }
};

// TaskHandle

TaskHandle::TaskHandle(TaskHandle&& other) noexcept : id_(other.id_) {
    other.id_ = 0;
}

TaskHandle& TaskHandle::operator=(TaskHandle&& other) noexcept {
    if (this == &other) return *this;
    // The task held until now is cancelled before the other's is taken over.
    reset();
    id_ = other.id_;
    other.id_ = 0;
    return *this;
}

void TaskHandle::reset() {
    if (id_ == 0) return;
    Loop::instance().impl_->cancel(id_);
    id_ = 0;
}

// False for a one-shot task as soon as its callback starts; true for an interval until it is
// cancelled.
bool TaskHandle::pending() const {
    return id_ != 0 && Loop::instance().impl_->tasks.count(id_) > 0;
}

// Loop

Loop& Loop::instance() {
    // Never destroyed: handles held by statics may still cancel at exit.
    static Loop* loop = new Loop;
    return *loop;
}

Loop::Loop() : impl_(std::make_unique<Impl>()) {
    addDomainDropper([this](DomainId id) { dropDomain(id); });
}

// Drops every task and sets the timer back to 0, so now() begins at epochMs.
void Loop::useVirtualClock(int64_t epochMs) {
    impl_->restart();
    impl_->virtualClock = true;
    impl_->virtualEpochMs = epochMs;
}

void Loop::useRealClock() {
    impl_->restart();
    impl_->virtualClock = false;
}

bool Loop::isVirtual() const {
    return impl_->virtualClock;
}

double Loop::getTimer() const {
    return impl_->clock();
}

int64_t Loop::now() const {
    if (impl_->virtualClock) return impl_->virtualEpochMs + static_cast<int64_t>(impl_->virtualNow);
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalTime Loop::localTime(int64_t epochSeconds) const {
    std::tm tm{};
    if (impl_->zoneOffsetMinutes) {
        // The time is shifted and then read as UTC: with an offset of 60, epoch second 0 reads as
        // 01:00.
        const std::time_t shifted = static_cast<std::time_t>(epochSeconds + *impl_->zoneOffsetMinutes * 60LL);
        gmtime_r(&shifted, &tm);
    } else {
        const std::time_t t = static_cast<std::time_t>(epochSeconds);
        localtime_r(&t, &tm);
    }
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

void Loop::setTimeZoneOffset(std::optional<int> minutes) {
    impl_->zoneOffsetMinutes = minutes;
}

// The result runs from 0 up to, but not including, 1.
double Loop::random() {
    // 53 random bits, the same sequence on every standard library.
    return static_cast<double>(impl_->rng() >> 11) * 0x1.0p-53;
}

void Loop::seedRandom(uint64_t seed) {
    impl_->rng.seed(seed);
}

TaskHandle Loop::post(std::function<void()> fn) {
    return TaskHandle(impl_->add(std::move(fn), 0, 0, true));
}

TaskHandle Loop::setTimeout(std::function<void()> fn, double ms) {
    return TaskHandle(impl_->add(std::move(fn), ms, 0, false));
}

TaskHandle Loop::setInterval(std::function<void()> fn, double ms) {
    // At least 1 ms, since an interval of 0 would mark the task as one-shot.
    const double period = std::max(1.0, ms);
    return TaskHandle(impl_->add(std::move(fn), period, period, false));
}

void Loop::advance(double ms) {
    if (!impl_->virtualClock) {
        runPending();
        return;
    }
    // The clock stops at each due time on the way, so callbacks see their own instant. From 0 on a
    // fresh grid with a timer at 30, advance(100) stops at 30 and 83 and ends at 100. On a real
    // clock only what is already due runs.
    const double target = impl_->virtualNow + std::max(0.0, ms);
    for (;;) {
        impl_->runInstant(false);
        auto next = impl_->nextDue();
        if (!next || *next > target) break;
        impl_->virtualNow = std::max(impl_->virtualNow, *next);
    }
    impl_->virtualNow = target;
    impl_->runInstant(false);
}

void Loop::runPending() {
    impl_->runInstant(false);
}

int Loop::run() {
    return impl_->virtualClock ? impl_->runVirtual() : impl_->runReal();
}

void Loop::quit(int code) {
    impl_->quitRequested = true;
    impl_->quitCode = code;
}

bool Loop::quitting() const {
    return impl_->quitRequested;
}

int Loop::quitCode() const {
    return impl_->quitCode;
}

void Loop::setFrameTicking(bool on) {
    if (on == impl_->frameOn) return;
    impl_->frameOn = on;
    if (!on) return;
    // Switching frames back on starts a new grid from now, so the time spent off is not caught up.
    impl_->frameBase = impl_->clock();
    impl_->frameIndex = 0;
}

bool Loop::frameTicking() const {
    return impl_->frameOn;
}

uint64_t Loop::frameCount() const {
    return impl_->frameTotal;
}

void Loop::setFrameHook(int order, FrameHook hook) {
    if (order < 0 || order > 2) return;
    impl_->hooks[order] = std::move(hook);
}

int Loop::addPoller(Poller p) {
    const int id = ++impl_->lastPollerId;
    impl_->pollers.emplace(id, std::move(p));
    return id;
}

void Loop::removePoller(int id) {
    impl_->pollers.erase(id);
}

void Loop::dropDomain(DomainId id) {
    // Collected first, because cancel erases from the map being walked.
    std::vector<uint64_t> doomed;
    for (auto& [taskId, task] : impl_->tasks) {
        if (task.domain == id) doomed.push_back(taskId);
    }
    for (uint64_t taskId : doomed)
        impl_->cancel(taskId);
}

} // namespace rt
