#pragma once
// Texts of a resource point's detail: the kind names, what a march does, the
// withdraw and harvest answers, the plunder refusals, and the rich texts of the
// title, the holder, the guarding bandits and the march. The names in the rich
// texts are players' own and go in escaped.
#include <cstdint>
#include <string>
#include <vector>

#include "Lang.h"

struct ZydInfoMediatorLang {
    ZANTOR_LANG(s_cy, "草原");
    ZANTOR_LANG(s_lt, "农田");
    ZANTOR_LANG(s_sl, "森林");
    ZANTOR_LANG(s_sq, "山丘");
    ZANTOR_LANG(s_zz, "沼泽");
    ZANTOR_LANG(s_zl, "占领");
    ZANTOR_LANG(s_ld, "掠夺");
    ZANTOR_LANG(msg1, "撤离成功!");
    ZANTOR_LANG(msg2, "撤离失败，资源点已被$<1>占领。");
    ZANTOR_LANG(msg3, "收获成功!");
    ZANTOR_LANG(msg4, "此次收获:$<1>x$<2>。");
    ZANTOR_LANG(msg5, "此次收获未获得收益。");
    ZANTOR_LANG(msg6, "资源点已被$<1>占领无法收取收益。");
    ZANTOR_LANG(msg8, "占领时间未达到1小时，撤离将不获得收益，确定要撤离？");
    ZANTOR_LANG(msg14, "此处资源已经被掠夺过很多次，暂且放他一马吧！");
    ZANTOR_LANG(msg15, "占领8小时内是保护期，不能掠夺！");
    ZANTOR_LANG(msg16, "您的强掠令牌不足！商城可以购买！");
    ZANTOR_TABLE(s_cy, s_lt, s_sl, s_sq, s_zz, s_zl, s_ld, msg1, msg2, msg3, msg4, msg5, msg6, msg8, msg14,
                 msg15, msg16)

    // A run naming a player: the player's own colour for the player, another's else.
    static constexpr uint32_t SELF = 0xde210c;
    static constexpr uint32_t OTHER = 0x0066cc;
    static constexpr uint32_t BLACK = 0x000000;

    // The title: the owner, then the point's level and kind name.
    static std::string msg7(const Json& owner, const Json& level, const std::string& kind) {
        return Lang::getColorHtml({{owner, 0xff0000},
                                   {Json("的"), 0x331509},
                                   {Json(Lang::sprintf("$<1>级$<2>", level, kind)), 0x317502}});
    }
    // A march under way: its player, general, act and the time until it arrives.
    static std::string msg10(const Json& player, uint32_t whose, const Json& general, const std::string& act,
                             const std::string& time) {
        return Lang::getColorHtml({{player, SELF},
                                   {Json("的"), BLACK},
                                   {general, whose},
                                   {Json("正在前往进行"), BLACK},
                                   {Json(act), BLACK},
                                   {Json(Lang::sprintf(",将于$<1>后到达。", time)), BLACK}});
    }
    // An unheld point: the bandits' level and their leader.
    static std::string msg11(const Json& level, const Json& leader) {
        return Lang::getColorHtml({{Json("由"), BLACK},
                                   {level, OTHER},
                                   {Json("级草寇"), BLACK},
                                   {leader, OTHER},
                                   {Json("驻守中"), BLACK}});
    }
    // A held point: the holder, the general and how long it has been held.
    static std::string msg13(const Json& holder, uint32_t whose, const Json& general, const std::string& time) {
        return Lang::getColorHtml({{Json("由"), BLACK},
                                   {holder, whose},
                                   {Json("的"), BLACK},
                                   {general, OTHER},
                                   {Json("驻守中"), BLACK}}) +
               "<br>" +
               Lang::getColorHtml(std::vector<Lang::ColorRun>{
                   Lang::ColorRun{Json(Lang::sprintf("已持续 $<1>", time)), BLACK}});
    }
};
