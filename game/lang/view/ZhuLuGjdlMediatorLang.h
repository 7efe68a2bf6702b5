#pragma once
// Texts of every army marching to a contested site.
#include "Lang.h"

struct ZhuLuGjdlMediatorLang {
    // A row as HTML: the sending player, then the general.
    ZANTOR_LANG(lang1, "<font color='#2F7CC7'>$<1></font><font color='#331509'>派遣的</font><font "
                       "color='#990000'>$<2></font>");
    ZANTOR_TABLE(lang1)
};
