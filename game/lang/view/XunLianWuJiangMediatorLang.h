#pragma once
// Texts of the training grounds: the slot labels, the speed-up and the slot
// purchase with their checks and confirmations.
#include <string>

#include "Lang.h"

struct XunLianWuJiangMediatorLang {
    ZANTOR_LANG(lang2, "元宝x$<1>");
    ZANTOR_LANG(lang3, "VIP$<1>可购买");
    ZANTOR_LANG(lang4, "训练完成");
    ZANTOR_LANG(lang5, "$<1>结束");
    ZANTOR_LANG(lang6, "此功能5级开放!");
    ZANTOR_LANG(lang7, "加速训练可以使训练位空闲出来，以便进行下一次训练，这需要花费$<1>银票，您确定吗？");
    ZANTOR_LANG(lang8, "您需要成为VIP$<1>才能获得开通此训练位的资格！");
    ZANTOR_LANG(lang9, "花费$<1>元宝可永久获得此训练位，确定购买？");
    ZANTOR_TABLE(lang2, lang3, lang4, lang5, lang6, lang7, lang8, lang9)
};
