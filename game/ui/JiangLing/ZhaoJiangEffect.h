#pragma once
// The announcement of a general hired: the portrait on its quality colour with
// its stars, the name in the quality's colour and a line naming colour and stars.
// It fades in over its first frames and, when asked to, fades out and hides at
// its last; it never takes a tap.
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/TextField.h"

class WujiangTouxiang;

class ZhaoJiangEffect : public rt::MovieClip {
  public:
    static constexpr int FADE_IN_FRAMES = 4;
    static constexpr int FADE_OUT_FRAMES = 6;

    void built();

    // Draws the general and plays the frames once. With fadeOut the announcement
    // goes at the last frame; otherwise it stays there.
    void start(const std::string& tx, int star, int color, const std::string& name, bool fadeOut);

  private:
    void attachFrameActions();

    bool fadeOut_ = true;
    std::shared_ptr<WujiangTouxiang> portrait_;
    std::shared_ptr<rt::TextField> name_, info_;
};
