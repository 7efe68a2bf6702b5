/*
 * Keeps menu clips by instance name and shows one of them over a shared mask. Opening looks the
 * name up, builds and wires the clip if it is not there, closes whatever is shown, then places the
 * mask and the menu on the screen. Closing only takes the clips off the screen, so a menu keeps
 * its listeners for the next opening. Both callbacks are called unchecked and must be set.
 */
#include "view/roster/RowMenus.h"

#include "view/ClipMediator.h"

RowMenus::RowMenus(std::shared_ptr<rt::DisplayObjectContainer> screen, std::vector<std::string> buttons,
                   ButtonAction onButton, std::function<void()> onMask)
    : screen_(std::move(screen)), buttons_(std::move(buttons)), onButton_(std::move(onButton)),
      onMask_(std::move(onMask)) {}

std::shared_ptr<rt::MovieClip> RowMenus::menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

std::shared_ptr<rt::MovieClip> RowMenus::make(const std::string& name, const std::string& className) {
    auto clip = ClipMediator::createClip(className);
    if (!clip) clip = std::make_shared<rt::MovieClip>();
    clip->setName(name);
    // The art decides which of the buttons a menu holds.
    for (const auto& button : buttons_) {
        auto control = clip->getChildByName(button);
        if (!control) continue;
        control->setButtonMode(true);
        listeners_ += control->listen(rt::ev::CLICK,
                                      [this, button, control](rt::Event&) { onButton_(button, control); });
    }
    menus_[name] = clip;
    return clip;
}

void RowMenus::open(const std::string& name, const std::string& className, const rt::DisplayObject& target) {
    auto clip = menu(name);
    if (!clip) clip = make(name, className);
    // One mask serves all the menus, so its listener is added once.
    if (!mask_) {
        mask_ = ClipMediator::createClip("MenuMask");
        if (!mask_) mask_ = std::make_shared<rt::MovieClip>();
        listeners_ += mask_->listen(rt::ev::CLICK, [this](rt::Event&) { onMask_(); });
    }
    close();
    clip->setScaleX(1.5);
    clip->setScaleY(1.5);
    // The target's position is in its parent's coordinates, so it goes through global ones to the
    // screen's; a target without a parent is taken as it stands.
    rt::Point at{target.x(), target.y()};
    if (auto* parent = target.parent()) at = screen_->globalToLocal(parent->localToGlobal(at));
    clip->moveTo(at.x + target.width() / 2, at.y + target.height() / 2);
    // The mask goes in before the menu, so that it lies under the menu and does not cover its
    // buttons.
    screen_->addChild(mask_);
    screen_->addChild(clip);
    shown_ = clip;
}

void RowMenus::close() {
    if (shown_) shown_->removeFromParent();
    if (mask_) mask_->removeFromParent();
    shown_.reset();
}

void RowMenus::drop(const std::string& name) {
    auto clip = menu(name);
    if (!clip) return;
    // Taken off the screen before it is forgotten, or it would stay there without an entry.
    if (shown_ == clip) close();
    menus_.erase(name);
}
