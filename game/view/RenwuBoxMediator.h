#pragma once
// What an activity box gives, over the quest board: as just opened, or with the
// activity it opens at; its OK closes it.
#include <cstdint>
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class RenwuProxy;

class RenwuBoxMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "RenwuBoxMediator";
    static constexpr double REWARD_LINE_Y = 260;

    // Into the board's clip, for the box of that index (0 to 4).
    RenwuBoxMediator(View board, uint32_t index, bool opened);

    std::shared_ptr<RenwuProxy> myProxy;

  private:
    void onShow() override;

    uint32_t index_;
    bool opened_;
};
