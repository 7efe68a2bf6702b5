#pragma once
// Registration of a new account: account name, password twice and an optional
// phone number, checked here before they go to the account server. A success
// shows the new account and leads on to the server choice.
#include <memory>
#include <string>
#include <vector>

#include "view/AccountForm.h"
#include "view/FullScreenMediator.h"

class AdRegistMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "AdRegistMediator";

    explicit AdRegistMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The checks of the form in their order; false when one refused (its text shown).
    bool formPasses();

  private:
    void onShow() override;
    void onRegist();
    void onBack();
    void onRegistReply(const Json& reply);
    void showRegistered();
    void onRegisteredOk();

    AccountForm::Field txt_zh_, txt_mm_, txt_qrmm_, txt_sj_;
    std::shared_ptr<rt::MovieClip> registered_;
    bool registeredAnswered_ = false;
};
