#pragma once
// Texts of the first-game introduction.
#include <string>

#include "Lang.h"

struct FirstGameMediatorLang {
    // The prologue that scrolls up before the first scene.
    ZANTOR_LANG(lang1, "朝纲废弛，奸佞当道，\n"
                       "各地官吏横征暴敛，百姓苦不堪言。\n"
                       "天灾连年，饿殍遍野，四方不宁。\n"
                       "不甘受辱的好汉纷纷啸聚山林，\n"
                       "一面义旗，即将在群山间竖起……");
};
