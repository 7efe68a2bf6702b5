#pragma once
// Texts of the login model.
#include <string>

#include "Lang.h"

struct LoginProxyLang {
    ZANTOR_LANG(sdkLoginFail, "SDK身份验证失败，请重新登录！");
    ZANTOR_TABLE(sdkLoginFail)
};
