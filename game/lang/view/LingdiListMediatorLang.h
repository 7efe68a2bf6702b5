#pragma once
// Texts of the territory list: a locked slot's caption and its notice.
#include "Lang.h"

struct LingdiListMediatorLang {
    ZANTOR_LANG(lang1, "领地LV$<1>开启");
    ZANTOR_LANG(lang2, "领地等级达到$<1>级才开启");
    ZANTOR_TABLE(lang1, lang2)
};
