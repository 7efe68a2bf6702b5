#pragma once
// The rating breakdown after a battle: the player's combat power beside the
// stage's recommended power or the opponent's, and the five sub-scores beside the
// compared side's, each leading to its instruction.
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class PingFenDetailMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "PingFenDetailMediator";
    // A value at least the compared one, and one below it.
    static constexpr uint32_t kAhead = 0x51AC39;
    static constexpr uint32_t kBehind = 0xFE1C16;

    explicit PingFenDetailMediator(View view);

    // The sub-scores in the order of the instruction types 0 to 4.
    struct Row {
        const char* button;
        const char* own;
        const char* compared;
    };
    static const Row rows[5];

  private:
    void onShow() override;
    void compare(const char* ownField, int32_t own, const char* comparedField, int32_t compared);
    void onOk();
    void onInstruction(int type);
};
