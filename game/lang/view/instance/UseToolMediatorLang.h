#pragma once
// Texts of the item picker.
#include "Lang.h"

struct UseToolMediatorLang {
    // A card's refresh tip, followed by "+" and the prosperity it adds.
    ZANTOR_LANG(sxfrd, "立即刷新\n繁荣度");
    ZANTOR_TABLE(sxfrd)
};
