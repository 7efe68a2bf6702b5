/*
 * Recovers an account in two independent steps on one form. The code button sends only the account
 * name, and the server's answer is told in a notice. The reset button checks the whole form and
 * sends account, code and new password together. Nothing is remembered between the steps except
 * what stands in the fields, so the account name typed for the code serves for the reset as well.
 */
#include "view/AdFindPwMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/AdFindPwMediatorLang.h"
#include "model/LoginProxy.h"
#include "utils/ReplyFields.h"

namespace {
using L = AdFindPwMediatorLang;
} // namespace

AdFindPwMediator::AdFindPwMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"PasswordUi", "passwordUi"}) {
    ModelTable::ensure<LoginProxy>();
    onTap("btn_fh", &AdFindPwMediator::onBack);
    auto form = rt::need<rt::MovieClip>(*thisMc, "mc_cz");
    // The typed fields and both form buttons sit inside mc_cz. Without that clip the fields stay
    // null and only the back button, hooked before this line, works.
    if (!form) return;
    txt_ZH_ = AccountForm::field(*form, "txt_ZH");
    txt_code_ = AccountForm::field(*form, "txt_code");
    txt_newPW_ = AccountForm::password(*form, "txt_newPW");
    txt_rePW_ = AccountForm::password(*form, "txt_rePW");
    onTap(rt::need(*form, "btn_code"), [this] { onCode(); });
    onTap(rt::need(*form, "btn_ok"), [this] { onReset(); });
}

std::vector<std::string> AdFindPwMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_AD_GET_VALIDATECODE, ReceiveServerEvent::RECEIVE_AD_RESET_PASSWORD,
            GameFacade::ALERT_CANCEL};
}

void AdFindPwMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_AD_GET_VALIDATECODE)
        onCodeReply(n.json());
    else if (n.getName() == ReceiveServerEvent::RECEIVE_AD_RESET_PASSWORD)
        onResetReply(n.json());
}

void AdFindPwMediator::onShow() {
    ready();
}

void AdFindPwMediator::onCode() {
    const std::string account = AccountForm::clean(txt_ZH_);
    // The code request needs nothing but the account, so the other fields may still be empty here.
    if (account.empty()) return AccountForm::tell(L::msg10);
    if (auto login = ModelTable::ensure<LoginProxy>()) login->adGetValidateCode(account);
}

void AdFindPwMediator::onCodeReply(const Json& reply) {
    const double status = replyfields::status(reply);
    if (status == 0)
        AccountForm::tell(L::msg1);
    else if (status == 1001)
        AccountForm::tell(L::msg2(servicePhone));
}

// All four fields are cleaned in place.
bool AdFindPwMediator::formPasses() {
    const std::string account = AccountForm::clean(txt_ZH_);
    const std::string code = AccountForm::clean(txt_code_);
    const std::string next = AccountForm::clean(txt_newPW_);
    const std::string again = AccountForm::clean(txt_rePW_);
    // Empty values are refused before the passwords are compared. Then two different passwords
    // give msg8, and two equal ones such as "abc", shorter than the four characters required, give
    // msg9; both cases empty the two password fields but keep account and code.
    return AccountForm::filled({{account, L::msg4}, {code, L::msg5}, {next, L::msg6}, {again, L::msg7}}) &&
           AccountForm::twice(txt_newPW_, txt_rePW_, L::msg8, L::msg9);
}

void AdFindPwMediator::onReset() {
    if (!formPasses()) return;
    // formPasses has written the cleaned texts back into the fields, so reading the fields again
    // gives the values that were checked.
    if (auto login = ModelTable::ensure<LoginProxy>())
        login->resetPassword(AccountForm::text(txt_ZH_), AccountForm::text(txt_code_),
                             AccountForm::text(txt_newPW_));
}

// A refused reset keeps the form for another try.
void AdFindPwMediator::onResetReply(const Json& reply) {
    if (replyfields::status(reply) != 0) return;
    AccountForm::tell(L::msg3);
    AccountForm::empty({&txt_ZH_, &txt_code_, &txt_newPW_, &txt_rePW_});
}

void AdFindPwMediator::onBack() {
    stage::switchTo("", stage::ShowLevel::Back);
}
