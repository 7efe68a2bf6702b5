/*
 * Collects the messages for sending generals out, healing them, withdrawing them from a garrison
 * and handling their skills. Several come in near-identical pairs that differ by outcome or cost,
 * so check which case a text describes before reusing it.
 */
#pragma once
// Texts of the generals roster: toasts and alerts of the row menus, the tab titles
// and level gates, the talent runs, the campaign-team rows and the skills tab.
#include "Lang.h"

struct JiangLingMediatorLang {
    ZANTOR_LANG(msg1, "该武将已加入出征队伍!");
    ZANTOR_LANG(msg2, "该武将已回城休整!");
    ZANTOR_LANG(msg3, "$<1>已撤防！");
    ZANTOR_LANG(msg4, "$<1>已撤防！");
    ZANTOR_LANG(msg7, "疗伤成功!");
    // Healing went through but copper ran out before full health; msg24 is the case where it
    // failed outright.
    ZANTOR_LANG(msg8, "您的铜钱不足，武将疗伤后生命值未满！");
    ZANTOR_LANG(msg9, "技能升级成功!");
    ZANTOR_LANG(msg10, "技能升级失败!");
    ZANTOR_LANG(msg11, "技能遗忘成功!");
    ZANTOR_LANG(msg12, "占领的时间必须超过30分钟才能撤退！花费$<1>银票可立即撤退，确定立即撤退？");
    ZANTOR_LANG(msg13, "所有武将");
    ZANTOR_LANG(msg14, "该功能6级后开启");
    ZANTOR_LANG(msg15, "驻防武将");
    ZANTOR_LANG(msg16, "该功能5级后开启");
    // Coloured markup with the talent in $<1> and its bonus in $<2>; msg18 is the same run without
    // a bonus, and msg19 and msg20 are their plain-text counterparts.
    ZANTOR_LANG(msg17, "<font color=\"#666666\">天赋 </font><font color=\"#331509\">$<1></font>"
                       "<font color=\"#666666\">+</font><font color=\"#9f0e0c\">$<2></font>");
    ZANTOR_LANG(msg18, "<font color=\"#666666\">天赋 </font><font color=\"#331509\">$<1></font>");
    ZANTOR_LANG(msg19, "天赋$<1>+$<2>");
    ZANTOR_LANG(msg20, "天赋$<1>");
    ZANTOR_LANG(msg21, "该武将正在驻守本城，在您的城池中可以换防！");
    ZANTOR_LANG(msg22, "出征队列已满，当前最多能带领$<1>个武将出征");
    ZANTOR_LANG(msg23, "武将生命值已满,无需疗伤!");
    ZANTOR_LANG(msg24, "您的铜钱不足，武将疗伤失败！");
    ZANTOR_LANG(msg25, "武将疗伤需花费$<1>铜钱，确定疗伤？");
    ZANTOR_LANG(msg26, "撤防将不会获得额外驻守收益，确定撤防？");
    // Here withdrawing halves the current yield, while msg26 warns only of losing the extra
    // garrison yield.
    ZANTOR_LANG(msg27, "撤防只能获得当前收益的一半，确定撤防？");
    ZANTOR_LANG(msg28, "该功能4级后开启");
    ZANTOR_LANG(msg29, "您没有技能书，占领其它人或任务有机会获得");
    ZANTOR_LANG(msg30, "遗忘$<1>需50个银票，使用将删除当前技能，您确定遗忘吗？");
    ZANTOR_LANG(msg31, "技能等级已到上限!");
    ZANTOR_LANG(msg32, "您的技能书不足，占领其它人或任务可获得!");
    ZANTOR_LANG(msg33, "铜钱不足了！");
    ZANTOR_LANG(msg35, "已到顶级");
    ZANTOR_TABLE(msg1, msg2, msg3, msg4, msg7, msg8, msg9, msg10, msg11, msg12, msg13, msg14, msg15, msg16,
                 msg17, msg18, msg19, msg20, msg21, msg22, msg23, msg24, msg25, msg26, msg27, msg28, msg29,
                 msg30, msg31, msg32, msg33, msg35)
};
