#pragma once
// A general's portrait: the portrait clip named by the record, its quality frame,
// name, level with its backing, troop type and a row of stars. The clip's
// children are all optional: `iconMc` (the portrait's place), `bgMc` (one frame
// per quality), `nameTxt`, `lvTxt`, `mcJob` (one frame per troop type).
#include <memory>

#include "rt/Display.h"
#include "rt/Value.h"

class WujiangTouxiang : public rt::MovieClip {
  public:
    static constexpr double kStarGap = 8;

    // Hides the quality frame and lays the level backing under the level.
    void built();
    // Draws a general {tx, color, xm, jb, star, zy}; clears first, and only clears
    // when the record is null.
    void setStyle(const rt::Json& record);
    void setDefault();

    const std::shared_ptr<rt::Sprite>& stars() const { return stars_; }

  private:
    void addStars(int count, int quality);

    std::shared_ptr<rt::MovieClip> levelBacking_;
    std::shared_ptr<rt::Sprite> stars_;
};
