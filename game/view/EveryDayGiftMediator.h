#pragma once
// The VIP daily gift: up to three gift boxes of the player record, each with its VIP
// picture, its one or two rewards and a claim button while it is not claimed; a
// claim refused for too low a VIP level offers recharge in a tip.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class GameProxy;
class UserInfoProxy;

class EveryDayGiftMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "EveryDayGiftMediator";
    static constexpr size_t BOXES = 3;
    static constexpr size_t REWARDS = 2; // the slots of a box

    // On the loading layer.
    EveryDayGiftMediator();

    // Its view is its own clip, which the login hides and the city shows.
    std::shared_ptr<rt::DisplayObject> getViewComponent() const override { return thisMc; }

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onHide() override;
    void drawBoxes();
    void drawBox(const std::shared_ptr<rt::MovieClip>& item, const Json& box);
    void drawReward(const std::shared_ptr<rt::MovieClip>& item, size_t j, const Json& reward);
    void claim(size_t position);
    void onClaimed(const Json& reply);
    void showTip(const Json& reply);
    void hideTip();
    void recharge();
    void close();
    std::shared_ptr<rt::MovieClip> item(size_t position) const;

    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<rt::MovieClip> tip_;
    // The number of the box drawn at each position: a claim names the box shown.
    std::array<Json, BOXES> drawn_{};
};
