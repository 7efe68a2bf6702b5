#pragma once
// Texts of a seat's hero boards: the boards' titles, the place words, the row
// labels and the heading.
#include <string>

#include "Lang.h"

struct ZuoCiHeroListMediatorLang {
    static inline const Json tip1Arr = Json::array({"最近五名成功挑战者", "最快五名成功挑战者", "五名最低评分成功挑战者"});
    static inline const Json numTxtArr = Json::array({"一", "二", "三", "四", "五"});
    ZANTOR_LANG(place, "第$<1>名");
    ZANTOR_LANG(level, "等级:");
    ZANTOR_LANG(id, "ID:");
    ZANTOR_LANG(jw, "爵位:");
    ZANTOR_LANG(pf, "评分:");
    ZANTOR_LANG(heading, "当前榜单座次");
    ZANTOR_TABLE(place, level, id, jw, pf, heading)
};
