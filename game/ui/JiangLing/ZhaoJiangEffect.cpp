/*
 * Fills in a general's portrait, name and info line, then plays the clip once with its opacity
 * driven by frame scripts. built() has to find the children first, since start() skips any that
 * are null. Each start() attaches the scripts again and rewinds to frame 1.
 */
#include "ui/JiangLing/ZhaoJiangEffect.h"

#include <algorithm>
#include <vector>

#include "Lang.h"
#include "lang/ui/ZhaoJiangEffectLang.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/TimeFormater.h"

void ZhaoJiangEffect::built() {
    portrait_ = rt::need<WujiangTouxiang>(*this, "mc_tx");
    name_ = rt::need<rt::TextField>(*this, "txt_name");
    info_ = rt::need<rt::TextField>(*this, "txt_info");
    setMouseEnabled(false);
    setMouseChildren(false);
}

void ZhaoJiangEffect::start(const std::string& tx, int star, int color, const std::string& name,
                            bool fadeOut) {
    fadeOut_ = fadeOut;
    const int quality = std::clamp(color, 0, 5);
    if (portrait_) portrait_->setStyle(rt::Json{{"tx", tx}, {"color", quality}, {"star", star}});
    // Quality 0 is drawn in white with an empty colour name; neither table is read at index 0.
    const uint32_t rgb = quality >= 1 ? GameProxy::color[static_cast<size_t>(quality)] : 0xFFFFFF;
    if (name_)
        name_->setHtmlText(
            Lang::getColorHtml(std::vector<Lang::ColorRun>{Lang::ColorRun{rt::Json(name), rgb}}));
    if (info_) {
        const rt::Json& names = TimeFormater::colorName;
        const rt::Json colourName = quality >= 1 ? names[static_cast<size_t>(quality)] : rt::Json("");
        const std::string line = Lang::sprintf(ZhaoJiangEffectLang::info, colourName, star);
        info_->setHtmlText(
            Lang::getColorHtml(std::vector<Lang::ColorRun>{Lang::ColorRun{rt::Json(line), rgb}}));
    }
    attachFrameActions();
    setVisible(true);
    // The scripts begin at frame 2, so frame 1 gets its quarter opacity here.
    setAlpha(1.0 / FADE_IN_FRAMES);
    gotoAndPlay(1);
}

void ZhaoJiangEffect::attachFrameActions() {
    const int last = totalFrames();
    for (int f = 2; f <= FADE_IN_FRAMES && f < last; ++f)
        addFrameScript(f, [this, f] { setAlpha(static_cast<double>(f) / FADE_IN_FRAMES); });
    // With 30 frames, k = 1 lands on frame 25 at 5/6 opacity and k = 5 on frame 29 at 1/6; frame
    // 30 then hides the clip. In a short clip, frames up to FADE_IN_FRAMES keep their fade-in
    // script.
    for (int k = 1; k < FADE_OUT_FRAMES; ++k) {
        const int f = last - FADE_OUT_FRAMES + k;
        if (f <= FADE_IN_FRAMES) continue;
        addFrameScript(f, [this, k] {
            if (fadeOut_) setAlpha(1.0 - static_cast<double>(k) / FADE_OUT_FRAMES);
        });
    }
    addFrameScript(last, [this] {
        stop();
        if (fadeOut_) setVisible(false);
    });
}
