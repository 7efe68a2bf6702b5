#pragma once
// Texts of the bag's commands: the expansion's and the use's refusals, and the
// material top-up's toast.
#include "Lang.h"

struct BackageProxyLang {
    ZANTOR_LANG(bbym, "您的背包已达最大容量，不能再扩容了！");
    ZANTOR_LANG(mykbdj, "您没有扩包道具，先去商店购买吧！");
    ZANTOR_LANG(clybq, "材料已补齐");
    ZANTOR_TABLE(bbym, mykbdj, clybq)
};
