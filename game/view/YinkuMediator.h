#pragma once
// The treasury over the home city: how full it is, the levy with its countdown
// and the way to the capacity raise. The home screen underneath keeps counting
// the levy down and the treasury up; this only shows the city record.
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class CityInfoProxy;

class YinkuMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "YinkuMediator";

    explicit YinkuMediator(View container);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // Copper with two decimals: 1234.5 as "1234.50", 0.05 as "0.05".
    static std::string amountText(double copper);
    // The gauge's frame: the treasury's fill in percent, 0 while there is no capacity.
    static int gaugeFrame(double copper, double capacity);

  private:
    void onShow() override;
    void onHide() override;
    void showRaiseState();
    void drawGauge(bool withCapacity);
    void levyH();
    void raiseH();
    void closeH();
    void onSecond();
    void showCountdown();
    void onRaised();

    std::shared_ptr<CityInfoProxy> city_;
};
