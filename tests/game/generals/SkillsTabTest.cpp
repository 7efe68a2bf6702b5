// The skills tab: the two skill slots of each general, the skill menu, the upgrade
// window with its checks and its pay toggle, learning from a book through the item
// picker, forgetting, and the information window.
#include "game/generals/RosterFixture.h"
#include <map>

#include "model/UserInfoProxy.h"
#include "ui/wujiang/SkillIcon.h"

using rt::Json;

// Each test starts with the roster already open on the skills tab, with two generals. Rows are
// counted from 0 and skill slots from 1, in the paths as in the helpers.
class SkillsTabTest : public RosterFixture {
  protected:
    void SetUp() override {
        // The base has to run first: it boots the stage and fetches the model that roster() fills.
        // The generals then go in before the screen opens, which draws them from the model.
        RosterFixture::SetUp();
        heard = listen({GameFacade::YB_BZ, GameFacade::CAOZUO_OK}, "SkillLog");
        // General 1 has a skill of level 6, one step below the top, and a free second slot.
        // General 2 has one at the top level 7 and another at level 2.
        roster(
            {general(
                 1,
                 {{"jniid1", "jn_huogong"}, {"jnid1", 5}, {"jndj1", 6}, {"jnmc1", "火攻"}, {"jniid2", ""}}),
             general(2, {{"jniid1", "jn_jushou"},
                         {"jnid1", 16},
                         {"jndj1", 7},
                         {"jnmc1", "据守"},
                         {"jniid2", "jn_leiji"},
                         {"jnid2", 9},
                         {"jndj2", 2},
                         {"jnmc2", "雷击"}})});
        JiangLingMediator::needSyn = false;
        open();
        tap("r.jianglingmc.tab_jn");
    }
    static std::string icon(int row, int slot) {
        return "r.jianglingmc.jinengListMc.row_" + std::to_string(row) + ".skill" + std::to_string(slot);
    }
    // The row and slot must exist and hold a SkillIcon, since the result is dereferenced
    // unchecked. Ask again after each reply instead of keeping the reference, as the list may have
    // been drawn anew.
    SkillIcon& skill(int row, int slot) const { return *dynamic_cast<SkillIcon*>(need(icon(row, slot))); }
    // The digits of the success rate, as text.
    std::string rate() const {
        // With the window closed nothing is found, the cast of null stays null, and the rate reads
        // as empty.
        auto* digits = dynamic_cast<rt::DisplayObjectContainer*>(find("r.jianglingmc.skillUpWin.rateDigits"));
        if (!digits) return "";
        // Sorting by x gives the reading order whatever order the children were added in. The
        // first letter of each label is cut off, so f3 reads as 3.
        std::map<double, std::string> byX;
        for (const auto& d : digits->children())
            byX[d->x()] = std::dynamic_pointer_cast<rt::MovieClip>(d)->currentLabel().substr(1);
        std::string out;
        for (const auto& [x, c] : byX)
            out += c;
        return out;
    }
    // By default the books just suffice, 2 of 2, and 500 copper is within the 1000 held. A test
    // spoils one value through extra to reach one particular refusal.
    static Json upgradeInfo(Json extra) {
        Json r{{"status", 0}, {"cgl", 0.35}, {"jnmc", "火攻"}, {"sm", "伤害提升"}, {"dqsl", 2},
               {"yqsl", 2},   {"yqtq", 500}, {"yqyb", 50},     {"dqjl", 20},       {"xjjl", 25}};
        r.update(extra);
        return r;
    }
    // Always takes the first slot of the row. The window appears with the reply, so nothing in it
    // can be read before that.
    void openUpgrade(int row, Json extra = Json::object()) {
        tap(icon(row, 1));
        tap("r.jianglingmc.Menu6.btn_sj");
        reply(upgradeInfo(std::move(extra)));
    }

    std::shared_ptr<NotificationLog> heard;
};

TEST_F(SkillsTabTest, SlotsShowTheSkillsAndAnEmptySlotAsksForABook) {
    EXPECT_EQ(skill(0, 1).skillId(), "jn_huogong");
    EXPECT_EQ(skill(0, 1).skillLv(), 6);
    EXPECT_EQ(textOf("r.jianglingmc.jinengListMc.row_0.txt_jn1"), "火攻");
    EXPECT_EQ(skill(0, 2).skillId(), "");
    EXPECT_EQ(textOf("r.jianglingmc.jinengListMc.row_0.txt_jn2"), "");
    // The old position is noted because row taps on other tabs do move curIndex, while this one
    // must not.
    const int before = model->curIndex;
    tap("r.jianglingmc.jinengListMc.row_1");
    EXPECT_EQ(frameOf("r.jianglingmc.jinengListMc.row_1.mc_bg"), 2);
    EXPECT_EQ(model->curIndex, before) << "a row tap here selects without moving curIndex";

    tap(icon(0, 2));
    EXPECT_EQ(lastAlertMsg(), Lang_::msg29);
    closeAlert();
    EXPECT_EQ(frameOf("r.jianglingmc.jinengListMc.row_0.mc_bg"), 2) << "the icon's row is selected";

    // With a book in the bag, the picker offers it; choosing it teaches the skill.
    facade().retrieve<BackageProxy>()->setList(rt::Json::array({skillBook()}));
    tap(icon(0, 2));
    ASSERT_TRUE(find("p.usetool"));
    tap("p.usetool.slot0");
    // The book is sent by its item id 301 and not by its bag entry 77. Neither jnid nor hyb goes
    // along, as those belong to an upgrade.
    expectRequest({"tools", "jns", {{"gid", "1"}, {"djid", "301"}}, {"jnid", "hyb"}});
    reply({{"status", 0},
           {"gid", 1},
           {"newjn", 2},
           {"jniid1", "jn_huogong"},
           {"jnid1", 5},
           {"jndj1", 6},
           {"mc1", "火攻"},
           {"jniid2", "jn_shuigong"},
           {"jnid2", 8},
           {"jndj2", 1},
           {"mc2", "水攻"},
           {"sm2", "水淹七军"}});
    // The reply's newjn is 2, so the window takes its name, text and icon from the fields ending
    // in 2.
    EXPECT_EQ(textOf("r.jianglingmc.skokmc.txt_jnmc"), "水攻");
    EXPECT_EQ(textOf("r.jianglingmc.skokmc.txt_jnsm"), "水淹七军");
    EXPECT_EQ(dynamic_cast<SkillIcon*>(need("r.jianglingmc.skokmc.skill"))->skillId(), "jn_shuigong");
    EXPECT_EQ(skill(0, 2).skillId(), "jn_shuigong") << "the list is drawn again";
    tap("r.jianglingmc.skokmc.btn_qd");
    EXPECT_FALSE(find("r.jianglingmc.skokmc"));
}

TEST_F(SkillsTabTest, TheUpgradeWindowChecksBooksCopperAndIngots) {
    userInfo()->yb = 20;
    userInfo()->tq = 1000;
    // In floating point 0.29 times 100 falls just short of 29, so cutting off the fraction would
    // draw 28.
    openUpgrade(0, {{"cgl", 0.29}});
    EXPECT_EQ(rate(), "29%") << "a rate of 0.29 draws as 29, never 28.999...";
    EXPECT_EQ(textOf("r.jianglingmc.skillUpWin.txt_jdj"), "6");
    EXPECT_EQ(textOf("r.jianglingmc.skillUpWin.txt_jdj_a"), "7");
    EXPECT_TRUE(shown("r.jianglingmc.skillUpWin.mc_cfjl"));
    EXPECT_EQ(textOf("r.jianglingmc.skillUpWin.mc_cfjl.txt_jjl"), "20%");
    EXPECT_EQ(frameOf("r.jianglingmc.skillUpWin.mc_book"), 2);
    tap("r.jianglingmc.skillUpWin.btn_fh");

    openUpgrade(0);
    EXPECT_EQ(rate(), "35%");
    // Choosing to pay makes success certain, and a second tap brings back the rate from the reply.
    tap("r.jianglingmc.skillUpWin.mc_sfyb");
    EXPECT_EQ(rate(), "100%");
    EXPECT_EQ(frameOf("r.jianglingmc.skillUpWin.mc_sfyb"), 2);
    tap("r.jianglingmc.skillUpWin.mc_sfyb");
    EXPECT_EQ(rate(), "35%");

    // Paying with too few ingots: the shortage prompt with what is missing.
    tap("r.jianglingmc.skillUpWin.mc_sfyb");
    // Counting requests shows that the shortage is found before anything is sent. The prompt
    // carries 30, the price of 50 less the 20 held.
    const size_t sent = http().requests().size();
    tap("r.jianglingmc.skillUpWin.btn_sj");
    EXPECT_EQ(http().requests().size(), sent);
    ASSERT_TRUE(heard->heard(GameFacade::YB_BZ));
    EXPECT_EQ(heard->log.back().body, 30);
    closeAlert();
    // Payment is switched off again, so hyb must be missing. The task is the same as for learning,
    // but here jnid names the skill and djid is left out.
    tap("r.jianglingmc.skillUpWin.mc_sfyb");
    tap("r.jianglingmc.skillUpWin.btn_sj");
    expectRequest({"tools", "jns", {{"gid", "1"}, {"jnid", "5"}}, {"hyb", "djid"}});
    EXPECT_FALSE(find("r.jianglingmc.skillUpWin")) << "the window closes";
    // Status 1001 here is an attempt that did not succeed, told by a toast. Status 1021 further
    // down is a refusal, and its own message goes into an alert.
    reply({{"status", 1001}});
    EXPECT_EQ(lastToast(), Lang_::msg10);

    struct Short {
        Json extra;
        std::string msg;
    };
    // One book of the two needed gives msg32. A price of 5000 against 1000 copper gives msg33.
    for (const Short& s : {Short{{{"dqsl", 1}}, Lang_::msg32}, Short{{{"yqtq", 5000}}, Lang_::msg33}}) {
        openUpgrade(0, s.extra);
        tap("r.jianglingmc.skillUpWin.btn_sj");
        EXPECT_EQ(lastAlertMsg(), s.msg);
        closeAlert();
        EXPECT_TRUE(find("r.jianglingmc.skillUpWin")) << "the window stays";
        tap("r.jianglingmc.skillUpWin.btn_fh");
    }

    openUpgrade(0);
    tap("r.jianglingmc.skillUpWin.btn_sj");
    reply({{"status", 1021}, {"message", "技能书不足"}});
    EXPECT_EQ(lastAlertMsg(), "技能书不足");
    closeAlert();
    openUpgrade(0);
    tap("r.jianglingmc.skillUpWin.btn_sj");
    // newjn is 0 since no slot was newly filled. The new level arrives in jndj1 and shows on the
    // icon.
    reply({{"status", 0},
           {"gid", 1},
           {"newjn", 0},
           {"jniid1", "jn_huogong"},
           {"jnid1", 5},
           {"jndj1", 7},
           {"mc1", "火攻"}});
    EXPECT_EQ(lastToast(), Lang_::msg9);
    EXPECT_EQ(skill(0, 1).skillLv(), 7);
}

TEST_F(SkillsTabTest, TopLevelRoundSkillsForgettingAndInformation) {
    // A level-7 skill cannot go higher; skill 16 is one of turns.
    tap(icon(1, 1));
    // The top level is refused at the menu, before any upgrade window opens.
    tap("r.jianglingmc.Menu6.btn_sj");
    EXPECT_EQ(lastAlertMsg(), Lang_::msg31);
    closeAlert();
    tap(icon(1, 1));
    tap("r.jianglingmc.Menu6.btn_ck");
    expectRequest({"city", "ckjnxx", {{"jndj", "7"}, {"jnid", "16"}}});
    reply({{"status", 0}, {"jnms", "每回合回复生命"}, {"dqxg", "回复10%"}, {"xjxg", "回复12%"}});
    EXPECT_EQ(textOf("r.jianglingmc.jiNengInfoWin.txt_type"), "回合式技能");
    EXPECT_EQ(textOf("r.jianglingmc.jiNengInfoWin.txt_jnmc"), "据守");
    // At level 7 the next level's effect is replaced by msg35, even though the reply carries one.
    // The level 2 skill below shows the reply's text as it came.
    EXPECT_EQ(textOf("r.jianglingmc.jiNengInfoWin.txt_xjxg"), Lang_::msg35);
    tap("r.jianglingmc.jiNengInfoWin.btn_fh");

    tap(icon(1, 2));
    tap("r.jianglingmc.Menu6.btn_ck");
    reply({{"status", 0}, {"jnms", "x"}, {"dqxg", "y"}, {"xjxg", "z"}});
    EXPECT_EQ(textOf("r.jianglingmc.jiNengInfoWin.txt_type"), "触发式技能");
    EXPECT_EQ(textOf("r.jianglingmc.jiNengInfoWin.txt_xjxg"), "z");
    tap("r.jianglingmc.jiNengInfoWin.btn_fh");

    // Forgetting the second skill sends its slot; a refusal redraws and says nothing.
    tap(icon(1, 2));
    tap("r.jianglingmc.Menu6.btn_yw");
    EXPECT_EQ(lastAlertMsg(), "遗忘雷击需50个银票，使用将删除当前技能，您确定遗忘吗？");
    tap("a.alert.ok_btn");
    expectRequest({"tools", "dkj", {{"gid", "2"}, {"jnbh", "2"}}});
    reply({{"status", 1001}});
    EXPECT_EQ(lastToast(), "");
    // The icon can be tapped again, so the refusal left the skill in its slot.
    tap(icon(1, 2));
    tap("r.jianglingmc.Menu6.btn_yw");
    tap("a.alert.ok_btn");
    // The reply names the first skill alone. The fields of the second are missing from it, and
    // that must empty the slot instead of leaving the old skill there.
    reply(
        {{"status", 0}, {"gid", 2}, {"jniid1", "jn_jushou"}, {"jnid1", 16}, {"jndj1", 7}, {"jnmc1", "据守"}});
    EXPECT_EQ(lastToast(), Lang_::msg11);
    EXPECT_EQ(skill(1, 2).skillId(), "");

    // An upgrade of a trigger skill shows the chance box; the menu's mask closes it.
    tap(icon(0, 1));
    EXPECT_TRUE(find("r.jianglingmc.Menu6"));
    // The tap lands beside the menu, on its mask, and closes it without choosing an action.
    tapAt({5, 470});
    EXPECT_FALSE(find("r.jianglingmc.Menu6"));
}
