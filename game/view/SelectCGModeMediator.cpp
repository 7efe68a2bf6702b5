/*
 * Marks six difficulty buttons from the campaign model and reports the one pressed. Both proxies
 * are fetched on show, and either may be null: without the model just the first difficulty counts
 * as open for marking. A press first settles whether the pop-up closes or a notice appears, then
 * sends the choice in both cases.
 */
#include "view/SelectCGModeMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "lang/view/ChuangGuanMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/GameProxy.h"
#include "ui/chuangguan/NanDuBtn.h"
#include "view/ChuangGuanMediator.h"
#include "view/GameLayers.h"
#include "view/StageBodies.h"

using L = ChuangGuanMediatorLang;

SelectCGModeMediator::SelectCGModeMediator(int difficulty)
    : PopUpMediator(NAME, layers::alerts(), {"ndxz", "ndxz"}), difficulty_(std::max(difficulty, 1)) {}

void SelectCGModeMediator::onShow() {
    model_ = facade().retrieve<ChuangGuanProxy>();
    bag_ = facade().retrieve<BackageProxy>();
    mark(difficulty_);
    for (int k = 1; k <= DIFFICULTIES; ++k)
        onPress("nd" + std::to_string(k), [this, k] { choose(k); });
    // Closes without sending a choice.
    onPress("ok_btn", [this] { facade().removeMediator(NAME); });
    sendNotification(GameFacade::RENDER_OK);
}

// The shown difficulty wins over the open test. With 2 shown and 3 open, button 2 is current, 1
// and 3 are on, and 4 to 6 are off.
void SelectCGModeMediator::mark(int difficulty) {
    const int64_t open = model_ ? model_->kqnd : 1;
    for (int k = 1; k <= DIFFICULTIES; ++k) {
        auto button = std::dynamic_pointer_cast<NanDuBtn>(thisMc->getChildByName("nd" + std::to_string(k)));
        if (!button) continue;
        button->setStatus(k == difficulty ? NanDuBtn::STAT_CUR
                          : k > open      ? NanDuBtn::STAT_OFF
                                          : NanDuBtn::STAT_ON);
    }
}

// The difficulty one above the highest open one shows once its last chapter is open
// and a stage key is at hand.
bool SelectCGModeMediator::mayShow(int difficulty) const {
    if (!model_) return false;
    const int64_t open = model_->kqnd;
    if (difficulty <= open) return true;
    // With 3 open, 4 can pass on these conditions but 5 cannot.
    return difficulty == open + 1 && model_->kqdgk == 8 && bag_ && !bag_->getToolsByType(2, 87).empty();
}

// Runs between ON_PRESS and RENDER_OK; the pop-up may be gone before SELECT_MODE.
void SelectCGModeMediator::choose(int difficulty) {
    if (mayShow(difficulty)) {
        mark(difficulty);
        facade().removeMediator(NAME);
    } else {
        // Names the difficulty below the refused one: a refused 5 names 4.
        stage::showAlert({.msg = sprintf(L::lang13, L::difficultyName(difficulty - 1))});
    }
    // Sent through the global facade with the local argument, so nothing here depends on the
    // mediator still being registered.
    mvc::Facade::instance().sendNotification(ChuangGuanMediator::SELECT_MODE, Json(difficulty));
}
