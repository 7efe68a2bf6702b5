#pragma once
// The seat ladder's rules, with the war merit won and lost today and the daily
// caps on both; shown once the figures have come, closed by its one button.
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class ZuoCiGuiZeMediator : public PopUpMediator {
  public:
    static inline const std::string Name = "ZuoCiGuiZeMediator";

    explicit ZuoCiGuiZeMediator(View view = popUpLayer());

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onTips(const rt::Json& reply);
    void close();
};
