/*
 * Shows a state through two separate alphas: the whole skin's is halved for the disabled states,
 * and the chrome's is 0 for the closed ones. The content sits inside the chrome and fades with it,
 * while the background beside it does not. setCurrentState() fades the chrome when the state
 * crosses between the groups; jumpToState() sets the same end values directly.
 */
#include "components/PopUpWindowSkin.h"

PopUpWindowSkin::PopUpWindowSkin() {
    setName("skin");
    background = std::make_shared<rt::Shape>();
    background->setName("background");
    chrome = std::make_shared<rt::Sprite>();
    chrome->setName("chrome");
    contentGroup = std::make_shared<rt::Sprite>();
    contentGroup->setName("contentGroup");
    chrome->addChild(contentGroup);
    addChild(background);
    addChild(chrome);
}

bool PopUpWindowSkin::inClosedGroup(const std::string& state) {
    return state == "closed" || state == "disabledAndClosed";
}

bool PopUpWindowSkin::known(const std::string& state) {
    return state == "normal" || state == "disabled" || inClosedGroup(state);
}

void PopUpWindowSkin::setCurrentState(const std::string& state, std::function<void()> then) {
    if (!known(state)) return;
    // Read before state_ is overwritten, or the change of group would go unseen.
    const bool wasClosed = inClosedGroup(state_);
    state_ = state;
    setAlpha(state == "disabled" || state == "disabledAndClosed" ? 0.5 : 1);
    if (wasClosed != inClosedGroup(state)) {
        fadeChrome(!inClosedGroup(state), std::move(then));
        return;
    }
    if (then) then();
}

void PopUpWindowSkin::jumpToState(const std::string& state) {
    if (!known(state)) return;
    // A fade still running would go on changing the chrome's alpha after the jump.
    if (fade_) fade_->kill();
    state_ = state;
    setAlpha(state == "disabled" || state == "disabledAndClosed" ? 0.5 : 1);
    chrome->setAlpha(inClosedGroup(state) ? 0 : 1);
    chrome->setVisible(!inClosedGroup(state));
}

void PopUpWindowSkin::fadeChrome(bool toOpen, std::function<void()> then) {
    if (fade_) fade_->kill();
    // Visible before fading in, but hidden only after fading out; otherwise neither fade would be
    // seen.
    if (toOpen) chrome->setVisible(true);
    rt::TweenSpec spec;
    spec.to = {{rt::Prop::Alpha, toOpen ? 1.0 : 0.0}};
    spec.durationMs = FADE_MS;
    std::weak_ptr<rt::Sprite> target = chrome;
    spec.onComplete = [target, toOpen, then = std::move(then)] {
        // `then` runs even if the chrome is already gone.
        if (auto chrome = target.lock(); chrome && !toOpen) chrome->setVisible(false);
        if (then) then();
    };
    fade_ = rt::Tween::to(chrome, std::move(spec));
}

void PopUpWindowSkin::setSize(double width, double height) {
    bgFill.rect = {0, 0, width, height};
    // Without the clear, each resize would draw over the earlier rectangles, and a smaller one
    // would not show.
    background->graphics.clear();
    background->graphics.beginFill(bgFill.color, bgFill.alpha);
    background->graphics.drawRect(0, 0, width, height);
    markChanged();
}
