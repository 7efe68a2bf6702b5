// Pictures without a display: images, PNG files, the launcher's screenshot.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "PainterCairo.h"
#include "rt/Loop.h"
#include "rt/PangoMetrics.h"
#include "rt/TextField.h"

namespace rt {

namespace {

// A field laid out with other metrics lays out again on its next use.
void layOutAgain(DisplayObject& o) {
    if (o.kind() == Kind::Text) {
        auto& tf = static_cast<TextField&>(o);
        tf.setWordWrap(tf.wordWrap());
    }
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            layOutAgain(*child);
}

int pixels(double v) {
    return std::max(1, static_cast<int>(std::ceil(v)));
}

} // namespace

void Painter::useRealText() {
    if (&TextMetrics::current() == &PangoMetrics::shared()) return;
    TextMetrics::install(&PangoMetrics::shared());
    layOutAgain(Stage::instance());
}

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
    return writePng(renderStage(stage), path, error);
}

bool Painter::writePng(const Image& image, const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (image.width <= 0 || image.height <= 0) return fail("empty image");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride,
                    &image.pixels[static_cast<size_t>(y) * image.width],
                    static_cast<size_t>(image.width) * 4);
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return fail(path + ": " + cairo_status_to_string(status));
    return true;
}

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
