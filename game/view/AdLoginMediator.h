#pragma once
// The account login screen: account name, password, remember-me, and the ways to
// registration, password change and recovery, and quitting. A successful login
// leads to the server choice.
#include <memory>
#include <string>
#include <vector>

#include "rt/TextField.h"
#include "view/FullScreenMediator.h"

class LoginProxy;

class AdLoginMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "AdLoginMediator";

    explicit AdLoginMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The login model (the stage registers it on STARTUP); null without one.
    static std::shared_ptr<LoginProxy> loginProxy();
    // The remembered account read at construction: {zh, mm}.
    const Json& soLoginInfo() const { return soLoginInfo_; }

  private:
    void onShow() override;
    void layOutForChannel();
    void fillRemembered();

    void onLogin();
    void onFindPassword();
    void onRegist();
    void onEditProfile();
    void onTick();
    void onQuit();
    void onAdLogin(const Json& reply);

    bool ticked() const;

    std::shared_ptr<rt::TextField> txt_zh_;
    std::shared_ptr<rt::TextField> txt_mm_;
    std::shared_ptr<rt::MovieClip> btn_sfjz_;
    Json soLoginInfo_;
};
