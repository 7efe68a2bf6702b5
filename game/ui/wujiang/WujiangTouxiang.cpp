/*
 * Fills a portrait clip from a server record. The built method looks up the children and slips a
 * level backing under the level text; setStyle then clears everything through setDefault and draws
 * only what the record holds, so nothing of an earlier record remains. A child that is absent is
 * skipped, which lets layouts with fewer parts share this code.
 */
#include "ui/wujiang/WujiangTouxiang.h"

#include "rt/Assets.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace {

// Gives null both when the child is absent and when it has another type.
template <class T>
std::shared_ptr<T> optionalChild(const rt::DisplayObjectContainer& parent, const char* name) {
    return std::dynamic_pointer_cast<T>(parent.getChildByName(name));
}

// A value that is there and not 0 or empty.
bool has(const rt::Json& v) {
    return rt::truthy(v);
}

} // namespace

void WujiangTouxiang::built() {
    nameTxt_ = optionalChild<rt::TextField>(*this, "nameTxt");
    lvTxt_ = optionalChild<rt::TextField>(*this, "lvTxt");
    iconMc_ = optionalChild<rt::MovieClip>(*this, "iconMc");
    bgMc_ = optionalChild<rt::MovieClip>(*this, "bgMc");
    mcJob_ = optionalChild<rt::MovieClip>(*this, "mcJob");
    if (bgMc_) bgMc_->setVisible(false);
    if (mcJob_) mcJob_->setVisible(false);
    if (!lvTxt_) return;
    lvBg_ = rt::Assets::instance().createAs<rt::MovieClip>("lvTxtBg");
    if (!lvBg_) return;
    lvBg_->setVisible(false);
    // Centres the backing on the level field, whichever of the two is larger.
    lvBg_->moveTo(lvTxt_->x() + (lvTxt_->width() - lvBg_->width()) / 2,
                  lvTxt_->y() + (lvTxt_->height() - lvBg_->height()) / 2);
    addChildAt(lvBg_, getChildIndex(lvTxt_.get()));
}

void WujiangTouxiang::setDefault() {
    if (lvBg_) lvBg_->setVisible(false);
    if (iconMc_) iconMc_->removeChildren();
    if (bgMc_) bgMc_->setVisible(false);
    if (mcJob_) mcJob_->setVisible(false);
    if (nameTxt_) nameTxt_->setText("");
    if (lvTxt_) lvTxt_->setText("");
    if (stars_) stars_->removeFromParent();
    stars_.reset();
}

void WujiangTouxiang::setStyle(const Json& record) {
    // The other overload may write `tx` into its record, so a const record is drawn from a copy
    // and stays unchanged.
    Json copy = record;
    setStyle(copy);
}

void WujiangTouxiang::setStyle(Json& record) {
    setDefault();
    if (!record.is_object()) return;
    // A null `sex` counts as missing; 0 counts as present.
    bool player = carries(record, "sex");
    if (player) {
        double sex = asNumber(record, "sex");
        // The portrait name is written into the caller's own record. A `sex` other than 0 or 1
        // keeps the `tx` already there.
        if (sex == 0) record["tx"] = "ui.icons.WanJia_boy";
        if (sex == 1) record["tx"] = "ui.icons.WanJia_girl";
    }
    if (carries(record, "tx") && iconMc_) {
        if (auto portrait = catalogueClip(asText(record, "tx"))) iconMc_->addChild(portrait);
        // Only a record without `sex` gets the quality frame; color 3 shows frame 4.
        if (!player && bgMc_) {
            bgMc_->setVisible(true);
            bgMc_->gotoAndStop(rt::addSat(rt::clampToInt(asNumber(record, "color")), 1));
        }
    }
    if (nameTxt_ && has(field(record, "xm"))) nameTxt_->setText(asText(record, "xm"));
    // A level given as the text "0" is ruled out by the numeric test, which hides the backing too.
    bool level = has(field(record, "jb")) && asNumber(record, "jb") != 0;
    if (lvTxt_ && level) lvTxt_->setText(asText(record, "jb"));
    if (mcJob_ && has(field(record, "zy"))) {
        mcJob_->gotoAndStop(rt::clampToInt(asNumber(record, "zy")));
        mcJob_->setVisible(true);
    }
    if (lvBg_) lvBg_->setVisible(level && lvTxt_);
    // Stars come in one class per quality; a quality outside 1 to 5 has none.
    const int star = rt::clampToInt(asNumber(record, "star"));
    const int quality = rt::clampToInt(asNumber(record, "color"));
    if (star >= 1 && star <= 5 && quality >= 1 && quality <= 5) drawStars(quality, star);
}

void WujiangTouxiang::drawStars(int color, int count) {
    stars_ = std::make_shared<rt::Sprite>();
    stars_->setName("stars");
    const std::string starClass = "GenStar" + std::to_string(color);
    for (int i = 0; i < count; ++i) {
        auto star = rt::Assets::instance().create(starClass);
        // One missing star ends the row, since the rest would ask for the same class.
        if (!star) {
            rt::Assets::instance().reportMissing("assets", starClass);
            break;
        }
        star->setX(8.0 * i);
        stars_->addChild(star);
    }
    // Centres the row under the portrait, its origin 5 above the bottom edge. The width is read
    // with the portrait already added, so the stars have to be drawn after it.
    if (iconMc_)
        stars_->moveTo(iconMc_->x() + (iconMc_->width() - stars_->width()) / 2,
                       iconMc_->y() + iconMc_->height() - 5);
    addChild(stars_);
}
