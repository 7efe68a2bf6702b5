#pragma once
// Texts of the gift screen: the toasts after an ask and after a gift.
#include "Lang.h"

struct GiftOperationMediatorLang {
    ZANTOR_LANG(lang3, "已向对方索要礼物");
    ZANTOR_LANG(lang4, "已向对方赠送礼物");
    ZANTOR_TABLE(lang3, lang4)
};
