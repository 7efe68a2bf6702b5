#pragma once
// Texts of the tavern: the refresh and hire toasts, the hire confirmations and
// refusals, the empty notices and the prosperity stage hints.
#include <string>

#include "Lang.h"

struct JiangLingJiuGuanMediatorLang {
    ZANTOR_LANG(sxcg, "刷新成功");
    ZANTOR_LANG(fdjy, "刷新成功\n繁荣度+1");
    ZANTOR_LANG(fdjw, "刷新成功\n繁荣度+5");
    ZANTOR_LANG(zmcg, "招募成功");
    ZANTOR_LANG(zmjs, "招募他人的$<1>武将，需要缴纳$<2>银票猎头税，您确认招募并且上缴猎头税吗？");
    ZANTOR_LANG(zmdj, "您需要达到20级才能招募其他玩家的$<1>武将。");
    ZANTOR_LANG(zmdj2, "您需要达到40级才能招募其他玩家的$<1>武将。");
    ZANTOR_LANG(mwjk, "您还没有武将卡哦！听说某个城市的恶霸那里有机会掉落...");
    ZANTOR_LANG(wwj, "该酒馆无武将入驻");
    ZANTOR_LANG(xsx, "暂无可招募将，点击\"刷新\"按钮可立即刷新武将列表!");
    ZANTOR_LANG(jzj, "玩家等级达到20级后可以进入紫色阶段");
    ZANTOR_LANG(jcj, "玩家等级达到35级后可以进入橙色阶段");
    ZANTOR_LANG(tqbg, "您的铜钱不够了");
    ZANTOR_LANG(qdzm, "您确定招募$<1>武将$<2>?");
    ZANTOR_LANG(sjzm, "升级点将台就能招募更多武将！");
    ZANTOR_LANG(zmxz, "您的武将数量已达到最大！");
    ZANTOR_LANG(zmdjxz, "您的等级小于10级，不能招募别人的武将！");
    ZANTOR_LANG(zmjlxz, "不能招募10级以下玩家的武将！");
    ZANTOR_LANG(bhxz, "该酒馆的武将正在保护期内，过会再来吧！");
    ZANTOR_TABLE(sxcg, fdjy, fdjw, zmcg, zmjs, zmdj, zmdj2, mwjk, wwj, xsx, jzj, jcj, tqbg, qdzm, sjzm, zmxz,
                 zmdjxz, zmjlxz, bhxz)
};
