// The running tweens, advanced to the loop's clock on each frame tick.
//
// A running tween holds its target, so an object being tweened stays alive until
// its tween ends or is killed (a toast taken off the stage still fades out); once
// it ends the tween lets go of the target and of its callbacks.
#include "rt/Tween.h"

#include <algorithm>

#include "rt/Domain.h"
#include "rt/Loop.h"

namespace rt {

struct Tween::Impl {
    struct Track {
        Prop prop;
        double from = 0, to = 0;
    };

    std::shared_ptr<DisplayObject> target;
    DisplayObject* raw = nullptr;
    std::vector<Track> tracks;
    Easing ease;
    double durationMs = 0;
    double startMs = 0;
    bool started = false; // start values taken
    bool active = true;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    DomainId domain = 0;

    void finish() {
        active = false;
        target.reset();
        onComplete = nullptr;
        onUpdate = nullptr;
    }
};

namespace {

double get(const DisplayObject& o, Prop p) {
    switch (p) {
    case Prop::X:
        return o.x();
    case Prop::Y:
        return o.y();
    case Prop::Alpha:
        return o.alpha();
    case Prop::ScaleX:
        return o.scaleX();
    case Prop::ScaleY:
        return o.scaleY();
    case Prop::Rotation:
        return o.rotation();
    }
    return 0;
}

void set(DisplayObject& o, Prop p, double v) {
    switch (p) {
    case Prop::X:
        o.setX(v);
        return;
    case Prop::Y:
        o.setY(v);
        return;
    case Prop::Alpha:
        o.setAlpha(v);
        return;
    case Prop::ScaleX:
        o.setScaleX(v);
        return;
    case Prop::ScaleY:
        o.setScaleY(v);
        return;
    case Prop::Rotation:
        o.setRotation(v);
        return;
    }
}

struct Registry {
    std::vector<std::shared_ptr<Tween>> tweens;
    bool stepping = false;

    // Drops ended tweens, unless runTweens is walking the list.
    void prune() {
        if (stepping) return;
        std::erase_if(tweens, [](const auto& t) { return !t->active(); });
    }

    template <class Pred> void killIf(Pred pred) {
        auto snapshot = tweens;
        for (auto& t : snapshot)
            if (t->active() && pred(*t)) t->kill();
        prune();
    }
};

void dropDomainTweens(DomainId id);

Registry& registry() {
    // Never destroyed: tweens still running at exit must not outlive the display
    // statics they point into.
    static Registry* r = [] {
        addDomainDropper(dropDomainTweens);
        return new Registry;
    }();
    return *r;
}

std::shared_ptr<Tween> make(const std::shared_ptr<DisplayObject>& target, TweenSpec spec) {
    auto impl = std::make_unique<Tween::Impl>();
    impl->target = target;
    impl->raw = target.get();
    impl->ease = easing(spec.ease);
    impl->durationMs = std::max(0.0, spec.durationMs);
    impl->startMs = Loop::instance().getTimer() + std::max(0.0, spec.delayMs);
    impl->onComplete = std::move(spec.onComplete);
    impl->onUpdate = std::move(spec.onUpdate);
    impl->domain = currentDomain();
    for (const auto& [prop, value] : spec.to)
        impl->tracks.push_back({prop, 0, value});
    if (!target) impl->finish();
    return std::make_shared<Tween>(std::move(impl));
}

void registerTween(const std::shared_ptr<Tween>& t) {
    if (!t->active()) return;
    auto& r = registry();
    r.prune();
    r.tweens.push_back(t);
}

} // namespace

Tween::Tween(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Tween::~Tween() = default;

std::shared_ptr<Tween> Tween::to(const std::shared_ptr<DisplayObject>& target, TweenSpec spec) {
    auto t = make(target, std::move(spec));
    registerTween(t);
    return t;
}

std::shared_ptr<Tween> Tween::from(const std::shared_ptr<DisplayObject>& target, TweenSpec spec) {
    auto t = make(target, std::move(spec));
    if (!t->active()) return t;
    // The given values show at once, even through a delay.
    for (auto& track : t->impl_->tracks) {
        track.from = track.to;
        track.to = get(*target, track.prop);
        set(*target, track.prop, track.from);
    }
    t->impl_->started = true;
    registerTween(t);
    return t;
}

void Tween::killTweensOf(const DisplayObject* target) {
    if (!target) return;
    registry().killIf([target](const Tween& t) { return t.target() == target; });
}

void Tween::killAll() {
    registry().killIf([](const Tween&) { return true; });
}

void Tween::killDomain(DomainId domain) {
    registry().killIf([domain](const Tween& t) { return t.domain() == domain; });
}

size_t Tween::running() {
    const auto& ts = registry().tweens;
    return static_cast<size_t>(
        std::count_if(ts.begin(), ts.end(), [](const auto& t) { return t->active(); }));
}

void Tween::kill() {
    if (!impl_->active) return;
    impl_->finish();
    registry().prune();
}

bool Tween::active() const {
    return impl_->active;
}

DisplayObject* Tween::target() const {
    return impl_->active ? impl_->raw : nullptr;
}

DomainId Tween::domain() const {
    return impl_->domain;
}

namespace {

// One tween at time now. Callbacks run on copies, so a callback that kills its
// own tween does not destroy itself while running.
void step(Tween::Impl& t, double now) {
    if (now < t.startMs) return;
    DisplayObject& obj = *t.target;
    if (!t.started) {
        for (auto& track : t.tracks)
            track.from = get(obj, track.prop);
        t.started = true;
    }
    const double elapsed = now - t.startMs;
    const bool done = elapsed >= t.durationMs;
    for (const auto& track : t.tracks) {
        const double v = done ? track.to : t.ease(elapsed, track.from, track.to - track.from, t.durationMs);
        set(obj, track.prop, v);
    }
    DomainScope scope(t.domain);
    if (auto update = t.onUpdate) update();
    if (!t.active || !done) return;
    auto complete = std::move(t.onComplete);
    auto keep = t.target; // the callback may still use the object
    t.finish();
    if (complete) complete();
}

void dropDomainTweens(DomainId id) {
    registry().killIf([id](const Tween& t) { return t.domain() == id; });
}

} // namespace

void runTweens() {
    auto& r = registry();
    if (r.stepping) return;
    const double now = Loop::instance().getTimer();
    // Tweens started by a callback during this pass wait for the next tick.
    auto snapshot = r.tweens;
    struct Stepping {
        Registry& r;
        explicit Stepping(Registry& reg) : r(reg) { r.stepping = true; }
        ~Stepping() {
            r.stepping = false;
            r.prune();
        }
    } guard(r);
    for (auto& t : snapshot)
        if (t->active()) step(*t->impl_, now);
}

} // namespace rt
