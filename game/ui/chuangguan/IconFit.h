#pragma once
// Icons laid into a box of the campaign's clips: scaled uniformly to fit the box
// less a margin, and centred in it.
#include <memory>

#include "rt/Display.h"

namespace chuangguan {

// Puts the icon into holder, scaled by the smaller of (width - margin) / its width
// and (height - margin) / its height and centred on the box (0, 0, width, height)
// of the holder's space. An icon without extent goes in unscaled.
void fitIcon(rt::DisplayObjectContainer& holder, const std::shared_ptr<rt::DisplayObject>& icon, double width,
             double height, double margin);

} // namespace chuangguan
