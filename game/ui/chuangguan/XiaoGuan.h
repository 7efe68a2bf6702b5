#pragma once
// A stage marker of the campaign's stage map. What the battle screen uses of it:
// the icons of the 32 stages, by chapter and stage.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "rt/Display.h"

class XiaoGuan {
  public:
    // Entry (chapter - 1) x 4 + stage - 1.
    static const std::array<std::string, 32> ICONS;
    // A new clip of that catalogue class, or null when there is none.
    static std::shared_ptr<rt::MovieClip> getMcByName(std::string_view name);
    // The stage's icon, or null outside chapters 1 to 8 and stages 1 to 4.
    static std::shared_ptr<rt::MovieClip> getIconByGuan(int32_t chapter, int32_t stage);
};
