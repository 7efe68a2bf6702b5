#pragma once
// The header badge in the top corner of the two town screens, drawn into the
// host's `mcHead`. In the own town: the player's portrait, VIP badge and level and
// the goals strip (the current goal, the claim mark, the animation that leads to
// the claim of a finished goal); the portrait opens the profile, the goal the
// goals screen. In another town: that player's portrait, VIP badge, level, name,
// title, id and seat. The host calls fresh whenever it redraws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class UserInfoProxy;
class RenwuProxy;
class CityInfoProxy;

class UserInfoTitleMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "UserInfoTitleMediator";
    static constexpr int kSeatLevel = 18; // the seat box shows from this level
    static constexpr int kNoSeat = 109;

    // What fresh draws. The five resources are passed along but not shown.
    struct Values {
        uint32_t sex = 0;
        uint32_t level = 0;
        std::string name{};
        bool vip = false;
        int32_t vipLevel = 0;
        rt::Json food{}, foodCap{}, copper{}, notes{}, ingots{};
        rt::Json id = 0;
        std::string title{};
        int32_t seat = kNoSeat;
    };

    UserInfoTitleMediator(std::shared_ptr<rt::DisplayObjectContainer> host, bool ownTown = false);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    void fresh(const Values& values);

    bool ownTown() const { return ownTown_; }
    // A goal's reward was refused since registration (the bag was full).
    bool claimFailed() const { return claimFailed_; }
    const std::shared_ptr<rt::MovieClip>& head() const { return head_; }

  private:
    void onShow() override;
    void drawGoal();
    void drawOtherTown(const Values& values);
    void setGoalTitleAndIcon();
    void onOpenClaim();
    void onFreshTitle();
    void onStripDone();
    void onGoalClaimed();
    void onClaimRefused();
    void tapPortrait();
    void tapGoal();
    void press(const std::shared_ptr<rt::DisplayObject>& control);

    bool ownTown_;
    bool claimFailed_ = false;
    bool goalTaps_ = true;
    std::shared_ptr<rt::MovieClip> head_;
    std::shared_ptr<rt::MovieClip> strip_; // mcMB
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<RenwuProxy> quests_;
    std::shared_ptr<CityInfoProxy> city_;
};
