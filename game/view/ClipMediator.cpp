#include "view/ClipMediator.h"

#include "GameFacade.h"
#include "rt/Assets.h"
#include "rt/TextField.h"

ClipMediator::ClipMediator(std::string name, View view)
    : mvc::Mediator(std::move(name)), view_(std::move(view)) {}

ClipMediator::ClipMediator(std::string name, View view, const ClipOf& clip)
    : ClipMediator(std::move(name), std::move(view)) {
    thisMc = newClip(clip);
}

ClipMediator::ClipMediator(std::string name, View view, const ClipOf& clip, PlaceLater)
    : ClipMediator(std::move(name), std::move(view), clip) {
    placeAtRegister_ = false;
}

ClipMediator::ClipMediator(std::string name, View host, const PartOf& part)
    : ClipMediator(std::move(name), std::move(host)) {
    thisMc = view_ ? rt::need<rt::MovieClip>(*view_, part.instanceName) : nullptr;
    placeAtRegister_ = false;
    ownsClip_ = false;
}

std::shared_ptr<rt::MovieClip> ClipMediator::createClip(std::string_view className) {
    auto clip = rt::Assets::instance().createAs<rt::MovieClip>(className);
    if (!clip) rt::Assets::instance().reportMissing("assets", std::string(className));
    return clip;
}

std::shared_ptr<rt::MovieClip> ClipMediator::newClip(const ClipOf& clip) {
    auto made = clip.className.empty() ? nullptr : createClip(clip.className);
    if (!made) made = std::make_shared<rt::MovieClip>();
    made->setName(clip.instanceName);
    return made;
}

void ClipMediator::onRegister() {
    if (placeAtRegister_) placeClip();
    onShow();
}

void ClipMediator::onRemove() {
    taps_.clear();
    listeners_.clear();
    for (auto& part : parts_)
        part.listeners.clear();
    onHide();
    discardClip();
}

void ClipMediator::showClip(const ClipOf& clip) {
    showClip(clip, view_);
}

void ClipMediator::showClip(const ClipOf& clip, const View& holder) {
    buildClip(clip);
    placeClip(holder);
}

void ClipMediator::buildClip(const ClipOf& clip) {
    discardClip();
    thisMc = newClip(clip);
    ownsClip_ = true;
}

void ClipMediator::placeClip() {
    placeClip(view_);
}

void ClipMediator::placeClip(const View& holder) {
    if (thisMc && holder) holder->addChild(thisMc);
}

void ClipMediator::discardClip() {
    taps_.clear();
    auto parts = std::move(parts_);
    parts_.clear();
    for (const auto& part : parts)
        part.clip->removeFromParent();
    if (thisMc && ownsClip_) thisMc->removeFromParent();
}

std::shared_ptr<rt::DisplayObject> ClipMediator::onTap(std::string_view child, std::function<void()> action) {
    auto control = thisMc ? rt::need(*thisMc, child) : nullptr;
    onTap(control, std::move(action));
    return control;
}

void ClipMediator::onTap(const std::shared_ptr<rt::DisplayObject>& control, std::function<void()> action) {
    if (!control) return;
    control->setButtonMode(true);
    listenersFor(*control) += control->listen(rt::ev::CLICK, [action = std::move(action)](rt::Event&) { action(); });
}

std::shared_ptr<rt::DisplayObject> ClipMediator::onPress(std::string_view child, std::function<void()> action,
                                                         bool renderAfter) {
    auto control = thisMc ? rt::need(*thisMc, child) : nullptr;
    onPress(control, std::move(action), renderAfter);
    return control;
}

void ClipMediator::onPress(const std::shared_ptr<rt::DisplayObject>& control, std::function<void()> action,
                           bool renderAfter) {
    if (!control) return;
    std::weak_ptr<rt::DisplayObject> pressed = control;
    // The action may remove this mediator: what follows it goes through the facade.
    onTap(control, [pressed, action = std::move(action), renderAfter] {
        auto& facade = mvc::Facade::instance();
        facade.sendNotification(GameFacade::ON_PRESS, pressed.lock());
        action();
        if (renderAfter) facade.sendNotification(GameFacade::RENDER_OK);
    });
}

void ClipMediator::dropClip() {
    listeners_.clear();
    discardClip();
    thisMc = nullptr;
}

std::shared_ptr<rt::MovieClip> ClipMediator::addPart(const ClipOf& clip) {
    return addPart(clip, thisMc);
}

std::shared_ptr<rt::MovieClip> ClipMediator::addPart(const ClipOf& clip, const View& holder) {
    auto part = newClip(clip);
    if (holder) holder->addChild(part);
    parts_.push_back({part, {}});
    return part;
}

void ClipMediator::dropPart(const std::shared_ptr<rt::DisplayObject>& part) {
    if (!part) return;
    parts_.remove_if([&](const Part& p) { return p.clip == part; });
    part->removeFromParent();
}

rt::Listeners& ClipMediator::listenersFor(const rt::DisplayObject& control) {
    for (const rt::DisplayObject* o = &control; o; o = o->parent())
        for (auto& p : parts_)
            if (p.clip.get() == o) return p.listeners;
    return taps_;
}

void ClipMediator::showChild(std::string_view child, bool visible) {
    if (auto c = thisMc ? rt::need(*thisMc, child) : nullptr) c->setVisible(visible);
}

void ClipMediator::setChildText(std::string_view child, const std::string& text) {
    if (auto t = thisMc ? rt::need<rt::TextField>(*thisMc, child) : nullptr) t->setText(text);
}
