#pragma once
// Texts of the generals model.
#include <string>

#include "Lang.h"

struct JiangLingProxyLang {
    ZANTOR_LANG(hcbbym, "不能合成，副武将所穿戴的装备无法返回背包！背包已满，请先整理或扩容！");
    ZANTOR_TABLE(hcbbym)
};
