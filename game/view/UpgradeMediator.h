#pragma once
// What the next level of one of the home city's buildings needs (player level,
// copper, a building material) and the upgrade itself; missing material can be
// bought for gold ingots or asked of friends.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class BackageProxy;
class CityInfoProxy;
class GameProxy;
class UserInfoProxy;

class UpgradeMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "UpgradeMediator";
    // By building id: the material's item subtype, its price key in sjclhl and
    // the material id friends are asked for.
    static constexpr std::array<int, 6> itemTypeIdArr{0, 12, 4, 11, 3, 5};
    static inline const std::array<std::string, 6> priceIndexArr{"", "jb", "mc", "tk", "sc", "tt"};
    static constexpr std::array<int, 6> askMaterialArr{0, 1, 5, 3, 2, 4};

    explicit UpgradeMediator(int32_t buildId);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    void refreshView();

    int32_t buildId() const { return buildId_; }
    // The material the player has, and the gold ingots the missing ones cost.
    int32_t materialHeld() const;
    int64_t materialCost() const;

  private:
    void onShow() override;
    void upgradeH(const char* button);
    void askH();
    void closeH();
    void close();
    const rt::Json& record() const;
    double need(const char* key) const;

    int32_t buildId_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<BackageProxy> bag_;
};
