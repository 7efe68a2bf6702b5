#pragma once
// Texts of the password recovery screen.
#include <string>
#include <string_view>

#include "Lang.h"

struct AdFindPwMediatorLang {
    ZANTOR_LANG(msg1, "验证码将以短信的方式发送到您的收件箱，每天只能使用一次，发送短信完全免费！");
    ZANTOR_LANG(msg3, "密码修改成功！下次登录将启用新密码，请牢记并妥善保管！");
    ZANTOR_LANG(msg4, "请输入账号!");
    ZANTOR_LANG(msg5, "请输入验证码!");
    ZANTOR_LANG(msg6, "请输入新密码!");
    ZANTOR_LANG(msg7, "请输入确认密码!");
    ZANTOR_LANG(msg8, "两次输入的密码不统一，请重新输入！");
    ZANTOR_LANG(msg9, "密码必须由4-10个字母或数字组成！请重新输入!");
    ZANTOR_LANG(msg10, "请输入账号!");
    ZANTOR_TABLE(msg1, msg3, msg4, msg5, msg6, msg7, msg8, msg9, msg10)

    // No phone is bound to the account: the customer service's number to call.
    static std::string msg2(std::string_view servicePhone) {
        std::string out = "该账号没有绑定手机号码，请联系客服！客服电话";
        out.append(servicePhone).append("！");
        return out;
    }
};
