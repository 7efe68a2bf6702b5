#pragma once
// The header's goals strip as the art tool made it: 68 frames standing on the
// first. Played, it announces a finished goal on frame 27 and waits there; played
// on, it asks for the next goal's title on frame 35 and comes to rest on frame 68,
// from where the next announcement plays through frame 1 to 27 again.
#include <string>

#include "rt/Display.h"

class ovra_cc_head_mbdh_355 : public rt::MovieClip {
  public:
    static inline const std::string OPENMBLINGJIANG = "OPENMBLINGJIANG";
    static inline const std::string FRESHMBTITLE = "FRESHMBTITLE";
    static inline const std::string MBWCKAIQIYINGDAO = "MBWCKAIQIYINGDAO";
    static constexpr int kOpenFrame = 27;
    static constexpr int kTitleFrame = 35;
    static constexpr int kLastFrame = 68;

    void built();

  private:
    void announce(const std::string& event);
};
