/*
 * Shows the second VIP tab on one of two panels picked by the VIP mode. The constructor sets up
 * the description field, and onShow marks the tab and wires the buttons.
 */
#include "view/VipInfoMediator_1.h"

#include "GameFacade.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/StageBodies.h"

namespace {
// In VIP mode 1 the levels come with VIP points, which its own panel tells.
std::string panel() {
    // Read once, while the constructor builds its arguments, so a later change of mode does not
    // reach an open screen.
    return GameProxy::vipMode == 1 ? "vw_vipInfoPanel2" : "vw_vipInfoPanel1";
}
} // namespace

VipInfoMediator_1::VipInfoMediator_1(View view) : FullScreenMediator(NAME, std::move(view), {panel(), NAME}) {
    if (auto intro = rt::need<rt::TextField>(*thisMc, "introTxt")) {
        intro->setMultiline(true);
        intro->setWordWrap(true);
        intro->setSelectable(false);
        intro->setHeight(kIntroHeight);
    }
}

void VipInfoMediator_1::onShow() {
    ready();
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "topBtn0")) tab->gotoAndStop(1);
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "topBtn1")) tab->gotoAndStop(2);
    onPress(
        "topBtn0", [] { stage::switchTo("VipInfoMediator_0", stage::ShowLevel::Replace); }, false);
    onPress(
        "closeBtn", [] { stage::switchTo("", stage::ShowLevel::Back); }, false);
    sendNotification(GameFacade::RENDER_OK);
}
