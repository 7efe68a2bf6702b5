/*
 * Fills and empties one item slot. setItem copies the record and updates the icon, quality
 * background and badge from it; clean puts back the empty look, which takeOff uses after copying
 * the record out. Pictures go in just below the selection frame, so the frame is drawn over them.
 * record_ decides between the two states: null means empty.
 */
#include "ui/BaseEquipItem.h"

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/CatalogueClip.h"

using namespace replyfields;

void BaseEquipItem::built() {
    lv_ = rt::need<rt::MovieClip>(*this, "mc_lv");
    bg_ = rt::need<rt::MovieClip>(*this, "mc_bg");
    frame_ = rt::need<rt::MovieClip>(*this, "mc_frame");
    if (lv_) lv_->setVisible(false);
    unSelect();
    if (bg_) bg_->gotoAndStop(1);
}

void BaseEquipItem::placeBelowFrame(const std::shared_ptr<rt::DisplayObject>& child) {
    // Also -1 when the frame is not a child of the slot; the picture then goes on top.
    int at = frame_ ? getChildIndex(frame_.get()) : -1;
    if (at < 0)
        addChild(child);
    else
        addChildAt(child, at);
}

void BaseEquipItem::background(std::string_view className) {
    if (background_) background_->removeFromParent();
    background_ = rt::Assets::instance().createAs<rt::MovieClip>(className);
    if (!background_) {
        rt::Assets::instance().reportMissing("assets", std::string(className));
        return;
    }
    background_->moveTo(10.5, 12);
    // While a record is shown the new picture stays off the slot; clean adds it later.
    if (record_.is_null()) placeBelowFrame(background_);
}

void BaseEquipItem::removeIcon() {
    if (icon_) icon_->removeFromParent();
    icon_.reset();
    iconClass_.clear();
}

void BaseEquipItem::setItem(const Json& record) {
    if (!record.is_object()) {
        clean();
        return;
    }
    if (background_) background_->setVisible(false);
    record_ = record;
    std::string iconid = asText(record, "iconid");
    // The same iconid keeps the clip already shown, so a refreshed record does not rebuild it.
    if (!icon_ || iconid != iconClass_) {
        removeIcon();
        // A name the catalogue has no clip of shows the record without an icon.
        if ((icon_ = catalogueClip(iconid))) {
            iconClass_ = iconid;
            icon_->setName("icon");
            // Centres the icon on (26, 27): one 40 by 40 goes to (6, 7).
            icon_->moveTo(26 - icon_->width() / 2, 27 - icon_->height() / 2);
            placeBelowFrame(icon_);
        }
    }
    // Frame 1 is the look without quality, so xyd 2 shows frame 3; the sum saturates instead of
    // overflowing.
    if (bg_ && carries(record, "xyd"))
        bg_->gotoAndStop(rt::addSat(rt::clampToInt(asNumber(record, "xyd")), 1));
    bool enhanced = asNumber(record, "qhcs") != 0;
    if (lv_) {
        lv_->setVisible(enhanced);
        if (auto text = rt::need<rt::TextField>(*lv_, "txt_lv"); text && enhanced)
            text->setText(asText(record, "qhcs"));
    }
}

Json BaseEquipItem::takeOff() {
    Json held = record_;
    clean();
    return held;
}

void BaseEquipItem::clean() {
    unSelect();
    removeIcon();
    if (lv_) lv_->setVisible(false);
    if (bg_) bg_->gotoAndStop(1);
    record_ = nullptr;
    if (background_) {
        if (background_->parent() != this) placeBelowFrame(background_);
        background_->setVisible(true);
    }
}

void BaseEquipItem::select() {
    if (!frame_) return;
    frame_->setVisible(true);
    frame_->play();
}

void BaseEquipItem::unSelect() {
    if (!frame_) return;
    frame_->setVisible(false);
    frame_->stop();
}
