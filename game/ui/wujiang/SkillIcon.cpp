/*
 * Shows a skill through children that built looks up, so built has to run before setSkill can
 * draw; until then setSkill only remembers its arguments.
 */
#include "ui/wujiang/SkillIcon.h"

#include "rt/Assets.h"
#include "ui/wujiang/IconContainer.h"

void SkillIcon::built() {
    lvTxt_ = std::dynamic_pointer_cast<rt::TextField>(getChildByName("lvTxt"));
    iconMc_ = rt::need<IconContainer>(*this, "iconMc");
    if (!lvTxt_) return;
    backing_ = rt::Assets::instance().createAs<rt::MovieClip>("skillLvTxtBg");
    if (!backing_) return;
    if (backing_->totalFrames() == 2) backing_->gotoAndStop(2);
    backing_->moveTo(lvTxt_->x() + (lvTxt_->width() - backing_->width()) / 2,
                     lvTxt_->y() + (lvTxt_->height() - backing_->height()) / 2);
    // Taking the text's index pushes the text one place up, so the backing lies beneath it.
    addChildAt(backing_, getChildIndex(lvTxt_.get()));
}

void SkillIcon::setSkill(const std::string& skillId, int32_t level) {
    skillId_ = skillId;
    skillLv_ = level;
    if (iconMc_) {
        iconMc_->setIcon(skillId);
        // The size is set after every setIcon, because that call makes a new, unscaled sprite.
        iconMc_->setIconWidth(IconContainer::SIZE);
        iconMc_->setIconHeight(IconContainer::SIZE);
    }
    if (lvTxt_) lvTxt_->setText(level == -1 ? std::string() : std::to_string(level));
    // A skill name shows the backing even at level -1; without a name it takes a level other than
    // 0 and -1.
    if (backing_) backing_->setVisible(!skillId.empty() || (level != 0 && level != -1));
}
