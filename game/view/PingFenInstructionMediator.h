#pragma once
// How to raise one sub-score of the rating, with a button to the screen where it
// is raised once the player's level allows it.
#include <cstdint>
#include <string>

#include "view/PopUpMediator.h"

class PingFenInstructionMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "PingFenInstructionMediator";

    // Type 0 level, 1 equipment, 2 talent, 3 skills, 4 noble title.
    PingFenInstructionMediator(View view, int type = 0);

    // What each type says and where it leads.
    struct Kind {
        const std::string* info;
        const std::string* label;
        uint32_t level; // the player's level the go button needs
        const char* screen;
    };
    static const Kind& kindOf(int type);

    int type() const { return type_; }

  private:
    void onShow() override;
    void onOk();
    void onGo();

    int type_;
};
