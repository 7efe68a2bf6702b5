#pragma once
// A fraction "a/b" drawn with digit clips: a in white left of the middle, "/b" in
// orange right of it.
#include <memory>
#include <string>

#include "rt/Display.h"

class Ppage : public rt::MovieClip {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text);

  private:
    std::string text_;
    std::shared_ptr<rt::Sprite> digits_;
};
