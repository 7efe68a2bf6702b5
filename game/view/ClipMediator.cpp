/*
 * Ties a display clip, and the click listeners on it, to a mediator's registration. The clip is
 * made either in the constructor or later through showClip, and taps are then wired on its
 * children. Each listener is filed under the added part that holds its control or, failing that,
 * under the clip, so dropping a part ends its own taps and leaves the others working.
 */
#include "view/ClipMediator.h"

#include "GameFacade.h"
#include "rt/Assets.h"
#include "rt/TextField.h"

ClipMediator::ClipMediator(std::string name, View view)
    : mvc::Mediator(std::move(name)), view_(std::move(view)) {}

ClipMediator::ClipMediator(std::string name, View view, const ClipOf& clip)
    : ClipMediator(std::move(name), std::move(view)) {
    thisMc = createClip(clip.className);
    if (!thisMc) thisMc = std::make_shared<rt::MovieClip>();
    thisMc->setName(clip.instanceName);
}

std::shared_ptr<rt::MovieClip> ClipMediator::createClip(std::string_view className) {
    auto clip = rt::Assets::instance().createAs<rt::MovieClip>(className);
    if (!clip) rt::Assets::instance().reportMissing("assets", std::string(className));
    return clip;
}

void ClipMediator::onRegister() {
    // A mediator built without a clip skips this and can make one in onShow, where showClip adds
    // it to the view itself.
    if (thisMc && view_) view_->addChild(thisMc);
    onShow();
}

void ClipMediator::onRemove() {
    listeners_.clear();
    parts_.clear();
    onHide();
    if (thisMc) thisMc->removeFromParent();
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
    // The handler is attached to this very control, so it holds the control weakly rather than
    // keeping it alive through its own listener.
    std::weak_ptr<rt::DisplayObject> pressed = control;
    // The action may remove this mediator: what follows it goes through the facade.
    onTap(control, [pressed, action = std::move(action), renderAfter] {
        auto& facade = mvc::Facade::instance();
        facade.sendNotification(GameFacade::ON_PRESS, pressed.lock());
        action();
        if (renderAfter) facade.sendNotification(GameFacade::RENDER_OK);
    });
}

// Call dropClip first if a clip is already up, since the previous one is not taken off the view
// here.
void ClipMediator::showClip(const ClipOf& clip) {
    thisMc = createClip(clip.className);
    if (!thisMc) thisMc = std::make_shared<rt::MovieClip>();
    thisMc->setName(clip.instanceName);
    if (view_) view_->addChild(thisMc);
}

void ClipMediator::dropClip() {
    listeners_.clear();
    parts_.clear();
    if (thisMc) thisMc->removeFromParent();
    // With no clip, wiring or changing children by name does nothing until showClip makes a new
    // one.
    thisMc = nullptr;
}

std::shared_ptr<rt::MovieClip> ClipMediator::addPart(const ClipOf& clip) {
    auto part = createClip(clip.className);
    if (!part) part = std::make_shared<rt::MovieClip>();
    part->setName(clip.instanceName);
    if (thisMc) thisMc->addChild(part);
    parts_.push_back({part, {}});
    return part;
}

void ClipMediator::dropPart(const std::shared_ptr<rt::DisplayObject>& part) {
    if (!part) return;
    // The entry owns the part's listeners, so erasing it ends them too.
    parts_.remove_if([&](const Part& p) { return p.clip == part; });
    part->removeFromParent();
}

// Climbs from the control itself towards the root, and the nearest enclosing part wins. A button
// inside a menu part gets the menu's list. Put a control into its part before wiring it, or its
// listener lands in the clip's list and outlives the part.
rt::Listeners& ClipMediator::listenersFor(const rt::DisplayObject& control) {
    for (const rt::DisplayObject* o = &control; o; o = o->parent())
        for (auto& p : parts_)
            if (p.clip.get() == o) return p.listeners;
    return listeners_;
}

void ClipMediator::showChild(std::string_view child, bool visible) {
    if (auto c = thisMc ? rt::need(*thisMc, child) : nullptr) c->setVisible(visible);
}

void ClipMediator::setChildText(std::string_view child, const std::string& text) {
    if (auto t = thisMc ? rt::need<rt::TextField>(*thisMc, child) : nullptr) t->setText(text);
}
