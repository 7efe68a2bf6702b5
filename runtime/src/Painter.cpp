// Paints the display tree with cairo; text is set with pango.
#include <algorithm>
#include <cmath>

#include "PainterCairo.h"
#include "PangoText.h"
#include "rt/PangoMetrics.h"
#include "rt/TextField.h"
#include "rt/Value.h"

namespace rt {

ViewFit fitView(double viewWidth, double viewHeight, double areaWidth, double areaHeight) {
    ViewFit fit;
    if (viewWidth <= 0 || viewHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return fit;
    fit.scale = std::min(areaWidth / viewWidth, areaHeight / viewHeight);
    fit.offsetX = (areaWidth - viewWidth * fit.scale) / 2;
    fit.offsetY = (areaHeight - viewHeight * fit.scale) / 2;
    return fit;
}

Painter::Style Painter::defaultStyle() {
    Style s;
    s.clip = {.frame = 0x5A6A80, .frameAlpha = 0.8, .label = 0x9FB0C8, .classAlpha = 0.5};
    s.button = {.fill = 0x2F5D8A,
                .fillAlpha = 0.9,
                .frame = 0x9CC3EA,
                .frameAlpha = 1,
                .label = 0xFFFFFF,
                .labelAlpha = 1,
                .classAlpha = 0.55};
    s.text = {};
    s.input = {.fill = 0xFFFFFF, .fillAlpha = 0.1, .frame = 0x8FA0B0, .frameAlpha = 1};
    s.inputForDarkText = {.fill = 0xFFFFFF, .fillAlpha = 0.92, .frame = 0x8FA0B0, .frameAlpha = 1};
    s.bitmap = {.fill = 0x404040,
                .fillAlpha = 0.35,
                .frame = 0x707070,
                .frameAlpha = 0.8,
                .label = 0xA0A0A0,
                .classAlpha = 0.6};
    return s;
}

namespace painter {

namespace {

constexpr double kCaptionSize = 12;
constexpr double kClassNameSize = 9;

void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

bool isDark(uint32_t rgb) {
    const double luma = 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
    return luma < 128;
}

void rectPath(cairo_t* cr, const Rect& r) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
}

class Renderer {
  public:
    Renderer(cairo_t* cr, const DisplayObject& root, const Painter::Style& style)
        : cr_(cr), root_(root), style_(style), context_(pango_font_map_create_context(pangotext::fontMap())) {
        pangotext::applyOptions(context_);
        cairo_get_matrix(cr_, &base_);
        if (auto* s = root.stage()) focus_ = s->focus();
    }
    ~Renderer() { g_object_unref(context_); }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void object(const DisplayObject& o) {
        if (!o.visible() || o.isMask() || o.alpha() <= 0) return;
        // A flat object covers nothing (and cairo cannot invert its matrix).
        if (o.scaleX() == 0 || o.scaleY() == 0) return;
        cairo_save(cr_);
        if (o.mask()) clipToMask(*o.mask());
        cairo_translate(cr_, o.x(), o.y());
        cairo_scale(cr_, o.scaleX(), o.scaleY());
        const bool group = o.alpha() < 1;
        if (group) cairo_push_group(cr_);
        content(o);
        if (group) {
            cairo_pop_group_to_source(cr_);
            cairo_paint_with_alpha(cr_, o.alpha());
        }
        cairo_restore(cr_);
    }

  private:
    void content(const DisplayObject& o) {
        switch (o.kind()) {
        case Kind::Shape:
            fills(static_cast<const Shape&>(o).graphics);
            return;
        case Kind::Text:
            textField(static_cast<const TextField&>(o));
            return;
        case Kind::Button:
            button(static_cast<const SimpleButton&>(o));
            return;
        case Kind::Clip:
            clip(static_cast<const MovieClip&>(o));
            return;
        case Kind::Bitmap:
            bitmap(static_cast<const Bitmap&>(o));
            return;
        default:
            break;
        }
        if (auto* s = dynamic_cast<const Sprite*>(&o)) fills(s->graphics);
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) children(*c);
    }

    // The mask's area is its bounds, as for hit testing.
    void clipToMask(const DisplayObject& mask) {
        Rect area = mask.getBounds(nullptr);
        Point a{area.x, area.y}, b{area.x + area.width, area.y + area.height};
        if (auto* p = root_.parent()) {
            a = p->globalToLocal(a);
            b = p->globalToLocal(b);
        }
        cairo_matrix_t here;
        cairo_get_matrix(cr_, &here);
        cairo_set_matrix(cr_, &base_);
        cairo_rectangle(cr_, std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
        cairo_clip(cr_);
        cairo_set_matrix(cr_, &here);
    }

    void children(const DisplayObjectContainer& c) {
        for (const auto& child : c.children())
            object(*child);
    }

    bool anyVisibleChild(const DisplayObjectContainer& c) const {
        return std::any_of(c.children().begin(), c.children().end(),
                           [](const auto& k) { return k->visible() && !k->isMask() && k->alpha() > 0; });
    }

    void fills(const Graphics& g) {
        for (const auto& f : g.fills) {
            if (f.rect.empty() || f.alpha <= 0) continue;
            setColor(cr_, f.color, f.alpha);
            rectPath(cr_, f.rect);
            cairo_fill(cr_);
        }
    }

    void box(const Rect& r, const Painter::KindStyle& s) {
        if (r.empty()) return;
        if (s.fillAlpha > 0) {
            setColor(cr_, s.fill, s.fillAlpha);
            rectPath(cr_, r);
            cairo_fill(cr_);
        }
        if (s.frameAlpha > 0) frame(r, s.frame, s.frameAlpha);
    }

    // A frame one device pixel wide, inside the rectangle.
    void frame(const Rect& r, uint32_t color, double alpha) {
        double wx = 1, wy = 1;
        cairo_device_to_user_distance(cr_, &wx, &wy);
        wx = std::abs(wx);
        wy = std::abs(wy);
        setColor(cr_, color, alpha);
        cairo_rectangle(cr_, r.x, r.y, r.width, wy);
        cairo_rectangle(cr_, r.x, r.y + r.height - wy, r.width, wy);
        cairo_rectangle(cr_, r.x, r.y + wy, wx, r.height - 2 * wy);
        cairo_rectangle(cr_, r.x + r.width - wx, r.y + wy, wx, r.height - 2 * wy);
        cairo_fill(cr_);
    }

    void clip(const MovieClip& c) {
        box(c.box(), style_.clip);
        fills(c.graphics);
        children(c);
        if (!anyVisibleChild(c) && c.graphics.fills.empty()) faintName(c.box(), c.className(), style_.clip);
    }

    void button(const SimpleButton& b) {
        const Rect r = b.box().empty() ? b.localBounds() : b.box();
        box(r, style_.button);
        fills(b.graphics);
        children(b);
        if (!b.label().empty()) {
            caption(r, b.label(), style_.button);
            return;
        }
        // A name only stands in for a label where nothing drawn over the button
        // shows (a row's tap area under its texts, say).
        if (coveredByLaterSiblings(b)) return;
        if (!b.name().empty()) {
            caption(r, b.name(), style_.button);
            return;
        }
        faintName(r, b.className(), style_.button);
    }

    static bool overlap(const Rect& a, const Rect& b) {
        return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
               std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
    }

    static bool coveredByLaterSiblings(const DisplayObject& o) {
        const DisplayObjectContainer* p = o.parent();
        if (!p) return false;
        const Rect mine = o.getBounds(p);
        const auto& kids = p->children();
        auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == &o; });
        if (it == kids.end()) return false;
        return std::any_of(std::next(it), kids.end(), [&](const auto& k) {
            if (!k->visible() || k->isMask() || k->alpha() <= 0) return false;
            const Rect theirs = k->getBounds(p);
            return !theirs.empty() && overlap(mine, theirs);
        });
    }

    void bitmap(const Bitmap& b) {
        const Rect r = b.localBounds();
        box(r, style_.bitmap);
        std::string names;
        if (b.bitmapData())
            for (const auto& d : b.bitmapData()->draws())
                if (!d.className.empty()) names += (names.empty() ? "" : " ") + d.className;
        faintName(r, names.empty() ? b.className() : names, style_.bitmap);
    }

    PangoLayout* newLayout(const std::string& text, double size, bool bold) {
        pango_cairo_update_context(cr_, context_);
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* font = pangotext::newFont(size, bold);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return layout;
    }

    // A caption centred in r, cut with an ellipsis when it does not fit.
    void caption(const Rect& r, const std::string& text, const Painter::KindStyle& s) {
        if (r.empty() || text.empty() || s.labelAlpha <= 0) return;
        const double size = std::clamp(r.height * 0.6, 6.0, kCaptionSize);
        PangoLayout* layout = newLayout(text, size, false);
        pango_layout_set_width(layout, static_cast<int>(std::max(0.0, r.width - 4) * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        cairo_save(cr_);
        rectPath(cr_, r);
        cairo_clip(cr_);
        setColor(cr_, s.label, s.labelAlpha);
        cairo_move_to(cr_, r.x + 2, r.y + (r.height - logical.height) / 2);
        pango_cairo_show_layout(cr_, layout);
        cairo_restore(cr_);
        g_object_unref(layout);
    }

    // A class name in small faint letters at the top left of r.
    void faintName(const Rect& r, const std::string& name, const Painter::KindStyle& s) {
        if (r.empty() || name.empty() || s.classAlpha <= 0) return;
        PangoLayout* layout = newLayout(name, kClassNameSize, false);
        pango_layout_set_width(layout, static_cast<int>(std::max(0.0, r.width - 4) * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        cairo_save(cr_);
        rectPath(cr_, r);
        cairo_clip(cr_);
        setColor(cr_, s.label, s.classAlpha);
        cairo_move_to(cr_, r.x + 2, r.y + 1);
        pango_cairo_show_layout(cr_, layout);
        cairo_restore(cr_);
        g_object_unref(layout);
    }

    // Where a line's text starts, as the field lays it out: after the gutter,
    // moved by the alignment and the horizontal scroll.
    static double lineStart(const TextField& tf, const TextField::Line& line) {
        const Rect& b = tf.box();
        const double avail = b.width - 2 * TextField::kGutter;
        double offset = 0;
        if (tf.align() == TextAlign::Center) offset = (avail - line.width) / 2;
        if (tf.align() == TextAlign::Right) offset = avail - line.width;
        return b.x + TextField::kGutter + std::max(0.0, offset) - tf.scrollH();
    }

    struct Segment {
        size_t begin, end;
        const TextRun* run;
    };

    static std::vector<Segment> segmentsOf(const TextField& tf, const TextField::Line& line) {
        std::vector<Segment> out;
        const size_t lineEnd = line.begin + line.length;
        for (const TextRun& r : tf.runs()) {
            const size_t b = std::max(r.begin, line.begin), e = std::min(r.end, lineEnd);
            if (b < e) out.push_back({b, e, &r});
        }
        return out;
    }

    void textField(const TextField& tf) {
        const Rect& b = tf.box();
        if (tf.isInput()) box(b, isDark(tf.textColor()) ? style_.inputForDarkText : style_.input);
        if (b.empty()) return;
        cairo_save(cr_);
        rectPath(cr_, b);
        cairo_clip(cr_);
        const auto& lines = tf.lines();
        const std::u16string shown = toUtf16(tf.shownText());
        const size_t first = static_cast<size_t>(std::max(1, tf.scrollV()) - 1);
        const double top = b.y + TextField::kGutter - (first < lines.size() ? lines[first].y : 0);
        for (size_t i = first; i < lines.size(); ++i) {
            const double y = top + lines[i].y;
            if (y >= b.y + b.height) break;
            textLine(tf, shown, lines[i], y);
        }
        if (focus_ == &tf && tf.isInput()) caret(tf, top);
        cairo_restore(cr_);
    }

    void textLine(const TextField& tf, const std::u16string& shown, const TextField::Line& line, double top) {
        const auto segments = segmentsOf(tf, line);
        double ascent = 0;
        for (const Segment& s : segments)
            ascent = std::max(ascent, PangoMetrics::shared().ascent(s.run->size, s.run->bold));
        const double baseline = top + ascent;
        double x = lineStart(tf, line);
        for (const Segment& s : segments) {
            const std::u16string units = shown.substr(s.begin, s.end - s.begin);
            const std::vector<double> adv = TextMetrics::current().advances(units, s.run->size, s.run->bold);
            double width = 0;
            for (double a : adv)
                width += a;
            if (tf.displayAsPassword())
                dots(adv, x, baseline, *s.run);
            else
                textRun(units, x, baseline, *s.run, width);
            x += width;
        }
    }

    void textRun(const std::u16string& units, double x, double baseline, const TextRun& run, double width) {
        PangoLayout* layout = newLayout(pangotext::toPango(units).text, run.size, run.bold);
        setColor(cr_, run.color, 1);
        cairo_move_to(cr_, x, baseline);
        pango_cairo_show_layout_line(cr_, pango_layout_get_line_readonly(layout, 0));
        g_object_unref(layout);
        if (run.underline) underline(x, baseline + std::max(1.0, run.size / 12), width);
    }

    // A crisp line one device pixel high, on the pixel row at y.
    void underline(double x, double y, double width) {
        double dx = x, dy = y;
        cairo_user_to_device(cr_, &dx, &dy);
        dy = std::floor(dy);
        cairo_device_to_user(cr_, &dx, &dy);
        double hx = 0, hy = 1;
        cairo_device_to_user_distance(cr_, &hx, &hy);
        cairo_rectangle(cr_, x, dy, width, std::abs(hy));
        cairo_fill(cr_);
    }

    // A password shows a dot in the room of each character.
    void dots(const std::vector<double>& adv, double x, double baseline, const TextRun& run) {
        const double cy = baseline - run.size * 0.35;
        setColor(cr_, run.color, 1);
        for (double a : adv) {
            if (a > 0) {
                cairo_new_sub_path(cr_);
                cairo_arc(cr_, x + a / 2, cy, std::min(a * 0.4, run.size * 0.22), 0, 2 * M_PI);
            }
            x += a;
        }
        cairo_fill(cr_);
    }

    // The insertion point of the focused field, after its last character.
    void caret(const TextField& tf, double top) {
        const auto& lines = tf.lines();
        const TextField::Line& last = lines.back();
        const double x = tf.charX(tf.length());
        double wx = 1, wy = 0;
        cairo_device_to_user_distance(cr_, &wx, &wy);
        setColor(cr_, tf.textColor(), 1);
        cairo_rectangle(cr_, x, top + last.y, std::abs(wx), last.height);
        cairo_fill(cr_);
    }

    cairo_t* cr_;
    const DisplayObject& root_;
    const Painter::Style& style_;
    PangoContext* context_;
    cairo_matrix_t base_;
    const TextField* focus_ = nullptr;
};

} // namespace

void paintView(cairo_t* cr, const DisplayObject& root, ViewFit fit, Rect view, const Painter::Style& style) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColor(cr, style.background, 1);
    cairo_paint(cr);
    cairo_translate(cr, fit.offsetX, fit.offsetY);
    cairo_scale(cr, fit.scale, fit.scale);
    if (!view.empty()) {
        rectPath(cr, view);
        cairo_clip(cr);
    }
    {
        Renderer renderer(cr, root, style);
        renderer.object(root);
    }
    cairo_restore(cr);
}

Image toImage(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image;
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::copy(row, row + image.width, image.pixels.begin() + static_cast<size_t>(y) * image.width);
    }
    return image;
}

} // namespace painter

} // namespace rt
