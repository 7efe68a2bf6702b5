#pragma once
// A general's (or a player's) portrait: the portrait clip in `iconMc`, the quality
// frame `bgMc`, the name `nameTxt`, the level `lvTxt` on its backing, the troop
// type `mcJob` and a row of stars. Every child but `iconMc` is optional.
#include <memory>

#include "rt/Display.h"
#include "rt/TextField.h"
#include "rt/Value.h"

class WujiangTouxiang : public rt::MovieClip {
  public:
    using Json = rt::Json;

    void built();

    // Draws the record; a player's record (with `sex`) gets the player portrait in
    // its own `tx`. Null only clears.
    void setStyle(Json& record);
    void setStyle(const Json& record);
    void setDefault();

    // The star row, while stars are shown.
    const std::shared_ptr<rt::Sprite>& stars() const { return stars_; }

  private:
    void drawStars(int color, int count);

    std::shared_ptr<rt::TextField> nameTxt_, lvTxt_;
    std::shared_ptr<rt::MovieClip> iconMc_, bgMc_, mcJob_, lvBg_;
    std::shared_ptr<rt::Sprite> stars_;
};
