#pragma once
// Texts of the inheritance screen: the raise prices, the toast, the refusals and the
// current ratio.
#include "Lang.h"

struct JiangLingJiChengMediatorLang {
    ZANTOR_LANG(msg1, "花费$<1>元宝可提升$<2>%,确认提升?");
    ZANTOR_LANG(msg2, "继承成功");
    ZANTOR_LANG(msg3, "继承的武将等级必须高于或等于传承武将！");
    ZANTOR_LANG(msg4, "你的铜钱不够了！");
    ZANTOR_LANG(msg5, "当前继承比例  +$<1>%");
    ZANTOR_TABLE(msg1, msg2, msg3, msg4, msg5)
};
