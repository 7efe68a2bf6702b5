#pragma once
// Texts of the training-slot model: the refused freeing and the freeing toasts.
#include <string>

#include "Lang.h"

struct WJXLProxyLang {
    ZANTOR_LANG(lang1, "银票不足,请去市场兑换");
    ZANTOR_LANG(lang2, "训练完成,银票-$<1>");
    ZANTOR_LANG(lang3, "训练完成");
    ZANTOR_TABLE(lang1, lang2, lang3)
};
