#pragma once
// Army food regenerates on the global timer: a unit per period (set by the login
// hand-over; none while the period is 0) up to the cap, with a toast for what came.
#include <cstdint>
#include <memory>

#include "mvc/Mvc.h"

class UserInfoProxy;

class ArmyFood : public mvc::Notifier {
  public:
    // Seconds gathered toward the next unit. Every setting of the food clears it
    // (UserInfoProxy's setter).
    static inline uint32_t timeSpace = 0;

    void attach(std::shared_ptr<UserInfoProxy> user) { user_ = std::move(user); }
    // The period in seconds; 0 stops the regeneration.
    void setPeriod(uint32_t seconds) { period_ = seconds; }
    uint32_t period() const { return period_; }
    // Seconds passed on the global timer.
    void tick(uint32_t seconds);

  private:
    std::shared_ptr<UserInfoProxy> user_;
    uint32_t period_ = 0;
};
