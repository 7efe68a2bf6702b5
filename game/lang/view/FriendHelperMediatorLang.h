#pragma once
// Texts of the friend helper: the refusal toasts by row, the accept toasts and the
// full bag.
#include "Lang.h"

struct FriendHelperMediatorLang {
    ZANTOR_LANG(msg1, "已取消所有回赠");
    ZANTOR_LANG(msg2, "已取消所有索取请求");
    ZANTOR_LANG(msg3, "已取消所有历练请求");
    ZANTOR_LANG(msg4, "已拒绝所有好友请求");
    ZANTOR_LANG(msg5, "已领取所有礼物!");
    ZANTOR_LANG(msg6, "不能领取！背包已满，请先整理或扩容！");
    ZANTOR_LANG(msg7, "已接受所有好友邀请!");
    ZANTOR_LANG(msg8, "已向所有送礼的朋友回赠礼物!");
    ZANTOR_LANG(msg9, "已帮助所有需要历练的朋友!");
    ZANTOR_LANG(msg10, "已向索取礼物的朋友赠送礼物!");
    ZANTOR_TABLE(msg1, msg2, msg3, msg4, msg5, msg6, msg7, msg8, msg9, msg10)
};
