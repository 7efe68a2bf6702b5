/*
 * Shows text as a row of glyph clips in a child sprite that each setText() rebuilds. Glyph size
 * follows the clip's own size, noted only while no row is attached, and alignment shifts the whole
 * row about the clip's origin.
 */
#include "ui/GlyphText.h"

#include "utils/TimeFormater.h"

void GlyphText::built() {
    noteGlyphSize();
    removeChildren();
}

void GlyphText::setBox(rt::Rect r) {
    rt::MovieClip::setBox(r);
    noteGlyphSize();
}

void GlyphText::noteGlyphSize() {
    if (row_) return;
    glyphWidth_ = width();
    glyphHeight_ = height();
}

void GlyphText::setAlign(std::string align) {
    align_ = std::move(align);
    applyAlign();
}

void GlyphText::setText(const std::string& text) {
    clear();
    row_ = std::make_shared<rt::Sprite>();
    addChild(row_);
    double x = 0;
    for (const auto& c : TimeFormater::characters(text)) {
        if (fontClass_.empty()) break;
        auto g = TimeFormater::glyph(fontClass_, c);
        // A character without a glyph ends the row: those already placed stay, the rest are
        // dropped.
        if (!g) break;
        if (glyphWidth_ > 0) g->setWidth(glyphWidth_);
        if (glyphHeight_ > 0) g->setHeight(glyphHeight_);
        g->setX(x);
        x += g->width();
        row_->addChild(g);
    }
    applyAlign();
}

void GlyphText::clear() {
    if (row_) removeChild(row_);
    row_.reset();
}

void GlyphText::applyAlign() {
    if (!row_) return;
    // A row 60 wide starts at -30 when centred, at -60 when right-aligned.
    if (align_ == "center")
        row_->setX(-row_->width() / 2);
    else if (align_ == "right")
        row_->setX(-row_->width());
    else
        row_->setX(0);
}
