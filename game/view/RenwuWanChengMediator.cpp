/*
 * Shows the finished quest held in the model's renwuObj and, on OK, claims its reward with the
 * page and hyb given at construction. shown_ keeps the record from drawing until OK, so the name,
 * the rewards and the claimed id belong to the same quest.
 */
#include "view/RenwuWanChengMediator.h"

#include "GameFacade.h"
#include "model/RenwuProxy.h"
#include "utils/ReplyFields.h"
#include "view/RewardRow.h"

using namespace replyfields;

namespace {

const std::string kBattleScreen = "ZhanDouMediator";

} // namespace

RenwuWanChengMediator::RenwuWanChengMediator(View layer, uint32_t page, bool hyb)
    : PopUpMediator(NAME, std::move(layer), {"ovra_rw_rwwc", "renwu"}), page(page), hyb(hyb) {
    onTap("btnOk2", &RenwuWanChengMediator::onOk);
}

void RenwuWanChengMediator::onShow() {
    myProxy = facade().retrieve<RenwuProxy>(RenwuProxy::NAME);
    if (myProxy) shown_ = myProxy->renwuObj;
    setChildText("txtName", asText(shown_, "name"));
    RewardRow::draw(*thisMc, field(shown_, "rwjl"), REWARD_LINE_Y);
    // The battle screen shows it again when the battle is over.
    if (facade().hasMediator(kBattleScreen)) {
        thisMc->setVisible(false);
        showChild("btnOk2", false);
    }
}

void RenwuWanChengMediator::onOk() {
    auto keep = keepAlive();
    // The claim names the quest shown.
    if (myProxy) myProxy->getRenwuJL(field(shown_, "id"), page, hyb);
    closeSelf();
}

void RenwuWanChengMediator::onHide() {
    // Sent from onHide rather than onOk, so that it goes with the pop-up's removal and not with
    // the button.
    sendNotification(GameFacade::ENABLE_ALL_FOCUS);
}
