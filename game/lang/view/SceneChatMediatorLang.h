#pragma once
// Texts of the story-scene player.
#include <string>

#include "Lang.h"

struct SceneChatMediatorLang {
    // The speaker of the player's own lines.
    ZANTOR_LANG(lang1, "玩家");
    // No stage key in the bag for the unlock box; $<1> the key's name.
    ZANTOR_LANG(lang2, "您完美击杀此关BOSS，获得$<1>\n请到探报中领取此道具！\n背包已满，请先整理或扩容！");
};
