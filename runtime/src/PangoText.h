#pragma once
// What measuring and drawing share, so that both set text alike: one font map,
// one set of font options, one face, and the UTF-16 to UTF-8 mapping.
#include <pango/pangocairo.h>

#include <string>
#include <string_view>
#include <vector>

namespace rt::pangotext {

// The process's font map (never released: fonts stay loaded to the end).
PangoFontMap* fontMap();
// No hinting of outlines or metrics: sizes then scale linearly, so text measured
// at scale 1 lines up with the same text drawn at any scale.
void applyOptions(PangoContext* context);
// A description of the face at a pixel size; the caller frees it.
PangoFontDescription* newFont(double size, bool bold);

// Text for pango from UTF-16 code units: a lone surrogate or a NUL becomes
// U+FFFD. unitOf[k] is the first code unit of code point k.
struct Utf8Text {
    std::string text;
    std::vector<size_t> unitOf;
};
Utf8Text toPango(std::u16string_view units);

} // namespace rt::pangotext
