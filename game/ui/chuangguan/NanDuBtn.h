#pragma once
// A difficulty button of the difficulty pop-up: its status is the label of the
// frame it shows, open, closed or chosen.
#include <string>

#include "rt/Display.h"

class NanDuBtn : public rt::MovieClip {
  public:
    static inline const std::string STAT_ON = "on";
    static inline const std::string STAT_OFF = "off";
    static inline const std::string STAT_CUR = "cur";

    void built() { gotoAndStop(1); }

    const std::string& status() const { return status_; }
    void setStatus(const std::string& value);

  private:
    std::string status_;
};
