/*
 * Shows the first VIP tab, wires its buttons when the screen is shown, and reports the render as
 * done. Charging goes through GameProxy, while the other tab and the close button go through the
 * stage.
 */
#include "view/VipInfoMediator_0.h"

#include "GameFacade.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "view/StageBodies.h"

VipInfoMediator_0::VipInfoMediator_0(View view)
    : FullScreenMediator(NAME, std::move(view), {"vw_vipInfoPanel0", NAME}) {}

void VipInfoMediator_0::onShow() {
    ready();
    // Frame 2 marks the open tab, frame 1 the other.
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "topBtn0")) tab->gotoAndStop(2);
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "topBtn1")) tab->gotoAndStop(1);
    onPress(
        "chargeBtn",
        [] {
            if (auto game = GameFacade::getInstance().retrieve<GameProxy>()) game->topUp();
        },
        false);
    onPress(
        "topBtn1", [] { stage::switchTo("VipInfoMediator_1", stage::ShowLevel::Replace); }, false);
    onPress(
        "closeBtn", [] { stage::switchTo("", stage::ShowLevel::Back); }, false);
    sendNotification(GameFacade::RENDER_OK);
}
