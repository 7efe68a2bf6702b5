#pragma once
// The goals screen: the current main goal with its title, description and rewards,
// and its sub-goals four to a page with the selected one's description, rewards and
// state. From it the player claims a finished goal's reward or starts the guide of
// a goal that has one; leaving names the goal whose reward waits. The goal record
// and the claims are the quest model's, the guide the guide model's.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class CityInfoProxy;
class RenwuProxy;
class StatusProxy;

class MuBiaoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "MuBiaoMediator";
    static constexpr size_t PAGE_SIZE = 4;
    // The state a sub-goal takes once claimed here without a new record.
    static constexpr int CLAIMED_HERE = 10;

    explicit MuBiaoMediator(View view);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The page on show (-1 while none was chosen), the page count, and the selected
    // sub-goal's index in the whole list.
    int page() const { return page_; }
    int totalPage() const { return totalPage_; }
    std::optional<size_t> selected() const { return selected_; }

  private:
    void onShow() override;
    void onHide() override;

    void build();
    void wire();
    void onInfo(const Json& reply);
    void onMainClaimed(const Json& reply);
    void onSubClaimed(const Json& reply);

    void showRecord(const Json& record);
    void drawPage();
    void drawSelection();
    void placeSelector(size_t row);
    // The first claimable sub-goal of the indices, else the first in progress, else
    // the first.
    std::optional<size_t> choose(size_t from, size_t to) const;
    void selectOnPage();

    void tapRow(size_t row);
    void turnPage(int by);
    void claimMain();
    void claimSub();
    void help(const Json& goalId);
    void leave();
    void setRwOnLeaving();
    static std::string rewardToast(const Json& rewards);

    std::shared_ptr<rt::MovieClip> part(std::string_view name) const;
    int state(size_t index) const;

    std::shared_ptr<RenwuProxy> quests_;
    std::shared_ptr<StatusProxy> guide_;
    std::shared_ptr<CityInfoProxy> city_;

    Json data_;              // the goal record on show; null until one came
    std::vector<Json> subs_; // its sub-goals that are records, in order
    int page_ = -1;
    int totalPage_ = 1;
    std::optional<size_t> selected_;
    std::array<std::optional<size_t>, PAGE_SIZE> rows_{};
};
