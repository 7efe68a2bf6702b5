#pragma once
// Texts of the chat: the refusals of a message before it goes, the server's
// refusals, the toast of a sent message, the row headers and the name the server
// gives the player's own lines; the menu, report and block-list texts.
#include "Lang.h"

struct ChatMediatorLang {
    ZANTOR_LANG(mgxi, "您的消息中包含敏感字符，不能发表，请修改！");
    ZANTOR_LANG(ffxi, "您的消息中包含非法字符，不能发表，请修改！");
    ZANTOR_LANG(ffcg, "发送成功");
    ZANTOR_LANG(bwk, "输入内容不能为空！");
    ZANTOR_LANG(bzc, "抱歉，请不要输入不支持的字符,符号只能使用，。？！4种！");
    ZANTOR_LANG(cdxz, "输入内容最多30个汉字长度！");
    ZANTOR_LANG(fypl, "您的发言频率过高，发言间隔时间为30秒！");
    ZANTOR_LANG(cffs, "2分钟内请不要发送重复消息！");
    ZANTOR_LANG(wslwj, "私聊对象不能为空！");
    ZANTOR_LANG(self, "我");
    // Row headers: $<1> the name (a link on another player's line).
    ZANTOR_LANG(sjs, "<font color=\"#AB20A4\">[世界]</font> $<1> 说：");
    ZANTOR_LANG(sjs1, "<font color=\"#AB20A4\">[私聊]</font> 你对$<1> 说：");
    ZANTOR_LANG(sjs2, "<font color=\"#AB20A4\">[世界]</font> $<1> 说：");
    ZANTOR_LANG(sjs3, "<font color=\"#AB20A4\">[私聊]</font> $<1> 对你说：");
    // The player menu, reports and the block list.
    ZANTOR_LANG(wfyh, "该用户信息非法！");
    ZANTOR_LANG(crybpf, "此人已被您屏蔽！");
    ZANTOR_LANG(nbdfpf, "您已经被对方屏蔽！");
    ZANTOR_LANG(qdpb, "您确定要屏蔽此人？");
    ZANTOR_LANG(pbcg, "屏蔽玩家聊天成功");
    ZANTOR_LANG(qdjb, "您确定要举报此人？");
    ZANTOR_LANG(yjbgl, "您已经举报过改用户，请勿重复投诉！");
    ZANTOR_LANG(jbgpf, "您的举报频率过高，举报间隔时间为2分钟！");
    ZANTOR_LANG(jbcg, "感谢您的举报，我们将在核实后处理");
    ZANTOR_LANG(qxallpb, "您是否确定取消对所有人的屏蔽？");
    ZANTOR_LANG(qxpb, "取消屏蔽玩家聊天成功");
    ZANTOR_TABLE(mgxi, ffxi, ffcg, bwk, bzc, cdxz, fypl, cffs, wslwj, self, sjs, sjs1, sjs2, sjs3, wfyh, crybpf,
                 nbdfpf, qdpb, pbcg, qdjb, yjbgl, jbgpf, jbcg, qxallpb, qxpb)
};
