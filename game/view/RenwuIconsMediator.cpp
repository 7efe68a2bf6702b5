/*
 * Adds the gift icon to a city view and, on a press, builds the gift pop-up by name through the
 * screen registry and registers it.
 */
#include "view/RenwuIconsMediator.h"

#include "ModelTable.h"
#include "model/RenwuProxy.h"
#include "view/ScreenRegistry.h"

namespace {

const std::string kDailyGift = "EveryDayGiftMediator";

} // namespace

RenwuIconsMediator::RenwuIconsMediator(View cityView) : PopUpMediator(NAME, std::move(cityView), {"", "rwIcon"}) {
    auto gift = addPart({"ovra_rw_gift", "iGift"});
    gift->moveTo(GIFT_X, GIFT_Y);
    onPress(gift, [this] { openGift(); });
}

void RenwuIconsMediator::onShow() {
    ModelTable::ensure<RenwuProxy>();
}

void RenwuIconsMediator::openGift() {
    // makePopUp can give null, and then the press does nothing.
    if (auto gift = ScreenRegistry::makePopUp(kDailyGift)) facade().registerMediator(gift);
}
