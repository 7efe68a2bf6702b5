#pragma once
// Texts of a city's message board: refusals of a message or reply, the names over
// a message, the day line, the text checks and the unblock toasts.
#include <string>

#include "Lang.h"

struct LiuyanMediatorLang {
    ZANTOR_LANG(lang1, "您的留言中包含敏感字符，不能发表，请修改！");
    ZANTOR_LANG(lang2, "您的留言中包含非法字符，不能发表，请修改！");
    ZANTOR_LANG(lang3, "自己说：");
    ZANTOR_LANG(lang4, "$<1>说：");
    ZANTOR_LANG(lang5, "今天");
    ZANTOR_LANG(lang6, "$<1>天前");
    ZANTOR_LANG(lang7, "请输入内容！");
    ZANTOR_LANG(lang8, "抱歉，请不要输入不支持的字符,符号只能使用，。？！4种！！");
    ZANTOR_LANG(lang9, "内容不能超过60个字符！");
    ZANTOR_LANG(lang10, "已取消对此人的屏蔽！");
    ZANTOR_LANG(lang11, "已取消所有留言屏蔽！");
    ZANTOR_LANG(lang12, "您已经被该玩家屏蔽留言！");
    ZANTOR_LANG(lang13, "您的回复中包含敏感字符，不能发表，请修改！");
    ZANTOR_LANG(lang14, "您的回复中包含非法字符，不能发表，请修改！");
    ZANTOR_TABLE(lang1, lang2, lang3, lang4, lang5, lang6, lang7, lang8, lang9, lang10, lang11, lang12, lang13,
                 lang14)
};
