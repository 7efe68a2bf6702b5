/*
 * Shows a list of exchange offers and the player's balances. onShow takes the user proxy and the
 * offers from the game proxy, draws one art row per offer and hides the spare rows. A tap on an
 * offer's button sends its "yp" amount to the user proxy; the balances are not touched then, but
 * redrawn when RECEIVE_EXCHANGE arrives.
 */
#include "view/instance/MarketMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"

using namespace replyfields;

namespace {

// Where the art puts a number: the marker child's place, or the origin.
TimeFormater::Placement at(const rt::DisplayObjectContainer& parent, const char* marker, double width) {
    // The marker may be absent from the art, and the number then goes to 0, 0 of its parent.
    auto m = parent.getChildByName(marker);
    return {.x = m ? m->x() : 0, .y = m ? m->y() : 0, .width = width};
}

} // namespace

MarketMediator::MarketMediator(View) : PopUpMediator(NAME, popUpLayer(), {"MarketUI", "MarketUI"}) {
    onTap("backBtn", [this] {
        auto self = keepAlive();
        sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("backBtn"));
        close();
        sendNotification(GameFacade::RENDER_OK);
    });
    onTap("czBtn", [this] {
        // topUp and close both run inside this tap handler, so the mediator is held until the
        // handler is done.
        auto self = keepAlive();
        if (auto game = facade().retrieve<GameProxy>()) game->topUp();
        close();
    });
}

std::vector<std::string> MarketMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_EXCHANGE};
}

// Just one notification is subscribed to, so its name needs no check. The body is ignored too: the
// balances are read from the user proxy.
void MarketMediator::handleNotification(const mvc::Notification&) {
    drawBalances();
}

// Counts the characters of the clamped amount, so 50 gives frame 2 and 1000 gives frame 4. Zero
// gives 1, and a minus sign would count as a character.
int MarketMediator::digitFrame(const Json& yp) {
    return static_cast<int>(std::to_string(rt::clampToInt(yp)).size());
}

void MarketMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    if (auto game = facade().retrieve<GameProxy>()) offers_ = game->jltqhyp;
    for (size_t i = 0; i < offers_.size(); ++i)
        drawOffer(i, offers_[i]);
    // Rows of the art beyond the offers stay empty: they are not shown.
    for (size_t i = offers_.size();; ++i) {
        // Rows are looked up by number until one is missing. With 3 offers the search starts at
        // "dh3"; a gap in the numbering would end it and leave later rows visible.
        auto row = thisMc->getChildByName("dh" + std::to_string(i));
        if (!row) break;
        row->setVisible(false);
    }
    drawBalances();
    sendNotification(GameFacade::RENDER_OK);
}

void MarketMediator::drawOffer(size_t i, const Json& offer) {
    // The art holds as many rows as it does; an offer beyond them is not shown.
    auto row = std::dynamic_pointer_cast<rt::MovieClip>(thisMc->getChildByName("dh" + std::to_string(i)));
    if (!row) return;
    auto button = rt::need<rt::MovieClip>(*row, "ypBtn");
    // A copy, because the tap handler below captures the amount and uses it long after this call
    // has returned.
    const Json yp = field(offer, "yp");
    if (button) {
        // The button's background has a frame per digit count, so it is matched to the number laid
        // over it.
        if (auto bg = rt::need<rt::MovieClip>(*button, "bg")) bg->gotoAndStop(digitFrame(yp));
        TimeFormater::addNumberByMc(yp, "bai_number", *button, at(*button, "ypAt", 10.6), 2, true, "ypNum");
        onTap(button, [this, yp, button] { exchange(yp, button); });
    }
    TimeFormater::addNumberByMc(field(offer, "tq"), "lu_number", *row, at(*row, "tqAt", 10.6), 1, true,
                                "tqNum");
    TimeFormater::addNumberByMc(field(offer, "jl"), "hong_number", *row, at(*row, "jlAt", 10.6), 1, true,
                                "jlNum");
}

void MarketMediator::drawBalances() {
    // An answer can arrive while there is no clip to draw on.
    if (!thisMc) return;
    auto text = [this](const char* name, const std::string& value) {
        if (auto t = rt::need<rt::TextField>(*thisMc, name)) t->setText(value);
    };
    // Without a user proxy the balances read 0, and the last one "0/0".
    text("tqTxt", std::to_string(user_ ? user_->tq : 0));
    text("ypTxt", std::to_string(user_ ? user_->yl : 0));
    text("jlTxt",
         std::to_string(user_ ? user_->junliang() : 0) + "/" + std::to_string(user_ ? user_->jlsx : 0));
}

void MarketMediator::exchange(const Json& yp, const std::shared_ptr<rt::DisplayObject>& button) {
    sendNotification(GameFacade::ON_PRESS, button);
    // The reply comes later as a notification, so nothing is deducted or redrawn here.
    if (user_) user_->exchange({{"rId", 3}, {"tId", 2}, {"tAm", yp}});
    sendNotification(GameFacade::RENDER_OK);
}

void MarketMediator::close() {
    auto held = closeSelf();
}
