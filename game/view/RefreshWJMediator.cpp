/*
 * Turns a press on one of three priced buttons into an ALERT_OK notification that carries the tag
 * sxjl and the button's kind, then closes the pop-up. The table drives the wiring, so a button,
 * its price clip and its kind stay together on one row. Cancel closes without sending an answer.
 */
#include "view/RefreshWJMediator.h"

#include "GameFacade.h"
#include "rt/Assets.h"

namespace {

// Each choice's button and the price clip drawn on it.
struct Choice {
    const char* button;
    const char* price;
    const char* kind;
};
constexpr Choice CHOICES[] = {{"yp_btn", "mc1", "0"}, {"yb_btn", "mc2", "1"}, {"wjk_btn", "mc3", "2"}};

} // namespace

RefreshWJMediator::RefreshWJMediator(View view)
    : PopUpMediator(NAME, std::move(view), {"refreshJL", "refreshJL"}) {
    for (const auto& c : CHOICES) {
        auto button = onPress(
            c.button, [this, kind = std::string(c.kind)] { choose(kind); }, false);
        // A tap on the price counts for its button.
        if (auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(button))
            if (auto price = rt::need(*holder, c.price)) price->setMouseEnabled(false);
    }
    onPress(
        "cancel_btn", [this] { cancel(); }, false);
}

void RefreshWJMediator::onShow() {
    sendNotification(GameFacade::RENDER_OK);
}

void RefreshWJMediator::choose(const std::string& kind) {
    // Held because closeSelf still runs on this object after the receivers of ALERT_OK have acted.
    auto self = keepAlive();
    sendNotification(GameFacade::ALERT_OK, rt::Json("sxjl"), kind);
    closeSelf();
}

void RefreshWJMediator::cancel() {
    auto self = closeSelf();
}
