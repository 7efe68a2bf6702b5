#pragma once
// A chapter marker of the chapter map: flag `qi`, ring `quan` and label `zi` show
// whether the chapter is cleared, current or unplayed. An unplayed marker takes no
// tap on its own surface, but taps on its parts still reach it.
#include <string>

#include "rt/Display.h"
#include "rt/Value.h"

class DaGuan : public rt::MovieClip {
  public:
    static constexpr int Stat_yida = 1;    // cleared
    static constexpr int Stat_zhengda = 2; // current
    static constexpr int Stat_weida = 3;   // unplayed

    // The chapters' names by chapter number (entry c - 1).
    static const rt::Json& GUAN;
    // Chapter c's name, or "" outside 1 to 8.
    static std::string guanName(int chapter);

    int status() const { return status_; }
    void setStatus(int value);

  private:
    int status_ = 0;
};
