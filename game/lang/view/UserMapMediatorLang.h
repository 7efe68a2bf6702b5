#pragma once
// Texts of the home city: the notices and questions of its buildings, menus and
// bar, the treasury's bonus line, the header badge's seat and the ticker's event
// reminders. Another player's city reads its own texts from here too.
#include <string>

#include "Lang.h"

struct UserMapMediatorLang {
    ZANTOR_LANG(tipTxt1, "您的矿山今天开采次数已用完了!");
    ZANTOR_LANG(tipTxt2, "未到开采时间");
    ZANTOR_LANG(tipTxt3, "现在征税将会上缴10%铜钱给占领者，确定继续收税？");
    ZANTOR_LANG(tipTxt4, "该建筑已达最高等级!");
    ZANTOR_LANG(tipTxt5, "您没有出征武将，请到“点将台”选择武将设为出征！");
    ZANTOR_LANG(tipTxt6, "您现在还米有武将，快去酒馆中招募一个吧!");
    ZANTOR_LANG(tipTxt8, "本次强征花费$<1>元宝，可获得$<2>铜钱，是否强征？");
    ZANTOR_LANG(tipTxt9, "此操作会跳转至意见反馈界面，是否继续？");
    ZANTOR_LANG(tipTxt10, "您确定要切换账号吗？");
    ZANTOR_LANG(tipTxt11, "您确定要退出《Brindlemoor》吗？");
    ZANTOR_LANG(tipTxt12, "驻守本城能获得额外的驻守收益，确定驻守？");
    ZANTOR_LANG(tipTxt17, "您的城池已被其它人占领！");
    ZANTOR_LANG(tipTxt18, "不能开采！背包已满，请先整理或扩容！");
    ZANTOR_LANG(tipTxt19, "您的矿山今天开采次数已用完了！");
    ZANTOR_LANG(tipTxt20, "您的玩家等级达$<1>级后才能开启");
    ZANTOR_LANG(tipTxt21, "此功能$<1>级开放");
    ZANTOR_LANG(tipTxt22, "开采次数\n$<1>/$<2>");
    ZANTOR_LANG(tipTxt23, "您有新军情");
    ZANTOR_LANG(tipTxt24, "$<1>\n后开采");
    ZANTOR_LANG(tipTxt27, "每天最多可以强征5次！");
    ZANTOR_LANG(tipTxt28, "此操作会跳转至帮助界面，是否继续？");
    ZANTOR_LANG(pf, "好汉，请留步！我们的进步來自您的支持，留下您的5星评价，可获得$<1>的奖励！");

    // Another player's city.
    ZANTOR_LANG(uoTxt2, "该玩家已不存在！");
    ZANTOR_LANG(uoTxt3, "您已被该玩家屏蔽留言！");
    ZANTOR_LANG(uoTxt4, "新添加的好友当天无法进行送礼");
    ZANTOR_LANG(uoTxt5, "确定要删除好友 $<1> 吗?");
    ZANTOR_LANG(uoTxt6, "删除好友成功!");
    ZANTOR_LANG(uoTxt12, "你下手太慢，已被挖没了！");
    ZANTOR_LANG(uoTxt13, "不能攻击低于$<1>级的玩家！");
    ZANTOR_LANG(uoTxt14, "玩家等级小于$<1>级时不能攻击别人！");
    ZANTOR_LANG(uoTxt15, "撤防只能获得当前收益的一半，确定撤防？");
    ZANTOR_LANG(uoTxt16, "占领的时间必须超过30分钟才能撤退！花费$<1>银票可立即撤退，确定立即撤退？");
    ZANTOR_LANG(uoTxt17, "您已从 $<1> 城池撤防！您获得收益 $<2> 铜钱");
    ZANTOR_LANG(uoTxt18, "您已从 $<1> 城池撤防！");
    ZANTOR_LANG(uoTxt19, "您已被驱逐出此城！");
    ZANTOR_LANG(uoTxt20, "您的城池已被其它人占领！");

    // The treasury's capacity bonus.
    ZANTOR_LANG(ykTxt1, "银库容量 +$<1>%");
    // The header badge's seat box in another player's city.
    ZANTOR_LANG(tTxt1, "第$<1>位");

    // The ticker's event reminders: the event's name, then minutes or an hour.
    ZANTOR_LANG(ggTxt1, "【群雄逐鹿】“$<1>活动”开始了");
    ZANTOR_LANG(ggTxt2, "【群雄逐鹿】“$<1>活动”将于“$<2>分钟”后结束");
    ZANTOR_LANG(ggTxt3, "【群雄逐鹿】“$<1>活动”马上就要结束了");
    ZANTOR_LANG(ggTxt4, "【群雄逐鹿】“$<1>活动”本日活动结束，明天的活动将在“$<2>:00”开始");
    ZANTOR_LANG(ggTxt5, "【群雄逐鹿】“$<1>活动”将于$<2>:00开始");

    ZANTOR_TABLE(tipTxt1, tipTxt2, tipTxt3, tipTxt4, tipTxt5, tipTxt6, tipTxt8, tipTxt9, tipTxt10, tipTxt11,
                 tipTxt12, tipTxt17, tipTxt18, tipTxt19, tipTxt20, tipTxt21, tipTxt22, tipTxt23, tipTxt24,
                 tipTxt27, tipTxt28, pf, uoTxt2, uoTxt3, uoTxt4, uoTxt5, uoTxt6, uoTxt12, uoTxt13, uoTxt14,
                 uoTxt15, uoTxt16, uoTxt17, uoTxt18, uoTxt19, uoTxt20, ykTxt1, tTxt1, ggTxt1, ggTxt2, ggTxt3,
                 ggTxt4, ggTxt5)
};
