/*
 * Finds texts on the running stage that a player could not read and words them as a report. The
 * stage is rendered once without text for the colours behind the letters, then Drawing walks the
 * same tree in paint order and lists marks (areas drawn) and texts. Checker takes the texts inside
 * the scope: marks later in the list may cover them, their areas are tested against stage and
 * panel, and their colours against the rendered pixels. Marks and texts hold raw pointers into the
 * display tree, so it must not change until the checks end.
 */
#include "support/Legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "rt/Painter.h"
#include "rt/PangoMetrics.h"
#include "rt/TextField.h"
#include "rt/Value.h"

namespace legibility {

namespace {

using rt::DisplayObject;
using rt::Rect;

// Below this a cover only tints what lies under it.
constexpr double kCoveringAlpha = 0.25;
// A colour under less of a text than this is an edge or a line crossing it.
constexpr double kBackgroundShare = 0.2;
// The painter's frame of a clip's box and the fills of its stand-in kinds.
constexpr double kClipFrameAlpha = 0.8, kButtonAlpha = 0.9, kBitmapAlpha = 0.35;

// Takes one 8-bit channel (shift 16 red, 8 green, 0 blue) and undoes the sRGB curve, giving linear
// light from 0 to 1. The weights in luminance() apply to linear values, so raw bytes would give
// wrong ratios.
double channel(uint32_t rgb, int shift) {
    const double c = static_cast<double>((rgb >> shift) & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1, which keeps contrast() between 1 and 21.
double luminance(uint32_t rgb) {
    return 0.2126 * channel(rgb, 16) + 0.7152 * channel(rgb, 8) + 0.0722 * channel(rgb, 0);
}

// c seen with alpha over under, as the painter composes it.
uint32_t over(uint32_t c, double alpha, uint32_t under) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        // Channels are mixed one by one and rounded: white at alpha 0.5 over black gives 127.5, so
        // 128, and the result is 0x808080. With alpha from 0 to 1 a channel stays within its byte
        // and cannot spill into the next.
        const double a = static_cast<double>((c >> shift) & 0xFF),
                     b = static_cast<double>((under >> shift) & 0xFF);
        out |= static_cast<uint32_t>(std::lround(a * alpha + b * (1 - alpha))) << shift;
    }
    return out;
}

std::string hex(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
    return text;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, v == std::round(v) ? "%.0f" : "%.1f", v);
    return text;
}

Rect intersect(const Rect& a, const Rect& b) {
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const double r = std::min(a.x + a.width, b.x + b.width), d = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely touch count as apart: {0, 0, 10, 10} and {10, 0, 5, 5} give r = 10
    // and x = 10, hence an empty result.
    if (r <= x || d <= y) return {};
    return {x, y, r - x, d - y};
}

bool inside(const Rect& inner, const Rect& outer) {
    // Half a pixel of give on each side, so fractional positions do not count as sticking out: a
    // left edge at -0.5 passes against 0, one at -0.6 does not.
    constexpr double slack = 0.5;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Overlaps of less than a pixel each way are rounding.
bool overlaps(const Rect& a, const Rect& b) {
    const Rect both = intersect(a, b);
    return both.width >= 1 && both.height >= 1;
}

Rect toStage(const DisplayObject& o, const Rect& local) {
    const rt::Point a = o.localToGlobal({local.x, local.y});
    const rt::Point b = o.localToGlobal({local.x + local.width, local.y + local.height});
    // A flipped object (negative scale) maps its corners in swapped order, so the smaller
    // coordinate becomes the origin and the sizes are made positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Something drawn, in the order the painter draws: its area on the stage and how
// much it hides of what lies under it.
struct Mark {
    const DisplayObject* by;
    Rect area;
    double alpha;
};

// A text as drawn (a text field's, or a button's caption): where its lines'
// characters stand, on the stage.
struct ShownText {
    const DisplayObject* by;
    std::string text;
    size_t mark; // the index of its first mark: what comes after is drawn over it
    double alpha;
    Rect box;                // what must stay clear: a field's box, a caption's characters
    std::vector<Rect> lines; // where the characters stand, within the box and any mask
    std::string cut;         // how the box cuts it, when it does
    // Distinct colours, tried by contrastOf() against whole lines when pieces is empty, as it is
    // for a button's caption.
    std::vector<uint32_t> colours;
    // Where each run of one colour stands on its line, on the stage: the painter
    // lays a plate under a run alone, so each is read against what lies under it.
    struct Piece {
        uint32_t colour;
        Rect area;
    };
    std::vector<Piece> pieces;
};

// Walks the display tree as the painter draws it.
class Drawing {
  public:
    // The starting clip is large enough to cut nothing on a stage; masks narrow it on the way
    // down.
    explicit Drawing(const DisplayObject& top) { walk(top, 1, {-1e9, -1e9, 2e9, 2e9}); }
    std::vector<Mark> marks;
    std::vector<ShownText> texts;

  private:
    // An object's marks are added before its children's, so a later index means drawn later, which
    // the covering check relies on. clip is a copy: a mask met here narrows this object and its
    // descendants but not its siblings.
    void walk(const DisplayObject& o, double inherited, Rect clip) {
        // An object skipped here takes its whole subtree with it.
        if (!o.visible() || o.isMask() || o.alpha() <= 0 || o.scaleX() == 0 || o.scaleY() == 0) return;
        // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. Values over 1 count as 1, so
        // a child cannot undo its parent's fade.
        const double alpha = inherited * std::min(1.0, o.alpha());
        if (o.mask()) clip = intersect(clip, o.mask()->getBounds(nullptr));
        if (clip.empty()) return;
        switch (o.kind()) {
        case rt::Kind::Shape:
            fills(o, static_cast<const rt::Shape&>(o).graphics, alpha, clip);
            return;
        case rt::Kind::Text:
            text(static_cast<const rt::TextField&>(o), alpha, clip);
            return;
        case rt::Kind::Bitmap:
            mark(o, o.localBounds(), alpha * kBitmapAlpha, clip);
            return;
        case rt::Kind::Button:
            button(static_cast<const rt::SimpleButton&>(o), alpha, clip);
            return;
        case rt::Kind::Clip:
            // A digit clip counts as one mark at full strength and its children are not walked;
            // another clip adds a thin frame, then its own fills and children.
            if (digit(static_cast<const rt::MovieClip&>(o))) {
                mark(o, o.box().empty() ? o.localBounds() : o.box(), alpha, clip);
                return;
            }
            frame(o, o.box(), alpha * kClipFrameAlpha, clip);
            break;
        default:
            break;
        }
        content(o, alpha, clip);
    }

    void content(const DisplayObject& o, double alpha, const Rect& clip) {
        if (auto* s = dynamic_cast<const rt::Sprite*>(&o)) fills(o, s->graphics, alpha, clip);
        if (auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&o))
            for (const auto& child : c->children())
                walk(*child, alpha, clip);
    }

    // The painter's button: its box, its children, then its caption centred over them.
    void button(const rt::SimpleButton& b, double alpha, const Rect& clip) {
        const Rect r = b.box().empty() ? b.localBounds() : b.box();
        mark(b, r, alpha * kButtonAlpha, clip);
        content(b, alpha, clip);
        if (b.label().empty() || r.empty()) return;
        const auto& style = rt::Painter::defaultStyle().button;
        // Six tenths of the height, held between 6 and 12: a height of 15 gives 9, 8 gives 6
        // rather than 4.8, and 40 gives 12.
        const double size = std::clamp(r.height * 0.6, 6.0, 12.0);
        double width = 0;
        for (double a : rt::TextMetrics::current().advances(rt::toUtf16(b.label()), size, false))
            width += a;
        const double room = std::max(0.0, r.width - 4), height = rt::TextMetrics::current().lineHeight(size);
        const double top = r.y + (r.height - height) / 2;
        // The caption is centred in the room left by two pixels on each side: 30 wide in a room of
        // 50 starts 10 further in. A wider one starts at the left margin and is limited to the
        // room.
        const Rect drawn = glyphs(r.x + 2 + std::max(0.0, (room - width) / 2), std::min(width, room),
                                  top + rt::PangoMetrics::shared().ascent(size, false), size);
        // marks.size() is read before the caption's own mark is pushed, so it is the index of that
        // mark.
        ShownText shown{&b, b.label(), marks.size(), alpha * style.labelAlpha, {}, {}, {}, {style.label}, {}};
        if (width > room) shown.cut = "needs " + number(width) + " px, has " + number(room);
        const Rect area = intersect(toStage(b, intersect(drawn, r)), clip);
        // A caption masked away entirely leaves neither a mark nor a text to check, even if it was
        // too wide.
        if (area.empty()) return;
        shown.box = area;
        shown.lines.push_back(area);
        marks.push_back({&b, area, shown.alpha});
        texts.push_back(std::move(shown));
    }

    // A digit clip: every label names a glyph, drawn over its box.
    static bool digit(const rt::MovieClip& c) {
        const auto& labels = c.labels();
        // all_of is true for an empty list, so a clip without labels has to be ruled out first.
        // Labels "_7" and "f/" pass; a single one such as "up" makes it an ordinary clip.
        return !labels.empty() && std::all_of(labels.begin(), labels.end(), [](const auto& l) {
            return l.name.size() == 2 && (l.name[0] == '_' || l.name[0] == 'f') &&
                   std::string_view("0123456789/%+-.").find(l.name[1]) != std::string_view::npos;
        });
    }

    void mark(const DisplayObject& o, const Rect& local, double alpha, const Rect& clip) {
        if (local.empty() || alpha <= 0) return;
        const Rect area = intersect(toStage(o, local), clip);
        if (!area.empty()) marks.push_back({&o, area, alpha});
    }

    void fills(const DisplayObject& o, const rt::Graphics& g, double alpha, const Rect& clip) {
        for (const auto& f : g.fills)
            mark(o, f.rect, alpha * f.alpha, clip);
    }

    // The painter frames a clip's box with lines a pixel wide.
    void frame(const DisplayObject& o, const Rect& r, double alpha, const Rect& clip) {
        if (r.empty()) return;
        // The edges are made after the move to the stage, so they stay one pixel wide whatever the
        // clip's scale. Four strips instead of the whole box keep a clip from counting as a cover
        // over texts in its middle.
        const Rect b = toStage(o, r);
        for (const Rect& edge : {Rect{b.x, b.y, b.width, 1}, Rect{b.x, b.y + b.height - 1, b.width, 1},
                                 Rect{b.x, b.y, 1, b.height}, Rect{b.x + b.width - 1, b.y, 1, b.height}}) {
            const Rect area = intersect(edge, clip);
            if (!area.empty()) marks.push_back({&o, area, alpha});
        }
    }

    // Where a line's characters stand: from a little below its baseline up to
    // its tallest character, without the leading above and below.
    static Rect glyphs(double x, double width, double baseline, double size) {
        // With a baseline at 20 and a size of 10 this runs from 11 to 21.5.
        return {x, baseline - 0.9 * size, width, 1.05 * size};
    }

    // Where a line's text starts, as the painter sets it: after the gutter,
    // moved by the alignment and the horizontal scroll.
    static double lineStart(const rt::TextField& tf, const rt::TextField::Line& line) {
        const Rect& b = tf.box();
        const double room = b.width - 2 * rt::TextField::kGutter;
        double offset = 0;
        if (tf.align() == rt::TextAlign::Center) offset = (room - line.width) / 2;
        if (tf.align() == rt::TextAlign::Right) offset = room - line.width;
        return b.x + rt::TextField::kGutter + std::max(0.0, offset) - tf.scrollH();
    }

    // The runs of a line, each where its characters stand.
    static void pieces(const rt::TextField& tf, const rt::TextField::Line& line, const Rect& drawn,
                       const Rect& clip, std::vector<ShownText::Piece>& out) {
        const size_t end = line.begin + line.length;
        // A line's first index is also the end of the line before it.
        const auto xAt = [&](size_t i) { return i == line.begin ? lineStart(tf, line) : tf.charX(i); };
        for (const auto& run : tf.runs()) {
            // Run and line are half-open index ranges: a run from 0 to 10 on a line from 5 to 12
            // gives 5 to 10, and ranges that only touch give nothing.
            const size_t a = std::max(run.begin, line.begin), b = std::min(run.end, end);
            if (a >= b) continue;
            const double x0 = xAt(a), x1 = xAt(b);
            const Rect piece = intersect({x0, drawn.y, x1 - x0, drawn.height}, tf.box());
            const Rect area = piece.empty() ? Rect{} : intersect(toStage(tf, piece), clip);
            if (!area.empty()) out.push_back({run.color, area});
        }
    }

    void text(const rt::TextField& tf, double alpha, const Rect& clip) {
        const Rect& box = tf.box();
        // An input field's box can hide what lies below it. It is marked before shown.mark is
        // read, so it falls among the marks under the field's own text.
        if (tf.isInput()) mark(tf, box, alpha, clip);
        if (box.empty()) return;
        ShownText shown{
            &tf, tf.shownText(), marks.size(), alpha, intersect(toStage(tf, box), clip), {}, {}, {}, {}};
        const auto& lines = tf.lines();
        // scrollV counts from 1, so 1 gives index 0; lower values are treated as 1.
        const size_t first = static_cast<size_t>(std::max(1, tf.scrollV()) - 1);
        // Shifts the lines so that the first visible one sits at the gutter: if its y is 30, a
        // line with y = 45 lands 15 below it.
        const double top = box.y + rt::TextField::kGutter - (first < lines.size() ? lines[first].y : 0);
        for (size_t i = first; i < lines.size(); ++i) {
            const auto& line = lines[i];
            const double y = top + line.y;
            // Stopping here instead of skipping relies on the lines being ordered from top to
            // bottom.
            if (y >= box.y + box.height) break;
            if (line.width <= 0 || line.length == 0) continue;
            double size = 0, ascent = 0;
            // A line of mixed runs takes the largest size and the largest ascent among them, as
            // they share one baseline.
            for (const auto& run : tf.runs()) {
                if (run.begin >= line.begin + line.length || run.end <= line.begin) continue;
                size = std::max(size, run.size);
                ascent = std::max(ascent, rt::PangoMetrics::shared().ascent(run.size, run.bold));
                if (std::find(shown.colours.begin(), shown.colours.end(), run.color) == shown.colours.end())
                    shown.colours.push_back(run.color);
            }
            const Rect drawn = glyphs(lineStart(tf, line), line.width, y + ascent, size);
            // Tested before the area is cut to the box, or it would always fit. The message
            // measures the whole text, so it is the same whichever line overflows.
            if (!inside(drawn, box))
                shown.cut = "needs " + number(tf.textWidth()) + " by " + number(tf.textHeight()) +
                            " px inside a box of " + number(box.width) + " by " + number(box.height);
            const Rect kept = intersect(drawn, box);
            const Rect area = kept.empty() ? Rect{} : intersect(toStage(tf, kept), clip);
            if (area.empty()) continue;
            shown.lines.push_back(area);
            // While composing, pieces stays empty and contrastOf() falls back to whole lines.
            if (!tf.composing()) pieces(tf, line, drawn, clip, shown.pieces);
        }
        // A recorded text therefore has at least one line, which shadowOf() needs for
        // lines.front().
        if (shown.lines.empty() || shown.box.empty()) return;
        // One mark per line, pushed together after the loop, so shown.mark plus the number of
        // lines is the index of the first mark drawn later.
        for (const Rect& l : shown.lines)
            marks.push_back({&tf, l, alpha});
        texts.push_back(std::move(shown));
    }
};

bool endsWith(const std::string& path, const std::string& end) {
    // An empty end matches nothing, so an overlay with a blank field excuses no cover.
    if (end.empty() || path.size() < end.size()) return false;
    if (path.compare(path.size() - end.size(), end.size(), end) != 0) return false;
    // Only whole path parts match: "b.c" ends "a.b.c" but not "ab.c".
    return path.size() == end.size() || path[path.size() - end.size() - 1] == '.';
}

// A path for anything drawn: its own, or its nearest named ancestor's with
// what it is.
std::string where(const DisplayObject& root, const DisplayObject& o) {
    if (std::string p = rt::pathOf(root, o); !p.empty()) return p;
    const std::string what = !o.className().empty()        ? o.className()
                             : !o.name().empty()           ? o.name()
                             : o.kind() == rt::Kind::Shape ? "a shape"
                             : o.kind() == rt::Kind::Text  ? "a text"
                                                           : "an object";
    // Climbs to the nearest ancestor with a path, giving for example "r.panel > a shape". holds(),
    // allowed() and the cover list in Checker::text() look for this same separator, so a change
    // here has to be made there too.
    for (const DisplayObject* up = o.parent(); up; up = up->parent())
        if (std::string p = rt::pathOf(root, *up); !p.empty()) return p + " > " + what;
    return what;
}

// Whether the object at path `outer` is or holds the one at `inner`.
bool holds(const std::string& outerPath, const std::string& inner) {
    const std::string outer = outerPath.substr(0, outerPath.find(" > "));
    if (inner.compare(0, outer.size(), outer) != 0) return false;
    // The character after the match decides: "r.a" holds "r.a.b" and "r.a > a shape", but not
    // "r.ab".
    return inner.size() == outer.size() || inner[outer.size()] == '.' ||
           inner.compare(outer.size(), 3, " > ") == 0;
}

bool within(const DisplayObject& o, const DisplayObject& shown) {
    for (const DisplayObject* up = &o; up; up = up->parent())
        if (up == &shown) return true;
    return false;
}

// The colours under these areas that cover a fair share of them.
std::vector<uint32_t> backgrounds(const rt::Image& under, const std::vector<Rect>& areas) {
    std::map<uint32_t, size_t> seen;
    size_t all = 0;
    for (const Rect& l : areas) {
        // A pixel belongs to an area when its centre does: x = 10 with a width of 3 gives pixels
        // 10, 11 and 12, and x = 10.6 starts at 11. The limits keep reads inside the image.
        const int x0 = std::max(0, static_cast<int>(std::ceil(l.x - 0.5)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(l.y - 0.5)));
        const int x1 = std::min(under.width, static_cast<int>(std::ceil(l.x + l.width - 0.5)));
        const int y1 = std::min(under.height, static_cast<int>(std::ceil(l.y + l.height - 0.5)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                ++seen[under.at(x, y) & 0xFFFFFF];
    }
    std::vector<uint32_t> out;
    // Of 1000 pixels a colour needs at least 200. Areas holding no pixel of the image give an
    // empty list.
    for (const auto& [colour, count] : seen)
        if (static_cast<double>(count) >= kBackgroundShare * static_cast<double>(all)) out.push_back(colour);
    return out;
}

// A text that repeats the one drawn just over it, a pixel or two off, is its shadow.
bool shadowOf(const ShownText& t, const Mark& m) {
    if (m.by->kind() != rt::Kind::Text) return false;
    const auto& top = static_cast<const rt::TextField&>(*m.by);
    const Rect a = t.lines.front(), b = m.area;
    return top.shownText() == t.text && std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
}

class Checker {
  public:
    // Keeps references to its arguments, so they must outlive it; offences() holds them for the
    // length of the call.
    Checker(const DisplayObject& root, const Scope& scope, const Drawing& drawing, const rt::Image& under)
        : root_(root), scope_(scope), drawing_(drawing), under_(under) {}

    std::vector<Offence> run() {
        // The drawing spans the whole stage, so objects outside the scope can still cover a text;
        // the texts themselves are narrowed to the scope here.
        for (const ShownText& t : drawing_.texts)
            if (within(*t.by, *scope_.shown)) text(t);
        names(*scope_.shown);
        // Moves the list out, so run() is good for one call per Checker.
        return std::move(found_);
    }

  private:
    void text(const ShownText& t) {
        const std::string path = where(root_, *t.by);
        const std::string& shown = t.text;
        std::vector<std::string> covers;
        // Starts past the text's own line marks; earlier marks lie beneath it.
        for (size_t i = t.mark + t.lines.size(); i < drawing_.marks.size(); ++i) {
            const Mark& m = drawing_.marks[i];
            if (m.by == t.by || m.alpha < kCoveringAlpha) continue;
            if (!overlaps(t.box, m.area)) continue;
            // A shadow leaves before any offence is added, so it also skips the edge, cut and
            // contrast checks. Adding covers inside this loop would break that.
            if (shadowOf(t, m)) return;
            const std::string by = where(root_, *m.by);
            if (allowed(by, path)) continue;
            // One offence for an object and what it holds.
            const std::string named = by.substr(0, by.find(" > "));
            if (std::any_of(covers.begin(), covers.end(),
                            [&](const std::string& c) { return holds(c, named); }))
                continue;
            // The new cover may hold ones already listed: "r.a" arriving after "r.a.b" replaces
            // it. The check above handles the opposite order.
            std::erase_if(covers, [&](const std::string& c) { return holds(named, c); });
            covers.push_back(by);
        }
        for (const auto& by : covers)
            add(Offence::Kind::Covered, path, shown, "covered by " + by);
        outside(t, path, shown);
        if (!t.cut.empty()) add(Offence::Kind::Cut, path, shown, t.cut);
        contrastOf(t, path, shown);
    }

    bool allowed(const std::string& by, const std::string& text) const {
        // A drawing without a path of its own counts as its named ancestor's.
        const std::string named = by.substr(0, by.find(" > "));
        return std::any_of(scope_.overlays.begin(), scope_.overlays.end(), [&](const Overlay& o) {
            // Both halves of an overlay have to match, the text's path first. The loop below then
            // cuts the cover's path at its last dot each time, trying "r.a.b", "r.a" and "r".
            if (!endsWith(text, o.text)) return false;
            // The object itself, or anything it holds.
            for (size_t end = named.size(); end != std::string::npos && end > 0;
                 end = named.rfind('.', end - 1))
                if (endsWith(named.substr(0, end), o.over)) return true;
            return false;
        });
    }

    void outside(const ShownText& t, const std::string& path, const std::string& shown) {
        const rt::Stage* stage = t.by->stage();
        // A text without a stage is held against 320 by 480.
        const Rect screen{0, 0, stage ? stage->stageWidth() : 320, stage ? stage->stageHeight() : 480};
        Rect all = t.box;
        for (const Rect& l : t.lines)
            all = all.united(l);
        const auto span = [](const Rect& r) {
            return "(" + number(r.x) + ", " + number(r.y) + ") to (" + number(r.x + r.width) + ", " +
                   number(r.y + r.height) + ")";
        };
        // Leaving the screen takes precedence over leaving the panel, so a text gets at most one
        // offence here. An empty panel skips the second test.
        if (!inside(all, screen))
            add(Offence::Kind::Outside, path, shown, "drawn from " + span(all) + ", off the screen");
        else if (!scope_.panel.empty() && !inside(all, scope_.panel))
            add(Offence::Kind::Outside, path, shown,
                "drawn from " + span(all) + ", past the panel " + span(scope_.panel));
    }

    void contrastOf(const ShownText& t, const std::string& path, const std::string& shown) {
        // 21 is the highest ratio possible and serves as the start: if no background is found, it
        // stays and no offence follows.
        double worst = 21;
        std::string detail;
        const auto against = [&](uint32_t colour, const std::vector<Rect>& areas) {
            for (uint32_t bg : backgrounds(under_, areas)) {
                // A faded text is mixed with its background before measuring: black at alpha 0.5
                // on white reads as 0x808080, just under 4:1, where solid black gives 21:1.
                const double c = contrast(over(colour, t.alpha, bg), bg);
                if (c >= worst) continue;
                worst = c;
                detail = hex(colour) + (t.alpha < 1 ? " at alpha " + number(t.alpha) : std::string()) +
                         " on " + hex(bg) + ": " + number(c) + ":1";
            }
        };
        if (t.pieces.empty())
            for (uint32_t colour : t.colours)
                against(colour, t.lines);
        for (const auto& piece : t.pieces)
            against(piece.colour, {piece.area});
        if (worst < kMinContrast)
            add(Offence::Kind::Contrast, path, shown, detail + ", under " + number(kMinContrast) + ":1");
    }

    // Walks the display tree again rather than the marks, asking the painter about each object
    // reached. A hidden or fully transparent object ends its branch, and mask children are passed
    // over.
    void names(const DisplayObject& o) {
        if (!o.visible() || o.alpha() <= 0) return;
        if (std::string name = rt::Painter::nameInPlaceOfArt(o); !name.empty())
            add(Offence::Kind::Name, where(root_, o), name, "a name drawn where its art would be");
        if (auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&o))
            for (const auto& child : c->children())
                if (!child->isMask()) names(*child);
    }

    void add(Offence::Kind kind, std::string path, std::string text, std::string detail) {
        found_.push_back({kind, std::move(path), std::move(text), std::move(detail)});
    }

    const DisplayObject& root_;
    const Scope& scope_;
    const Drawing& drawing_;
    const rt::Image& under_;
    std::vector<Offence> found_;
};

// The strings carry no closing full stop, since report() adds it.
const char* fixFor(Offence::Kind kind) {
    switch (kind) {
    case Offence::Kind::Covered:
        return "move or resize the stand-in art in assets/*.json so it leaves the text clear, keeping the "
               "positions the Parts give; where a Part lays the object over the text, list the pair among "
               "the overlays";
    case Offence::Kind::Outside:
        return "fit the field's box and the panel's stand-in shape (assets/*.json) so the text stays inside";
    case Offence::Kind::Cut:
        return "give the field's box room for what it shows (assets/*.json)";
    case Offence::Kind::Contrast:
        return "keep the text's colour and pick a stand-in colour under it (the panel shape in "
               "assets/*.json) with a contrast of 4.5:1 or more";
    case Offence::Kind::Name:
        return "give the class a stand-in drawing (a shape or a text) on every frame it can show, or a "
               "label to a button (assets/*.json)";
    }
    return "";
}

// Worded to stand between the quoted text and the detail in report(), as in: r.a "Hi": cut, needs
// 40 px, has 30.
const char* kindName(Offence::Kind kind) {
    switch (kind) {
    case Offence::Kind::Covered:
        return "covered";
    case Offence::Kind::Outside:
        return "sticks out";
    case Offence::Kind::Cut:
        return "cut";
    case Offence::Kind::Contrast:
        return "low contrast";
    case Offence::Kind::Name:
        return "name shown";
    }
    return "";
}

} // namespace

// The lighter colour goes on top, so the order of arguments does not matter. Black and white give
// 1.05 / 0.05 = 21, equal colours give 1, and the 0.05 keeps the division defined for black.
double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Offence> offences(const DisplayObject& root, const Scope& scope) {
    // Checker dereferences scope.shown, so a null one ends here with an empty list.
    if (!scope.shown) return {};
    const rt::Stage& stage = rt::Stage::instance();
    rt::Painter::Style plain = rt::Painter::defaultStyle();
    // With text left in, the letters' own pixels would be counted by backgrounds() as what lies
    // under them.
    plain.drawText = false;
    const rt::Image under = rt::Painter::renderStage(stage, plain);
    // Render and walk both start at the stage, not at root, so pixels and areas share coordinates.
    // Nothing may change the stage between the two.
    const Drawing drawing(stage);
    return Checker(root, scope, drawing, under).run();
}

// An empty list still gives both headings, with "0 offences", so leaving out the report in that
// case is up to the caller.
std::string report(const std::string& screen, const std::vector<Offence>& found) {
    std::ostringstream out;
    out << "On the screen \"" << screen << "\" a player cannot read everything (" << found.size()
        << (found.size() == 1 ? " offence" : " offences") << "):\n";
    for (const Offence& o : found)
        out << "  " << o.path << " \"" << o.text << "\": " << kindName(o.kind) << ", " << o.detail << ".\n";
    out << "How to fix:\n";
    // Collects the kinds in order of first appearance, so ten cut texts get a single line of
    // advice.
    std::vector<Offence::Kind> kinds;
    for (const Offence& o : found)
        if (std::find(kinds.begin(), kinds.end(), o.kind) == kinds.end()) kinds.push_back(o.kind);
    for (Offence::Kind k : kinds)
        out << "  " << kindName(k) << ": " << fixFor(k) << ".\n";
    return out.str();
}

} // namespace legibility
