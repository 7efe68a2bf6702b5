#pragma once
// Texts of the city record: a chat line for the ticker and the notices of a levy
// or a mining that came too early.
#include <string>

#include "Lang.h"

struct CityInfoProxyLang {
    // A chat line: speaker, text.
    ZANTOR_LANG(lang1, "<FONT FACE='新宋体' SIZE='14' COLOR='#ff0000'><b>$<1>说：$<2></b></FONT>");
    ZANTOR_LANG(lang2, "征收时间未到");
    ZANTOR_LANG(lang3, "未到开采时间");
    ZANTOR_LANG(lang11, "战斗数据已过期!");
    ZANTOR_TABLE(lang1, lang2, lang3, lang11)
};
