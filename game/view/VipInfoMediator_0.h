#pragma once
// The first tab of the VIP privileges: the table of all levels, with a recharge.
#include <string>

#include "view/FullScreenMediator.h"

class VipInfoMediator_0 : public FullScreenMediator {
  public:
    static inline const std::string NAME = "VipInfoMediator_0";

    explicit VipInfoMediator_0(View view = nullptr);

  private:
    void onShow() override;
};
