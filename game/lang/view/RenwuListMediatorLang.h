#pragma once
// Texts of the quest board, its events tab and its contest tab.
#include "Lang.h"

struct RenwuListMediatorLang {
    ZANTOR_LANG(lang1, "暂无逐鹿信息");
    ZANTOR_LANG(lang3, "今天任务都做完了！");
    ZANTOR_LANG(lang4, "暂无活动，敬请期待");
    ZANTOR_LANG(lang5, "花费$<1>银票刷新任务，确定刷新？");
    ZANTOR_LANG(lang6, "花费$<1>元宝可立即完成？");
    ZANTOR_LANG(lang7, "您需要消耗$<1>元宝，目前您有$<2>元宝，请先充值？");
    ZANTOR_TABLE(lang1, lang3, lang4, lang5, lang6, lang7)
};
