// Paints the display tree with cairo; text is set with pango.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "PainterCairo.h"
#include "PainterTexts.h"
#include "rt/Assets.h"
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
// Digits are set large once and scaled into each digit clip's box.
constexpr double kGlyphSize = 32;
// Selected text lies on a band that light and dark texts both stand out on.
constexpr uint32_t kSelection = 0x3A78D0;
constexpr double kSelectionAlpha = 0.55;

void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

bool isDark(uint32_t rgb) {
    const double luma = 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
    return luma < 128;
}

// What stands out enough to read: a contrast of 4.5 to 1.
constexpr double kLegibleContrast = 4.5;

double linear(uint32_t rgb, int shift) {
    const double c = static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double contrastRatio(uint32_t a, uint32_t b) {
    const auto luminance = [](uint32_t c) {
        return 0.2126 * linear(c, 16) + 0.7152 * linear(c, 8) + 0.0722 * linear(c, 0);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// c drawn with alpha over under.
uint32_t blend(uint32_t c, double alpha, uint32_t under) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double a = (c >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a * alpha + b * (1 - alpha))) << shift;
    }
    return out;
}

void rectPath(cairo_t* cr, const Rect& r) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
}

// The glyph a frame label names ("_0" to "_9", "_/", "_%", "_+", "_-", or the same
// after "f" as some digit clips label them), or "".
std::string_view glyphNamed(std::string_view label) {
    static constexpr std::string_view kGlyphs = "0123456789/%+-.";
    if (label.size() != 2 || (label[0] != '_' && label[0] != 'f')) return {};
    const size_t at = kGlyphs.find(label[1]);
    return at == std::string_view::npos ? std::string_view{} : kGlyphs.substr(at, 1);
}

// A digit clip, whose labels all name glyphs: the glyph of its current frame;
// "" for any other clip.
std::string_view glyphOf(const MovieClip& c) {
    const auto& labels = c.labels();
    if (labels.empty()) return {};
    if (!std::all_of(labels.begin(), labels.end(), [](const auto& l) { return !glyphNamed(l.name).empty(); }))
        return {};
    return glyphNamed(c.currentLabel());
}

bool anyVisibleChild(const DisplayObjectContainer& c) {
    return std::any_of(c.children().begin(), c.children().end(),
                       [](const auto& k) { return k->visible() && !k->isMask() && k->alpha() > 0; });
}

bool overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
           std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

bool coveredByLaterSiblings(const DisplayObject& o) {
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

// A shape of a catalogue class's first frame.
struct ArtShape {
    Rect rect;
    uint32_t color = 0;
    double alpha = 1;
};

std::optional<uint32_t> colorNamed(const Json& v) {
    if (v.is_number()) return toUint(v);
    if (!v.is_string()) return std::nullopt;
    std::string text = v.get<std::string>();
    if (text.starts_with("#")) text = "0x" + text.substr(1);
    const double n = toNumber(std::string_view(text));
    if (n != n) return std::nullopt;
    return toUint(n);
}

// The shapes a class's entry lists among its own children on its first frame:
// what a bitmap drawn from that class shows, as pixels are not kept.
std::vector<ArtShape> shapesOf(const std::string& className) {
    std::vector<ArtShape> out;
    const Json* entry = Assets::instance().entry(className);
    if (!entry || !entry->is_object() || !entry->contains("children") || !(*entry)["children"].is_array())
        return out;
    for (const Json& child : (*entry)["children"]) {
        if (!child.is_object() || child.value("kind", std::string()) != "shape" || !child.contains("color"))
            continue;
        if (auto f = child.find("frames");
            f != child.end() && f->is_array() && !f->empty() && toNumber((*f)[0]) > 1)
            continue;
        const auto color = colorNamed(child["color"]);
        if (!color) continue;
        const auto number = [&](const char* key) { return child.contains(key) ? toNumber(child[key]) : 0.0; };
        out.push_back({{number("x"), number("y"), number("width"), number("height")},
                       *color,
                       child.contains("alpha") ? toNumber(child["alpha"]) : 1.0});
    }
    return out;
}

bool drawsArt(const Bitmap& b) {
    if (!b.bitmapData()) return false;
    return std::any_of(b.bitmapData()->draws().begin(), b.bitmapData()->draws().end(),
                       [](const auto& d) { return !shapesOf(d.className).empty(); });
}

// The bitmap's drawn classes, or its own class.
std::string bitmapNames(const Bitmap& b) {
    std::string names;
    if (b.bitmapData())
        for (const auto& d : b.bitmapData()->draws())
            if (!d.className.empty()) names += (names.empty() ? "" : " ") + d.className;
    return names.empty() ? b.className() : names;
}

// What stands in for art that is not there: a clip with nothing to show gives
// its class name, a button without a label its instance name (unless something
// drawn over it shows) or class name, a bitmap the classes drawn into it.
std::string artlessName(const DisplayObject& o) {
    switch (o.kind()) {
    case Kind::Clip: {
        const auto& c = static_cast<const MovieClip&>(o);
        if (c.box().empty() || !glyphOf(c).empty() || anyVisibleChild(c) || !c.graphics.fills.empty())
            return {};
        return c.className();
    }
    case Kind::Button: {
        const auto& b = static_cast<const SimpleButton&>(o);
        const Rect r = b.box().empty() ? b.localBounds() : b.box();
        if (r.empty() || !b.label().empty() || coveredByLaterSiblings(b)) return {};
        return b.name().empty() ? b.className() : b.name();
    }
    case Kind::Bitmap: {
        const auto& b = static_cast<const Bitmap&>(o);
        return o.localBounds().empty() || drawsArt(b) ? std::string() : bitmapNames(b);
    }
    default:
        return {};
    }
}

// Draws the display tree. Alpha multiplies down the tree into every colour
// drawn, as the platform composes it, so a faded object costs no more than a
// shown one.
class Renderer {
  public:
    Renderer(cairo_t* cr, const DisplayObject& root, const Painter::Style& style)
        : cr_(cr), root_(root), style_(style), texts_(TextPictures::shared()) {
        cairo_get_matrix(cr_, &base_);
        if (auto* s = root.stage()) focus_ = s->focus();
    }

    void object(const DisplayObject& o, double inherited = 1) {
        if (!o.visible() || o.isMask() || o.alpha() <= 0) return;
        // A flat object covers nothing (and cairo cannot invert its matrix).
        if (o.scaleX() == 0 || o.scaleY() == 0) return;
        const double alpha = inherited * std::min(1.0, o.alpha());
        if (o.mask()) {
            cairo_save(cr_);
            clipToMask(*o.mask());
        }
        cairo_matrix_t outer;
        cairo_get_matrix(cr_, &outer);
        cairo_translate(cr_, o.x(), o.y());
        cairo_scale(cr_, o.scaleX(), o.scaleY());
        content(o, alpha);
        cairo_set_matrix(cr_, &outer);
        if (o.mask()) cairo_restore(cr_);
    }

  private:
    void content(const DisplayObject& o, double alpha) {
        switch (o.kind()) {
        case Kind::Shape:
            fills(static_cast<const Shape&>(o).graphics, alpha);
            return;
        case Kind::Text:
            textField(static_cast<const TextField&>(o), alpha);
            return;
        case Kind::Button:
            button(static_cast<const SimpleButton&>(o), alpha);
            return;
        case Kind::Clip:
            clip(static_cast<const MovieClip&>(o), alpha);
            return;
        case Kind::Bitmap:
            bitmap(static_cast<const Bitmap&>(o), alpha);
            return;
        default:
            break;
        }
        if (auto* s = dynamic_cast<const Sprite*>(&o)) fills(s->graphics, alpha);
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) children(*c, alpha);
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

    void children(const DisplayObjectContainer& c, double alpha) {
        for (const auto& child : c.children())
            object(*child, alpha);
    }

    void fills(const Graphics& g, double alpha) {
        for (const auto& f : g.fills) {
            if (f.rect.empty() || f.alpha <= 0) continue;
            setColor(cr_, f.color, f.alpha * alpha);
            rectPath(cr_, f.rect);
            cairo_fill(cr_);
        }
    }

    void box(const Rect& r, const Painter::KindStyle& s, double alpha) {
        if (r.empty()) return;
        if (s.fillAlpha > 0) {
            setColor(cr_, s.fill, s.fillAlpha * alpha);
            rectPath(cr_, r);
            cairo_fill(cr_);
        }
        if (s.frameAlpha > 0) frame(r, s.frame, s.frameAlpha * alpha);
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

    void clip(const MovieClip& c, double alpha) {
        if (const std::string_view g = glyphOf(c); !g.empty()) {
            digit(c, g, alpha);
            return;
        }
        box(c.box(), style_.clip, alpha);
        fills(c.graphics, alpha);
        children(c, alpha);
        faintName(c.box(), artlessName(c), style_.clip, alpha);
    }

    // A digit clip stands in for its art with the glyph it names, in the colour
    // of that art (its shapes), filling its box as the digit images do.
    void digit(const MovieClip& c, std::string_view glyph, double alpha) {
        uint32_t color = 0xFFFFFF;
        for (const auto& k : c.children()) {
            if (k->kind() == Kind::Shape) {
                const auto& art = static_cast<const Shape&>(*k).graphics.fills;
                if (!art.empty()) color = art.front().color;
                continue;
            }
            object(*k, alpha);
        }
        const Rect r = c.box().empty() ? c.localBounds() : c.box();
        if (r.empty()) return;
        const SetText& zero = texts_.text("0", kGlyphSize, true);
        const SetText& set = texts_.text(glyph, kGlyphSize, true);
        if (zero.ink.height <= 0 || set.ink.width <= 0) return;
        // Digits stand 4/5 of the box high and share a middle line; a wide
        // glyph narrows to fit.
        const double scale = std::min(r.height * 0.8 / zero.ink.height, r.width * 0.92 / set.ink.width);
        const double middle = zero.ink.y + zero.ink.height / 2.0;
        cairo_matrix_t outer;
        cairo_get_matrix(cr_, &outer);
        cairo_translate(cr_, r.x + r.width / 2 - (set.ink.x + set.ink.width / 2.0) * scale,
                        r.y + r.height / 2 - middle * scale);
        cairo_scale(cr_, scale, scale);
        setColor(cr_, color, alpha);
        cairo_move_to(cr_, 0, 0);
        pango_cairo_show_layout(cr_, set.layout.get());
        cairo_set_matrix(cr_, &outer);
    }

    void button(const SimpleButton& b, double alpha) {
        const Rect r = b.box().empty() ? b.localBounds() : b.box();
        box(r, style_.button, alpha);
        fills(b.graphics, alpha);
        children(b, alpha);
        if (!b.label().empty()) {
            caption(r, b.label(), style_.button, alpha);
            return;
        }
        // A name only stands in for a label where nothing drawn over the button
        // shows (a row's tap area under its texts, say).
        const std::string name = artlessName(b);
        if (!b.name().empty() && name == b.name()) {
            caption(r, name, style_.button, alpha);
            return;
        }
        faintName(r, name, style_.button, alpha);
    }

    void bitmap(const Bitmap& b, double alpha) {
        const Rect r = b.localBounds();
        box(r, style_.bitmap, alpha);
        drawn(b, alpha);
        faintName(r, artlessName(b), style_.bitmap, alpha);
    }

    // What was drawn into a bitmap: the shapes of each class drawn, cut to the
    // area taken and moved to where it went.
    void drawn(const Bitmap& b, double alpha) {
        if (!b.bitmapData()) return;
        const auto& data = *b.bitmapData();
        for (const auto& d : data.draws()) {
            cairo_save(cr_);
            cairo_rectangle(cr_, 0, 0, data.width(), data.height());
            cairo_clip(cr_);
            cairo_rectangle(cr_, d.offset.x, d.offset.y, d.source.width, d.source.height);
            cairo_clip(cr_);
            cairo_translate(cr_, d.offset.x - d.source.x, d.offset.y - d.source.y);
            for (const ArtShape& shape : shapesOf(d.className)) {
                if (shape.rect.empty() || shape.alpha <= 0) continue;
                setColor(cr_, shape.color, shape.alpha * alpha);
                rectPath(cr_, shape.rect);
                cairo_fill(cr_);
            }
            cairo_restore(cr_);
        }
    }

    // Draws a set text with its top left at (x, y), clipped to r when it would
    // pass r's bottom.
    void setTextIn(const Rect& r, const SetText& set, double x, double y) {
        const bool clip = y + set.logical.y + set.logical.height > r.y + r.height || y < r.y;
        if (clip) {
            cairo_save(cr_);
            rectPath(cr_, r);
            cairo_clip(cr_);
        }
        cairo_move_to(cr_, x, y);
        pango_cairo_show_layout(cr_, set.layout.get());
        if (clip) cairo_restore(cr_);
    }

    // A caption centred in r, cut with an ellipsis when it does not fit.
    void caption(const Rect& r, const std::string& text, const Painter::KindStyle& s, double alpha) {
        if (r.empty() || text.empty() || s.labelAlpha <= 0 || !style_.drawText) return;
        const double size = std::clamp(r.height * 0.6, 6.0, kCaptionSize);
        const SetText& set =
            texts_.text(text, size, false, TextPictures::Fit::Caption, std::max(0.0, r.width - 4));
        setColor(cr_, s.label, s.labelAlpha * alpha);
        setTextIn(r, set, r.x + 2, r.y + (r.height - set.logical.height) / 2);
    }

    // A class name in small faint letters at the top left of r.
    void faintName(const Rect& r, const std::string& name, const Painter::KindStyle& s, double alpha) {
        if (r.empty() || name.empty() || s.classAlpha <= 0 || !style_.drawText) return;
        const SetText& set =
            texts_.text(name, kClassNameSize, false, TextPictures::Fit::Name, std::max(0.0, r.width - 4));
        setColor(cr_, s.label, s.classAlpha * alpha);
        setTextIn(r, set, r.x + 2, r.y + 1);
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

    void textField(const TextField& tf, double alpha) {
        const Rect& b = tf.box();
        if (tf.isInput()) box(b, isDark(tf.textColor()) ? style_.inputForDarkText : style_.input, alpha);
        if (b.empty()) return;
        const FieldPicture& picture = texts_.field(tf);
        const auto& lines = tf.lines();
        if (!picture.fits) {
            cairo_save(cr_);
            rectPath(cr_, b);
            cairo_clip(cr_);
        }
        const size_t first = static_cast<size_t>(std::max(1, tf.scrollV()) - 1);
        const double top = b.y + TextField::kGutter - (first < lines.size() ? lines[first].y : 0);
        if (focus_ == &tf && tf.hasSelection() && !tf.composing()) selection(tf, top, alpha);
        for (size_t i = first; i < lines.size() && i < picture.lines.size(); ++i) {
            const double y = top + lines[i].y;
            if (y >= b.y + b.height) break;
            const double x = lineStart(tf, lines[i]);
            for (const FieldPicture::Piece& piece : picture.lines[i].pieces)
                plate(piece, x + piece.x, y, lines[i].height, alpha);
            if (style_.drawText) textLine(picture.lines[i], x, y + picture.lines[i].ascent, alpha);
        }
        if (style_.drawText && tf.caretShown()) caret(tf, alpha);
        if (!picture.fits) cairo_restore(cr_);
    }

    // A piece whose colour would not stand out from what is drawn under it gets
    // a plate of black or white, whichever stands out more from its colour: the
    // stand-in art cannot suit every colour a text may take (an item's name in
    // the colour of its quality, say). Only a picture in memory can be read back.
    void plate(const FieldPicture::Piece& piece, double x, double top, double height, double alpha) {
        cairo_surface_t* target = cairo_get_target(cr_);
        if (piece.width <= 0 || height <= 0 || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
            return;
        const auto colours = coloursUnder(target, {x, top, piece.width, height});
        const bool faint = std::any_of(colours.begin(), colours.end(), [&](uint32_t under) {
            return contrastRatio(blend(piece.color, alpha, under), under) < kLegibleContrast;
        });
        if (!faint) return;
        const uint32_t back = contrastRatio(piece.color, 0x000000) >= contrastRatio(piece.color, 0xFFFFFF)
                                  ? 0x000000
                                  : 0xFFFFFF;
        setColor(cr_, back, alpha);
        cairo_rectangle(cr_, x - 1, top, piece.width + 2, height);
        cairo_fill(cr_);
    }

    // The colours of the target under an area that cover a fair share of it (a
    // line crossing it or an edge is no ground), sampled sparsely.
    std::vector<uint32_t> coloursUnder(cairo_surface_t* target, const Rect& area) {
        double x0 = area.x, y0 = area.y, x1 = area.x + area.width, y1 = area.y + area.height;
        cairo_user_to_device(cr_, &x0, &y0);
        cairo_user_to_device(cr_, &x1, &y1);
        const int width = cairo_image_surface_get_width(target),
                  height = cairo_image_surface_get_height(target);
        const int ax = std::clamp(static_cast<int>(std::floor(std::min(x0, x1))), 0, width);
        const int bx = std::clamp(static_cast<int>(std::ceil(std::max(x0, x1))), 0, width);
        const int ay = std::clamp(static_cast<int>(std::floor(std::min(y0, y1))), 0, height);
        const int by = std::clamp(static_cast<int>(std::ceil(std::max(y0, y1))), 0, height);
        if (ax >= bx || ay >= by) return {};
        cairo_surface_flush(target);
        const unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        const int step = std::max(1, static_cast<int>(std::sqrt((bx - ax) * (by - ay) / 400.0)));
        std::vector<std::pair<uint32_t, int>> seen;
        int all = 0;
        for (int y = ay; y < by; y += step)
            for (int x = ax; x < bx; x += step, ++all) {
                uint32_t pixel;
                std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
                pixel &= 0xFFFFFF;
                auto it =
                    std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == pixel; });
                if (it == seen.end())
                    seen.emplace_back(pixel, 1);
                else
                    ++it->second;
            }
        std::vector<uint32_t> out;
        for (const auto& [colour, count] : seen)
            if (count * 5 >= all) out.push_back(colour);
        return out;
    }

    void textLine(const FieldPicture::Line& line, double x, double baseline, double alpha) {
        for (const FieldPicture::Piece& piece : line.pieces) {
            setColor(cr_, piece.color, alpha);
            if (piece.layout) {
                cairo_move_to(cr_, x + piece.x, baseline);
                pango_cairo_show_layout_line(cr_, pango_layout_get_line_readonly(piece.layout.get(), 0));
                if (piece.underline)
                    underline(x + piece.x, baseline + std::max(1.0, piece.size / 12), piece.width);
                continue;
            }
            dots(piece, x + piece.x, baseline);
        }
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
    void dots(const FieldPicture::Piece& piece, double x, double baseline) {
        const double cy = baseline - piece.size * 0.35;
        for (double a : piece.dots) {
            if (a > 0) {
                cairo_new_sub_path(cr_);
                cairo_arc(cr_, x + a / 2, cy, std::min(a * 0.4, piece.size * 0.22), 0, 2 * M_PI);
            }
            x += a;
        }
        cairo_fill(cr_);
    }

    // The insertion point of the focused field, one device pixel wide.
    void caret(const TextField& tf, double alpha) {
        const Rect c = tf.caretBounds();
        double wx = 1, wy = 0;
        cairo_device_to_user_distance(cr_, &wx, &wy);
        setColor(cr_, tf.textColor(), alpha);
        cairo_rectangle(cr_, c.x, c.y, std::abs(wx), c.height);
        cairo_fill(cr_);
    }

    // The selection of the focused field: a band behind each selected piece of a line.
    void selection(const TextField& tf, double top, double alpha) {
        const size_t from = tf.selectionBeginIndex(), to = tf.selectionEndIndex();
        const std::vector<double>& advances = tf.advances();
        setColor(cr_, kSelection, kSelectionAlpha * alpha);
        for (const TextField::Line& line : tf.lines()) {
            const size_t b = std::max(from, line.begin), e = std::min(to, line.begin + line.length);
            if (b >= e) continue;
            double x = lineStart(tf, line), width = 0;
            for (size_t k = line.begin; k < e && k < advances.size(); ++k)
                (k < b ? x : width) += advances[k];
            cairo_rectangle(cr_, x, top + line.y, width, line.height);
        }
        cairo_fill(cr_);
    }

    cairo_t* cr_;
    const DisplayObject& root_;
    const Painter::Style& style_;
    TextPictures& texts_;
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
    Renderer(cr, root, style).object(root);
    cairo_restore(cr);
    TextPictures::shared().paintDone();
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

std::string Painter::nameInPlaceOfArt(const DisplayObject& o) {
    return painter::artlessName(o);
}

} // namespace rt
