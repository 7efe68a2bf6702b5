// A painted frame of a 2,000-object screen against its floor: a hand-written
// cairo and pango drawing of the same boxes and texts, with its text laid out
// once, as a program drawing its own screen would keep it. Both are timed in
// the same run, frame by frame in turn, and each benchmark prints one line:
//   ratio <name>: <figure> ms, floor <floor> ms, ratio <r>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "PainterCairo.h"
#include "rt/Painter.h"
#include "rt/PangoMetrics.h"
#include "rt/TextField.h"

namespace {

// The surface is exactly the grid: 20 columns of 48 make 960, and 20 rows of 40 make 800. A change
// to one needs the other, or items fall outside the picture.
constexpr int kWidth = 960, kHeight = 800;
constexpr int kColumns = 20, kRows = 20; // 400 items of 5 objects
constexpr double kItemWidth = 48, kItemHeight = 40;

// What the floor draws, in stage coordinates.
struct Box {
    // A fill or frame whose alpha is 0 is skipped when drawing, so one record serves for a frame
    // alone, a fill alone or both.
    rt::Rect r;
    uint32_t fill;
    double fillAlpha;
    uint32_t frame;
    double frameAlpha;
};
// The point x, y depends on clip. Without it, it is the start of the text's baseline; with it, it
// is the top left corner of the layout, and box is the area the text may not leave. The layout is
// a reference that Floor releases.
struct Text {
    PangoLayout* layout;
    double x, y;
    uint32_t color;
    double alpha;
    bool clip;
    rt::Rect box;
};

void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
    // Splits 0xRRGGBB into cairo's range of 0 to 1: 0xFFE08A becomes about 1, 0.88 and 0.54.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

std::shared_ptr<rt::TextField> field(rt::Rect box, const std::string& text, double size, uint32_t color) {
    auto f = std::make_shared<rt::TextField>();
    f->setTextColor(color);
    f->setFontSize(size);
    // The position goes into the field's own x and y, so its box starts at 0, 0. Giving the offset
    // in both would count it twice.
    f->moveTo(box.x, box.y);
    f->setBox({0, 0, box.width, box.height});
    f->setText(text);
    return f;
}

// Rows of items as a list screen has them: a framed clip holding a coloured
// strip, a name, a level and a captioned button.
struct Screen {
    std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
    std::vector<std::shared_ptr<rt::MovieClip>> items;
    // Starts at 1 for the root. Each item adds itself, its strip, two texts and a button, which
    // makes 2,001 in the end.
    int objects = 1;

    Screen() {
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto item = std::make_shared<rt::MovieClip>();
            item->setClassName("ItemRow");
            // Fills the grid row by row: item 45 is in column 5 of row 2, at 240, 80. The box is 2
            // smaller than the cell each way, which leaves a gap between neighbours.
            item->moveTo((i % kColumns) * kItemWidth, (i / kColumns) * kItemHeight);
            item->setBox({0, 0, kItemWidth - 2, kItemHeight - 2});
            auto strip = std::make_shared<rt::Shape>();
            // The step brightens all three channels alike. At most 6 steps are added, giving
            // 0x93B5D7, so no channel carries into the next.
            strip->graphics.beginFill(0x335577 + (i % 7) * 0x101010, 1);
            strip->graphics.drawRect(1, 1, kItemWidth - 4, 12);
            item->addChild(strip);
            item->addChild(field({2, 0, 44, 14}, "名将" + std::to_string(i), 10, 0xFFFFFF));
            item->addChild(field({2, 12, 44, 13}, "Lv." + std::to_string(i % 90 + 1), 10, 0xFFE08A));
            auto b = std::make_shared<rt::SimpleButton>();
            b->setLabel(i % 2 ? "选择" : "OK");
            b->moveTo(2, 25);
            b->setBox({0, 0, 42, 12});
            item->addChild(b);
            root->addChild(item);
            items.push_back(item);
            objects += 5;
        }
    }

    void fade(int count) {
        // Spreads the faded items evenly over the list: 100 of 400 gives items 0, 4, 8 and on to
        // 396. A count of 0 never enters the loop, so nothing is divided by it.
        for (int i = 0; i < count; ++i)
            items[static_cast<size_t>(i) * items.size() / count]->setAlpha(0.5);
    }
};

// The same picture drawn by hand: the boxes and texts of the screen in order.
class Floor {
  public:
    // All positions, colours and alphas are worked out here once, and draw() only replays them.
    // The screen is not looked at again, so a change made to it afterwards does not show in the
    // floor.
    explicit Floor(const Screen& s)
        : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        // Pango keeps its own copy of the options, so they can go at once.
        cairo_font_options_destroy(options);
        const auto style = rt::Painter::defaultStyle();
        for (const auto& item : s.items) {
            const double a = item->alpha(), ox = item->x(), oy = item->y();
            // The item's own box is a frame with no fill. Its alpha is multiplied into this and
            // into everything taken from its children, since the flat lists have no parent to
            // inherit it from.
            boxes_.push_back({{ox, oy, item->box().width, item->box().height},
                              0,
                              0,
                              style.clip.frame,
                              style.clip.frameAlpha * a});
            for (const auto& child : item->children()) {
                // Adding two offsets is enough because the tree is flat: the items sit directly on
                // the root, and their children have none of their own.
                const double cx = ox + child->x(), cy = oy + child->y();
                if (child->kind() == rt::Kind::Shape) {
                    // Takes the first fill only, which is the whole strip as Screen draws it.
                    const auto& f = static_cast<const rt::Shape&>(*child).graphics.fills[0];
                    boxes_.push_back(
                        {{cx + f.rect.x, cy + f.rect.y, f.rect.width, f.rect.height}, f.color, a, 0, 0});
                } else if (child->kind() == rt::Kind::Text) {
                    const auto& tf = static_cast<const rt::TextField&>(*child);
                    texts_.push_back({layout(tf.text(), tf.fontSize(), -1),
                                      cx + 2,
                                      cy + 2 + rt::PangoMetrics::shared().ascent(tf.fontSize(), false),
                                      tf.textColor(),
                                      a,
                                      false,
                                      {}});
                } else if (child->kind() == rt::Kind::Button) {
                    const auto& b = static_cast<const rt::SimpleButton&>(*child);
                    const rt::Rect r{cx, cy, b.box().width, b.box().height};
                    boxes_.push_back({r, style.button.fill, style.button.fillAlpha * a, style.button.frame,
                                      style.button.frameAlpha * a});
                    // The label is laid out 2 in from each side: a button 42 wide leaves 38.
                    PangoLayout* l = layout(b.label(), 7.2, r.width - 4);
                    PangoRectangle logical;
                    // Pixel extents are in the same units as the button, not in Pango's finer
                    // ones, so the height can be used directly to centre the label.
                    pango_layout_get_pixel_extents(l, nullptr, &logical);
                    texts_.push_back(
                        {l, r.x + 2, r.y + (r.height - logical.height) / 2, style.button.label, a, true, r});
                }
            }
        }
    }
    ~Floor() {
        // Every layout made by layout() ends up in texts_, so this releases each of them once.
        for (auto& t : texts_)
            g_object_unref(t.layout);
        g_object_unref(context_);
    }

    void draw(cairo_t* cr) const {
        setColor(cr, 0, 1);
        cairo_paint(cr);
        // All boxes come before all texts. That gives the right picture because items do not
        // overlap and, within an item, the texts lie on top of the strip and the button.
        for (const Box& b : boxes_) {
            if (b.fillAlpha > 0) {
                setColor(cr, b.fill, b.fillAlpha);
                cairo_rectangle(cr, b.r.x, b.r.y, b.r.width, b.r.height);
                cairo_fill(cr);
            }
            if (b.frameAlpha > 0) {
                setColor(cr, b.frame, b.frameAlpha);
                cairo_set_line_width(cr, 1);
                // A stroke lies half on each side of its path. Moving the path in by 0.5 keeps the
                // line of width 1 inside the box and on whole pixels: a box from 0 to 46 is
                // stroked from 0.5 to 45.5.
                cairo_rectangle(cr, b.r.x + 0.5, b.r.y + 0.5, b.r.width - 1, b.r.height - 1);
                cairo_stroke(cr);
            }
        }
        for (const Text& t : texts_) {
            setColor(cr, t.color, t.alpha);
            if (t.clip) {
                // A cairo clip can only be narrowed, so it is undone by restoring the saved state.
                // Without that, later texts would be cut to this button.
                cairo_save(cr);
                cairo_rectangle(cr, t.box.x, t.box.y, t.box.width, t.box.height);
                cairo_clip(cr);
                cairo_move_to(cr, t.x, t.y);
                pango_cairo_show_layout(cr, t.layout);
                cairo_restore(cr);
                continue;
            }
            cairo_move_to(cr, t.x, t.y);
            pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(t.layout, 0));
        }
    }

  private:
    PangoLayout* layout(const std::string& text, double size, double width) {
        PangoLayout* l = pango_layout_new(context_);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, rt::PangoMetrics::kFamily);
        // Absolute size is in device units, so the font resolution does not scale it as it would a
        // size in points.
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(l, font);
        pango_font_description_free(font);
        pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
        // A width of 0 or less leaves the text on its natural line. Ellipsis and centring both
        // need a width to work against, so they are set only with one.
        if (width > 0) {
            pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
            pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
            pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
        }
        return l;
    }

    PangoContext* context_;
    std::vector<Box> boxes_;
    std::vector<Text> texts_;
};

using bench::median;
using bench::millisecondsOf;

// Frames of the painter and of the floor in turn, into one surface; the medians.
void paintAgainstFloor(benchmark::State& state, const char* name, int fades) {
    rt::Painter::useRealText();
    Screen screen;
    // Must come before the floor is built, which copies the alphas as they are then.
    screen.fade(fades);
    Floor floor(screen);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    const auto style = rt::Painter::defaultStyle();
    const rt::Rect view{0, 0, kWidth, kHeight};
    auto paint = [&] { rt::painter::paintView(cr, *screen.root, {}, view, style); };
    auto hand = [&] { floor.draw(cr); };
    // Both sides run three times untimed, so that work done only on first use, such as loading
    // glyphs, stays out of the medians.
    for (int i = 0; i < 3; ++i) {
        paint();
        hand();
    }
    std::vector<double> painted, floors;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            // Taking turns frame by frame lets a slow spell of the machine fall on both sides,
            // which keeps the ratio steadier than two separate runs would.
            painted.push_back(millisecondsOf(paint));
            floors.push_back(millisecondsOf(hand));
        }
        // Manual time is given in seconds. The one iteration therefore reports the median frame,
        // not the sum of the 40 pairs.
        state.SetIterationTime(median(painted) / 1000);
    }
    const double p = median(painted), f = median(floors);
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = p / f;
    state.counters["objects"] = screen.objects;
    bench::printRatio(name, p, f);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_Paint2000(benchmark::State& state) {
    paintAgainstFloor(state, "paint-2000", 0);
}
BENCHMARK(BM_Paint2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Paint2000Fades(benchmark::State& state) {
    // A quarter of the 400 items are drawn at half alpha; the rest of the screen is the same as in
    // the plain benchmark, so the two results show what fading costs.
    paintAgainstFloor(state, "paint-2000-fades", 100);
}
BENCHMARK(BM_Paint2000Fades)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
