#pragma once
// The second tab of the VIP privileges: how the levels are earned, worded by the
// server's VIP mode.
#include <string>

#include "view/FullScreenMediator.h"

class VipInfoMediator_1 : public FullScreenMediator {
  public:
    static inline const std::string NAME = "VipInfoMediator_1";
    // The description wraps its words within this height.
    static constexpr double kIntroHeight = 144;

    explicit VipInfoMediator_1(View view = nullptr);

  private:
    void onShow() override;
};
