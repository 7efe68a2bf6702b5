/*
 * Asks for the VIP information when shown and fills the panel when the reply's notification comes.
 * fill sets texts and icon frames first, then placeInLine moves the pieces by the widths those
 * texts now have, and showIntro swaps in the picture for the next level. The buttons are wired in
 * the constructor and lead to the privileges, the top-up or back.
 */
#include "view/VipMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/VipMediatorLang.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/StageBodies.h"

namespace {

// A field autosized around its text is this much wider than the text.
constexpr double kTextGutter = 4;

void toFrame(const rt::DisplayObjectContainer& clip, const char* child, int frame) {
    if (auto icon = rt::need<rt::MovieClip>(clip, child)) icon->gotoAndStop(frame);
}

// Puts the piece right after the text of the field before it.
void after(const rt::TextField& before, rt::DisplayObject& piece) {
    // With x 100 and a text 30 wide, the piece goes to 100 + 30 + 4 = 134.
    piece.setX(before.x() + before.textWidth() + kTextGutter);
}

} // namespace

VipMediator::VipMediator(View view) : FullScreenMediator(NAME, std::move(view), {"vw_vip_panel", NAME}) {
    onPress(
        "funBtn", [] { stage::switchTo("VipInfoMediator_0", stage::ShowLevel::Replace); }, false);
    onPress(
        "rechargeBtn",
        [] {
            if (auto game = GameFacade::getInstance().retrieve<GameProxy>()) game->topUp();
        },
        false);
    onPress(
        "closeBtn", [] { stage::switchTo("", stage::ShowLevel::Back); }, false);
}

void VipMediator::onShow() {
    ready();
    if (auto user = facade().retrieve<UserInfoProxy>()) user->sendGetVipInfo();
}

std::vector<std::string> VipMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GET_VIPINFO};
}

// Only one notification is listened for, so its name needs no check.
void VipMediator::handleNotification(const mvc::Notification&) {
    fill();
    sendNotification(GameFacade::RENDER_OK);
}

std::shared_ptr<rt::TextField> VipMediator::text(const char* child) const {
    return rt::need<rt::TextField>(*thisMc, child);
}

void VipMediator::fill() {
    auto user = facade().retrieve<UserInfoProxy>();
    if (!user) return;
    // Keeps the frame numbers and the intro name in range: a level of 6 counts as 4, and the next
    // level then stays 4 too.
    const int32_t level = std::clamp(user->vipLevel(), 0, TOP_LEVEL);
    const int32_t next = std::min(TOP_LEVEL, level + 1);
    const bool points = GameProxy::vipMode == 1;

    // Frames count from 1, so level 0 is frame 1 and level 4 is frame 5.
    toFrame(*thisMc, "vipIcon1", level + 1);
    toFrame(*thisMc, "vipIcon2", next + 1);
    toFrame(*thisMc, "vipIcon3", next + 1);
    if (auto f = text("YBTxt1")) f->setText(std::to_string(user->yb));
    if (auto f = text("YBTxt2")) f->setText(std::to_string(user->vipNextLvYB));
    // Outside points mode the field keeps the text it already has.
    if (auto f = text("YBIcon2"); f && points) f->setText(VipMediatorLang::vipjf);
    if (auto f = text("rechargeTxt2")) f->setText(VipMediatorLang::kycw);

    if (auto f = text("vipLvText")) f->setText(level == 0 ? VipMediatorLang::ptyh : VipMediatorLang::dqjb);
    if (auto f = text("yxqTxt")) f->setText(level == 0 ? "" : VipMediatorLang::yxqz);
    if (auto f = text("timeText")) f->setText(level == 0 ? "" : user->vipLeftTime);

    const bool top = level == TOP_LEVEL;
    if (auto f = text("rechargeTxt1"))
        f->setText(top ? "" : points ? VipMediatorLang::hxy : VipMediatorLang::zcz);
    // At the top level nothing is left to earn, so this must follow the general texts above, which
    // it blanks.
    if (top) {
        if (auto f = text("rechargeTxt2")) f->setText("");
        if (auto f = text("YBTxt2")) f->setText("");
        toFrame(*thisMc, "vipIcon2", 1);
    }
    if (auto f = text("YBIcon2")) f->setVisible(!top);
    placeInLine();
    showIntro(next);
}

// Each piece of a line stands right after the text before it.
void VipMediator::placeInLine() {
    auto place = [this](const char* before, const char* piece) {
        auto field = text(before);
        auto next = rt::need(*thisMc, piece);
        if (field && next) after(*field, *next);
    };
    place("vipLvText", "vipIcon1");
    place("YBTxt1", "YBIcon1");
    // From here on each placed piece is the next call's starting point, so these four must run
    // left to right.
    place("rechargeTxt1", "YBTxt2");
    place("YBTxt2", "YBIcon2");
    place("YBIcon2", "rechargeTxt2");
    place("rechargeTxt2", "vipIcon2");
}

void VipMediator::showIntro(int32_t level) {
    // The old picture goes first, so a refill does not stack a second one; if no clip can be made,
    // none is shown.
    if (intro_) intro_->removeFromParent();
    intro_ = createClip("vipIntro" + std::to_string(level));
    if (!intro_) return;
    intro_->setName("vipIntro");
    intro_->moveTo(kIntroX, kIntroY);
    thisMc->addChild(intro_);
}
