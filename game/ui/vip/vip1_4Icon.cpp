/*
 * Ties the icon's visibility to its current frame through one script per frame.
 */
#include "ui/vip/vip1_4Icon.h"

void vip1_4Icon::built() {
    stop();
    setVisible(false);
    addFrameScript(1, [this] {
        stop();
        setVisible(false);
    });
    for (int frame = 2; frame <= totalFrames(); ++frame)
        addFrameScript(frame, [this] { setVisible(true); });
}
