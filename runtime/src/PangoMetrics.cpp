/*
 * Measures text with Pango, and supplies the font map, options, fonts and text conversion that the
 * painter's layouts are built with too. A line is split at its breaks, each stretch is converted
 * to UTF-8 and shaped, and the glyph widths are mapped back to the UTF-16 units they came from.
 * Ascent and descent are looked up once per size and weight and then cached. Measuring and drawing
 * share these helpers so that their widths agree.
 */
#include "rt/PangoMetrics.h"

#include <cmath>
#include <map>
#include <utility>

#include "PangoText.h"

namespace rt {

namespace pangotext {

// Created on the first call and kept, so every context made from it shares the loaded fonts.
PangoFontMap* fontMap() {
    static PangoFontMap* map = pango_cairo_font_map_new();
    return map;
}

// Without hinting, widths grow in proportion to the scale, so a layout set once stays right when
// drawn larger. The context copies the options, so they are freed here.
void applyOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// The size is absolute, in device units rather than points, so no screen resolution enters into
// it. Sizes below 1 are raised to 1. The caller frees the result.
PangoFontDescription* newFont(double size, bool bold) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, PangoMetrics::kFamily);
    pango_font_description_set_absolute_size(font, std::max(1.0, size) * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return font;
}

// unitOf gets one entry per code point, the index of its first unit: a letter, a surrogate pair
// and another letter give 0, 1, 3.
Utf8Text toPango(std::u16string_view units) {
    Utf8Text out;
    out.text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        out.unitOf.push_back(i);
        gunichar cp = units[i];
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hex. The
            // extra step of i skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0) {
            // A lone surrogate has no valid UTF-8 form, and a zero could end the text early. Each
            // is replaced by one character, so the indices still match.
            cp = 0xFFFD;
        }
        char buf[6];
        // GLib writes up to six bytes without a terminator and returns how many it wrote.
        out.text.append(buf, g_unichar_to_utf8(cp, buf));
    }
    return out;
}

} // namespace pangotext

namespace {

bool isBreak(char16_t c) {
    return c == u'\n' || c == u'\r';
}

} // namespace

struct PangoMetrics::Impl {
    PangoContext* context = nullptr;
    // ascent and descent by (size, bold)
    mutable std::map<std::pair<double, bool>, std::pair<double, double>> extents;

    Impl() {
        context = pango_font_map_create_context(pangotext::fontMap());
        pangotext::applyOptions(context);
    }
    ~Impl() { g_object_unref(context); }

    // The reference stays valid as the cache grows, since a std::map does not move its entries.
    const std::pair<double, double>& extentsOf(double size, bool bold) const {
        auto key = std::make_pair(size, bold);
        auto it = extents.find(key);
        if (it != extents.end()) return it->second;
        PangoFontDescription* font = pangotext::newFont(size, bold);
        PangoFontMetrics* m = pango_context_get_metrics(context, font, nullptr);
        std::pair<double, double> e{double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE,
                                    double(pango_font_metrics_get_descent(m)) / PANGO_SCALE};
        pango_font_metrics_unref(m);
        pango_font_description_free(font);
        return extents.emplace(key, e).first->second;
    }

    // Adds the advance of every code unit of units[begin, end) (no line breaks in
    // it) to out; the second unit of a surrogate pair takes none.
    void measure(const std::u16string& units, size_t begin, size_t end, double size, bool bold,
                 std::vector<double>& out) const {
        // Indices in piece count from begin, so begin is added back when writing to out.
        pangotext::Utf8Text piece = pangotext::toPango(std::u16string_view(units).substr(begin, end - begin));
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* font = pangotext::newFont(size, bold);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, piece.text.data(), static_cast<int>(piece.text.size()));
        // Run offsets refer to the layout's own copy of the text, so that copy is used below.
        const char* text = pango_layout_get_text(layout);
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        for (GSList* l = line ? line->runs : nullptr; l; l = l->next) {
            auto* run = static_cast<PangoGlyphItem*>(l->data);
            // The item's offset is in bytes and unitOf is indexed by character, so it is
            // converted. Working from the offset also keeps right-to-left text correct, where runs
            // come in visual order.
            const long first = g_utf8_pointer_to_offset(text, text + run->item->offset);
            std::vector<int> widths(run->item->num_chars);
            pango_glyph_item_get_logical_widths(run, text, widths.data());
            for (size_t k = 0; k < widths.size(); ++k) {
                const size_t cp = static_cast<size_t>(first) + k;
                if (cp < piece.unitOf.size())
                    out[begin + piece.unitOf[cp]] += std::max(0.0, double(widths[k]) / PANGO_SCALE);
            }
        }
        pango_font_description_free(font);
        // Released last, because the line, its runs and the text pointer belong to the layout.
        g_object_unref(layout);
    }
};

PangoMetrics::PangoMetrics() : impl_(std::make_unique<Impl>()) {}
PangoMetrics::~PangoMetrics() = default;

PangoMetrics& PangoMetrics::shared() {
    // Never destroyed: text fields may measure until the very end.
    static auto* metrics = new PangoMetrics();
    return *metrics;
}

// Returns one width per UTF-16 unit. For "ab", a newline and "cd" it measures units 0 to 1 and 3
// to 4, and unit 2 stays 0.
std::vector<double> PangoMetrics::advances(const std::u16string& line, double size, bool bold) const {
    std::vector<double> out(line.size(), 0);
    // Measured between line breaks; a break itself takes no room.
    size_t start = 0;
    while (start < line.size()) {
        size_t end = start;
        while (end < line.size() && !isBreak(line[end]))
            ++end;
        // Two breaks in a row leave an empty stretch, which is skipped.
        if (end > start) impl_->measure(line, start, end, size, bold, out);
        start = end + 1;
    }
    return out;
}

// Uses the regular weight for bold text too, so the height depends on size alone. An ascent of
// 11.2 and a descent of 3.1 give 15.
double PangoMetrics::lineHeight(double size) const {
    const auto& [ascent, descent] = impl_->extentsOf(size, false);
    // Whole pixels keep lines of text on the pixel grid.
    return std::ceil(ascent + descent);
}

// Left unrounded, unlike the line height.
double PangoMetrics::ascent(double size, bool bold) const {
    return impl_->extentsOf(size, bold).first;
}

} // namespace rt
