#pragma once
// Texts of the social lists' model: the player search's refusals.
#include <string>

#include "Lang.h"

struct FriendAndEnemyListProxyLang {
    ZANTOR_LANG(sssr, "请输入角色名或ID号！");
    ZANTOR_LANG(srcw, "不能搜索自己的ID和角色名！");
    ZANTOR_LANG(wzd1, "此角色昵称不存在！");
    ZANTOR_LANG(wzd2, "此角色ID不存在！");
    ZANTOR_TABLE(sssr, srcw, wzd1, wzd2)
};
