/*
 * Shows the lines held by CityInfoProxy, hands the tapped one's index back to it together with the
 * jsid the window was opened with, and closes on the reply. The row is marked at once, without
 * waiting for the answer.
 */
#include "view/XuanYanMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/XuanYanMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

XuanYanMediator::XuanYanMediator(View view, Json jsid)
    : PopUpMediator(NAME, std::move(view), {"XuanYanWin", "XuanYanMediator"}), jsid_(std::move(jsid)) {
    for (int i = 0; i < kLines; ++i)
        onTap("mc_s" + std::to_string(i), [this, i] { choose(i); });
}

std::vector<std::string> XuanYanMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_SET_XY};
}

std::shared_ptr<rt::MovieClip> XuanYanMediator::row(int i) const {
    return thisMc ? thisMc->child<rt::MovieClip>("mc_s" + std::to_string(i)) : nullptr;
}

void XuanYanMediator::onShow() {
    auto city = facade().retrieve<CityInfoProxy>();
    for (int i = 0; i < kLines; ++i) {
        auto text = rt::need<rt::TextField>(*thisMc, "txt_" + std::to_string(i));
        if (!text) continue;
        const bool given = city && static_cast<size_t>(i) < city->xYMsgArr.size();
        // Rows past the end of the list, or all of them without a city proxy, are blanked.
        text->setText(given ? city->xYMsgArr[static_cast<size_t>(i)] : std::string());
        text->setMouseEnabled(false);
    }
}

void XuanYanMediator::choose(int i) {
    // The old row is reset before the new one is marked, so tapping the same row twice leaves it
    // on frame 2.
    if (auto previous = row(chosen_)) previous->gotoAndStop(1);
    if (auto tapped = row(i)) tapped->gotoAndStop(2);
    chosen_ = i;
    if (auto city = facade().retrieve<CityInfoProxy>()) city->setXY(Json{{"mid", i}, {"jsid", jsid_}});
}

void XuanYanMediator::handleNotification(const mvc::Notification& n) {
    const Json reply = n.json();
    // A refusal says so: the server's message takes the success text's place.
    const bool done = !reply.is_object() || status(reply) == 0;
    sendNotification(GameFacade::CAOZUO_OK, done ? XuanYanMediatorLang::cg : asText(reply, "message"));
    // The window closes after a refusal too.
    if (facade().retrieveMediator(NAME).get() == this) facade().removeMediator(NAME);
}
