/*
 * Sets texts as Pango layouts and keeps them between paints. A lookup by text or by field builds
 * its entry on a miss and stamps it with the current paint number; a field's picture takes its
 * layouts from the same text lookup. Ending a paint drops entries by that stamp, so returned
 * references must not be held beyond it. The maps carry no lock, so calls must not overlap between
 * threads.
 */
#include "PainterTexts.h"

#include <algorithm>
#include <functional>

#include "PangoText.h"
#include "rt/PangoMetrics.h"
#include "rt/Value.h"

namespace rt::painter {

namespace {

// Takes over the caller's one reference; it is given back when the last copy of the pointer goes.
Layout adopt(PangoLayout* layout) {
    return Layout(layout, [](PangoLayout* l) { g_object_unref(l); });
}

} // namespace

TextPictures& TextPictures::shared() {
    // Never destroyed: fonts stay loaded to the end of the process.
    static auto* pictures = new TextPictures();
    return *pictures;
}

// Uses the font map and options that PangoMetrics measures with, so drawn glyphs agree with
// measured widths.
TextPictures::TextPictures() : context_(pango_font_map_create_context(pangotext::fontMap())) {
    pangotext::applyOptions(context_);
}

TextPictures::~TextPictures() {
    g_object_unref(context_);
}

size_t TextPictures::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(k.size));
    mix(std::hash<double>()(k.width));
    // Fit runs from 0 to 2, so each pair of weight and fit gives its own number: a bold caption is
    // 5.
    mix(static_cast<size_t>(k.bold) * 4 + static_cast<size_t>(k.fit));
    return h;
}

SetText TextPictures::setText(const KeyView& k) const {
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* font = pangotext::newFont(k.size, k.bold);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout, k.text.data(), static_cast<int>(k.text.size()));
    if (k.fit != Fit::Line) {
        // Pango reads a negative width as no width at all, hence the floor at 0. Single paragraph
        // mode keeps line breaks in the text from starting new lines.
        pango_layout_set_width(layout, static_cast<int>(std::max(0.0, k.width) * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    if (k.fit == Fit::Caption) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    SetText out;
    out.layout = adopt(layout);
    pango_layout_get_pixel_extents(layout, &out.ink, &out.logical);
    return out;
}

const SetText& TextPictures::text(std::string_view text, double size, bool bold, Fit fit, double width) {
    // The width does not affect a plain line, so it is set to 0 in the key and equal lines share
    // one layout whatever width was passed.
    const KeyView k{text, size, bold, fit, fit == Fit::Line ? 0 : width};
    auto it = texts_.find(k);
    if (it == texts_.end())
        it = texts_.emplace(Key{std::string(text), k.size, bold, fit, k.width}, Kept<SetText>{setText(k)})
                 .first;
    it->second.used = paint_;
    return it->second.value;
}

const FieldPicture& TextPictures::field(const TextField& tf) {
    // The revision alone is the key, so it must differ between fields as well as between states of
    // one field. A hit does not stamp the layouts in texts_; they may be dropped there, but the
    // picture's shared pointers keep them alive.
    auto it = fields_.find(tf.revision());
    if (it == fields_.end()) it = fields_.emplace(tf.revision(), Kept<FieldPicture>{picture(tf)}).first;
    it->second.used = paint_;
    return it->second.value;
}

// Each line in pieces of one format, each piece placed after the room the field
// measured for the pieces before it.
FieldPicture TextPictures::picture(const TextField& tf) {
    FieldPicture out;
    // Runs, lines and advances are indexed by UTF-16 unit, so the text is cut in that form.
    const std::u16string shown = toUtf16(tf.shownText());
    const std::vector<double>& advances = tf.advances();
    for (const TextField::Line& line : tf.lines()) {
        FieldPicture::Line drawn;
        const size_t lineEnd = line.begin + line.length;
        for (const TextRun& run : tf.shownRuns()) {
            // The part of the run on this line: a run over 3 to 10 and a line over 5 to 12 share 5
            // to 10.
            const size_t b = std::max(run.begin, line.begin), e = std::min({run.end, lineEnd, shown.size()});
            if (b >= e) continue;
            drawn.ascent = std::max(drawn.ascent, PangoMetrics::shared().ascent(run.size, run.bold));
            FieldPicture::Piece piece;
            piece.x = drawn.pieces.empty() ? 0 : drawn.pieces.back().x + drawn.pieces.back().width;
            for (size_t k = b; k < e && k < advances.size(); ++k)
                piece.width += advances[k];
            piece.color = run.color;
            piece.size = run.size;
            piece.underline = run.underline;
            // A password keeps only the room of its characters, never a layout of them. Both ends
            // are clamped to the advances there are.
            if (tf.displayAsPassword())
                piece.dots.assign(advances.begin() + std::min(b, advances.size()),
                                  advances.begin() + std::min(e, advances.size()));
            else
                piece.layout = text(pangotext::toPango(std::u16string_view(shown).substr(b, e - b)).text,
                                    run.size, run.bold)
                                   .layout;
            drawn.pieces.push_back(std::move(piece));
        }
        out.lines.push_back(std::move(drawn));
    }
    const Rect& box = tf.box();
    // The gutter is taken off on both sides, hence twice.
    out.fits = tf.textWidth() <= box.width - 2 * TextField::kGutter &&
               tf.textHeight() <= box.height - 2 * TextField::kGutter;
    return out;
}

void TextPictures::paintDone() {
    // Ending paint 5 keeps stamps 4 and 5 and drops 3. Counting starts at 1, so the subtraction
    // cannot wrap.
    const uint64_t keepFrom = paint_ - 1;
    std::erase_if(texts_, [&](const auto& e) { return e.second.used < keepFrom; });
    std::erase_if(fields_, [&](const auto& e) { return e.second.used < keepFrom; });
    ++paint_;
}

} // namespace rt::painter
