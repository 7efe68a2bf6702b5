/*
 * Sends a building material to one friend, or asks that friend for one. The presses change only
 * the chosen tab and slot, kept in nowTab_ and nowChoosed_; act reads both together with role and
 * hands a request to the social model. The answer comes back as a notification, and an accepted
 * request clears its flag in role and leaves the screen. role has to be filled before the screen
 * shows, because onShow picks the opening tab from its flags.
 */
#include "view/GiftOperationMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/GiftOperationMediatorLang.h"
#include "model/FriendAndEnemyListProxy.h"
#include "rt/Assets.h"
#include "ui/wujiang/IconContainer.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = GiftOperationMediatorLang;

namespace {

const ClipOf kClip{"vw_chooseGiftPanel", "GiftOperationMediator"};
// The frames of a tab button.
constexpr int kNormal = 1;
constexpr int kSelected = 2;
constexpr int kRefused = 4;
// An icon centred in its holder.
constexpr int kCentre = 4;

std::string indexed(const char* name, int32_t k) {
    return name + std::to_string(k);
}

const char* flagOf(int32_t tab) {
    return tab == GiftOperationMediator::SEND ? "is_sl" : "is_sy";
}

// Drawn over the slot's tap target, they leave the tap to it.
void passTaps(const std::shared_ptr<rt::DisplayObject>& over) {
    if (!over) return;
    over->setMouseEnabled(false);
    if (auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(over)) box->setMouseChildren(false);
}

} // namespace

GiftOperationMediator::GiftOperationMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip) {
    onPress("topBtn0", [this] { tapTab(SEND); }, false);
    onPress("topBtn1", [this] { tapTab(ASK); }, false);
    // k is captured by value, so btn0 to btn4 each keep their own slot number once the loop has
    // ended.
    for (int32_t k = 0; k < SLOTS; ++k)
        onPress(indexed("btn", k), [this, k] { choose(k); }, false);
    onPress("funBtn", [this] { act(); }, false);
    onPress("closeBtn", [this] { leave(""); }, false);
}

std::vector<std::string> GiftOperationMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND, ReceiveServerEvent::RECEIVE_ASKFOR_GIFT_OK};
}

void GiftOperationMediator::handleNotification(const mvc::Notification& n) {
    // Both branches can leave the screen, so the mediator is held until the handler returns.
    auto keep = keepAlive();
    if (n.getName() == ReceiveServerEvent::RECEIVE_GIVE_GIFT_TO_FRIEND)
        onGiven(n.json());
    else
        onAsked();
}

void GiftOperationMediator::onShow() {
    social_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    passTaps(rt::need(*thisMc, "songli"));
    // Sending is preferred: only when is_sl is 0 does the screen open on the ask tab.
    showTab(allows("is_sl") ? SEND : ASK);
    choose(0);
    for (int32_t k = 0; k < SLOTS; ++k) {
        auto holder = rt::need<IconContainer>(*thisMc, indexed("iconMc", k));
        passTaps(holder);
        passTaps(rt::need(*thisMc, indexed("chooseBtn", k)));
        if (!holder) continue;
        holder->setIcon(slotIcons[k]);
        holder->setAlign(kCentre);
    }
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void GiftOperationMediator::onHide() {
    // role is static and outlives the mediator, so the friend is dropped here and the next push
    // has to set it anew.
    role = rt::Json();
    if (social_) social_->resetLists();
}

bool GiftOperationMediator::allows(const char* flag) {
    return asNumber(role, flag) != 0;
}

void GiftOperationMediator::showTab(int32_t tab) {
    for (int32_t t : {SEND, ASK}) {
        auto button = rt::need<rt::MovieClip>(*thisMc, indexed("topBtn", t));
        if (!button) continue;
        // Being selected outranks being refused: with the ask tab shown and is_sl at 0, topBtn1
        // goes to frame 2 and topBtn0 to frame 4.
        button->gotoAndStop(t == tab ? kSelected : allows(flagOf(t)) ? kNormal : kRefused);
    }
    if (auto title = rt::need<rt::MovieClip>(*thisMc, "songli")) title->gotoAndStop(tab + 1);
    nowTab_ = tab;
}

void GiftOperationMediator::choose(int32_t slot) {
    for (int32_t k = 0; k < SLOTS; ++k)
        if (auto mark = rt::need<rt::MovieClip>(*thisMc, indexed("chooseBtn", k)))
            mark->gotoAndStop(k == slot ? "on" : "off");
    nowChoosed_ = slot;
}

void GiftOperationMediator::tapTab(int32_t tab) {
    if (!allows(flagOf(tab))) return;
    showTab(tab);
}

// The flag stays until the server has taken the gift or the ask; the loading
// overlay keeps the button from a second tap meanwhile.
void GiftOperationMediator::act() {
    if (!social_) return;
    const uint32_t tuid = asUint(role, "tuid");
    // A tuid of 0 counts as no friend, and no request goes out.
    if (tuid == 0) return;
    // Slots count from 0 and gift kinds from 1, so slot 2 is sent as kind 3.
    const int32_t kind = nowChoosed_ + 1;
    if (nowTab_ == SEND)
        social_->giveGift2friendS(tuid, kind);
    else
        social_->askforGiftS(kind, static_cast<int64_t>(tuid));
}

void GiftOperationMediator::onGiven(const rt::Json& reply) {
    // Returning before role is touched keeps the flag, so the player can try again.
    if (replyfields::status(reply) != 0) {
        stage::showRefusal(reply);
        return;
    }
    // onHide may already have emptied role, so the flag is written only into an object.
    if (role.is_object()) role["is_sl"] = 0;
    leave(L::lang4);
}

// Sent only for an ask the server took; the model's own toast follows and stays.
void GiftOperationMediator::onAsked() {
    if (role.is_object()) role["is_sy"] = 0;
    leave(L::lang3);
}

// An empty toast, as the close button passes, leaves without a message.
void GiftOperationMediator::leave(const std::string& toast) {
    auto keep = keepAlive();
    if (!toast.empty()) stage::toast(toast);
    stage::switchTo("", stage::ShowLevel::Back);
}
