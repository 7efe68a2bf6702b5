#pragma once
// Texts of the general detail screen: the level gate of the slots, the seasoning
// and fusion refusals, dismissal and extraction with the code window, and the
// skill menu and windows.
#include "Lang.h"

struct JiangLingInfoMediatorLang {
    ZANTOR_LANG(msg1, "该功能4级后开启");
    ZANTOR_LANG(msg2, "当前军阶下最多历练10次。合成提升军阶可增加历练次数！");
    ZANTOR_LANG(msg3, "下次历练需要武将达到$<1>级!");
    ZANTOR_LANG(msg4, "加速历练需要花费$<1>银票，确定加速？");
    ZANTOR_LANG(msg5, "白色和绿色武将不能作为主武将合成！");
    ZANTOR_LANG(msg6, "该武将已为顶级武将，不可再合成了！");
    ZANTOR_LANG(msg7, "该武将正在出征，不能解雇！");
    ZANTOR_LANG(msg8, "该武将正在进行资源战，不能解雇！");
    ZANTOR_LANG(msg9, "该武将正在驻防，不能解雇！");
    ZANTOR_LANG(msg10, "武将解雇后不能再恢复，确定解雇？");
    ZANTOR_LANG(msg11, "该武将正在出征，不能提取！");
    ZANTOR_LANG(msg12, "该武将正在进行资源战，不能提取！");
    ZANTOR_LANG(msg13, "该武将正在驻防，不能提取！");
    ZANTOR_LANG(msg14, "提取武魂后获得的武魂可以用于培养,但武将消失,是否提取？");
    ZANTOR_LANG(msg15, "验证码输入错误。");
    ZANTOR_LANG(msg16, "该武将已被解雇，其穿戴的装备已返回背包中！");
    ZANTOR_LANG(msg17, "该武将已被解雇!");
    ZANTOR_LANG(msg18, "您没有技能书，占领其它人或任务有机会获得");
    ZANTOR_LANG(msg19, "遗忘$<1>需50个银票，使用将删除当前技能，您确定遗忘吗？");
    ZANTOR_LANG(msg20, "技能等级已到上限!");
    ZANTOR_LANG(msg21, "您的技能书不足，占领其它人或任务可获得!");
    ZANTOR_LANG(msg22, "铜钱不足了！");
    ZANTOR_LANG(msg23, "技能升级成功!");
    ZANTOR_LANG(msg24, "技能升级失败!");
    ZANTOR_LANG(msg25, "技能遗忘成功!");
    ZANTOR_LANG(msg26, "已到顶级");
    ZANTOR_LANG(msg27, "元宝不足，请先充值！");
    // The kinds of skill: by turns (skills 16 and 17) or by chance.
    ZANTOR_LANG(hhsjn, "回合式技能");
    ZANTOR_LANG(cfsjn, "触发式技能");
    ZANTOR_TABLE(msg1, msg2, msg3, msg4, msg5, msg6, msg7, msg8, msg9, msg10, msg11, msg12, msg13, msg14,
                 msg15, msg16, msg17, msg18, msg19, msg20, msg21, msg22, msg23, msg24, msg25, msg26, msg27,
                 hhsjn, cfsjn)
};
