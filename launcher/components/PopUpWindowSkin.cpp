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

void PopUpWindowSkin::setCurrentState(const std::string& state) {
    if (state != "normal" && state != "disabled" && !inClosedGroup(state)) return;
    const bool wasClosed = inClosedGroup(state_);
    state_ = state;
    setAlpha(state == "disabled" || state == "disabledAndClosed" ? 0.5 : 1);
    if (wasClosed != inClosedGroup(state)) fadeChrome(!inClosedGroup(state));
}

void PopUpWindowSkin::fadeChrome(bool toOpen) {
    if (fade_) fade_->kill();
    if (toOpen) chrome->setVisible(true);
    rt::TweenSpec spec;
    spec.to = {{rt::Prop::Alpha, toOpen ? 1.0 : 0.0}};
    spec.durationMs = FADE_MS;
    auto target = chrome;
    if (!toOpen) spec.onComplete = [target] { target->setVisible(false); };
    fade_ = rt::Tween::to(chrome, std::move(spec));
}

void PopUpWindowSkin::setSize(double width, double height) {
    bgFill.rect = {0, 0, width, height};
    background->graphics.clear();
    background->graphics.beginFill(bgFill.color, bgFill.alpha);
    background->graphics.drawRect(0, 0, width, height);
    markChanged();
}
