#pragma once
// The congratulation on a new level: the level reached, the picture of what it
// opens and the next opening with its level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Lang.h"
#include "view/PopUpMediator.h"

class GlyphText;

class RoleLevelUpInfoMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "RoleLevelUpInfoMediator";
    static constexpr uint32_t kDarkRed = 0x990000;
    static constexpr uint32_t kBlack = 0x000000;

    // A level that opens something: its text and its picture's frame.
    struct Opening {
        uint32_t level;
        const std::string* text;
        int frame;
    };
    static const std::vector<Opening>& openings();
    static const Opening* openingAt(uint32_t level);
    // The first opening above the level, or null.
    static const Opening* nextOpening(uint32_t level);
    // The text in runs: the first "开启" and the first "升级" black, the rest dark red.
    static std::vector<Lang::ColorRun> colouredRuns(const std::string& text);

    RoleLevelUpInfoMediator();

  private:
    void onShow() override;
    void showLevel(const char* tens, const char* units, uint32_t level, const std::string& font);
    void closeH();
};
