#pragma once
// Texts of the arena's main screen: the milestone and waiting-reward lines, the
// battle log's ages and kinds, and the notices of its buttons.
#include <string>
#include <vector>

#include "Lang.h"

struct LeitaiMainMediatorLang {
    ZANTOR_LANG(ym, "已满");
    ZANTOR_LANG(lqtxt1, "再打$<1>场领取$<2>点声望和$<3>个玄铁");
    ZANTOR_LANG(lqtxt2, "您可以领取$<1>点声望和$<2>个玄铁");
    ZANTOR_LANG(lqtxt4, "您可以领取$<1>个玄铁");
    ZANTOR_LANG(timeTxt11, "$<1>小时");
    ZANTOR_LANG(timeTxt12, "$<1>分钟");
    ZANTOR_LANG(timeTxt13, "$<1>秒");
    ZANTOR_LANG(tipTxt1, "您今天所有挑战次数已全部用完！");
    ZANTOR_LANG(tipTxt3, "擂台正在报名中");
    ZANTOR_LANG(tipTxt4, "您今天增加次数的机会已用完，每天最多有4次补充机会！");
    ZANTOR_LANG(tipTxt5, "花费$<1>元宝可增加10次打擂场次，确定增加？");
    ZANTOR_LANG(tipTxt6, "恭喜您的爵位提升至$<1>,您所有的武将属性均提升$<2>%");
    ZANTOR_TABLE(ym, lqtxt1, lqtxt2, lqtxt4, timeTxt11, timeTxt12, timeTxt13, tipTxt1, tipTxt3, tipTxt4, tipTxt5,
                 tipTxt6)

    // Coloured runs: "$<1>" the name of the other player, "$<2>" the points.
    struct Run {
        const char* text;
        uint32_t color;
    };
    static inline const Run dtTime{"$<1>前", 0xFF0000};
    static inline const std::vector<Run> dtType1{
        {"  你挑战了", 0x390000}, {"$<1>", 0x009A00}, {"，胜利了！积分", 0x390000}, {"+$<2>", 0xCC0000}, {"!", 0x390000}};
    static inline const std::vector<Run> dtType2{
        {"  你挑战了", 0x390000}, {"$<1>", 0x009A00}, {"，失败了！积分", 0x390000}, {"+$<2>", 0xCC0000}, {"!", 0x390000}};
    static inline const std::vector<Run> dtType3{{"$<1>", 0x009A00}, {"  挑战了你，你胜利了!", 0x390000}};
    static inline const std::vector<Run> dtType4{{"$<1>", 0x009A00}, {"  挑战了你，你失败了!", 0x390000}};
};
