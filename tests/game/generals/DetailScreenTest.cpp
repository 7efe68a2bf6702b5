// The general detail screen: drawing and paging, the level gates, the equipment
// slots, seasoning with its cool-down menu, fusion, dismissal and extraction with
// the code window, and the two skill icons with the shared skill windows.
#include <deque>

#include "game/generals/RosterFixture.h"
#include "lang/view/JiangLingInfoMediatorLang.h"
#include "model/GameProxy.h"
#include "model/JiangLingLiLianProxy.h"
#include "model/UserInfoProxy.h"
#include "ui/BaseEquipItem.h"
#include "ui/wujiang/SkillIcon.h"
#include "view/JiangLingHeChengMediator.h"
#include "view/JiangLingInfoMediator.h"
#include "view/JiangLingZhuangBeiMediator.h"

using rt::Json;
using Info = JiangLingInfoMediatorLang;

// Drives the general detail screen against a faked server: a test fills the roster, pushes the
// screen, taps its buttons, then checks the request or alert that results and feeds back a reply.
// The general on show is the one at model->curIndex, so that index must be set before the screen
// opens. The extraction code is drawn through a static hook, which the fixture swaps for a queue
// the tests fill. Tests that loop over cases pop their screens at the end of each pass, so that
// the next case starts from the same stack.
class DetailScreenTest : public RosterFixture {
  protected:
    void SetUp() override {
        RosterFixture::SetUp();
        for (const char* name : {"JiangLingLiLianMediator", "JiangLingHeChengMediator"})
            if (!ScreenRegistry::hasScreen(name)) standIn(name);
        // The flag is static and leaving the roster can set it, so a value from an earlier test
        // would otherwise carry over into this one.
        JiangLingMediator::needSyn = false;
        // Kept before the hook is replaced, because the hook is static and outlives this fixture.
        systemDigits = JiangLingInfoMediator::drawDigit;
        JiangLingInfoMediator::drawDigit = [this] {
            // An empty queue yields 0 and does not fail, so a test that cares about the code must
            // queue all six digits before it opens the window.
            int32_t d = digits.empty() ? 0 : digits.front();
            if (!digits.empty()) digits.pop_front();
            return d;
        };
    }
    void TearDown() override {
        // The replacement captures this fixture, so it must be gone before the fixture is
        // destroyed.
        JiangLingInfoMediator::drawDigit = systemDigits;
        RosterFixture::TearDown();
    }
    // The roster opened, then the detail screen of the general at index, as the
    // roster's view button does.
    void openAt(int index) {
        open();
        // Set between the two screens: the detail screen reads the index when it draws.
        model->curIndex = index;
        stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
        // A failed ASSERT in a helper returns from the helper only; the test that called it
        // carries on.
        ASSERT_TRUE(find("r.infoMc"));
    }
    // One call stands for one elapsed second, so countdowns run without waiting on a real clock.
    void second() { facade().sendNotification(GameFacade::SECOND_TIMER, Json(1)); }
    // Reads the markup and not the plain text, so the checks cover the colours as well as the
    // numbers.
    std::string html(std::string_view path) const { return field(path)->htmlText(); }
    SkillIcon& icon(int slot) const {
        return *dynamic_cast<SkillIcon*>(need("r.infoMc.skill" + std::to_string(slot)));
    }
    bool coldMenuShown() const {
        auto* menu = find("r.infoMc.menu5");
        // Being found is not enough: a menu without a parent is off the display and counts as
        // closed.
        return menu && menu->parent();
    }

    // Digits for the next codes, taken from the front, one for each draw.
    std::deque<int32_t> digits;
    std::function<int32_t()> systemDigits;
    std::shared_ptr<NotificationLog> heard;
};

TEST_F(DetailScreenTest, TheRosterViewButtonOpensTheGeneralAndPagingWalksTheRoster) {
    Json sword{{"wid", 9}, {"djid", 903}, {"st", 3}, {"gj", 40}, {"mc", "青锋剑"}, {"iconid", "zb_jian"}};
    // The stored figures are totals. Attack 140.7 less the sword's 40 leaves 100.7, shown as 100
    // and +40; tf 16 with llcs 2 is shown as 14 and +2.
    roster({general(1, {{"gj", 140.7},
                        {"mj", 30},
                        {"fy", 20},
                        {"tl", 10},
                        {"zb3", sword},
                        {"zy", 2},
                        {"jj", 3},
                        {"tf", 16},
                        {"llcs", 2}}),
            general(2, {{"gj", 50}, {"tf", 12}, {"llcs", 0}})});
    open();
    tap("r.jianglingmc.mainListMc.row_0");
    tap("r.jianglingmc.menu1.btn_ck");
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);

    EXPECT_FALSE(shown("r.infoMc.btn_pageUp"));
    EXPECT_TRUE(shown("r.infoMc.btn_pageDown"));
    EXPECT_EQ(textOf("r.infoMc.txt_pageInfo"), "1/2");
    EXPECT_EQ(frameOf("r.infoMc.mc_zy"), 2);
    EXPECT_EQ(frameOf("r.infoMc.mc_jj"), 3);
    EXPECT_EQ(html("r.infoMc.txt_gj"), "<font color=\"#ff0000\">100</font><font color=\"#99cc\">+40</font>")
        << "the base is cut to an integer, the item's share in blue";
    // No item adds to this figure, so the second part is left out altogether and no +0 appears.
    EXPECT_EQ(html("r.infoMc.txt_mj"), "<font color=\"#ff0000\">30</font>");
    EXPECT_EQ(html("r.infoMc.txt_tf"), "<font color=\"#331509\">14</font><font color=\"#666666\">+</font>"
                                       "<font color=\"#9f0e0c\">2</font>");
    EXPECT_TRUE(dynamic_cast<BaseEquipItem*>(need("r.infoMc.mc_zb3"))->item().is_object());
    EXPECT_TRUE(dynamic_cast<BaseEquipItem*>(need("r.infoMc.mc_zb1"))->item().is_null());

    tap("r.infoMc.btn_pageDown");
    EXPECT_EQ(model->curIndex, 1);
    EXPECT_EQ(textOf("r.infoMc.txt_pageInfo"), "2/2");
    EXPECT_TRUE(shown("r.infoMc.btn_pageUp"));
    EXPECT_FALSE(shown("r.infoMc.btn_pageDown"));
    EXPECT_EQ(html("r.infoMc.txt_tf"), "<font color=\"#331509\">12</font>");
    // The second general wears nothing, so paging has to empty the slot, or the first general's
    // sword would stay in it.
    EXPECT_TRUE(dynamic_cast<BaseEquipItem*>(need("r.infoMc.mc_zb3"))->item().is_null());

    tap("r.infoMc.btn_fh");
    EXPECT_EQ(stack().back(), JiangLingMediator::NAME);
}

TEST_F(DetailScreenTest, LevelGatesHideButtonsAndTheSlotsWaitForLevelFour) {
    struct Case {
        uint32_t level;
        bool seasoning, fusion;
    };
    // The levels sit on either side of the gates: 9 and 10 for seasoning and dismissal, 31 and 32
    // for fusion. Level 3 is the last at which the equipment slots refuse.
    for (const Case& c : {Case{3, false, false}, Case{9, false, false}, Case{10, true, false},
                          Case{31, true, false}, Case{32, true, true}}) {
        SCOPED_TRACE(c.level);
        userInfo()->level = c.level;
        // A single white general: extraction stays hidden at every level tried, and with nowhere
        // to page to, both arrows are hidden too.
        roster({general(1, {{"tf", 13}})}); // white: colour 1
        stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
        EXPECT_EQ(shown("r.infoMc.btn_ll"), c.seasoning);
        EXPECT_EQ(shown("r.infoMc.btn_hc"), c.fusion);
        EXPECT_EQ(shown("r.infoMc.btn_jg"), c.seasoning);
        EXPECT_FALSE(shown("r.infoMc.btn_tqwh"));
        EXPECT_FALSE(shown("r.infoMc.btn_pageUp"));
        EXPECT_FALSE(shown("r.infoMc.btn_pageDown"));
        EXPECT_EQ(textOf("r.infoMc.txt_pageInfo"), "1/1");
        tap("r.infoMc.mc_zb2");
        if (c.level < 4) {
            EXPECT_EQ(lastAlertMsg(), Info::msg1);
            closeAlert();
            EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
        } else {
            EXPECT_EQ(stack().back(), JiangLingZhuangBeiMediator::NAME);
            EXPECT_TRUE(shown("r.zhuangBeiMc.mc_zb2.mc_frame")) << "the equipment screen opens at the slot";
            // Leaves the equipment screen only; the Back at the end of the loop then leaves the
            // detail screen, as it does in the refused case.
            stage::switchTo("", stage::ShowLevel::Back);
        }
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

TEST_F(DetailScreenTest, SeasoningChecksRunInOrder) {
    struct Case {
        Json sfll, llcs, jj, jb;
        std::string task, alert;
    };
    // Each row isolates one rule. The first would break the limit of ten per rank, yet its request
    // goes out, which shows that sfll is tested first. The second has 20 at rank 2, exactly the
    // limit, and level 40 rules out the level check as the cause. The third and fourth differ only
    // in level, 6 against the required 7.
    const std::vector<Case> cases{
        {1, 20, 2, 5, "getPracticeInfo", ""}, // under way: no checks
        {0, 20, 2, 40, "", Info::msg2},       // ten at rank 2
        {0, 2, 1, 6, "", ClipMediator::sprintf(Info::msg3, 7)},
        {0, 2, 1, 7, "lllqsh", ""},
        {0, 12, 3, 30, "lllqsh", ""}, // from level 30 the level rule is off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jb.dump() + " " + c.llcs.dump());
        roster({general(5, {{"sfll", c.sfll}, {"llcs", c.llcs}, {"jj", c.jj}, {"jb", c.jb}, {"tf", 60}})});
        stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
        // Without this, the alert of an earlier case could satisfy the check below.
        alerts->log.clear();
        tap("r.infoMc.btn_ll");
        EXPECT_EQ(task(), c.task);
        if (!c.task.empty()) {
            // The two requests name the same general id differently.
            EXPECT_EQ(param(c.task == "getPracticeInfo" ? "generalid" : "gid"), "5");
            reply({{"status", 1001}});
        } else {
            EXPECT_EQ(lastAlertMsg(), c.alert);
            closeAlert();
        }
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

TEST_F(DetailScreenTest, TheCoolDownMenuCountsDownAndClosesOnTheTickAfterTheLastSecond) {
    roster({general(5, {{"llcs", 0}, {"jj", 1}, {"jb", 12}})});
    openAt(0);
    // No cool-down: straight to the seasoning screen.
    tap("r.infoMc.btn_ll");
    // With lt at 0 there is nothing to wait for, so the screen goes on by itself to the second
    // request; only that reply opens the seasoning screen and sets sfll to 1.
    reply({{"status", 0}, {"lt", 0}, {"xyyp", 5}});
    expectRequest({"social", "getPracticeInfo", {{"generalid", "5"}}, {}});
    reply({{"status", 0}, {"xxinfo", Json::array({{{"wjid", 5}}})}});
    EXPECT_EQ(stack().back(), "JiangLingLiLianMediator");
    EXPECT_EQ((*model->getGenById(5))["sfll"], 1);
    stage::switchTo("", stage::ShowLevel::Back);
    (*model->getGenById(5))["sfll"] = 0;

    // This tap asks for the cool-down again only because sfll was put back to 0; left at 1, it
    // would go straight to getPracticeInfo.
    tap("r.infoMc.btn_ll");
    reply({{"status", 0}, {"lt", 90}, {"xyyp", 15}});
    ASSERT_TRUE(coldMenuShown());
    ASSERT_TRUE(tappable("r.infoMc.menu5.btn_qk"));
    // A tick shows the time left and then takes one off. From 90, the first tick shows 00:01:30,
    // the 90th shows 00:00:01, and the 91st finds 0.
    second();
    EXPECT_EQ(textOf("r.infoMc.menu5.txt_time"), "00:01:30");
    for (int i = 2; i <= 90; ++i)
        second();
    EXPECT_EQ(textOf("r.infoMc.menu5.txt_time"), "00:00:01");
    EXPECT_TRUE(coldMenuShown());
    second();
    EXPECT_FALSE(coldMenuShown()) << "the tick that finds 0 closes the menu";

    // A tap on the screen closes the menu; the countdown goes on.
    auto screen = facade().retrieveMediator(JiangLingInfoMediator::NAME);
    auto* info = dynamic_cast<JiangLingInfoMediator*>(screen.get());
    ASSERT_TRUE(info);
    tap("r.infoMc.btn_ll");
    reply({{"status", 0}, {"lt", 5}, {"xyyp", 15}});
    tapAt(centreOf("r.infoMc.mc_tx"));
    EXPECT_FALSE(coldMenuShown());
    // The count goes from 5 to 4 with the menu closed, so the countdown belongs to the screen and
    // not to the menu.
    second();
    EXPECT_TRUE(info->counting());
    EXPECT_EQ(info->secondsLeft(), 4);

    // Clearing: the price asked, the clearing sent, the next tick ends the countdown.
    tap("r.infoMc.btn_ll");
    reply({{"status", 0}, {"lt", 600}, {"xyyp", 15}});
    second();
    tap("r.infoMc.menu5.btn_qk");
    EXPECT_EQ(lastAlertMsg(), ClipMediator::sprintf(Info::msg4, 15));
    // Type 2 is the alert that asks a question; type 1 only informs.
    EXPECT_EQ(lastAlert()["type"], 2);
    tap("a.alert.ok_btn");
    expectRequest({"city", "mllcd", {{"gid", "5"}}, {}});
    reply({{"status", 0}, {"yp", 30}});
    EXPECT_EQ(userInfo()->yl, 30u);
    // The reply sets the time to 0 but does not stop the countdown itself; the next tick finds the
    // 0 and ends it.
    EXPECT_EQ(info->secondsLeft(), 0);
    second();
    EXPECT_FALSE(info->counting());
}

TEST_F(DetailScreenTest, FusionRefusesByColourThenRankAndOpensTheFusionScreen) {
    userInfo()->level = 40;
    struct Case {
        int tf, jj;
        std::string alert;
    };
    // tf 18 is green (colour 2), tf 23 blue (colour 3).
    for (const Case& c : {Case{18, 4, Info::msg5}, Case{23, 4, Info::msg6}}) {
        roster({general(5, {{"tf", c.tf}, {"jj", c.jj}})});
        stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
        tap("r.infoMc.btn_hc");
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(pending(), nullptr);
        closeAlert();
        stage::switchTo("", stage::ShowLevel::Back);
    }
    roster({general(5, {{"tf", 23}, {"jj", 2}, {"jb", 33}, {"tx", "WJ_wusong"}, {"xm", "武松"}})});
    stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
    tap("r.infoMc.btn_hc");
    expectRequest({"city", "wjhcxx", {{"gid", "5"}}, {}});
    // A refused reply leaves the detail screen on top, and the button can be tapped again.
    reply({{"status", 1001}});
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
    tap("r.infoMc.btn_hc");
    reply({{"status", 0}, {"hctq", 5000}, {"xyyb", 20}, {"cgl", 0.4}});
    EXPECT_EQ(stack().back(), JiangLingHeChengMediator::NAME);
    // The data handed over joins the terms of the reply with the general's own fields, so both
    // sources are checked.
    const Json& d = JiangLingHeChengMediator::renderData;
    EXPECT_EQ(d["hctq"], 5000);
    EXPECT_EQ(d["gid"], 5);
    EXPECT_EQ(d["mc"], "武松");
    EXPECT_EQ(d["jj"], 2);
    EXPECT_EQ(d["jb"], 33);
    EXPECT_EQ(d["tx"], "WJ_wusong");
    EXPECT_EQ(d["color"], 3);
    EXPECT_EQ(d["star"], 3);
    EXPECT_EQ(d["llcs"], 0);
}

TEST_F(DetailScreenTest, DismissAndExtractTestTheStatesInOrder) {
    struct Case {
        int tf;
        Json czzt, tuid;
        std::string alert;
        bool question;
    };
    // Rows with both czzt and tuid set show which is tested first: 1 with 77 gives the czzt alert.
    // In the row with czzt 2 that test lets the general through, and tuid refuses it. Only 0 and 0
    // reaches the question.
    const std::vector<Case> cases{
        {13, 1, 77, Info::msg7, false},  {13, 4, 0, Info::msg8, false},   {13, 0, 77, Info::msg9, false},
        {13, 0, 0, Info::msg10, true},   {18, 1, 77, Info::msg11, false}, {18, 5, 0, Info::msg12, false},
        {18, 2, 77, Info::msg13, false}, {18, 0, 0, Info::msg14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        roster({general(5, {{"tf", c.tf}, {"czzt", c.czzt}, {"tuid", c.tuid}})});
        stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
        bool white = c.tf == 13;
        EXPECT_EQ(shown("r.infoMc.btn_jg"), white);
        EXPECT_EQ(shown("r.infoMc.btn_tqwh"), !white);
        tap(white ? "r.infoMc.btn_jg" : "r.infoMc.btn_tqwh");
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(lastAlert()["type"], c.question ? 2 : 1);
        closeAlert();
        // Closing the question without confirming it sends nothing either.
        EXPECT_EQ(pending(), nullptr);
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

TEST_F(DetailScreenTest, AfterADismissalTheRosterShowsAndTheToastFollows) {
    struct Case {
        int tf;
        Json haveZb;
        std::string toast;
    };
    // The reply carries the same message in all three cases. For a white general it is ignored and
    // haveZb picks the toast; for a green one the message itself is shown.
    for (const Case& c :
         {Case{13, 1, Info::msg16}, Case{13, 0, Info::msg17}, Case{18, 0, "获得绿色武魂1个"}}) {
        SCOPED_TRACE(c.toast);
        // The second general is the one the reply leaves in the roster.
        roster({general(5, {{"tf", c.tf}}), general(6)});
        openAt(0);
        tap(c.tf == 13 ? "r.infoMc.btn_jg" : "r.infoMc.btn_tqwh");
        tap("a.alert.ok_btn");
        expectRequest({"city", "fireGerneral", {{"generalId", "5"}}, {}});
        reply({{"status", 0},
               {"haveZb", c.haveZb},
               {"message", "获得绿色武魂1个"},
               {"generals", {general(6)}}});
        EXPECT_EQ(stack().back(), JiangLingMediator::NAME);
        EXPECT_EQ(lastToast(), c.toast);
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

TEST_F(DetailScreenTest, AnOrangeGeneralAsksForTheShownCode) {
    roster({general(5, {{"tf", 33}})});
    ASSERT_EQ((*model->getGenById(5))["color"], 5) << "tf 33 is orange";
    openAt(0);
    digits = {1, 2, 3, 4, 5, 6};
    tap("r.infoMc.btn_tqwh");
    EXPECT_EQ(textOf("r.infoMc.delOrange.txt_code"), "123456");
    // The last two digits are swapped, so the length and the set of digits match and only the
    // order is wrong.
    type("r.infoMc.delOrange.ipt_code", "123465");
    tap("r.infoMc.delOrange.btn_ok");
    EXPECT_FALSE(find("r.infoMc.delOrange"));
    EXPECT_EQ(lastAlertMsg(), Info::msg15);
    EXPECT_EQ(pending(), nullptr);
    closeAlert();

    // The zeros show that the code is handled as text; as a number it would shrink to 7901.
    digits = {0, 0, 7, 9, 0, 1};
    tap("r.infoMc.btn_tqwh");
    EXPECT_EQ(textOf("r.infoMc.delOrange.txt_code"), "007901") << "a new code, leading zeros kept";
    EXPECT_EQ(textOf("r.infoMc.delOrange.ipt_code"), "");
    tap("r.infoMc.delOrange.btn_qx");
    EXPECT_FALSE(find("r.infoMc.delOrange"));
    EXPECT_EQ(pending(), nullptr);

    digits = {4, 4, 4, 4, 4, 4};
    tap("r.infoMc.btn_tqwh");
    type("r.infoMc.delOrange.ipt_code", "444444");
    tap("r.infoMc.delOrange.btn_ok");
    // The right code sends the request at once: for an orange general the window takes the place
    // of the question alert.
    expectRequest({"city", "fireGerneral", {{"generalId", "5"}}, {}});
}

TEST_F(DetailScreenTest, SkillIconsUseTheSkillWindowsForTheShownGeneral) {
    heard = listen({GameFacade::YB_BZ}, "IngotLog");
    roster(
        {general(1), general(2, {{"jniid1", "jn_huogong"}, {"jnid1", 5}, {"jndj1", 3}, {"jnmc1", "火攻"}})});
    openAt(0);
    EXPECT_EQ(icon(1).skillId(), "");
    EXPECT_EQ(icon(2).skillId(), "");
    // The bag holds no skill book yet, so an empty slot can only give an alert; once a book is
    // there, the same kind of tap offers it.
    tap("r.infoMc.skill1");
    EXPECT_EQ(lastAlertMsg(), Info::msg18);
    closeAlert();

    // Learning from a book: the slot the reply names shows the new skill.
    facade().retrieve<BackageProxy>()->setList({skillBook()});
    tap("r.infoMc.skill2");
    tap("p.usetool.slot0");
    expectRequest({"tools", "jns", {{"gid", "1"}, {"djid", "301"}}, {}});
    // newjn names the slot that takes the skill, here 2, and the fields ending in 2 fill it.
    reply({{"status", 0},
           {"gid", 1},
           {"newjn", 2},
           {"jniid2", "jn_shuigong"},
           {"jnid2", 8},
           {"jndj2", 1},
           {"mc2", "水攻"},
           {"sm2", "水淹七军"}});
    EXPECT_EQ(icon(2).skillId(), "jn_shuigong");
    EXPECT_EQ(textOf("r.infoMc.skokmc.txt_jnmc"), "水攻");
    tap("r.infoMc.skokmc.btn_qd");

    // Paying with too few ingots: the plain alert, no request, the window stays.
    tap("r.infoMc.btn_pageDown");
    EXPECT_EQ(icon(1).skillId(), "jn_huogong");
    // Ten ingots against the price of 50 in the reply further down.
    userInfo()->yb = 10;
    tap("r.infoMc.skill1");
    tap("r.infoMc.Menu6.btn_sj");
    expectRequest({"city", "hqjnsjxx", {{"gid", "2"}, {"jnid", "5"}}, {}});
    reply({{"status", 0}, {"cgl", 0.3}, {"dqsl", 2}, {"yqsl", 1}, {"yqtq", 10}, {"yqyb", 50}});
    // Switches the payment to ingots; the shortage being tested depends on it.
    tap("r.infoMc.skillUpWin.mc_sfyb");
    tap("r.infoMc.skillUpWin.btn_sj");
    EXPECT_EQ(lastAlertMsg(), Info::msg27);
    EXPECT_EQ(pending(), nullptr);
    EXPECT_TRUE(heard->log.empty()) << "no shortage prompt";
    closeAlert();
    EXPECT_TRUE(find("r.infoMc.skillUpWin") && find("r.infoMc.skillUpWin")->parent());
    tap("r.infoMc.skillUpWin.btn_fh");

    // A refused forget reply still redraws the icons, without a toast.
    tap("r.infoMc.skill1");
    tap("r.infoMc.Menu6.btn_yw");
    tap("a.alert.ok_btn");
    expectRequest({"tools", "dkj", {{"gid", "2"}, {"jnbh", "1"}}, {}});
    (*model->getGenById(2))["jniid1"] = "";
    toasts->log.clear();
    // The skill id was blanked directly in the model just before, without telling the screen, so
    // an empty icon can only come from a redraw caused by this reply.
    reply({{"status", 1001}});
    EXPECT_EQ(icon(1).skillId(), "");
    EXPECT_EQ(lastToast(), "");
}
