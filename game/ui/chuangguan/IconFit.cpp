/*
 * Measures the icon's local bounds and centres those bounds, rather than its origin, in the box.
 */
#include "ui/chuangguan/IconFit.h"

#include <algorithm>

namespace chuangguan {

void fitIcon(rt::DisplayObjectContainer& holder, const std::shared_ptr<rt::DisplayObject>& icon, double width,
             double height, double margin) {
    if (!icon) return;
    const rt::Rect b = icon->localBounds();
    double scale = 1;
    if (b.width > 0 && b.height > 0)
        scale = std::min((width - margin) / b.width, (height - margin) / b.height);
    // A margin as large as the box or larger would make the icon vanish or flip.
    if (scale <= 0) scale = 1;
    icon->setScaleX(scale);
    icon->setScaleY(scale);
    icon->moveTo((width - b.width * scale) / 2 - b.x * scale, (height - b.height * scale) / 2 - b.y * scale);
    holder.addChild(icon);
}

} // namespace chuangguan
