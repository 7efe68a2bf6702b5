#pragma once
// Texts of the contested-site list.
#include "Lang.h"

struct ZhuLuListMediatorLang {
    ZANTOR_LANG(lang1, "暂无逐鹿信息");
    ZANTOR_LANG(lang2, "进行中");
    ZANTOR_TABLE(lang1, lang2)
};
