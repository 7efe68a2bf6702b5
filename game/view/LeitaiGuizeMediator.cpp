/*
 * Shows the arena's rules and moves between its three tabs: the constructor builds the clip and
 * wires the buttons, onShow reports it drawn, and close clears the arena state before going back.
 */
#include "view/LeitaiGuizeMediator.h"

#include "GameFacade.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "view/StageBodies.h"

LeitaiGuizeMediator::LeitaiGuizeMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"vw_LeiTai_guize", NAME}) {
    for (int tab = 0; tab < 3; ++tab)
        if (auto btn = rt::need<rt::MovieClip>(*thisMc, "topBtn" + std::to_string(tab)))
            btn->gotoAndStop(tab == 2 ? 2 : 1);
    auto press = [this](const char* child, std::function<void()> action) {
        onPress(child, std::move(action), false);
    };
    press("topBtn0", [] { stage::switchTo("LeitaiMainMediator", stage::ShowLevel::Replace); });
    press("topBtn1", [] { stage::switchTo("LeitaiPaihangMediator", stage::ShowLevel::Replace); });
    press("topBtn2", [] {});
    press("closeBtn", [this] { close(); });
}

void LeitaiGuizeMediator::onShow() {
    ready();
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(thisMc));
}

void LeitaiGuizeMediator::close() {
    auto keep = keepAlive();
    // The player record is looked up at the moment of closing because this tab keeps no pointer to
    // it; with none registered, the screen still goes back.
    if (auto user = facade().retrieve<UserInfoProxy>()) user->clearLeiTai();
    stage::switchTo("", stage::ShowLevel::Back);
}
