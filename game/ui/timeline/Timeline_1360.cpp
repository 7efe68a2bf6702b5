#include "ui/timeline/Timeline_1360.h"

Timeline_1360::Timeline_1360() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void Timeline_1360::built() {
    addFrameScript(1, [this] { stop(); });
    // It already stands on frame 1, whose action runs only when it comes back.
    stop();
}
