#pragma once
// A row of glyph clips, one per character, each on its frame "_" + character and
// sized as the clip itself is placed in the art.
#include <memory>
#include <string>

#include "rt/Display.h"

class GlyphText : public rt::MovieClip {
  public:
    // Notes the placed size as the glyph size and drops the placeholder art.
    void built();
    // A placement that sizes the clip in the art sizes the glyphs too.
    void setBox(rt::Rect r) override;

    void setFontClass(std::string fontClass) { fontClass_ = std::move(fontClass); }
    // "left", "center" or "right".
    void setAlign(std::string align);
    void setText(const std::string& text);
    void clear();

    // The row shown, or null.
    const std::shared_ptr<rt::Sprite>& row() const { return row_; }

  private:
    void applyAlign();
    void noteGlyphSize();

    std::string fontClass_;
    std::string align_ = "left";
    double glyphWidth_ = 0, glyphHeight_ = 0;
    std::shared_ptr<rt::Sprite> row_;
};
