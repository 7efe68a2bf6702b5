#pragma once
// The completion pop-up of a finished quest or goal: its name and rewards, and the
// OK that claims them and closes it. It is the only way on, so it stays until its
// OK; while a battle plays it waits hidden.
#include <cstdint>
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class RenwuProxy;

class RenwuWanChengMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "RenwuWanChengMediator";
    static constexpr double REWARD_LINE_Y = 240;

    // On the quest layer; page and hyb go with the claim.
    RenwuWanChengMediator(View layer, uint32_t page = 0, bool hyb = false);

    std::shared_ptr<RenwuProxy> myProxy;
    uint32_t page = 0;
    bool hyb = false;

  private:
    void onShow() override;
    void onHide() override;
    void onOk();

    Json shown_;
};
