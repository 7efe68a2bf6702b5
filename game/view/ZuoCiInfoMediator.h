#pragma once
// The detail of one seat of the seat ladder: its star title, number, war merit
// needed, hero and biography, the seat above it, and the server's verdict on a
// challenge now, with the waiting time counted down. From here the player
// challenges the seat (paying silver notes while the wait runs) and opens its hero
// boards. The clip waits for the first detail reply.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class UserInfoProxy;
class ZuoCiProxy;

class ZuoCiInfoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZuoCiInfoMediator";
    // The verdicts of the detail reply.
    static constexpr int32_t MAY = 0, OUT_OF_REACH = 1001, FEW_MERIT = 1002, WAITING = 1003, DONE = 1004;

    // The seat to show, 1 to 108; set by the opener before the switch and kept, so a
    // detail built again by a back-switch shows the same seat.
    static inline int32_t zc = 1;

    explicit ZuoCiInfoMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The status of the last detail reply, and the seconds still to wait.
    int32_t type = -1;
    int32_t times = 0;

  private:
    void onShow() override;
    void onDetail(const rt::Json& reply);
    void build();
    void drawVerdict();
    void tick(double seconds);
    void onFight(const rt::Json& reply);
    void onAlert(const rt::Json& body);

    void openBoards();
    void challenge();
    void askInstant();
    void challengeNow();
    void back();

    std::shared_ptr<ZuoCiProxy> model_;
    std::shared_ptr<UserInfoProxy> user_;
};
