/*
 * Logs an account in and branches to the other account screens. Construction finds the fields,
 * arranges the buttons for the channel and fills in the remembered account; a tap on login cleans
 * the fields and hands them to the login model with the state of the tick box. The reply comes
 * back as a notification, which either pushes the server choice or clears the form. The tick has
 * no variable of its own: the frame of btn_sfjz_ is the state, 1 for off and 2 for on.
 */
#include "view/AdLoginMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/AdLoginMediatorLang.h"
#include "model/LoginProxy.h"
#include "rt/Assets.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

namespace {
// The channel that hides the profile and password-recovery buttons.
constexpr uint32_t kChannelWithoutProfile = 11;
} // namespace

AdLoginMediator::AdLoginMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"LoginUi", "loginUI"}) {
    txt_zh_ = rt::need<rt::TextField>(*thisMc, "txt_zh");
    txt_mm_ = rt::need<rt::TextField>(*thisMc, "txt_mm");
    btn_sfjz_ = rt::need<rt::MovieClip>(*thisMc, "btn_sfjz");
    // The remembered password is put into this field: never shown in the clear.
    if (txt_mm_) txt_mm_->setDisplayAsPassword(true);
    layOutForChannel();
    fillRemembered();

    onTap("btn_dlyx", &AdLoginMediator::onLogin);
    onTap("btn_zhmm", &AdLoginMediator::onFindPassword);
    onTap("btn_zczh", &AdLoginMediator::onRegist);
    onTap("btn_xgzl", &AdLoginMediator::onEditProfile);
    onTap("btn_sfjz", &AdLoginMediator::onTick);
    onTap("btn_tc", &AdLoginMediator::onQuit);
}

std::shared_ptr<LoginProxy> AdLoginMediator::loginProxy() {
    return GameFacade::getInstance().retrieve<LoginProxy>(LoginProxy::NAME);
}

void AdLoginMediator::layOutForChannel() {
    if (zantor_main::jcid != kChannelWithoutProfile) return;
    auto xgzl = rt::need(*thisMc, "btn_xgzl");
    auto zhmm = rt::need(*thisMc, "btn_zhmm");
    auto zczh = rt::need(*thisMc, "btn_zczh");
    auto tc = rt::need(*thisMc, "btn_tc");
    // All four buttons are needed before anything changes, so a clip lacking one keeps its whole
    // layout and is not left half rearranged.
    if (!xgzl || !zhmm || !zczh || !tc) return;
    xgzl->setVisible(false);
    zhmm->setVisible(false);
    // Register and quit move up into the places the hidden buttons leave.
    zczh->moveTo(xgzl->x(), xgzl->y());
    tc->moveTo(zhmm->x(), zhmm->y());
}

// The tick follows the stored password, not the name: an account stored without a password fills
// txt_zh_ but leaves the box on frame 1. With a password the function returns early, so the last
// line does not untick the box again.
void AdLoginMediator::fillRemembered() {
    soLoginInfo_ = LoginProxy::getSoLoginInfo();
    const std::string zh = replyfields::asText(soLoginInfo_, "zh");
    const std::string mm = replyfields::asText(soLoginInfo_, "mm");
    if (!zh.empty() && txt_zh_) txt_zh_->setText(zh);
    if (!mm.empty() && txt_mm_) {
        txt_mm_->setText(mm);
        if (btn_sfjz_) btn_sfjz_->gotoAndStop(2);
        return;
    }
    if (btn_sfjz_) btn_sfjz_->gotoAndStop(1);
}

std::vector<std::string> AdLoginMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_AD_LOGIN};
}

void AdLoginMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_AD_LOGIN) onAdLogin(n.json());
}

void AdLoginMediator::onShow() {
    ready();
}

void AdLoginMediator::onLogin() {
    if (!txt_zh_ || !txt_mm_) return;
    // The trimmed text is written back first, so the emptiness checks and the request see the same
    // value: a name of three spaces becomes empty and is refused with msg3.
    txt_zh_->setText(TimeFormater::trim(txt_zh_->text()));
    txt_mm_->setText(TimeFormater::trim(txt_mm_->text()));
    if (txt_zh_->text().empty()) return stage::showAlert({.msg = AdLoginMediatorLang::msg3});
    if (txt_mm_->text().empty()) return stage::showAlert({.msg = AdLoginMediatorLang::msg4});
    if (auto login = loginProxy()) login->adLogin(txt_zh_->text(), txt_mm_->text(), ticked());
}

void AdLoginMediator::onFindPassword() {
    stage::switchTo("AdFindPwMediator", stage::ShowLevel::Push);
}

void AdLoginMediator::onRegist() {
    stage::switchTo("AdRegistMediator", stage::ShowLevel::Push);
}

void AdLoginMediator::onEditProfile() {
    stage::switchTo("AdEditPwMediator", stage::ShowLevel::Push);
}

void AdLoginMediator::onTick() {
    if (!btn_sfjz_) return;
    // Any frame other than 1 goes back to 1, which agrees with ticked, where every frame but 1
    // counts as on.
    btn_sfjz_->gotoAndStop(btn_sfjz_->currentFrame() == 1 ? 2 : 1);
}

void AdLoginMediator::onQuit() {
    // This screen listens only for the login reply, so the answer to the question does not come
    // back to this class; the tag tells its receiver which question was answered.
    stage::showAlert({.msg = AdLoginMediatorLang::msg5,
                      .kind = stage::AlertKind::Question,
                      .tag = "extBackKeyDown",
                      .top = true});
}

void AdLoginMediator::onAdLogin(const Json& reply) {
    // A reply without a status is dropped here, so it can neither open the server choice nor clear
    // the form.
    if (!replyfields::carries(reply, "status")) return;
    const double status = replyfields::status(reply);
    if (status == 0) return stage::switchTo("AdSrvMediator", stage::ShowLevel::Push);
    // Only these two refusals clear the fields and the tick and show a text of this screen; with
    // another status the typed values stay as they are.
    if (status != 1021 && status != 1022) return;
    if (txt_zh_) txt_zh_->setText("");
    if (txt_mm_) txt_mm_->setText("");
    if (btn_sfjz_) btn_sfjz_->gotoAndStop(1);
    stage::showAlert({.msg = status == 1021 ? AdLoginMediatorLang::msg1 : AdLoginMediatorLang::msg2});
}

bool AdLoginMediator::ticked() const {
    // Without the tick box clip the login is sent as not to be remembered.
    return btn_sfjz_ && btn_sfjz_->currentFrame() != 1;
}
