// Pictures without a display: images, PNG files, the launcher's screenshot.
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PainterCairo.h"
#include "rt/Loop.h"
#include "rt/PangoMetrics.h"
#include "rt/TextField.h"

namespace rt {

namespace {

// A field laid out with other metrics lays out again on its next use.
void layOutAgain(DisplayObject& o) {
    // The wrap is set to the value it already has, so the field keeps its settings; the call is
    // made only for the new layout it brings.
    if (o.kind() == Kind::Text) {
        auto& tf = static_cast<TextField&>(o);
        tf.setWordWrap(tf.wordWrap());
    }
    // Walks the tree depth first. The cast gives null for an object that holds no children, which
    // ends the descent there.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            layOutAgain(*child);
}

int pixels(double v) {
    return std::max(1, static_cast<int>(std::ceil(v)));
}

// Rows of premultiplied 0xAARRGGBB pixels, `stride` bytes apart.
struct Pixels {
    // Borrowed, not owned: the surface or image behind it must outlive this struct.
    const unsigned char* data;
    int width, height;
    size_t stride;
    // Copies the four bytes as one native word, which asks no alignment of the data. The offsets
    // are widened to size_t before multiplying, so large pictures do not overflow int.
    uint32_t at(int x, int y) const {
        uint32_t p;
        std::memcpy(&p, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
        return p;
    }
};

// Stops at the first pixel whose alpha is below 255.
bool opaque(const Pixels& px) {
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if ((px.at(x, y) >> 24) != 0xff) return false;
    return true;
}

// The bytes R, G, B, A of each pixel, its colour no longer multiplied by its alpha.
std::vector<uint8_t> straightRgba(const Pixels& px) {
    std::vector<uint8_t> out(static_cast<size_t>(px.width) * px.height * 4);
    uint8_t* to = out.data();
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x, to += 4) {
            const uint32_t p = px.at(x, y), a = p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Dividing by alpha, rounded to nearest, undoes the premultiplication: red 64 at alpha
            // 128 gives (16320 + 64) / 128 = 128. Alpha 0 is left out because it would divide by
            // zero, alpha 255 because nothing changes. The cap at 255 holds colours larger than
            // their alpha within a byte.
            if (a != 0xff && a != 0) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            to[0] = static_cast<uint8_t>(r);
            to[1] = static_cast<uint8_t>(g);
            to[2] = static_cast<uint8_t>(b);
            to[3] = static_cast<uint8_t>(a);
        }
    return out;
}

// The common end of renderPng and writePng. On failure it returns false and, when error is not
// null, stores the reason there.
bool writePixels(const Pixels& px, const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Checked before the sizes are cast to unsigned, where a negative one would turn huge.
    if (px.width <= 0 || px.height <= 0) return fail("empty image");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(px.width);
    png.height = static_cast<png_uint_32>(px.height);
    // A screenshot is written once, at the end of a run: speed over size.
    png.flags = PNG_IMAGE_FLAG_FAST;
    // Declared outside the branch because rows may point into it until the file is written.
    std::vector<uint8_t> converted;
    const void* rows = px.data;
    auto stride = static_cast<png_int_32>(px.stride);
    // Opaque pixels in memory order are the bytes B, G, R, A already.
    if (std::endian::native == std::endian::little && opaque(px)) {
        // At alpha 255 premultiplied and straight colours are equal, so the caller's memory is
        // written without a copy.
        png.format = PNG_FORMAT_BGRA;
    } else {
        converted = straightRgba(px);
        rows = converted.data();
        // The converted rows are packed, without the padding the source may have. libpng counts
        // this stride in components, which are one byte each in both formats.
        stride = static_cast<png_int_32>(px.width) * 4;
        png.format = PNG_FORMAT_RGBA;
    }
    const bool written = png_image_write_to_file(&png, path.c_str(), 0, rows, stride, nullptr) != 0;
    const std::string why = png.message;
    png_image_free(&png);
    if (!written) return fail(path + ": " + why);
    return true;
}

} // namespace

// A repeated call returns early and spares the stage another layout. The metrics are installed
// first, since fields laid out before that would be measured with the old ones.
void Painter::useRealText() {
    if (&TextMetrics::current() == &PangoMetrics::shared()) return;
    TextMetrics::install(&PangoMetrics::shared());
    layOutAgain(Stage::instance());
}

// A size without area gives an empty image. The view is passed empty, so nothing is clipped.
Image Painter::render(const DisplayObject& root, int width, int height, ViewFit fit, const Style& style) {
    if (width <= 0 || height <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    painter::paintView(cr, root, fit, {}, style);
    cairo_destroy(cr);
    Image image = painter::toImage(surface);
    cairo_surface_destroy(surface);
    return image;
}

// The surface has the rounded-up size, while the clip keeps the stage's exact, possibly fractional
// one.
Image Painter::renderStage(const Stage& stage, const Style& style) {
    const int w = pixels(stage.stageWidth()), h = pixels(stage.stageHeight());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    painter::paintView(cr, stage, {}, {0, 0, stage.stageWidth(), stage.stageHeight()}, style);
    cairo_destroy(cr);
    Image image = painter::toImage(surface);
    cairo_surface_destroy(surface);
    return image;
}

bool Painter::renderPng(const Stage& stage, const std::string& path, std::string* error) {
    const int w = pixels(stage.stageWidth()), h = pixels(stage.stageHeight());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    painter::paintView(cr, stage, {}, {0, 0, stage.stageWidth(), stage.stageHeight()}, defaultStyle());
    cairo_destroy(cr);
    // Cairo may still hold pending drawing; the flush completes it before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    const bool written = writePixels({cairo_image_surface_get_data(surface), w, h,
                                      static_cast<size_t>(cairo_image_surface_get_stride(surface))},
                                     path, error);
    // Released only after writing, because the pixels are read from the surface's own memory.
    cairo_surface_destroy(surface);
    return written;
}

bool Painter::writePng(const Image& image, const std::string& path, std::string* error) {
    // A 4 by 3 image must hold 12 pixels. Negative sizes count as 0 here, so they cannot wrap to a
    // huge number.
    if (image.pixels.size() != static_cast<size_t>(std::max(0, image.width)) * std::max(0, image.height)) {
        if (error) *error = "the image's pixels do not match its size";
        return false;
    }
    return writePixels({reinterpret_cast<const unsigned char*>(image.pixels.data()), image.width,
                        image.height, static_cast<size_t>(std::max(0, image.width)) * 4},
                       path, error);
}

// True means the shot is scheduled, not that it was written: that result reaches the loop's quit
// as 0 or 1. An empty path schedules nothing.
bool screenshotAfter(const std::string& path, double delayMs) {
    if (path.empty()) return false;
    Painter::useRealText();
    // Kept to the end of the process: the shot is the last thing the loop does.
    static auto* task = new TaskHandle();
    *task = Loop::instance().setTimeout(
        [path] {
            std::string error;
            const bool ok = Painter::renderPng(Stage::instance(), path, &error);
            if (!ok) std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
            Loop::instance().quit(ok ? 0 : 1);
        },
        delayMs);
    return true;
}

} // namespace rt
