/*
 * Plays a success animation whose content is filled in by frame scripts. init() stores the values
 * and attaches the scripts, at once or on reaching the stage; the scripts then show background,
 * icon, ratings and name in turn, and the last one removes the clip.
 */
#include "ui/SuccessEffect.h"

#include <algorithm>

#include "rt/Assets.h"
#include "rt/TextField.h"

namespace {
constexpr double kIconWidth = 160;
constexpr double kIconHeight = 170;
} // namespace

void SuccessEffect::init(std::string iconClass, int xin, int xyd, std::string name, bool withBackground) {
    iconClass_ = std::move(iconClass);
    xin_ = xin;
    xyd_ = xyd;
    name_ = std::move(name);
    withBackground_ = withBackground;
    if (onStage()) {
        attachFrameActions();
        return;
    }
    // The listener drops itself after its first call, so putting the clip on the stage again does
    // not attach the scripts a second time.
    onStage_ = listen(rt::ev::ADDED_TO_STAGE, [this](rt::Event&) {
        attachFrameActions();
        onStage_.reset();
    });
}

void SuccessEffect::attachFrameActions() {
    addFrameScript(7, [this] { showBackground(); });
    addFrameScript(15, [this] {
        stop();
        showIcon();
        play();
    });
    addFrameScript(27, [this] {
        stop();
        showInfo();
        play();
    });
    addFrameScript(31, [this] {
        stop();
        showName();
        play();
    });
    addFrameScript(120, [this] {
        stop();
        removeFromParent();
    });
}

void SuccessEffect::showBackground() {
    auto bg = child<rt::MovieClip>("bgeff");
    if (!bg) return;
    bg->stop();
    // The background is always stopped first and runs only when init() asked for it.
    if (withBackground_) bg->play();
}

void SuccessEffect::showIcon() {
    auto holder = child<rt::DisplayObjectContainer>("icon");
    if (!holder) return;
    auto icon = rt::Assets::instance().create(iconClass_);
    if (!icon) {
        rt::Assets::instance().reportMissing("(asset library)", iconClass_);
        return;
    }
    auto b = icon->localBounds();
    // The smaller ratio keeps the whole icon inside the box: 320 x 170 gives min(0.5, 1) = 0.5. An
    // icon without extent keeps scale 1, which avoids dividing by zero.
    double scale = b.width > 0 && b.height > 0 ? std::min(kIconWidth / b.width, kIconHeight / b.height) : 1;
    icon->setScaleX(scale);
    icon->setScaleY(scale);
    // Subtracting the scaled bounds origin centres the drawn area even when the icon's own origin
    // is not its top left corner.
    icon->moveTo((kIconWidth - b.width * scale) / 2 - b.x * scale,
                 (kIconHeight - b.height * scale) / 2 - b.y * scale);
    holder->addChild(icon);
}

void SuccessEffect::showInfo() {
    auto info = child<rt::DisplayObjectContainer>("info");
    if (!info) return;
    if (auto xin = info->child<rt::MovieClip>("xin")) xin->gotoAndStop(xin_);
    if (auto xyd = info->child<rt::MovieClip>("xyd")) xyd->gotoAndStop(xyd_);
}

void SuccessEffect::showName() {
    auto mc = child<rt::DisplayObjectContainer>("mc");
    if (!mc) return;
    auto txt = rt::need<rt::TextField>(*mc, "txt");
    if (!txt) return;
    txt->setAutoSize(rt::AutoSize::Center);
    txt->setText(name_);
}
