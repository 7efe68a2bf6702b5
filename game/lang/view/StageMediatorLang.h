#pragma once
// Texts of the stage's services: the quit question, the update notices, the
// exchange toast, the army-food toast and the shortage prompts.
#include <string>
#include <string_view>

#include "Lang.h"

struct StageMediatorLang {
    ZANTOR_LANG(tcts, "您确定要退出《Brindlemoor》吗？");
    ZANTOR_LANG(gxwb, "更新完毕，请点击确定开始游戏。");
    ZANTOR_LANG(gxsb, "更新失败，请与客服人员联系。");
    ZANTOR_LANG(dhcg, "兑换成功");
    ZANTOR_LANG(ypbz, "银票不足，花元宝可购买银票！");
    ZANTOR_LANG(jl, "军粮");
    ZANTOR_TABLE(tcts, gxwb, gxsb, dhcg, ypbz, jl)

    // The amounts come as text (the plain decimal form of the numbers).
    static std::string czts(std::string_view need, std::string_view have) {
        return join("您需要消耗", need, "元宝，目前您有", have, "元宝，请先充值？");
    }
    static std::string ypts(std::string_view need, std::string_view have) {
        return join("您需要消耗", need, "银票，目前您有", have, "银票，市场可以兑换！");
    }
    static std::string tqts(std::string_view need, std::string_view have) {
        return join("铜钱不足，您需要消耗", need, "铜钱，目前您有", have,
                    "铜钱。市场征税或者收取驻守收益可以获得铜钱！");
    }

  private:
    static std::string join(std::string_view a, std::string_view need, std::string_view b,
                            std::string_view have, std::string_view c) {
        std::string out;
        out.append(a).append(need).append(b).append(have).append(c);
        return out;
    }
};
