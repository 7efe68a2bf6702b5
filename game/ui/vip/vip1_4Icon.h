#pragma once
// A VIP level icon: frame 1 stops and hides it, every later frame shows it (frame
// level + 1 shows that level).
#include "rt/Display.h"

class vip1_4Icon : public rt::MovieClip {
  public:
    // Hooks the frames (called once built).
    void built();
};
