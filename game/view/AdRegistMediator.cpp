/*
 * Registers a new account and confirms it on the same screen. A tap on register runs the checks in
 * formPasses and sends the fields to the login model. A reply with status 0 lays a confirmation
 * clip over the form, and that clip's button leads to the server choice. The form is not emptied
 * on success, because the confirmation takes the account name from it.
 */
#include "view/AdRegistMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/AdRegistMediatorLang.h"
#include "model/LoginProxy.h"
#include "utils/ReplyFields.h"

namespace {
using L = AdRegistMediatorLang;
} // namespace

AdRegistMediator::AdRegistMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"RegistUi", "registUi"}) {
    txt_zh_ = AccountForm::field(*thisMc, "txt_zh");
    txt_mm_ = AccountForm::password(*thisMc, "txt_mm");
    txt_qrmm_ = AccountForm::password(*thisMc, "txt_qrmm");
    txt_sj_ = AccountForm::field(*thisMc, "txt_sj");
    onTap("btn_zc", &AdRegistMediator::onRegist);
    onTap("btn_fh", &AdRegistMediator::onBack);
}

std::vector<std::string> AdRegistMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_AD_REGIST, GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL};
}

void AdRegistMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_AD_REGIST) onRegistReply(n.json());
}

void AdRegistMediator::onShow() {
    ready();
}

// The account name and password are cleaned in place; the repeated password and
// the phone number are taken as typed.
bool AdRegistMediator::formPasses() {
    const std::string zh = AccountForm::clean(txt_zh_);
    const std::string mm = AccountForm::clean(txt_mm_);
    const std::string qrmm = AccountForm::text(txt_qrmm_);
    const std::string sj = AccountForm::text(txt_sj_);
    // The phone number is missing from this list because it is optional; it is checked further
    // down only when something was typed.
    if (!AccountForm::filled({{zh, L::msg2}, {mm, L::msg3}, {qrmm, L::msg4}})) return false;
    // The name keeps the same rule as the password, 4 to 10 letters, digits or "_": "ab_1" passes
    // and "ab1" is refused. Only the name is emptied, so the passwords need not be typed again.
    if (!TimeFormater::ckChinese(zh)) {
        AccountForm::empty({&txt_zh_});
        return AccountForm::refuse(L::msg5);
    }
    if (!AccountForm::twice(txt_mm_, txt_qrmm_, L::msg6, L::msg7)) return false;
    // An empty number passes and is sent as an empty text. A typed one beginning with "12" is
    // refused, since its second digit must be 3, 4, 5, 6 or 8.
    if (!sj.empty() && !TimeFormater::ckMPhone(sj)) {
        AccountForm::empty({&txt_sj_});
        return AccountForm::refuse(L::msg8);
    }
    return true;
}

void AdRegistMediator::onRegist() {
    if (!formPasses()) return;
    // The login model is made now if the way here did not make it.
    if (auto login = ModelTable::ensure<LoginProxy>())
        login->adRegist(AccountForm::text(txt_zh_), AccountForm::text(txt_mm_), AccountForm::text(txt_sj_));
}

void AdRegistMediator::onBack() {
    stage::switchTo("", stage::ShowLevel::Back);
}

void AdRegistMediator::onRegistReply(const Json& reply) {
    const double status = replyfields::status(reply);
    if (status == 0) return showRegistered();
    if (status == 1030) AccountForm::tell(L::msg1);
}

// The new account over the form; its button, answered once, goes on to the
// server choice.
void AdRegistMediator::showRegistered() {
    // A second success reply finds the clip already there and does not stack another over it. When
    // the clip cannot be created the pointer stays null, so a later reply may try again.
    if (registered_) return;
    registered_ = createClip("RegistOkUi");
    if (!registered_) return;
    registered_->setName("registOkUi");
    if (auto name = rt::need<rt::TextField>(*registered_, "txt_zh"))
        name->setText(AccountForm::text(txt_zh_));
    // The button is looked up inside the new clip, which is not yet a child of the screen at this
    // point.
    onTap(rt::need(*registered_, "btn_ok"), [this] { onRegisteredOk(); });
    thisMc->addChild(registered_);
}

void AdRegistMediator::onRegisteredOk() {
    // The flag is set before the switch, so a second tap does not push the server choice twice.
    if (registeredAnswered_) return;
    registeredAnswered_ = true;
    stage::switchTo("AdSrvMediator", stage::ShowLevel::Push);
}
