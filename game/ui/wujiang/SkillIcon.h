#pragma once
// A skill's icon with its level on a backing: `iconMc` (an icon box) and `lvTxt`.
// It remembers the skill last shown.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/TextField.h"

class IconContainer;

class SkillIcon : public rt::MovieClip {
  public:
    void built();

    // The skill's icon at 32 by 32 and its level ("" for -1); no arguments: none.
    void setSkill(const std::string& skillId = "", int32_t level = -1);
    const std::string& skillId() const { return skillId_; }
    int32_t skillLv() const { return skillLv_; }

  private:
    std::shared_ptr<rt::TextField> lvTxt_;
    std::shared_ptr<IconContainer> iconMc_;
    std::shared_ptr<rt::MovieClip> backing_;
    std::string skillId_;
    int32_t skillLv_ = -1;
};
