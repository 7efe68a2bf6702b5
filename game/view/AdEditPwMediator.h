#pragma once
// The password change of an account, then, for an account without a bound phone,
// the offer to bind one (the phone panel). A changed password is remembered when
// it is the remembered account's.
#include <memory>
#include <string>
#include <vector>

#include "view/AccountForm.h"
#include "view/FullScreenMediator.h"

class AdEditPwMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "AdEditPwMediator";

    explicit AdEditPwMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The change in flight: account, current and new password; the account has a
    // phone bound.
    std::string zh, pw, newPw;
    bool hasBd = false;

  private:
    void onShow() override;
    bool formPasses();
    void onChange();
    void onBack();
    void onChangeReply(const Json& reply);
    void onAlertClosed(const Json& tag);
    void onPhoneOk();
    void onPhoneCancel();
    void onPhoneReply(const Json& reply);
    void showPhonePanel(bool shown);

    AccountForm::Field txt_ZH_, txt_PW_, txt_newPW_, txt_rePW_, txt_sj_;
    std::shared_ptr<rt::MovieClip> mc_sj_;
};
