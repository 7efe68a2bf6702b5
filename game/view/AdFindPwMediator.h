#pragma once
// Recovery of a forgotten password: a validation code sent by text message to the
// account's bound phone, then a new password set with it.
#include <memory>
#include <string>
#include <vector>

#include "view/AccountForm.h"
#include "view/FullScreenMediator.h"

class AdFindPwMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "AdFindPwMediator";
    // The customer service's phone number, named when no phone is bound (a setting).
    static inline std::string servicePhone;

    explicit AdFindPwMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    bool formPasses();
    void onCode();
    void onReset();
    void onBack();
    void onCodeReply(const Json& reply);
    void onResetReply(const Json& reply);

    AccountForm::Field txt_ZH_, txt_code_, txt_newPW_, txt_rePW_;
};
