/*
 * Keeps the bubbles on a city's layer in step with its state codes. makeLayer has to run before
 * fresh, which otherwise has nowhere to put a bubble. A slot in bsArr_ and the clip on the layer
 * are set and cleared together, so the slot's class name tells fresh whether a redraw is needed.
 */
#include "view/UserMapBubbles.h"

#include <algorithm>

#include "view/ClipMediator.h"

const char* UserMapBubbles::bubbleClass(const std::string& state) {
    if (state == "1") return "ovra_bssj";
    if (state == "2") return "ovra_bsck";
    if (state == "3") return "ovra_bszs";
    if (state == "4" || state == "5") return "ovra_bstj";
    return nullptr;
}

std::shared_ptr<rt::Sprite> UserMapBubbles::makeLayer() {
    layer_ = std::make_shared<rt::Sprite>();
    layer_->setName("mcBS");
    layer_->setMouseEnabled(false);
    layer_->setMouseChildren(false);
    return layer_;
}

void UserMapBubbles::fresh(const std::vector<std::string>& states,
                           const std::function<std::shared_ptr<rt::DisplayObject>(int)>& buildingButton,
                           const std::array<std::string, kBuildings>& names) {
    const size_t count = std::min<size_t>(states.size(), kBuildings);
    for (size_t i = 0; i < count; ++i) {
        const char* cls = bubbleClass(states[i]);
        auto& bubble = bsArr_[i];
        if (bubble && cls && bubble->className() == cls) continue;
        // The old bubble goes before the tests below, so a code without a bubble or a missing
        // button leaves the building bare.
        remove(static_cast<int>(i));
        auto button = buildingButton(static_cast<int>(i));
        if (!cls || !button || !layer_) continue;
        bubble = ClipMediator::createClip(cls);
        if (!bubble) continue;
        bubble->setCacheAsBitmap(true);
        // A 40 wide bubble over an 80 wide button at x 100 lands at 120.
        bubble->moveTo(button->x() + (button->width() - bubble->width()) / 2, button->y() - 10);
        bubble->setName(names[i]);
        if (auto animation = bubble->child<rt::MovieClip>("animation")) animation->stop();
        layer_->addChild(bubble);
    }
}

void UserMapBubbles::remove(int building) {
    auto& bubble = bsArr_[static_cast<size_t>(building)];
    if (!bubble) return;
    bubble->removeFromParent();
    bubble.reset();
}
