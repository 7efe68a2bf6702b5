#pragma once
// Draws the display tree: every visible object with its transform, alpha and mask;
// clips and buttons as framed boxes, shapes with their fills, text fields with
// their text (on a plate of black or white where their colour would not stand
// out from what is drawn under them), bitmaps with the shapes of what was drawn
// into them, digit clips (on a frame labelled "_0" to "_9", "_/", "_%", "_+",
// "_-" or "_.", or the same after "f") as that glyph in the colour of their art. There is no art: a small
// style per kind of object keeps the picture readable without inventing any. Alpha multiplies down the tree
// into each colour drawn. Text layouts are kept from one paint to the next and dropped when unused.
#include <cstdint>
#include <string>
#include <vector>

#include "rt/Display.h"

namespace rt {

// How a view of viewWidth by viewHeight fits an area: scaled uniformly and centred.
struct ViewFit {
    double scale = 1;
    double offsetX = 0, offsetY = 0;
    // A point of the area in view coordinates, and back.
    Point toView(Point area) const { return {(area.x - offsetX) / scale, (area.y - offsetY) / scale}; }
    Point toArea(Point view) const { return {view.x * scale + offsetX, view.y * scale + offsetY}; }
};
ViewFit fitView(double viewWidth, double viewHeight, double areaWidth, double areaHeight);

// A rendered picture: 0xAARRGGBB pixels, row by row.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class Painter {
  public:
    // The look of one kind of object; colours are 0xRRGGBB.
    struct KindStyle {
        uint32_t fill = 0;
        double fillAlpha = 0; // 0: no fill
        uint32_t frame = 0;
        double frameAlpha = 0; // 0: no frame
        uint32_t label = 0;
        double labelAlpha = 0; // of a caption (a button's label or name)
        double classAlpha = 0; // of the faint class name where nothing else shows
    };
    struct Style {
        uint32_t background = 0x000000; // behind the stage and around it
        KindStyle clip, button, text, bitmap;
        // Input fields: a faint box behind light text, a light one behind dark text.
        KindStyle input, inputForDarkText;
        // False: no characters of texts, captions and names, only what lies under
        // them (digit clips stand for images and are drawn).
        bool drawText = true;
    };
    static Style defaultStyle();

    // The name the painter writes on an object where it has no art to show: a
    // clip with nothing visible its class name, a button without a label its
    // instance name (unless something drawn over it shows) or class name, a bitmap
    // the classes drawn into it; "" for everything else.
    static std::string nameInPlaceOfArt(const DisplayObject& o);

    // Switches text measuring to the fonts drawn with (PangoMetrics) and lays out
    // the text fields on the stage again, so that what the game measures is what
    // is drawn. Call before building screens; the window and screenshots do.
    static void useRealText();

    // Paints root (with its own transform) into an image of width by height
    // pixels, the root's parent space mapped by fit.
    static Image render(const DisplayObject& root, int width, int height, ViewFit fit = {},
                        const Style& style = defaultStyle());
    // The stage at its size, at scale 1.
    static Image renderStage(const Stage& stage = Stage::instance(), const Style& style = defaultStyle());
    // Writes the stage at its size as a PNG; false (with a reason) when it fails.
    static bool renderPng(const Stage& stage, const std::string& path, std::string* error = nullptr);
    static bool writePng(const Image& image, const std::string& path, std::string* error = nullptr);
};

// The launcher's --screenshot: switches to real text now, and once delayMs of the
// loop have passed writes the stage to path and quits the loop, with 0 when the
// file was written and 1 otherwise. The caller then runs the loop as usual (with
// no window). False, and nothing scheduled, for an empty path.
bool screenshotAfter(const std::string& path, double delayMs = 3000);

} // namespace rt
