/*
 * Holds fixed login messages; msg1 and msg2 read the same but are separate keys, so rewording one
 * leaves the other.
 */
#pragma once
// Texts of the account login screen.
#include <string>

#include "Lang.h"

struct AdLoginMediatorLang {
    ZANTOR_LANG(msg1, "账号或密码不正确，请重新输入！");
    ZANTOR_LANG(msg2, "账号或密码不正确，请重新输入！");
    ZANTOR_LANG(msg3, "请输入账号!");
    ZANTOR_LANG(msg4, "请输入密码!");
    ZANTOR_LANG(msg5, "您确定要退出《Brindlemoor》吗？");
    ZANTOR_TABLE(msg1, msg2, msg3, msg4, msg5)
};
