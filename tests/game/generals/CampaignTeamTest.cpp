// The campaign-team tab: rows of the team in its order, covers by level, and the
// drag that reorders the team, on the virtual clock: a short press is a tap, a
// hold lifts the row, letting go over another row swaps the two; the order is saved
// before the next tab or the back button acts.
#include "game/generals/RosterFixture.h"
#include "model/StatusProxy.h"

using rt::Json;

class CampaignTeamTest : public RosterFixture {
  protected:
    // A team of the ids given, in that order, and one resting general.
    void team(std::vector<int> ids) {
        Json list = Json::array();
        int px = 1;
        for (int id : ids)
            list.push_back(general(id, {{"px", px++}, {"czzt2", 1}, {"czzt", 1}}));
        list.push_back(general(99, {{"px", 50}}));
        roster(list);
        JiangLingMediator::needSyn = false;
        open();
        tap("r.jianglingmc.tab_cz");
        if (task() == "sstt") reply({{"status", 0}});
        ASSERT_TRUE(find("r.jianglingmc.chuZhenListMc"));
    }
    std::vector<int> order() const {
        std::vector<int> out;
        for (const auto& g : model->fightGenerals)
            out.push_back((*g)["gid"].get<int>());
        return out;
    }
    static std::string row(int k) { return "r.jianglingmc.chuZhenListMc.row_" + std::to_string(k); }
    rt::Point at(int k) const { return centreOf(row(k)); }
    bool floating() const { return shown("r.jianglingmc.chuZhenListMc.row_s"); }
    // Presses a row and holds it until the drag runs.
    void lift(int k) {
        pressAt(at(k));
        advance(CampaignTeamTab::HOLD_MS);
        advance(100); // a frame or more of the drag step
    }
    void dragTo(rt::Point p) {
        moveTo(p);
        advance(100);
    }
    size_t sent() const { return http().requests().size(); }
};

TEST_F(CampaignTeamTest, RowsShowTheTeamWithItsTalent) {
    team({12, 7});
    EXPECT_EQ(textOf(row(0) + ".txt_mc"), "将12");
    EXPECT_EQ(textOf(row(0) + ".txt_llinfo"), "天赋16");
    EXPECT_TRUE(shown(row(1)));
    EXPECT_FALSE(shown(row(2)));
    EXPECT_FALSE(floating());
    EXPECT_EQ(textOf("r.jianglingmc.chuZhenListMc.txt_sl"), "2");
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(13), 1);
    EXPECT_EQ(facade().retrieve<StatusProxy>()->getStatus(28), 1) << "reported and set by the reply";
}

TEST_F(CampaignTeamTest, CoversFollowTheLevel) {
    struct Row {
        uint32_t level;
        std::vector<bool> covered; // bg_1 .. bg_4
    };
    for (const Row& r : {Row{5, {false, true, true, true}}, Row{10, {false, false, true, true}},
                         Row{28, {false, false, false, false}}}) {
        userInfo()->level = r.level;
        team({12});
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(shown("r.jianglingmc.chuZhenListMc.bg_" + std::to_string(k)), r.covered[k - 1])
                << r.level << " bg_" << k;
        tap("r.jianglingmc.btn_fh");
    }
}

TEST_F(CampaignTeamTest, ATeamOfOneOpensItsMenuAtThePress) {
    team({12});
    pressAt(at(0));
    EXPECT_EQ(menusShown(), std::vector<std::string>{"menu4"});
    EXPECT_EQ(frameOf(row(0) + ".mc_bg"), 2);
    advance(500);
    EXPECT_FALSE(floating()) << "nothing to drag";
}

TEST_F(CampaignTeamTest, AShortPressIsATapAndAHoldLiftsTheRow) {
    team({12, 7});
    toasts->log.clear();
    pressAt(at(1));
    EXPECT_EQ(toasts->count(GameFacade::ON_PRESS), 1u);
    advance(CampaignTeamTab::HOLD_MS - 20);
    releaseAt(at(1));
    EXPECT_EQ(menusShown(), std::vector<std::string>{"menu4"});
    EXPECT_FALSE(floating());
    tap("r.jianglingmc.menu4.btn_qx");

    lift(0);
    EXPECT_TRUE(floating());
    EXPECT_EQ(textOf("r.jianglingmc.chuZhenListMc.row_s.txt_mc"), "将12");
    EXPECT_EQ(need("r.jianglingmc.chuZhenListMc.row_s")->y(), at(0).y - CampaignTeamTab::HALF);
    EXPECT_EQ(frameOf(row(0) + ".mc_bg"), 2) << "the row under the finger lights up";
    dragTo(at(1));
    EXPECT_EQ(frameOf(row(0) + ".mc_bg"), 1);
    EXPECT_EQ(frameOf(row(1) + ".mc_bg"), 2);
    releaseAt(at(1));
    EXPECT_FALSE(floating());
    EXPECT_TRUE(menusShown().empty());
    EXPECT_EQ(order(), (std::vector<int>{7, 12}));
    EXPECT_EQ(textOf(row(0) + ".txt_mc"), "将7");
}

TEST_F(CampaignTeamTest, DraggingTheFirstOntoTheThirdSwapsOnlyThoseTwo) {
    team({12, 7, 30});
    lift(0);
    dragTo(at(2));
    releaseAt(at(2));
    EXPECT_EQ(order(), (std::vector<int>{30, 7, 12}));

    // Letting go over the row it started from changes nothing.
    lift(1);
    dragTo({at(1).x, at(1).y + 10});
    releaseAt({at(1).x, at(1).y + 10});
    EXPECT_EQ(order(), (std::vector<int>{30, 7, 12}));
}

TEST_F(CampaignTeamTest, LeavingTheListEndsTheDragAtOnce) {
    team({12, 7, 30});
    lift(0);
    dragTo(at(1));
    dragTo({at(1).x, 40}); // above the first row
    EXPECT_FALSE(floating());
    EXPECT_EQ(order(), (std::vector<int>{7, 12, 30}));
    releaseAt({at(1).x, 40});
    EXPECT_EQ(order(), (std::vector<int>{7, 12, 30})) << "the finger's lift changes nothing more";

    lift(0);
    dragTo(at(2));
    dragTo({at(2).x, 3 * CampaignTeamTab::PITCH + CampaignTeamTab::TOP + 5}); // below the last
    EXPECT_FALSE(floating());
    EXPECT_EQ(order(), (std::vector<int>{30, 12, 7}));
}

TEST_F(CampaignTeamTest, TheOrderIsSavedBeforeTheNextTabOpens) {
    team({12, 7, 30});
    lift(0);
    dragTo(at(1));
    releaseAt(at(1));
    ASSERT_EQ(order(), (std::vector<int>{7, 12, 30}));

    tap("r.jianglingmc.tab_jn");
    expectRequest({"city", "setGeneralOrder", {{"generalId", "7,12,30"}}});
    EXPECT_EQ(frameOf("r.jianglingmc.tab_cz.btn"), 2) << "the skills tab waits for the reply";
    EXPECT_FALSE(find("r.jianglingmc.jinengListMc"));
    reply({{"status", 0}});
    EXPECT_EQ(frameOf("r.jianglingmc.tab_jn.btn"), 2);
    EXPECT_TRUE(find("r.jianglingmc.jinengListMc"));

    // Nothing waits now: a tab acts at once.
    const size_t before = sent();
    tap("r.jianglingmc.tab_wj");
    EXPECT_EQ(sent(), before);
    EXPECT_TRUE(find("r.jianglingmc.mainListMc"));
}

TEST_F(CampaignTeamTest, TheBackButtonSavesTheOrderFirst) {
    team({12, 7, 30});
    model->curIndex = 2;
    lift(2);
    dragTo(at(0));
    releaseAt(at(0));
    tap("r.jianglingmc.btn_fh");
    expectRequest({"city", "setGeneralOrder", {{"generalId", "30,7,12"}}});
    EXPECT_EQ(stack().back(), "JiangLingMediator");
    // The server's own order comes back with the reply.
    reply({{"status", 0},
           {"generals",
            {general(30, {{"px", 1}, {"czzt2", 1}}), general(12, {{"px", 2}, {"czzt2", 1}}),
             general(7, {{"px", 3}, {"czzt2", 1}})}}});
    EXPECT_EQ(order(), (std::vector<int>{30, 12, 7}));
    EXPECT_EQ(stack().back(), "AdLoginMediator");
    EXPECT_EQ(model->curIndex, 0);
    EXPECT_TRUE(JiangLingMediator::needSyn);
}
