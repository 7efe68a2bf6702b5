#pragma once
// The battle declaration: after a won attack on a city the player leaves one of
// six preset lines there. A tap on a line sends it at once; the reply closes the
// pop-up with a toast (the server's message when it refused).
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class XuanYanMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "XuanYanMediator";
    static constexpr int kLines = 6;

    // Laid on the battle clip; jsid is the city's owner.
    XuanYanMediator(View view, Json jsid);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The row tapped last, -1 before any.
    int chosen() const { return chosen_; }

  private:
    void onShow() override;
    void choose(int row);
    std::shared_ptr<rt::MovieClip> row(int i) const;

    Json jsid_;
    int chosen_ = -1;
};
