/*
 * Converts a paragraph to UTF-8 for pango's break analysis and maps the answers back to UTF-16
 * units, and classifies single units by their Unicode break type.
 */
#include "LineBreaks.h"

#include <pango/pango.h>

#include "PangoText.h"

namespace rt::linebreak {

Places find(std::u16string_view paragraph) {
    Places out;
    out.lineStart.assign(paragraph.size(), 0);
    out.charStart.assign(paragraph.size(), 0);
    if (paragraph.empty()) return out;
    const pangotext::Utf8Text text = pangotext::toPango(paragraph);
    // Pango fills one entry per character plus one for the end of the text.
    std::vector<PangoLogAttr> attrs(text.unitOf.size() + 1);
    pango_get_log_attrs(text.text.data(), static_cast<int>(text.text.size()), -1,
                        pango_language_get_default(), attrs.data(), static_cast<int>(attrs.size()));
    for (size_t k = 0; k < text.unitOf.size(); ++k) {
        // unitOf gives the code unit where character k starts; units it does not name keep 0.
        out.lineStart[text.unitOf[k]] = attrs[k].is_line_break;
        out.charStart[text.unitOf[k]] = attrs[k].is_char_break || k == 0;
    }
    return out;
}

bool mustNotBegin(char16_t unit) {
    switch (g_unichar_break_type(unit)) {
    case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
    case G_UNICODE_BREAK_CLOSE_PARANTHESIS:
    case G_UNICODE_BREAK_EXCLAMATION:
    case G_UNICODE_BREAK_INFIX_SEPARATOR:
    case G_UNICODE_BREAK_NON_STARTER:
        return true;
    default:
        return false;
    }
}

} // namespace rt::linebreak
