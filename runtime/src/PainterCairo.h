#pragma once
// The painter's cairo side, shared by images and the window.
#include <cairo.h>

#include "rt/Painter.h"

namespace rt::painter {

// Fills the whole target with the background, then paints root with fit applied,
// clipped to the view (viewWidth by viewHeight of root's parent space) when it
// is not empty.
void paintView(cairo_t* cr, const DisplayObject& root, ViewFit fit, Rect view, const Painter::Style& style);

// Copies an ARGB32 surface into an image.
Image toImage(cairo_surface_t* surface);

} // namespace rt::painter
