#pragma once
// The portrait of a campaign-team row: a portrait with a highlight `mc_frame`,
// hidden when the clip first shows.
#include "ui/wujiang/WujiangTouxiang.h"

class ChuZhengTouXiang : public WujiangTouxiang {
  public:
    void built();
};
