#pragma once
// Texts of the hire announcement.
#include <string>

#include "Lang.h"

struct ZhaoJiangEffectLang {
    // $<1> the colour name, $<2> the stars.
    ZANTOR_LANG(info, "$<1>武将  $<2>星");
    ZANTOR_TABLE(info)
};
