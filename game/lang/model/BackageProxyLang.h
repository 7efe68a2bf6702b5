#pragma once
// Texts of the bag's model.
#include <string>

#include "Lang.h"

struct BackageProxyLang {
    // The missing upgrade materials were bought.
    ZANTOR_LANG(clbq, "材料已补齐");
    ZANTOR_TABLE(clbq)
};
