/*
 * Words the nickname prompt and its refusals: nothing entered, longer than 12 Chinese characters
 * or 24 single ones, or characters outside the permitted set.
 */
#pragma once
// Texts of the role creation screen.
#include <string>

#include "Lang.h"

struct CreateRoleMediatorLang {
    ZANTOR_LANG(ncts1, "（不超过12个汉字或24个字符）");
    ZANTOR_LANG(ndncs, "您的昵称是：");
    ZANTOR_LANG(ncts2, "您的昵称超过了最大长度");
    ZANTOR_LANG(ncts4, "昵称只能用汉字、英文和数字!");
    ZANTOR_LANG(ncts5, "昵称只能用英文和数字!");
    ZANTOR_LANG(qsrnc, "请输入昵称!");
    ZANTOR_TABLE(ncts1, ndncs, ncts2, ncts4, ncts5, qsrnc)
};
