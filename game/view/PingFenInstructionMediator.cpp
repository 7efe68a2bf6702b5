/*
 * Explains one sub-score and offers a way to the screen tied to it. The type chosen at
 * construction picks a row of `kinds`, which supplies the text, the button label, the level needed
 * and the target screen. The ok button returns to the rating pop-up, while the go button leaves
 * for the screen only after its level and screen checks pass.
 */
#include "view/PingFenInstructionMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "lang/view/PingFenInstructionMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using L = PingFenInstructionMediatorLang;

namespace {

// Stores addresses of the texts, not copies, so the strings are read only when the pop-up is
// shown. Type 2, for example, needs level 10 and leads to JiangLingMediator.
const PingFenInstructionMediator::Kind kinds[5] = {{&L::info0, &L::go0, 2, "XunLianWuJiangMediator"},
                                                   {&L::info1, &L::go1, 4, "TieJiangPuMediator"},
                                                   {&L::info2, &L::go2, 10, "JiangLingMediator"},
                                                   {&L::info3, &L::go3, 1, "JiangLingMediator"},
                                                   {&L::info4, &L::go4, 7, "LeitaiMainMediator"}};

} // namespace

// Clamping keeps `type_` a valid row: -1 becomes 0 and 7 becomes 4.
PingFenInstructionMediator::PingFenInstructionMediator(View view, int type)
    : PopUpMediator(NAME, std::move(view), {"PFDetail", NAME}), type_(std::clamp(type, 0, 4)) {
    onTap("btn_ok", &PingFenInstructionMediator::onOk);
    onTap("btn_Go", &PingFenInstructionMediator::onGo);
}

const PingFenInstructionMediator::Kind& PingFenInstructionMediator::kindOf(int type) {
    // Clamped again because this is public and static, so a caller may pass a number that never
    // went through the constructor.
    return kinds[std::clamp(type, 0, 4)];
}

void PingFenInstructionMediator::onShow() {
    if (auto info = rt::need<rt::TextField>(*thisMc, "infoTxt")) info->setText(*kindOf(type_).info);
    if (auto label = rt::need<rt::TextField>(*thisMc, "btnLabel")) {
        label->setText(*kindOf(type_).label);
        label->setMouseEnabled(false);
    }
    sendNotification(GameFacade::RENDER_OK);
}

void PingFenInstructionMediator::onOk() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("btn_ok"));
    const View on = view();
    auto keep = closeSelf();
    // No data is passed along, as the rating pop-up reads its scores from the model when it opens.
    if (auto detail = ScreenRegistry::makePopUp("PingFenDetailMediator", {on, rt::Json::object()}))
        facade().registerMediator(detail);
    sendNotification(GameFacade::RENDER_OK);
}

void PingFenInstructionMediator::onGo() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("btn_Go"));
    const Kind& kind = kindOf(type_);
    auto user = facade().retrieve<UserInfoProxy>();
    // A missing user model counts as too low a level. The needed level itself is enough: for type
    // 2, level 9 gets the alert and level 10 goes on. The pop-up stays open after the alert.
    if (!user || user->level < kind.level) {
        stage::showAlert({.msg = Lang::sprintf(L::level, kind.level)});
        sendNotification(GameFacade::RENDER_OK);
        return;
    }
    // After an arena challenge the arena is the screen below.
    const bool back = type_ == 4 && ZhanDouMediator::fightMode == 8;
    // A screen that is not there yet opens nothing, and the pop-up stays.
    if (!back && !ScreenRegistry::hasScreen(kind.screen)) {
        sendNotification(GameFacade::RENDER_OK);
        return;
    }
    // Closing waits until nothing can refuse the move any more; `keep` then holds this object for
    // the final notification.
    auto keep = closeSelf();
    if (back)
        stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
    else
        stage::switchTo(kind.screen, stage::ShowLevel::Replace);
    sendNotification(GameFacade::RENDER_OK);
}
