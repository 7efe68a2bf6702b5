// The generals roster: opening with or without the state fetch, paging, the row
// menus by state, healing, joining under the cap, the level gates, withdrawing from
// another player's city and the equipment tab's slots.
#include "game/generals/RosterFixture.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/roster/RosterRows.h"

using rt::Json;

// Adds nothing to the fixture but the suite's name. needSyn is static and outlives a test, so each
// test sets it before opening the roster and does not depend on what ran earlier.
class RosterScreenTest : public RosterFixture {};

TEST_F(RosterScreenTest, PagesOfThreeRows) {
    struct Row {
        int generals;
        bool info, down, hint;
        std::string text;
        int rowsShown;
    };
    // The values follow the struct's order: generals, page text shown, next button, hint, text,
    // rows. None shows the hint alone, three fit on one page, and four need a second.
    for (const Row& row : {Row{0, false, false, true, "", 0}, Row{3, true, false, false, "1/1", 3},
                           Row{4, true, true, false, "1/2", 3}}) {
        Json list = Json::array();
        for (int i = 1; i <= row.generals; ++i)
            list.push_back(general(i));
        roster(list);
        // Leaving through btn_fh at the end of a round sets needSyn again, so it is cleared in
        // every round to open without the state fetch.
        JiangLingMediator::needSyn = false;
        open();
        const std::string base = "r.jianglingmc.mainListMc.";
        EXPECT_EQ(shown(base + "txt_pageInfo"), row.info) << row.generals;
        // A hidden page text is not read. It counts as empty, which is what the first case
        // expects.
        EXPECT_EQ(row.info ? textOf(base + "txt_pageInfo") : "", row.text);
        EXPECT_FALSE(shown(base + "btn_pageUp"));
        EXPECT_EQ(shown(base + "btn_pageDown"), row.down) << row.generals;
        EXPECT_EQ(textOf(base + "txt_sl"), std::to_string(row.generals));
        int rows = 0;
        for (int k = 0; k < 3; ++k)
            rows += shown(base + "row_" + std::to_string(k));
        EXPECT_EQ(rows, row.rowsShown) << row.generals;
        EXPECT_EQ(layer("r").back(), "jianglingmc");
        bool hinted = false;
        // The hint is searched for by class name among the screen's direct children.
        for (const auto& c : dynamic_cast<rt::DisplayObjectContainer*>(need("r.jianglingmc"))->children())
            hinted |= c->className() == "WuJiangTiShi";
        EXPECT_EQ(hinted, row.hint) << row.generals;
        if (row.down) {
            // Page two of four generals has one row left, and the two paging buttons change
            // places.
            tap(base + "btn_pageDown");
            EXPECT_EQ(textOf(base + "txt_pageInfo"), "2/2");
            EXPECT_TRUE(shown(base + "row_0"));
            EXPECT_FALSE(shown(base + "row_1"));
            EXPECT_TRUE(shown(base + "btn_pageUp"));
            EXPECT_FALSE(shown(base + "btn_pageDown"));
        }
        tap("r.jianglingmc.btn_fh");
    }
}

TEST_F(RosterScreenTest, TheStateFetchRunsAfterTheBackButtonOnly) {
    // General 4 is in the team and is drawn first, so the order is 4, 1, 2 and then 3. The single
    // row of page two is thus general 3, at position 3 and idle, which is why menu1 opens for it.
    roster({general(1), general(2), general(3), general(4, {{"czzt2", 1}})});
    JiangLingMediator::needSyn = true;
    stage::switchTo(JiangLingMediator::NAME, stage::ShowLevel::Push);
    EXPECT_EQ(task(), "sywjzlsj");
    EXPECT_FALSE(find("r.jianglingmc")) << "nothing shows before the reply";
    reply({{"status", 1001}});
    ASSERT_TRUE(find("r.jianglingmc")) << "a failed fetch shows the records in memory";

    // View the fourth general (second page), then come back: no fetch, its page.
    tap("r.jianglingmc.mainListMc.btn_pageDown");
    tap("r.jianglingmc.mainListMc.row_0");
    EXPECT_EQ(model->curIndex, 3);
    EXPECT_EQ(menusShown(), std::vector<std::string>{"menu1"});
    tap("r.jianglingmc.menu1.btn_ck");
    EXPECT_EQ(stack().back(), "JiangLingInfoMediator");
    // The count is taken before going back, since a request sent on return would be missed by
    // looking at screens alone.
    const size_t sent = http().requests().size();
    stage::switchTo("", stage::ShowLevel::Back);
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.txt_pageInfo"), "2/2");

    tap("r.jianglingmc.btn_fh");
    // The back button clears the position and asks for a fetch at the next opening. Coming back
    // from a general's own screen did neither, and so kept its page.
    EXPECT_EQ(model->curIndex, 0);
    EXPECT_TRUE(JiangLingMediator::needSyn);
    stage::switchTo(JiangLingMediator::NAME, stage::ShowLevel::Push);
    EXPECT_EQ(task(), "sywjzlsj");
}

TEST_F(RosterScreenTest, StateFramesAndMenusByState) {
    struct Row {
        Json extra;
        int frame;
    };
    // Own id is 42. With czzt 3, tuid 42 gives frame 2 and tuid 7 gives 3, but tuid 0 names no
    // city, so czzt2 decides and gives 4. The text "1" counts like the number 1, and czzt 5 gives
    // frame 5.
    for (const Row& row : {Row{{{"czzt", 3}, {"tuid", 42}}, 2}, Row{{{"czzt", 3}, {"tuid", 7}}, 3},
                           Row{{{"czzt", 3}, {"tuid", 0}, {"czzt2", 1}}, 4}, Row{{{"czzt", 5}}, 5},
                           Row{{{"czzt2", "1"}}, 4}, Row{{{"czzt2", 0}}, 1}})
        EXPECT_EQ(roster::stateFrame(general(1, row.extra), 42), row.frame) << row.extra.dump();

    // The team is drawn first, so the rows hold generals 2, 1 and 3. That explains the taps below:
    // the team member gets menu2, the one with czzt 5 menu0 and the idle one menu1.
    roster({general(1, {{"czzt", 5}}), general(2, {{"czzt2", 1}, {"czzt", 1}}), general(3)});
    JiangLingMediator::needSyn = false;
    open();
    EXPECT_EQ(frameOf("r.jianglingmc.mainListMc.row_0.mc_zt"), 4) << "the team comes first";
    struct Tap {
        int row;
        const char* menu;
    };
    for (const Tap& t : {Tap{0, "menu2"}, Tap{1, "menu0"}, Tap{2, "menu1"}}) {
        tap("r.jianglingmc.mainListMc.row_" + std::to_string(t.row));
        EXPECT_EQ(menusShown(), std::vector<std::string>{t.menu});
        EXPECT_EQ(frameOf("r.jianglingmc.mainListMc.row_" + std::to_string(t.row) + ".mc_bg"), 2);
        // The menu's cancel button must also drop the row's highlight, or a row would look chosen
        // with no menu open.
        tap("r.jianglingmc." + std::string(t.menu) + ".btn_qx");
        EXPECT_TRUE(menusShown().empty());
        EXPECT_EQ(frameOf("r.jianglingmc.mainListMc.row_" + std::to_string(t.row) + ".mc_bg"), 1);
    }
    // The mask closes the menu and takes the highlight away.
    tap("r.jianglingmc.mainListMc.row_2");
    // This point lies outside the menu, so the tap lands on the mask.
    tapAt({5, 470});
    EXPECT_TRUE(menusShown().empty());
    EXPECT_EQ(frameOf("r.jianglingmc.mainListMc.row_2.mc_bg"), 1);
}

TEST_F(RosterScreenTest, LevelGatesOfTheTabs) {
    roster({general(1)});
    JiangLingMediator::needSyn = false;
    // Level 4 is below the gates of both tabs tried here. Each refusal leaves the first tab lit
    // and its list in place.
    userInfo()->level = 4;
    open();
    tap("r.jianglingmc.tab_zf");
    EXPECT_EQ(lastAlertMsg(), Lang_::msg14);
    closeAlert();
    tap("r.jianglingmc.tab_cz");
    EXPECT_EQ(lastAlertMsg(), Lang_::msg16);
    closeAlert();
    EXPECT_EQ(frameOf("r.jianglingmc.tab_wj.btn"), 2);
    EXPECT_EQ(frameOf("r.jianglingmc.tab_zf.btn"), 1);
    EXPECT_TRUE(find("r.jianglingmc.mainListMc"));
}

TEST_F(RosterScreenTest, HealingAsksForTheRoundedUpCost) {
    // The price is the lost life times lsdj, 0.3 in the fixture, rounded up. General 2 lacks 7, so
    // 2.1 becomes 3, and general 3 lacks 10, which is exactly 3. General 1 has full life and
    // nothing to heal.
    roster({general(1), general(2, {{"smz", 93}}), general(3, {{"smz", 90}})});
    JiangLingMediator::needSyn = false;
    open();
    struct Case {
        int row;
        uint32_t tq;
        std::string msg;
    };
    // With tq at 0 the answer is msg24 at once. With tq at 1 the question is still asked although
    // the price is 3.
    for (const Case& c :
         {Case{0, 1000, Lang_::msg23}, Case{1, 0, Lang_::msg24},
          Case{1, 1, "武将疗伤需花费3铜钱，确定疗伤？"}, Case{2, 5, "武将疗伤需花费3铜钱，确定疗伤？"}}) {
        userInfo()->tq = c.tq;
        tap("r.jianglingmc.mainListMc.row_" + std::to_string(c.row));
        tap("r.jianglingmc.menu1.btn_ls");
        EXPECT_EQ(lastAlertMsg(), c.msg) << c.row << " " << c.tq;
        closeAlert();
    }
    tap("r.jianglingmc.mainListMc.row_1");
    tap("r.jianglingmc.menu1.btn_ls");
    tap("a.alert.ok_btn");
    expectRequest({"city", "quickAddTroops", {{"gid", "2"}}});
    // Status 1021 shows msg8 in an alert. Success is told by a toast instead, so the two replies
    // are checked in different places.
    reply({{"status", 1021}, {"gid", 2}, {"smz", 95}});
    EXPECT_EQ(lastAlertMsg(), Lang_::msg8);
    closeAlert();
    tap("r.jianglingmc.mainListMc.row_1");
    tap("r.jianglingmc.menu1.btn_ls");
    tap("a.alert.ok_btn");
    reply({{"status", 0}, {"gid", 2}, {"smz", 100}});
    EXPECT_EQ(lastToast(), Lang_::msg7);
}

TEST_F(RosterScreenTest, AHealReplyWithoutTheLifeLeavesItAsItWas) {
    roster({general(1), general(2, {{"smz", 93}})});
    JiangLingMediator::needSyn = false;
    open();
    tap("r.jianglingmc.mainListMc.row_1");
    tap("r.jianglingmc.menu1.btn_ls");
    tap("a.alert.ok_btn");
    expectRequest({"city", "quickAddTroops", {{"gid", "2"}}});
    reply({{"status", 0}, {"gid", 2}});
    // The record is read from the model by gid. A reply without smz must not overwrite the life
    // with null or zero, nor fill it up to smsx.
    const Json& healed = *facade().retrieve<JiangLingProxy>()->getGenById(2);
    EXPECT_EQ(healed["smz"], 93);
    EXPECT_EQ(healed["smsx"], 100);
}

TEST_F(RosterScreenTest, JoiningStopsAtTheCapOfTheLevel) {
    // The pairs 9 and 10, then 27 and 28, pin the levels where the cap goes up. Levels 16 and 27
    // lie on the same step of 4.
    for (auto [level, cap] :
         std::vector<std::pair<uint32_t, int>>{{3, 1}, {9, 2}, {10, 3}, {16, 4}, {27, 4}, {28, 5}})
        EXPECT_EQ(JiangLingMediator::teamCap(level), cap) << level;

    // Level 9 allows two in the team, and generals 1 and 2 fill it, so the third is refused.
    userInfo()->level = 9;
    roster({general(1, {{"czzt2", 1}}), general(2, {{"czzt2", 1}}), general(3)});
    JiangLingMediator::needSyn = false;
    open();
    tap("r.jianglingmc.mainListMc.row_2");
    tap("r.jianglingmc.menu1.btn_cz");
    EXPECT_EQ(lastAlertMsg(), "出征队列已满，当前最多能带领2个武将出征");
    closeAlert();

    (*model->getGenById(2))["czzt2"] = 0;
    // The record was changed by hand, so this call has to follow it before the next tap. With one
    // of two places taken, the same tap that was refused now sends its request.
    model->updateCzGenerals();
    tap("r.jianglingmc.mainListMc.row_2");
    tap("r.jianglingmc.menu1.btn_cz");
    expectRequest({"city", "szcz", {{"gid", "3"}}});
    // Refused: the server's states are drawn, no toast.
    reply({{"status", 1021}, {"czzt", {{{"gid", 3}, {"zt", 5}}}}});
    // The state comes from the czzt list in the refused reply, where gid 3 has zt 5. It is then
    // put back to 0 by hand so that the general can try again.
    EXPECT_EQ(frameOf("r.jianglingmc.mainListMc.row_2.mc_zt"), 5);
    EXPECT_EQ(lastToast(), "");
    (*model->getGenById(3))["czzt"] = 0;
    tap("r.jianglingmc.mainListMc.row_2");
    tap("r.jianglingmc.menu1.btn_cz");
    reply({{"status", 0}, {"gid", 3}});
    EXPECT_EQ(lastToast(), Lang_::msg1);
    // With 1 and 3 in the team the order becomes 1, 3, 2, so general 3 has moved up from row_2 to
    // row_1.
    EXPECT_EQ(frameOf("r.jianglingmc.mainListMc.row_1.mc_zt"), 4) << "the team first, in roster order";
}

TEST_F(RosterScreenTest, GarrisonListShrinksByAPageAfterAWithdrawal) {
    // General 9 is set as the one holding the own city. Its px of 0 puts it before generals 1 to
    // 3, so page one is 9, 1, 2 and page two is general 3 alone.
    facade().retrieve<CityInfoProxy>()->occupyGId = 9;
    Json list = Json::array({general(9, {{"px", 0}, {"czzt", 3}, {"tuid", 42}, {"scg", 1}})});
    for (int i = 1; i <= 3; ++i)
        list.push_back(general(i, {{"czzt", 3}, {"tuid", 70 + i}}));
    roster(list);
    JiangLingMediator::needSyn = false;
    open();
    tap("r.jianglingmc.tab_zf");
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.txt_type"), Lang_::msg15);
    EXPECT_FALSE(shown("r.jianglingmc.mainListMc.txt_sjsm"));
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.txt_pageInfo"), "1/2");

    // The own city's garrison: no menu, the city is where it is changed.
    tap("r.jianglingmc.mainListMc.row_0");
    EXPECT_EQ(lastAlertMsg(), Lang_::msg21);
    EXPECT_TRUE(menusShown().empty());
    closeAlert();

    tap("r.jianglingmc.mainListMc.btn_pageDown");
    tap("r.jianglingmc.mainListMc.row_0");
    tap("r.jianglingmc.menu3.btn_cf");
    EXPECT_EQ(lastAlertMsg(), Lang_::msg27);
    tap("a.alert.ok_btn");
    // The first try leaves hyp out. Status 1002 brings a second question with the price from xyyp,
    // and agreeing to that one sends the same request with hyp 1.
    expectRequest({"city", "qxzl", {{"gid", "3"}, {"tuid", "73"}}, {"hyp"}});
    reply({{"status", 1002}, {"xyyp", 20}});
    EXPECT_EQ(lastAlertMsg(), "占领的时间必须超过30分钟才能撤退！花费20银票可立即撤退，确定立即撤退？");
    tap("a.alert.ok_btn");
    expectRequest({"city", "qxzl", {{"gid", "3"}, {"tuid", "73"}, {"hyp", "1"}}});
    // Another refusal changes nothing and shows no toast.
    reply({{"status", 1003}, {"message", "银票不足"}});
    EXPECT_EQ(lastToast(), "");
    closeAlert();
    // General 3 is still the first row of page two, which shows that the refusal removed nothing.
    tap("r.jianglingmc.mainListMc.row_0");
    tap("r.jianglingmc.menu3.btn_cf");
    tap("a.alert.ok_btn");
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "将3已撤防！");
    // Three generals are left, so page two no longer exists. The list falls back to page one and
    // fills all of its rows.
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.txt_pageInfo"), "1/1");
    EXPECT_EQ(textOf("r.jianglingmc.mainListMc.txt_sl"), "3");
    EXPECT_TRUE(shown("r.jianglingmc.mainListMc.row_2"));
}

TEST_F(RosterScreenTest, EquipmentSlotsOpenTheEquipmentScreenFromLevelFour) {
    // General 1 wears an item in the first slot and has 0 in the second, while general 2 has no
    // slot fields at all. Both forms must be drawn.
    roster(
        {general(1, {{"zb1", {{"wid", 5}, {"iconid", "tb_tiekui"}, {"xyd", 2}}}, {"zb2", 0}}), general(2)});
    JiangLingMediator::needSyn = false;
    // At level 3 the equipment tab itself opens. The gate is on the slots and is checked at the
    // tap, so raising the level further down works without opening the roster again.
    userInfo()->level = 3;
    open();
    tap("r.jianglingmc.tab_zb");
    ASSERT_TRUE(find("r.jianglingmc.zhuangbeiListMc"));
    EXPECT_TRUE(find("r.jianglingmc.zhuangbeiListMc.row_0.mc_zb1.icon"));

    tap("r.jianglingmc.zhuangbeiListMc.row_1.mc_zb3");
    EXPECT_EQ(lastAlertMsg(), Lang_::msg28);
    EXPECT_EQ(model->curIndex, 1) << "the tap went on to the row";
    EXPECT_EQ(stack().back(), "JiangLingMediator");
    closeAlert();

    userInfo()->level = 4;
    tap("r.jianglingmc.zhuangbeiListMc.row_0.mc_zb3");
    // The equipment screen takes the slot as it opens.
    EXPECT_EQ(JiangLingZhuangBeiMediator::needSelect, 0);
    EXPECT_TRUE(shown("r.zhuangBeiMc.mc_zb3.mc_frame"));
    EXPECT_EQ(model->curIndex, 0);
    // The tab is kept in a static, so the way back from the equipment screen lands on the
    // equipment list and not on the first tab.
    EXPECT_EQ(JiangLingMediator::tab, "zb");
    EXPECT_EQ(stack().back(), "JiangLingZhuangBeiMediator");
    stage::switchTo("", stage::ShowLevel::Back);
    EXPECT_EQ(frameOf("r.jianglingmc.tab_zb.btn"), 2) << "back on the equipment tab";
    EXPECT_TRUE(find("r.jianglingmc.zhuangbeiListMc"));
}
