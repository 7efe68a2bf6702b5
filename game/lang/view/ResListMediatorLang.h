#pragma once
// Texts of the resource-point list: the refresh question and toast, the caption and
// the notice of a locked territory slot.
#include "Lang.h"

struct ResListMediatorLang {
    ZANTOR_LANG(sxcg, "资源点已刷新!");
    ZANTOR_LANG(ljsx, "花费5元宝可立即刷新资源点，确定刷新？");
    ZANTOR_LANG(sdkq, "领地LV$<1>开启");
    ZANTOR_LANG(sdts, "领地等级达到$<1>级才开启");
    ZANTOR_TABLE(sxcg, ljsx, sdkq, sdts)
};
