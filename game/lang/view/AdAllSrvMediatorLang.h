#pragma once
// Texts of the server choice (both screens).
#include <string>

#include "Lang.h"

struct AdAllSrvMediatorLang {
    ZANTOR_LANG(s_new, "新");
    ZANTOR_TABLE(s_new)
};
