#pragma once
// The treasury's capacity raise: what the next raise gives and needs (a VIP level
// and silver notes), the raise itself, or the way to a VIP recharge.
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class YinkuTSMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "YinkuTSMediator";
    static constexpr uint32_t kEnough = 0x418009;
    static constexpr uint32_t kShort = 0x990000;

    explicit YinkuTSMediator(View container);

  private:
    void onShow() override;
    void onHide() override;
    void draw();
    void raiseH();
    void vipH();
    void closeH();
    void close();
};
