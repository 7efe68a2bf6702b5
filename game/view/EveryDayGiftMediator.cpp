/*
 * Draws the gift boxes of the player record and sends claims for them. drawBoxes fills up to three
 * positions and notes in drawn_ which box number each one shows. claim sends the number noted for
 * the tapped position, and the reply reaches onClaimed, which redraws the boxes on success or
 * opens the recharge tip on code 1002. The tip is built once and reused, and its vipBtn closes the
 * whole pop-up before the top-up starts.
 */
#include "view/EveryDayGiftMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/EveryDayGiftMediatorLang.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// Gives a null view when the game proxy is not registered.
PopUpMediator::View loadingLayer() {
    auto game = mvc::Facade::instance().retrieve<GameProxy>();
    return game ? game->loadingMc : nullptr;
}

// A null parent gives a null part, so nested lookups can be chained and tested once at the end.
template <class T = rt::DisplayObject>
std::shared_ptr<T> part(const std::shared_ptr<rt::MovieClip>& parent, const std::string& name) {
    return parent ? rt::need<T>(*parent, name) : nullptr;
}

// The VIP picture of a box: frame bh + 1.
void showVip(const std::shared_ptr<rt::MovieClip>& picture, const Json& box) {
    // Number 0 shows frame 1 and number 3 frame 4. The addition saturates, so the largest int does
    // not overflow.
    if (picture) picture->gotoAndStop(rt::addSat(rt::clampToInt(asNumber(box, "bh")), 1));
}

// Kinds 1 and 2 have fixed icon classes; any other value is itself taken as the class name, and
// null gives an empty name.
std::string iconClass(const Json& tb) {
    const double kind = rt::toNumber(tb);
    if (kind == 1) return "icon_tq";
    if (kind == 2) return "icon_yp";
    return tb.is_null() ? std::string() : rt::toText(tb);
}

// Shrunk to fit the holder (never grown) and centred in it.
void putIcon(rt::DisplayObjectContainer& holder, const std::shared_ptr<rt::MovieClip>& icon) {
    // The holder is measured before the icon is added, since a child could change its size.
    const double width = holder.width(), height = holder.height();
    const double iconWidth = icon->width(), iconHeight = icon->height();
    if (iconWidth > 0 && iconHeight > 0) {
        // The smaller ratio keeps the whole icon inside with its proportions. A 100 by 80 icon in
        // a 50 by 50 holder gets min(0.5, 0.625) = 0.5, becomes 50 by 40 and is placed at (0, 5).
        const double scale = std::min(width / iconWidth, height / iconHeight);
        if (scale < 1) {
            icon->setScaleX(scale);
            icon->setScaleY(scale);
        }
    }
    icon->moveTo((width - icon->width()) / 2, (height - icon->height()) / 2);
    holder.addChild(icon);
}

} // namespace

EveryDayGiftMediator::EveryDayGiftMediator()
    : PopUpMediator(NAME, loadingLayer(), {"EveryDayUI", NAME}) {
    onPress("backBtn", [this] { close(); }, false);
    // The handlers are bound to positions, not to boxes, so they are attached once and stay valid
    // when a redraw puts another box at a position.
    for (size_t position = 1; position <= BOXES; ++position)
        onPress(part(item(position), "lqBtn"), [this, position] { claim(position); }, false);
}

std::vector<std::string> EveryDayGiftMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_LINGQULIBAO};
}

void EveryDayGiftMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_LINGQULIBAO) onClaimed(n.json());
}

std::shared_ptr<rt::MovieClip> EveryDayGiftMediator::item(size_t position) const {
    return part<rt::MovieClip>(thisMc, "item" + std::to_string(position));
}

void EveryDayGiftMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    game_ = facade().retrieve<GameProxy>();
    drawBoxes();
}

void EveryDayGiftMediator::onHide() {
    sendNotification(GameFacade::RENDER_OK);
}

// ---- drawing ----

void EveryDayGiftMediator::drawBoxes() {
    static const Json none = Json::array();
    const Json& boxes = user_ ? user_->bxlist : none;
    for (size_t position = 1; position <= BOXES; ++position) {
        auto box = item(position);
        if (!box) continue;
        const size_t i = position - 1;
        // A position past the end of the list, or one whose entry is not an object, is hidden and
        // its noted number cleared. Boxes beyond the third are not drawn.
        const bool held = boxes.is_array() && i < boxes.size() && boxes[i].is_object();
        drawn_[i] = held ? field(boxes[i], "bh") : Json();
        box->setVisible(held);
        if (held) drawBox(box, boxes[i]);
    }
    sendNotification(GameFacade::RENDER_OK);
}

void EveryDayGiftMediator::drawBox(const std::shared_ptr<rt::MovieClip>& item, const Json& box) {
    showVip(part<rt::MovieClip>(item, "vip"), box);
    // A box whose zt is 1 loses its claim button.
    if (auto claim = part(item, "lqBtn")) claim->setVisible(asNumber(box, "zt") != 1);
    std::vector<Json> rewards;
    // Rewards beyond the two slots are dropped.
    for (const Json& reward : records(box, "jl"))
        if (rewards.size() < REWARDS) rewards.push_back(reward);
    for (size_t j = 0; j < REWARDS; ++j) {
        const bool shown = j < rewards.size();
        const std::string n = std::to_string(j + 1);
        auto slot = part<rt::MovieClip>(item, "icon" + n);
        // Icons from an earlier draw are removed first, as drawReward adds a new one each time.
        if (auto holder = part<rt::MovieClip>(slot, "_container")) holder->removeChildren();
        if (slot) slot->setVisible(shown);
        if (auto text = part(item, "t" + n)) text->setVisible(shown);
        if (shown) drawReward(item, j, rewards[j]);
    }
    auto first = part(item, "t1");
    auto second = part(item, "t2");
    // The text positions depend on the number of rewards: a single line sits at height 25, two
    // lines at 10 and 35. They are set at each draw because the number may differ from the last
    // one.
    if (rewards.size() == 1 && first) first->moveTo(85, 25);
    if (rewards.size() == 2 && first && second) {
        first->moveTo(120, 10);
        second->moveTo(120, 35);
    }
}

void EveryDayGiftMediator::drawReward(const std::shared_ptr<rt::MovieClip>& item, size_t j, const Json& reward) {
    const std::string n = std::to_string(j + 1);
    if (auto text = part<rt::TextField>(item, "t" + n))
        text->setText(asText(reward, "mc") + " x" + asText(reward, "sl"));
    auto holder = part<rt::MovieClip>(part<rt::MovieClip>(item, "icon" + n), "_container");
    // A class the catalogue lacks leaves the slot empty.
    auto icon = catalogueClip(iconClass(field(reward, "tb")));
    // The reward's text is already set by now, so it shows even when the icon cannot be made.
    if (holder && icon) putIcon(*holder, icon);
}

// ---- claiming ----

void EveryDayGiftMediator::claim(size_t position) {
    if (!user_ || position < 1 || position > BOXES) return;
    user_->sendLQLB(rt::clampToInt(rt::toNumber(drawn_[position - 1])));
}

// On success the boxes are redrawn from the player record, not from the reply. Codes other than 0
// and 1002 change nothing here.
void EveryDayGiftMediator::onClaimed(const Json& reply) {
    const double code = status(reply);
    if (code == 0) {
        stage::toast(EveryDayGiftMediatorLang::lqcg);
        drawBoxes();
    } else if (code == 1002) {
        showTip(reply);
    }
}

void EveryDayGiftMediator::showTip(const Json& reply) {
    // The clip and its two button handlers are made on first use only; creating them again would
    // attach the handlers twice. If the clip cannot be made, tip_ stays null and the next refusal
    // tries again.
    if (!tip_) {
        tip_ = createClip("EveryDayTipUI");
        if (!tip_) return;
        tip_->setName("EveryDayTipUI");
        onPress(part(tip_, "vipBtn"), [this] { recharge(); }, false);
        onPress(part(tip_, "backBtn"), [this] { hideTip(); }, false);
    }
    thisMc->addChild(tip_);
    if (auto amount = part<rt::TextField>(tip_, "t2")) amount->setText(asText(reply, "je"));
    const Json* claimed = nullptr;
    if (user_)
        for (const Json& box : records(user_->bxlist))
            if (asInt(box, "bh") == user_->lbIndex) claimed = &box;
    // With no box matching lbIndex, the tip still shows the amount and its VIP pictures keep their
    // frames.
    if (!claimed) return;
    showVip(part<rt::MovieClip>(tip_, "vip1"), *claimed);
    showVip(part<rt::MovieClip>(tip_, "vip2"), *claimed);
}

void EveryDayGiftMediator::hideTip() {
    // The tip only leaves the display; tip_ keeps it for the next showTip.
    if (tip_) tip_->removeFromParent();
}

void EveryDayGiftMediator::recharge() {
    // Closing may drop the last outside reference to this mediator while its own handler runs, so
    // it is held until the end. The game proxy is copied for the same reason: topUp comes after
    // the close.
    auto keep = keepAlive();
    auto game = game_;
    hideTip();
    closeSelf();
    if (game) game->topUp();
}

void EveryDayGiftMediator::close() {
    // Held for the length of the call, as in recharge.
    auto keep = keepAlive();
    closeSelf();
}
