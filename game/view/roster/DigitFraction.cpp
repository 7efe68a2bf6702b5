/*
 * Lays out two numbers and a slash as digit clips in one box. Each number is clamped to int and
 * spelled out as text, and every character becomes a clip stopped on the frame named by the label
 * prefix plus that character.
 */
#include "view/roster/DigitFraction.h"

#include <string>

#include "rt/Assets.h"

namespace {

constexpr double kAdvance = 10.6;

// A digit clip of the class stopped on the frame of the character; null when the
// class is missing (reported).
std::shared_ptr<rt::MovieClip> glyph(std::string_view digitClass, std::string_view label, char character) {
    auto g = rt::Assets::instance().createAs<rt::MovieClip>(digitClass);
    if (!g) {
        rt::Assets::instance().reportMissing("(asset library)", std::string(digitClass));
        return nullptr;
    }
    g->gotoAndStop(std::string(label) + character);
    return g;
}

// A glyph that could not be made leaves its place empty; the others keep their positions.
void place(rt::Sprite& box, std::shared_ptr<rt::MovieClip> g, double x) {
    if (!g) return;
    g->setX(x);
    box.addChild(std::move(g));
}

} // namespace

std::shared_ptr<rt::Sprite> digitFraction(const rt::Json& a, const rt::Json& b,
                                          const FractionDigits& digits) {
    auto box = std::make_shared<rt::Sprite>();
    const std::string first = std::to_string(rt::clampToInt(a));
    // The offset counts back from the end: 120 puts its digits at -31.8, -21.2 and -10.6.
    for (size_t i = 0; i < first.size(); ++i)
        place(*box, glyph(digits.first, digits.label, first[i]),
              -kAdvance * static_cast<double>(first.size() - i));
    place(*box, glyph(digits.slash, digits.label, '/'), 0);
    const std::string second = std::to_string(rt::clampToInt(b));
    for (size_t j = 0; j < second.size(); ++j)
        place(*box, glyph(digits.second, digits.label, second[j]),
              kAdvance + kAdvance * static_cast<double>(j));
    return box;
}
