#pragma once
// The icon strip on a city view: the VIP daily gift's icon, which opens the gift.
#include <string>

#include "view/PopUpMediator.h"

class RenwuIconsMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "RenwuIconsMediator";
    static constexpr double GIFT_X = 10;
    static constexpr double GIFT_Y = 83;

    explicit RenwuIconsMediator(View cityView);

  private:
    void onShow() override;
    void openGift();
};
