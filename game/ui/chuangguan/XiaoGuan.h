#pragma once
// A stage marker of the stage map (the clip XiaoGuan2): the stage's figure, or the
// boss's on stage 4, its name, its icon, a blade, a cleared mark and a shade, drawn
// for the stage being cleared, current or unplayed. Only the current stage takes
// taps; a tap on any of its parts is a tap on the marker.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "rt/Display.h"

class XiaoGuan : public rt::MovieClip {
  public:
    static constexpr int STAT_YIDA = 1;  // cleared
    static constexpr int STAT_ZAIDA = 2; // current
    static constexpr int STAT_WEIDA = 3; // unplayed
    static constexpr int STAGES = 4;     // stage 4 is the chapter's boss

    // The stages' icon classes, entry (chapter - 1) x 4 + stage - 1.
    static const std::array<std::string, 32> ICONS;

    // A new clip of that catalogue class, or null when there is none.
    static std::shared_ptr<rt::MovieClip> getMcByName(std::string_view name);
    // The stage's icon, or null outside the table.
    static std::shared_ptr<rt::MovieClip> getIconByGuan(int chapter, int stage);

    // The stage's name clip ("NPC" and its number) and its icon.
    void setNPC(int chapter, int stage);
    void setStat(int state);

    int stage() const { return stage_; }
    int state() const { return state_; }

  private:
    std::shared_ptr<rt::MovieClip> part(std::string_view name) const { return child<rt::MovieClip>(name); }
    void show(std::string_view name, bool shown, int frame = 0) const;

    int chapter_ = 0;
    int stage_ = 0;
    int state_ = 0;
    std::shared_ptr<rt::MovieClip> name_;
    std::shared_ptr<rt::MovieClip> icon_;
};
