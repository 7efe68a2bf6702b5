/*
 * Turns frames of the strip's animation into events that a screen can listen for.
 */
#include "ui/timeline/ovra_cc_head_mbdh_355.h"

void ovra_cc_head_mbdh_355::built() {
    if (totalFrames() < kLastFrame) setTotalFrames(kLastFrame);
    addFrameScript(kOpenFrame, [this] {
        // Stopping comes first, so a handler that calls play() is not halted again afterwards.
        stop();
        announce(OPENMBLINGJIANG);
    });
    addFrameScript(kTitleFrame, [this] { announce(FRESHMBTITLE); });
    addFrameScript(kLastFrame, [this] {
        stop();
        announce(MBWCKAIQIYINGDAO);
    });
    stop();
}

void ovra_cc_head_mbdh_355::announce(const std::string& event) {
    // Keeps the clip alive should a handler drop its last other owner.
    auto keep = self();
    rt::Event e(event);
    dispatch(e);
}
