/*
 * Keeps one clip and its tween as a pair: show() clears the old pair before it makes a new one,
 * and the end of the tween or drop() takes the clip off the root.
 */
#include "view/stage/Toast.h"

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/ClipMediator.h"

void Toast::show(const std::string& text) {
    drop();
    clip_ = ClipMediator::createClip("small_czcg");
    if (!clip_ || !root_) return;
    clip_->setName("czcgMc");
    clip_->setMouseEnabled(false);
    clip_->setMouseChildren(false);
    for (const auto& child : clip_->children())
        child->setMouseEnabled(false);
    root_->addChild(clip_);
    if (auto txt = rt::need<rt::TextField>(*clip_, "txt")) txt->setText(text);
    if (auto shadow = rt::need<rt::TextField>(*clip_, "txt_shadow")) shadow->setText(text);
    clip_->setY(230);
    // The clip starts at y 230 with alpha 0.7; the tween lifts it by 50 to y 180 and brings it to
    // full alpha.
    clip_->setAlpha(0.7);
    rt::TweenSpec spec;
    spec.to = {{rt::Prop::Y, 180}, {rt::Prop::Alpha, 1}};
    spec.durationMs = 1200;
    spec.ease = "easeInSine";
    // The tween calls back into this toast: drop() kills it first.
    spec.onComplete = [this, shown = clip_.get()] {
        // The end of an older clip's tween must not take a newer clip down.
        if (clip_.get() != shown) return;
        clip_->removeFromParent();
        clip_.reset();
    };
    tween_ = rt::Tween::to(clip_, std::move(spec));
}

void Toast::drop() {
    if (tween_) tween_->kill();
    tween_.reset();
    if (clip_) clip_->removeFromParent();
    clip_.reset();
}

std::string Toast::text() const {
    if (!clip_) return {};
    auto txt = clip_->child<rt::TextField>("txt");
    return txt ? txt->text() : std::string();
}
