#pragma once
// The noble title pop-up over the arena: the current and the next title with their
// bonuses and up to four requirements of the next one (the level, prestige and two
// materials). Drawn once from the player record; the upgrade button closes it and
// asks for the upgrade only when every requirement is met.
#include <string>

#include "view/PopUpMediator.h"

class LeitaiUpgradeJueweiMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "LeitaiUpgradeJueweiMediator";
    // Requirement rows shown; entries beyond them are not.
    static constexpr size_t ROWS = 4;
    // The have / need text starts this far after the end of the name.
    static constexpr double NUM_GAP = 2;

    explicit LeitaiUpgradeJueweiMediator(View view = nullptr);

  private:
    void onShow() override;
    void fillRow(size_t i, const Json* entry);
    void upgrade();
    void close();
};
