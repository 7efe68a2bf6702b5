#pragma once
// What the two city screens share: taps that hold the screen while they run (a
// screen pushed from a tap may remove this one before the tap is over), the
// notifications every control sends, and the notice of a garrison's profit.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "view/FullScreenMediator.h"

class UserMapScreen : public FullScreenMediator {
  public:
    const std::shared_ptr<rt::MovieClip>& profitClip() const { return profitClip_; }

  protected:
    UserMapScreen(std::string name, View view) : FullScreenMediator(std::move(name), std::move(view)) {}

    void hook(const std::shared_ptr<rt::DisplayObject>& control, std::function<void()> action);
    void hook(std::string_view name, std::function<void()> action);
    // This screen while it is the one registered, to hold through a tap.
    std::shared_ptr<mvc::Mediator> holdSelf() const;

    std::shared_ptr<rt::DisplayObject> part(std::string_view name) const;
    void press(const std::shared_ptr<rt::DisplayObject>& control);
    void renderOk();
    void notice(const std::string& msg);
    void push(const std::string& screen);

    // The profit received, over the city until its OK (with withItem, also an
    // item found).
    void showProfit(const Json& reply, bool withItem);

    std::shared_ptr<rt::MovieClip> profitClip_;
};
