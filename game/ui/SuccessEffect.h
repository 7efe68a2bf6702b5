#pragma once
// The success animation: on its own timeline it shows an icon, two rating clips
// and a name, plays its background effect when asked, and takes itself away at
// its end.
#include <string>

#include "rt/Display.h"
#include "rt/Event.h"

class SuccessEffect : public rt::MovieClip {
  public:
    // Stores what to show; the frame actions are attached once the clip is on the
    // stage (at once when it already is).
    void init(std::string iconClass, int xin = 1, int xyd = 1, std::string name = "",
              bool withBackground = false);

  private:
    void attachFrameActions();
    void showBackground();
    void showIcon();
    void showInfo();
    void showName();

    std::string iconClass_;
    int xin_ = 1;
    int xyd_ = 1;
    std::string name_;
    bool withBackground_ = false;
    rt::Listener onStage_;
};
