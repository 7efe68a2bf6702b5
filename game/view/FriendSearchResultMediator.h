#pragma once
// The search results of the social screen: six players a page with their sex,
// VIP badge, name and level, paged by the server; a row visits that player's
// city in place of the results, the close button goes back to the social screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class FriendAndEnemyListProxy;

class FriendSearchResultMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "FriendSearchResultMediator";
    static constexpr int32_t ROWS = 6;
    // What a visit from a result is.
    static constexpr uint32_t VISIT_TYPE = 7;

    explicit FriendSearchResultMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void draw();
    void turn(int32_t by);
    void close();
    void tapRow(int32_t k);

    std::shared_ptr<FriendAndEnemyListProxy> social_;
};
