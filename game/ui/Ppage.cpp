/*
 * Rebuilds a row of glyph clips each time the text is set, growing outwards from a slash at the
 * middle of the clip.
 */
#include "ui/Ppage.h"

#include "utils/TimeFormater.h"

namespace {

void addGlyph(rt::Sprite& row, const char* digitClass, const std::string& character, double x) {
    auto g = TimeFormater::glyph(digitClass, character);
    if (!g) return;
    g->setX(x);
    row.addChild(g);
}

} // namespace

void Ppage::setText(std::string text) {
    text_ = std::move(text);
    if (digits_) removeChild(digits_);
    digits_.reset();
    if (text_.empty()) return;

    auto slash = text_.find('/');
    // Without a slash, find() gives npos and the whole text becomes the left part.
    auto a = TimeFormater::characters(std::string_view(text_).substr(0, slash));
    auto b = slash == std::string::npos ? std::vector<std::string>{}
                                        : TimeFormater::characters(std::string_view(text_).substr(slash + 1));
    auto row = std::make_shared<rt::Sprite>();
    // Laid from the last digit leftwards: for "12/30", 2 stands at -14.6 and 1 at -25.2.
    for (size_t k = 1; k <= a.size(); ++k)
        addGlyph(*row, "bai_number", a[a.size() - k], -4 - 10.6 * k);
    addGlyph(*row, "cheng_number", "/", -4);
    for (size_t i = 0; i < b.size(); ++i)
        addGlyph(*row, "cheng_number", b[i], 4 + 12.0 * i);
    row->setX(width() / 2);
    digits_ = row;
    addChild(row);
}
