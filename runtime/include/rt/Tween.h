#pragma once
// Property tweens on display objects, advanced on frame ticks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Display.h"
#include "rt/Domain.h"

namespace rt {

using Easing = std::function<double(double t, double b, double c, double d)>;
// Easing by name: "linear", "easeInSine", "easeOutSine", "easeInOutSine", "easeInQuad",
// ... the Penner set ("easeOutBack", "easeOutBounce", "easeOutElastic" among them).
// Unknown names give linear.
Easing easing(std::string_view name);

enum class Prop { X, Y, Alpha, ScaleX, ScaleY, Rotation };

struct TweenSpec {
    std::vector<std::pair<Prop, double>> to; // target values
    double durationMs = 0;
    double delayMs = 0;
    std::string ease = "linear";
    std::function<void()> onComplete = nullptr;
    std::function<void()> onUpdate = nullptr;
};

// A running tween; destroying the handle does not stop it (tweens run to the end
// unless killed), use kill(). A running tween keeps its target alive; once it has
// ended (completed or killed) it holds neither the target nor its callbacks.
// Start values of a to-tween are read when its delay is over; a from-tween shows
// its given values at once. Values change on frame ticks only, and the last tick
// sets exactly the target values, then runs onUpdate, then onComplete. Callbacks
// run in the code domain that started the tween and may start or kill tweens.
// A null target gives an ended tween.
class Tween {
  public:
    static std::shared_ptr<Tween> to(const std::shared_ptr<DisplayObject>& target, TweenSpec spec);
    // Tweens from the given values to the current ones.
    static std::shared_ptr<Tween> from(const std::shared_ptr<DisplayObject>& target, TweenSpec spec);
    // Kills the tweens of one object, or all (of every domain). A killed tween stops
    // where it is and runs no callback.
    static void killTweensOf(const DisplayObject* target);
    static void killAll();
    // Kills the tweens started in one code domain (a module's own, say).
    static void killDomain(DomainId domain);
    static size_t running();

    void kill();
    bool active() const;
    // The target while running, null once ended.
    DisplayObject* target() const;
    // The code domain the tween was started in (dropping it kills the tween).
    DomainId domain() const;

    struct Impl;
    explicit Tween(std::unique_ptr<Impl> impl);
    ~Tween();

  private:
    friend void runTweens();
    std::unique_ptr<Impl> impl_;
};

// Advances every tween to the loop's current time (the loop's frame hook calls it).
void runTweens();

} // namespace rt
