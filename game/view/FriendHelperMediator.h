#pragma once
// The friend helper: five rows that each settle one kind of letters at once (claim
// every gift, return a gift to every sender, give every asked-for gift, help every
// seasoning request, accept every friend request); rows 1 to 4 also refuse them
// all. It asks nothing when it opens: every row is offered, and the server decides
// what there is to settle. A row is marked done once the server took its command.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class CityInfoProxy;

class FriendHelperMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "FriendHelperMediator";
    static constexpr int32_t kRows = 5;

    explicit FriendHelperMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The row acted on last; -1 before any.
    int32_t acted() const { return acted_; }
    bool done(int32_t row) const;

  private:
    void onShow() override;
    std::shared_ptr<rt::DisplayObject> part(const std::string& name) const;
    void accept(int32_t row);
    void refuse(int32_t row);
    void markDone(int32_t row);
    void onReply(int32_t row, const rt::Json& reply, const std::string& toast, bool claimAll);

    std::shared_ptr<CityInfoProxy> city_;
    int32_t acted_ = -1;
    bool done_[kRows] = {};
};
