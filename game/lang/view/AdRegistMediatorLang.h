/*
 * Supplies the notices for a registration form: a missing account, password or confirmation,
 * mismatched passwords, the 4 to 10 letters-or-digits rule, a malformed phone number, and an
 * account already taken.
 */
#pragma once
// Texts of the registration screen.
#include <string>

#include "Lang.h"

struct AdRegistMediatorLang {
    ZANTOR_LANG(msg1, "该帐户已经存在!");
    ZANTOR_LANG(msg2, "请输入账号!");
    ZANTOR_LANG(msg3, "请输入密码!");
    ZANTOR_LANG(msg4, "请输入确认密码!");
    ZANTOR_LANG(msg5, "账号必须由4-10个字母或数字组成！请重新输入!");
    ZANTOR_LANG(msg6, "两次输入的密码不统一，请重新输入！");
    ZANTOR_LANG(msg7, "密码必须由4-10个字母或数字组成！请重新输入!");
    ZANTOR_LANG(msg8, "手机号码格式错误!");
    ZANTOR_TABLE(msg1, msg2, msg3, msg4, msg5, msg6, msg7, msg8)
};
