#pragma once
// The player's profile: name, level, generals, resources, prestige, title, id,
// seat, war merit, VIP badge and portrait as they stand when it opens, with the
// ways to the recharge and to the war-merit log.
#include <string>

#include "view/FullScreenMediator.h"

class UserInfoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "UserInfoMediator";
    // The seat box shows from this level on.
    static constexpr uint32_t SEAT_LEVEL = 18;
    // The seat of a player without one.
    static constexpr int32_t NO_SEAT = 109;

    explicit UserInfoMediator(View view = nullptr);

  private:
    void onShow() override;
    void fill();
    void fillSeat(uint32_t level, int32_t seat);
    void setText(const char* child, const std::string& text);
};
