#pragma once
// The arena's main screen, the first of its three tabs: prestige, points, matches
// left, the next milestone or a reward waiting, the noble title, the last two
// battle-log lines with their replays, and the purchase of matches. While it is
// registered and the arena is open it runs the arena's clocks (the server time, the
// automatic renewal of the opponents and each opponent's cool-down), which the
// opponents pop-up over it only shows.
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class UserInfoProxy;

class LeitaiMainMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "LeitaiMainMediator";

    explicit LeitaiMainMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // An automatic renewal went out and its success has not been heard.
    bool isRequest() const { return isRequest_; }

  private:
    void onShow() override;

    void showArena();
    void onInfo();
    void draw();
    void drawReward();
    void drawMilestone();
    void drawDayOver();
    void drawLog();
    void refreshCheck();
    void tick(double seconds);

    void replay(size_t line);
    void challenge();
    void buyMatches();
    void onAlertOk(const Json& tag);
    void close();

    std::shared_ptr<UserInfoProxy> user_;
    bool isRequest_ = false;
};
