#pragma once
// A 32 by 32 box that shows one icon clip, by class name, aligned in the box.
#include <memory>
#include <string>
#include <string_view>

#include "rt/Display.h"

class IconContainer : public rt::MovieClip {
  public:
    static constexpr double SIZE = 32;

    // Empties the box; a name makes the icon of that clip class, named "icon".
    void setIcon(std::string_view name);
    const std::string& icon() const { return name_; }
    // 0 to 8 in reading order: 0 top left, 4 centre, 8 bottom right.
    void setAlign(int align);
    int align() const { return align_; }
    // Scales the icon to that width or height (nothing when there is none).
    void setIconWidth(double w);
    void setIconHeight(double h);

    const std::shared_ptr<rt::Sprite>& content() const { return content_; }

  private:
    void place();

    std::string name_;
    int align_ = 0;
    std::shared_ptr<rt::Sprite> content_;
};
