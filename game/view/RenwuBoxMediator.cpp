/*
 * Shows the rewards of one box in the board's clip, on frame 2 when the box was just opened, else
 * with the activity it needs.
 */
#include "view/RenwuBoxMediator.h"

#include "GameFacade.h"
#include "model/RenwuProxy.h"
#include "view/RewardRow.h"

namespace {

const ClipOf kBox{"ovra_rw_bxjl", "renwubox"};

} // namespace

RenwuBoxMediator::RenwuBoxMediator(View board, uint32_t index, bool opened)
    : PopUpMediator(NAME, std::move(board), kBox), index_(index), opened_(opened) {
    onTap("btnOk", [this] { auto keep = closeSelf(); });
}

void RenwuBoxMediator::onShow() {
    myProxy = facade().retrieve<RenwuProxy>();
    if (opened_) {
        thisMc->gotoAndStop(2);
    } else if (myProxy && myProxy->djhyd.is_array() && index_ < myProxy->djhyd.size()) {
        setChildText("txtKQHYD", rt::toText(myProxy->djhyd[index_]));
    }
    // The thresholds count boxes from 0 but boxjl is keyed from 1: index 0 reads djhyd[0] and
    // entry 1.
    if (myProxy)
        if (auto rewards = myProxy->boxjl.find(index_ + 1); rewards != myProxy->boxjl.end())
            RewardRow::draw(*thisMc, rewards->second, REWARD_LINE_Y);
    sendNotification(GameFacade::RENDER_OK);
}
