/*
 * Supplies fixed messages, without places for values, for empty fields, malformed input and two
 * kinds of success.
 */
#pragma once
// Texts of the password change screen and its phone panel.
#include <string>

#include "Lang.h"

struct AdEditPwMediatorLang {
    ZANTOR_LANG(msg1, "密码修改成功！下次登录将启用新密码，请牢记并妥善保管！");
    ZANTOR_LANG(msg2, "资料补充成功！如果您忘记了密码，请通过您输入的手机号码找回！");
    ZANTOR_LANG(msg3, "请输入账号!");
    ZANTOR_LANG(msg4, "请输入密码!");
    ZANTOR_LANG(msg5, "请输入新密码!");
    ZANTOR_LANG(msg6, "请输入确认密码!");
    ZANTOR_LANG(msg7, "两次输入的密码不统一，请重新输入！");
    // States the limits in words, 4 to 10 letters or digits, so changing the accepted length means
    // changing this text too.
    ZANTOR_LANG(msg8, "密码必须由4-10个字母或数字组成！请重新输入!");
    ZANTOR_LANG(msg9, "请您输入正确的手机号码!");
    ZANTOR_TABLE(msg1, msg2, msg3, msg4, msg5, msg6, msg7, msg8, msg9)
};
