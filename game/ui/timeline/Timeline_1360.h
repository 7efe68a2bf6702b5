#pragma once
// A decoration drawn in the art tool: it stands on its first frame and lets taps
// pass through it and its children.
#include "rt/Display.h"

class Timeline_1360 : public rt::MovieClip {
  public:
    Timeline_1360();
    void built();
};
