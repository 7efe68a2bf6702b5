#include "ui/wujiang/WujiangTouxiang.h"

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

void WujiangTouxiang::built() {
    if (auto frame = child("bgMc")) frame->setVisible(false);
    auto level = child<rt::TextField>("lvTxt");
    if (!level) return;
    levelBacking_ = rt::Assets::instance().createAs<rt::MovieClip>("lvTxtBg");
    if (!levelBacking_) return;
    levelBacking_->setVisible(false);
    levelBacking_->moveTo(level->x() + (level->width() - levelBacking_->width()) / 2,
                          level->y() + (level->height() - levelBacking_->height()) / 2);
    addChildAt(levelBacking_, getChildIndex(level.get()));
}

void WujiangTouxiang::setDefault() {
    if (levelBacking_) levelBacking_->setVisible(false);
    if (auto icon = child<rt::DisplayObjectContainer>("iconMc")) icon->removeChildren();
    if (auto frame = child("bgMc")) frame->setVisible(false);
    for (const char* text : {"nameTxt", "lvTxt"})
        if (auto field = child<rt::TextField>(text)) field->setText("");
    if (stars_) stars_->removeFromParent();
    stars_.reset();
}

void WujiangTouxiang::setStyle(const rt::Json& record) {
    setDefault();
    if (!record.is_object()) return;
    auto icon = child<rt::DisplayObjectContainer>("iconMc");
    if (icon && present(record, "tx")) {
        // The portrait's class comes from the server: only a clip class of the catalogue.
        if (auto portrait = catalogueClip(asText(record, "tx"))) icon->addChild(portrait);
        if (auto frame = child<rt::MovieClip>("bgMc")) {
            frame->setVisible(true);
            frame->gotoAndStop(asInt(record, "color") + 1);
        }
    }
    if (auto name = child<rt::TextField>("nameTxt"); name && carries(record, "xm"))
        name->setText(asText(record, "xm"));
    auto level = child<rt::TextField>("lvTxt");
    if (level && carries(record, "jb")) level->setText(present(record, "jb") ? asText(record, "jb") : "");
    if (auto job = child<rt::MovieClip>("mcJob"); job && carries(record, "zy"))
        job->gotoAndStop(asInt(record, "zy"));
    if (levelBacking_) levelBacking_->setVisible(level && present(record, "jb"));
    // Stars come in one class per quality; a quality outside 1 to 5 has none.
    const int star = asInt(record, "star"), quality = asInt(record, "color");
    if (star >= 1 && star <= 5 && quality >= 1 && quality <= 5) addStars(star, quality);
}

// A row of the quality's stars centred under the portrait.
void WujiangTouxiang::addStars(int count, int quality) {
    stars_ = std::make_shared<rt::Sprite>();
    const std::string starClass = "GenStar" + std::to_string(quality);
    for (int i = 0; i < count; ++i) {
        auto star = rt::Assets::instance().create(starClass);
        if (!star) {
            rt::Assets::instance().reportMissing("(asset library)", starClass);
            break;
        }
        star->setX(kStarGap * i);
        stars_->addChild(star);
    }
    auto icon = child("iconMc");
    const rt::Rect place = icon ? rt::Rect{icon->x(), icon->y(), icon->width(), icon->height()} : rt::Rect{};
    stars_->moveTo(place.x + (place.width - stars_->width()) / 2, place.y + place.height - 5);
    addChild(stars_);
}
