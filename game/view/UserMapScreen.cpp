/*
 * Gives a city screen its tap wiring, notifications, alerts and pushes, and keeps at most one
 * profit notice at a time. Named controls are looked up in the screen's clip by part, and each
 * handler set through hook runs while holdSelf keeps the screen alive.
 */
#include "view/UserMapScreen.h"

#include "GameFacade.h"
#include "rt/Assets.h"
#include "view/StageBodies.h"
#include "view/UserMapEffects.h"

void UserMapScreen::hook(const std::shared_ptr<rt::DisplayObject>& control, std::function<void()> action) {
    onTap(control, [this, action = std::move(action)] {
        auto keep = holdSelf();
        action();
    });
}

void UserMapScreen::hook(std::string_view name, std::function<void()> action) {
    hook(part(name), std::move(action));
}

std::shared_ptr<mvc::Mediator> UserMapScreen::holdSelf() const {
    auto registered = GameFacade::getInstance().retrieveMediator(getMediatorName());
    // Null when another mediator, or none, is registered under the name; the tap's action then
    // runs without a hold.
    return registered.get() == this ? registered : nullptr;
}

std::shared_ptr<rt::DisplayObject> UserMapScreen::part(std::string_view name) const {
    return thisMc ? rt::need(*thisMc, name) : nullptr;
}

void UserMapScreen::press(const std::shared_ptr<rt::DisplayObject>& control) {
    sendNotification(GameFacade::ON_PRESS, control);
}

void UserMapScreen::renderOk() {
    sendNotification(GameFacade::RENDER_OK);
}

void UserMapScreen::notice(const std::string& msg) {
    stage::showAlert({.msg = msg});
}

void UserMapScreen::push(const std::string& screen) {
    stage::switchTo(screen, stage::ShowLevel::Push);
}

void UserMapScreen::showProfit(const Json& reply, bool withItem) {
    // A second notice replaces the first, so two never lie on top of each other.
    if (profitClip_) profitClip_->removeFromParent();
    profitClip_ = UserMapEffects::profitNotice(reply, withItem);
    if (!profitClip_ || !thisMc) return;
    thisMc->addChild(profitClip_);
    hook(rt::need(*profitClip_, "btnOk"), [this] {
        if (profitClip_) profitClip_->removeFromParent();
        profitClip_.reset();
    });
}
