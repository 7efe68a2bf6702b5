#pragma once
// A discard toggle of the lottery: a tap flips it (while autoSelect is on) before
// any handler a screen adds later runs; it shows the frame "on" when selected and
// "off" when not. Its parts take no taps of their own.
#include "rt/Display.h"
#include "rt/Event.h"

class SelectBtn : public rt::MovieClip {
  public:
    void built();

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Whether it answers taps.
    void setEnable(bool enabled) { setMouseEnabled(enabled); }
    bool isEnable() const { return mouseEnabled(); }

    bool autoSelect = true;

  private:
    bool selected_ = false;
    rt::Listener flip_;
};
