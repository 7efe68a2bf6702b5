/*
 * Runs a password change in up to two server requests. The first sends the account with its old
 * and new password; success raises a tagged alert, and closing that alert opens the phone panel
 * when the reply reported no bound phone. The second request sends the phone number. The members
 * zh and newPw carry the account from the first request to the second, because the form fields are
 * emptied in between.
 */
#include "view/AdEditPwMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/AdEditPwMediatorLang.h"
#include "model/LoginProxy.h"
#include "utils/ReplyFields.h"

namespace {
using L = AdEditPwMediatorLang;
const std::string kChanged = "xgcg";
} // namespace

AdEditPwMediator::AdEditPwMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"EditPasswordUi", "editPasswordUi"}) {
    ModelTable::ensure<LoginProxy>();
    txt_ZH_ = AccountForm::field(*thisMc, "txt_ZH");
    txt_PW_ = AccountForm::password(*thisMc, "txt_PW");
    txt_newPW_ = AccountForm::password(*thisMc, "txt_newPW");
    txt_rePW_ = AccountForm::password(*thisMc, "txt_rePW");
    onTap("btn_ok", &AdEditPwMediator::onChange);
    onTap("btn_fh", &AdEditPwMediator::onBack);
    mc_sj_ = rt::need<rt::MovieClip>(*thisMc, "mc_sj");
    if (mc_sj_) {
        // The panel has a btn_ok of its own, so its buttons are looked up inside mc_sj_ and not by
        // name on the screen. Without the panel txt_sj_ stays null, which the AccountForm helpers
        // accept.
        txt_sj_ = AccountForm::field(*mc_sj_, "txt_sj");
        onTap(rt::need(*mc_sj_, "btn_ok"), [this] { onPhoneOk(); });
        onTap(rt::need(*mc_sj_, "btn_qx"), [this] { onPhoneCancel(); });
    }
    showPhonePanel(false);
}

std::vector<std::string> AdEditPwMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_AD_EDIT_PASSWORD, ReceiveServerEvent::RECEIVE_AD_EDIT_PHONENO,
            GameFacade::ALERT_CANCEL};
}

void AdEditPwMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_AD_EDIT_PASSWORD)
        onChangeReply(n.json());
    else if (n.getName() == ReceiveServerEvent::RECEIVE_AD_EDIT_PHONENO)
        onPhoneReply(n.json());
    else if (n.getName() == GameFacade::ALERT_CANCEL)
        onAlertClosed(n.json());
}

void AdEditPwMediator::onShow() {
    ready();
}

// All four fields are cleaned in place; only the new password is put to the rule.
bool AdEditPwMediator::formPasses() {
    const std::string account = AccountForm::clean(txt_ZH_);
    const std::string current = AccountForm::clean(txt_PW_);
    const std::string next = AccountForm::clean(txt_newPW_);
    const std::string again = AccountForm::clean(txt_rePW_);
    // The emptiness check must come first: twice would find two empty fields equal and refuse them
    // with msg8, the text for a broken rule, where filled names the missing field.
    return AccountForm::filled({{account, L::msg3}, {current, L::msg4}, {next, L::msg5}, {again, L::msg6}}) &&
           AccountForm::twice(txt_newPW_, txt_rePW_, L::msg7, L::msg8);
}

void AdEditPwMediator::onChange() {
    if (!formPasses()) return;
    // Read after formPasses, so these are the cleaned texts. They are kept in members because
    // onChangeReply empties the fields before it uses zh and newPw.
    zh = AccountForm::text(txt_ZH_);
    pw = AccountForm::text(txt_PW_);
    newPw = AccountForm::text(txt_newPW_);
    if (auto login = ModelTable::ensure<LoginProxy>()) login->adEditPassword(zh, pw, newPw);
}

void AdEditPwMediator::onBack() {
    stage::switchTo("", stage::ShowLevel::Back);
}

// Whatever the answer, the form is emptied first.
void AdEditPwMediator::onChangeReply(const Json& reply) {
    AccountForm::empty({&txt_ZH_, &txt_PW_, &txt_newPW_, &txt_rePW_});
    if (replyfields::status(reply) != 0) return AccountForm::tell(replyfields::asText(reply, "message"));
    // Set before the alert goes up, since onAlertClosed reads it to decide whether the phone panel
    // opens.
    hasBd = replyfields::asNumber(reply, "bdsj") == 1;
    if (auto login = ModelTable::ensure<LoginProxy>()) login->rememberNewPassword(zh, newPw);
    stage::showAlert({.msg = L::msg1, .tag = kChanged});
}

// The phone panel follows the success alert, for an account without a bound phone.
void AdEditPwMediator::onAlertClosed(const Json& tag) {
    // The closing of any other alert, such as a refused check, does not match the tag and leaves
    // the panel as it is.
    if (stage::tagIs(tag, kChanged) && !hasBd) showPhonePanel(true);
}

void AdEditPwMediator::onPhoneOk() {
    const std::string phone = AccountForm::clean(txt_sj_);
    if (!TimeFormater::ckMPhone(phone)) return AccountForm::tell(L::msg9);
    // The new password goes with the request, because the change has already succeeded by the time
    // the panel opens.
    if (auto login = ModelTable::ensure<LoginProxy>()) login->adEditPhoneNo(zh, newPw, phone);
}

void AdEditPwMediator::onPhoneCancel() {
    showPhonePanel(false);
    AccountForm::empty({&txt_sj_, &txt_ZH_, &txt_PW_, &txt_newPW_, &txt_rePW_});
}

void AdEditPwMediator::onPhoneReply(const Json& reply) {
    // A refused number leaves the panel open and the typed text in place for another try.
    if (replyfields::status(reply) != 0) return AccountForm::tell(replyfields::asText(reply, "message"));
    showPhonePanel(false);
    AccountForm::empty({&txt_sj_});
    AccountForm::tell(L::msg2);
}

void AdEditPwMediator::showPhonePanel(bool shown) {
    if (mc_sj_) mc_sj_->setVisible(shown);
}
