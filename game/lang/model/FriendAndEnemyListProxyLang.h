/*
 * Pairs short keys with messages for the player, where $<1>, $<2> and so on mark the places of
 * supplied values, so each sentence fixes the order of its own values.
 */
#pragma once
// Texts of the social lists' model: the player search's refusals, the gift box,
// robbing, friend and gift requests.
#include <string>

#include "Lang.h"

struct FriendAndEnemyListProxyLang {
    ZANTOR_LANG(sssr, "请输入角色名或ID号！");
    ZANTOR_LANG(srcw, "不能搜索自己的ID和角色名！");
    ZANTOR_LANG(wzd1, "此角色昵称不存在！");
    ZANTOR_LANG(wzd2, "此角色ID不存在！");
    ZANTOR_LANG(hdtq, "恭喜您获得$<1>铜钱\n手气不错，明天再来吧！");
    ZANTOR_LANG(hdjl, "恭喜您获得$<1>军粮\n手气不错，明天再来吧！");
    // Item first, count second; gxdj below takes the count first.
    ZANTOR_LANG(hddj, "恭喜您获得$<1>$<2>个\n手气不错，明天再来吧！");
    ZANTOR_LANG(bbym, "不能开启，背包已满，请先整理或扩容！");
    ZANTOR_LANG(bxkw, "您今天开宝箱次数已用完，请明天再来！");
    // Takes a VIP level, the extra openings it brings, the ingots still to pay and the level they
    // reach.
    ZANTOR_LANG(bxkw2, "您今天开宝箱次数已用完，成为VIP$<1>可再开启$<2>次，您再充值$<3>元宝可成为VIP$<4>");
    ZANTOR_LANG(gxdj, "恭喜您打劫到$<1>个$<2>");
    ZANTOR_LANG(xstm, "你下手太慢，已被人捷足先登了");
    ZANTOR_LANG(qlbb, "不能打劫！背包已满，请先整理或扩容！");
    ZANTOR_LANG(hydsx, "您的好友数量已经达到上限");
    ZANTOR_LANG(hydsx2, "您的好友数量已经达到上限，请充值VIP$<1>增加好友上限！");
    ZANTOR_LANG(fyq, "邀请已发出，请等待好友的回应");
    ZANTOR_LANG(syyq, "已发送索要邀请");
    ZANTOR_TABLE(sssr, srcw, wzd1, wzd2, hdtq, hdjl, hddj, bbym, bxkw, bxkw2, gxdj, xstm, qlbb, hydsx, hydsx2, fyq, syyq)
};
