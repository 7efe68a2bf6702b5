#pragma once
// Texts of the social screen's player search.
#include <string>

#include "Lang.h"

struct FriendsListMediatorLang {
    ZANTOR_LANG(lang1, "请输入角色名");
    ZANTOR_LANG(lang2, "请输入角色ID");
    ZANTOR_LANG(lang3, "最多输入24个字符");
    ZANTOR_TABLE(lang1, lang2, lang3)
};
