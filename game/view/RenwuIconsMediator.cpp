#include "view/RenwuIconsMediator.h"

#include "ModelTable.h"
#include "model/RenwuProxy.h"
#include "view/ScreenRegistry.h"

namespace {

const std::string kDailyGift = "EveryDayGiftMediator";

} // namespace

RenwuIconsMediator::RenwuIconsMediator(View cityView) : PopUpMediator(NAME, std::move(cityView)) {
    thisMc = std::make_shared<rt::MovieClip>();
    thisMc->setName("rwIcon");
    auto gift = createClip("ovra_rw_gift");
    if (!gift) return;
    gift->setName("iGift");
    gift->moveTo(GIFT_X, GIFT_Y);
    thisMc->addChild(gift);
    onPress("iGift", [this] { openGift(); });
}

void RenwuIconsMediator::onShow() {
    ModelTable::ensure<RenwuProxy>();
}

void RenwuIconsMediator::openGift() {
    if (auto gift = ScreenRegistry::makePopUp(kDailyGift)) facade().registerMediator(gift);
}
