// Playback, grading and the end of a battle: the order of play, a skip at any
// point ending as a full play does, the grade, the campaign's bookkeeping, the
// re-fight, the card draw, healing and the battles that only go back.
#include <limits>
#include <map>

#include "game/battle/BattleScreenSteps.h"
#include "ui/FightUnit.h"
#include "view/RollMediator.h"

using rt::Json;
using RSE = ReceiveServerEvent;

class BattlePlaybackTest : public BattleScreenSteps {
  protected:
    // Two against two over two rounds; every hit point given is the one the unit has.
    static Json skirmish() {
        // Units are given as id, current and full hit points. Traced through the rounds, 21 goes
        // 250, 180, 60, 0 and 22 goes 150, 0; 12 goes 200, 150, 90, is healed to 140 and stays
        // there; 11 goes 300, 240 and ends at 200, which its last action gives as the actor's own
        // value. A change here also changes the action count and the final values that the tests
        // below expect.
        return record(
            {{11, 300, 300}, {12, 200, 200}, {21, 250, 250}, {22, 150, 150}},
            {"1.11.1.0.300.d:21_180_0,3.21.0.7.180.d:11_240_0_12_150_0,2.12.3.150,1.22.1.0.150.d:12_90_1",
             "3.11.0.14.240.j:12_140,1.12.3.0.140.d:22_0_0,3.11.0.13.200.d:21_60_2.z:21_0_0"},
            {{"status", 0}});
    }
    // Keyed by unit id, so two battles can be compared whole without regard to the order of
    // unitList.
    std::map<int32_t, int32_t> hitPoints() const {
        std::map<int32_t, int32_t> out;
        for (const auto& u : FightUnit::unitList)
            out[u->id] = u->myHp;
        return out;
    }
    // Reads the frame the bar shows, not the unit's hit points. The two are kept apart because the
    // bars are compared only after extra time has run, while hit points must be right at once.
    std::map<int32_t, int> bars() const {
        std::map<int32_t, int> out;
        for (const auto& u : FightUnit::unitList)
            out[u->id] = u->bgMc->currentFrame();
        return out;
    }
    // Gives 0 while no result pop-up is registered, a value none of the expected grades uses.
    int resultType() const {
        auto r = facade().retrieveMediatorAs<ResultStandIn>("ZhanDouResultMediator");
        return r ? r->resultType : 0;
    }
    // Leaves through the result pop-up's OK of a campaign fight.
    void leave() {
        if (onBattle()) {
            alertOk("zdbx");
            settle();
        }
        if (onBattle()) stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
        settle();
        facade().removeMediator("ZhanDouResultMediator");
    }
};

TEST_F(BattlePlaybackTest, ActionsArePlayedOneAtATimeInRecordOrder) {
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    Json r = skirmish();
    // An empty round in the middle, a round whose only actor is 19, and an empty list at the end:
    // none of them may stop the playback or add an action to it.
    r["round"].insert(r["round"].begin() + 1, "");
    r["round"].push_back("1.19.1.0.5.d:21_0_0"); // a unit not on the field
    r["round"].push_back(Json::array());
    reply(r);
    // Collected before the splash ends, because playing an action clears its hid and the test for
    // 19 could then no longer work. The list holds the model's own action pointers, so the
    // comparison below is by identity and not by content.
    std::vector<battle::ActionPtr> expected;
    for (const auto& round : model()->roundArray)
        for (const auto& a : round)
            if (a->hid != 19) expected.push_back(a);
    splashOver();
    std::vector<battle::ActionPtr> played;
    // The step limit keeps a playback that hangs from looping forever; the assertion after the
    // loop then reports it.
    for (int t = 0; t < 20000 && !resultOpen(); ++t) {
        // A played action has had its actor's id cleared.
        const auto& now = FightUnit::fightData;
        // The same action stays current over many steps, so it is noted only when it differs from
        // the last one noted.
        if (now && now->hid == 0 && (played.empty() || played.back() != now)) played.push_back(now);
        advance(10);
    }
    ASSERT_TRUE(resultOpen());
    EXPECT_EQ(played, expected);
    // These are the final values of skirmish: the added rounds changed nothing.
    EXPECT_EQ(hitPoints(), (std::map<int32_t, int32_t>{{11, 200}, {12, 140}, {21, 0}, {22, 0}}));
    // The attackers keep 340 of their 500 hit points, which is more than half but not all, hence
    // grade 2.
    EXPECT_EQ(resultType(), 2);
}

TEST_F(BattlePlaybackTest, SkippingAtAnyPointEndsAsPlayingToTheEnd) {
    // The first battle is played through without a skip and gives the values that every skipped
    // run has to match.
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    reply(skirmish());
    splashOver();
    playOut();
    ASSERT_TRUE(resultOpen());
    // Gives the bars time to reach their final frames. The skipped runs wait just as long before
    // their bars are read.
    advance(2000);
    const auto full = hitPoints();
    const auto fullBars = bars();
    const int fullGrade = resultType();
    leave();

    // Four actions in the first round of skirmish and three in the second. The number has to
    // follow any change to that record, or some skip points go untested.
    const size_t actions = 7;
    for (size_t k = 0; k < actions; ++k) {
        open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
        reply(skirmish());
        splashOver();
        size_t seen = 0;
        battle::ActionPtr current;
        // A change of fightData marks the start of the next action. With k at 2 the loop ends when
        // the third action has become current.
        for (int t = 0; t < 20000 && seen <= k; ++t) {
            if (FightUnit::fightData != current) {
                current = FightUnit::fightData;
                ++seen;
            }
            // No time passes once the wanted action is current, so the skip falls right at its
            // start.
            if (seen <= k) advance(10);
        }
        // Makes sure the battle is still running, otherwise the tap would prove nothing about
        // skipping.
        ASSERT_FALSE(resultOpen()) << k;
        tap("r.ZhanDouMediator.jszd_btn");
        ASSERT_TRUE(resultOpen()) << k;
        // Checked before any more time passes: the skip must apply the remaining actions at once
        // and not leave them to the animation.
        EXPECT_EQ(hitPoints(), full) << "skipped during action " << k + 1;
        EXPECT_EQ(resultType(), fullGrade) << k;
        advance(2000);
        EXPECT_EQ(bars(), fullBars) << k;
        EXPECT_EQ(model()->xybx, 1u);
        leave();
    }
}

TEST_F(BattlePlaybackTest, GradeTable) {
    // A win is graded by what the attackers kept: everything gives 1, at least half gives 2 (500
    // of 1000), less gives 3 (499). A loss gives 5 if the defenders are untouched, 800 of 800, and
    // 4 if they were hurt. The wjzx and wjsx of a lost row, 9 and 1, have no part in its grade.
    struct Case {
        int status;
        int mode;
        Json header;
        // The share after a loss is measured against this and not against gwzx: with 1000 here and
        // 300 left it is 70%, and with 800 left it is 20% although this fight did no damage. With
        // 0 here there is nothing to divide by and the share is 100%.
        uint32_t hpmax; // the stage's defenders' full strength
        int grade;
        std::string share; // dfsxbi after a loss
    } cases[] = {
        {0, 1, {{"wjzx", 1000}, {"wjsx", 1000}, {"wjqx", 1000}}, 1000, 1, ""},
        {0, 1, {{"wjzx", 1000}, {"wjsx", 500}, {"wjqx", 1000}}, 1000, 2, ""},
        {0, 1, {{"wjzx", 1000}, {"wjsx", 499}, {"wjqx", 1000}}, 1000, 3, ""},
        {1001, 1, {{"gwzx", 800}, {"gwsx", 800}, {"wjzx", 9}, {"wjsx", 1}}, 1000, 5, "20%"},
        {1001, 1, {{"gwzx", 800}, {"gwsx", 300}, {"wjzx", 9}, {"wjsx", 1}}, 1000, 4, "70%"},
        {1001, 1, {{"gwzx", 800}, {"gwsx", 300}, {"wjzx", 9}, {"wjsx", 1}}, 0, 4, "100%"},
    };
    for (const auto& c : cases) {
        // Set before the battle is opened, so that it is in place when the result works out the
        // share.
        campaign()->hpmax = c.hpmax;
        open(c.mode, nullptr, 1);
        Json r = duel(c.header);
        r["status"] = c.status;
        reply(r);
        splashOver();
        // Here the result is up as soon as the splash is over, while the city battle at the end of
        // this test needs the skip button first.
        ASSERT_TRUE(resultOpen()) << c.grade;
        EXPECT_EQ(resultType(), c.grade);
        if (!c.share.empty()) {
            EXPECT_EQ(model()->dfsxbi, c.share) << c.grade;
        }
        leave();
    }

    // A lost city battle: no stage strength, the whole share.
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    // The table's last row left hpmax at 0. Status 1002 counts as a loss just as 1001 does.
    reply(duel({{"status", 1002}}));
    splashOver();
    tap("r.ZhanDouMediator.jszd_btn");
    EXPECT_EQ(resultType(), 4);
    EXPECT_EQ(model()->dfsxbi, "100%");
}

TEST_F(BattlePlaybackTest, WoundedAttackersAreHealedAfterwardsEvenIfTheyLostNothing) {
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    // Unit 11 enters with 60 of 100 and still has 60 at the end.
    reply(record({{11, 60, 100}, {21, 50, 50}}, {"1.11.1.0.60.d:21_0_0"}, {{"status", 0}}));
    // The full strength is the sum of hpmax and not of the hit points at the start, and that
    // difference is what calls for healing.
    EXPECT_EQ(screen()->attackerFullHp, 100);
    splashOver();
    playOut();
    // The grade compares with the 60 at the start, so nothing was lost and it is the best one,
    // even though xybx still asks for healing.
    EXPECT_EQ(resultType(), 1);
    EXPECT_EQ(model()->xybx, 1u);
}

TEST_F(BattlePlaybackTest, CampaignBookkeepingTable) {
    constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
    // Written into the campaign before each fight. The order matters, since the rows fill it by
    // position: {1, 3, 1, 3, 4, 1, 3, 1, 0} is nd 1, dqdgk 3, the same pair as the frontier, xgkjd
    // 4, one run of three used, t 1 and nothing bought.
    struct State {
        int32_t nd, dqdgk;
        uint32_t kqnd, kqdgk, xgkjd;
        int32_t cgcs, cgsx, t, buytimes;
    };
    struct Case {
        const char* what;
        State before;
        Json reply;
        // Runs are counted from level 7 on: at level 12 a finished chapter takes cgcs from 1 to 2,
        // at level 5 it stays 1.
        uint32_t level;
        // after
        int32_t mode;
        // A won stage moves xgkjd on by one, 2 to 3, and a lost one leaves it at 2. Ending the
        // last chapter of all is the one row in which kqdgk moves, from 8 to 9.
        uint32_t xgkjd, kqdgk;
        // The last bought run takes cgcs from 2 to its limit of 3 and moves t from 2 to 3 as well.
        // A count already at the largest int stays there instead of wrapping to a negative number.
        int32_t cgcs, t, hasWM;
        // True in one row only: a boss at the frontier beaten after 5 fights without ywm. The same
        // 5 fights behind the frontier raise no alert.
        bool mwm;
    } cases[] = {
        {"end of chapter 3",
         {1, 3, 1, 3, 4, 1, 3, 1, 0},
         {{"status", 0}, {"dhnr1", ""}},
         12,
         0,
         4,
         3,
         2,
         1,
         6,
         false},
        {"end of chapter 8 below the top difficulty",
         {2, 8, 2, 8, 4, 1, 3, 1, 0},
         {{"status", 0}, {"dhnr1", ""}},
         12,
         0,
         1,
         8,
         2,
         1,
         11,
         false},
        {"the last chapter of all",
         {6, 8, 6, 8, 4, 1, 3, 1, 0},
         {{"status", 0}, {"dhnr1", ""}},
         12,
         0,
         4,
         9,
         2,
         1,
         0,
         false},
        {"the last bought run",
         {1, 3, 1, 3, 4, 2, 3, 2, 2},
         {{"status", 0}, {"dhnr1", ""}},
         12,
         0,
         4,
         3,
         3,
         3,
         6,
         false},
        {"below level 7 runs are not counted",
         {1, 3, 1, 3, 4, 1, 3, 1, 0},
         {{"status", 0}, {"dhnr1", ""}},
         5,
         0,
         4,
         3,
         1,
         1,
         6,
         false},
        {"a boss at the frontier, not perfect",
         {1, 3, 1, 3, 4, 1, 3, 1, 0},
         {{"status", 0}, {"cs", 5}},
         12,
         0,
         1,
         3,
         2,
         1,
         0,
         true},
        {"a perfect boss",
         {1, 3, 1, 3, 4, 1, 3, 1, 0},
         {{"status", 0}, {"cs", 2}, {"ywm", 1}},
         12,
         0,
         1,
         3,
         2,
         1,
         0,
         false},
        {"a boss behind the frontier",
         {1, 3, 1, 5, 4, 1, 3, 1, 0},
         {{"status", 0}, {"cs", 5}},
         12,
         0,
         1,
         5,
         2,
         1,
         0,
         false},
        {"runs at the range's end",
         {1, 3, 1, 3, 4, kIntMax, kIntMax, 1, 0},
         {{"status", 0}, {"dhnr1", ""}},
         12,
         0,
         4,
         3,
         kIntMax,
         1,
         6,
         false},
        {"a won stage", {1, 3, 1, 3, 2, 1, 3, 1, 0}, {{"status", 0}}, 12, 1, 3, 3, 1, 1, 0, false},
        {"a lost stage", {1, 3, 1, 3, 2, 1, 3, 1, 0}, {{"status", 1001}}, 12, 1, 2, 3, 1, 1, 0, false},
    };
    for (const auto& c : cases) {
        auto cg = campaign();
        cg->nd = c.before.nd;
        cg->dqdgk = c.before.dqdgk;
        cg->kqnd = c.before.kqnd;
        cg->kqdgk = c.before.kqdgk;
        cg->xgkjd = c.before.xgkjd;
        cg->cgcs = c.before.cgcs;
        cg->cgsx = c.before.cgsx;
        cg->t = c.before.t;
        cg->buytimes = c.before.buytimes;
        // Starts at 1, so that the rows expecting 0 show a real change made by the reply.
        cg->mode = 1;
        // These three are static and outlive the battle, so without the reset one row's entries
        // would satisfy the next row's checks.
        ChuangGuanProxy::hasWM = 0;
        ChuangGuanProxy::xgMax.clear();
        ChuangGuanProxy::doneLIst.clear();
        user->level = c.level;
        open(1, nullptr, 1);
        Json r = duel({{"wjzx", 100}, {"wjsx", 100}, {"gwzx", 50}, {"gwsx", 0}});
        // The row's fields go over the common duel, so a row may replace the status as well as add
        // to the header.
        for (const auto& [key, value] : c.reply.items())
            r[key] = value;
        reply(r);
        splashOver();
        EXPECT_EQ(cg->mode, c.mode) << c.what;
        EXPECT_EQ(cg->xgkjd, c.xgkjd) << c.what;
        EXPECT_EQ(cg->kqdgk, c.kqdgk) << c.what;
        EXPECT_EQ(cg->cgcs, c.cgcs) << c.what;
        EXPECT_EQ(cg->t, c.t) << c.what;
        EXPECT_EQ(ChuangGuanProxy::hasWM, c.hasWM) << c.what;
        // The key is built from the values before the fight: the entry is for the stage just
        // fought, not for the one xgkjd may have moved on to. The lost stage is entered too.
        EXPECT_TRUE(ChuangGuanProxy::doneLIst.count(
            ChuangGuanProxy::key(c.before.nd, c.before.dqdgk, static_cast<int32_t>(c.before.xgkjd))))
            << c.what;
        // Worked out from the state before the reply, because the reply may move the frontier
        // itself.
        const bool frontier = c.before.nd == static_cast<int32_t>(c.before.kqnd) &&
                              c.before.dqdgk == static_cast<int32_t>(c.before.kqdgk);
        EXPECT_EQ(ChuangGuanProxy::xgMax.count(ChuangGuanProxy::key(c.before.nd, c.before.dqdgk)),
                  frontier ? 1u : 0u)
            << c.what;
        // The alert about a missed perfect kill holds the result back until it is answered;
        // otherwise the result opens directly.
        EXPECT_EQ(resultOpen(), !c.mwm) << c.what;
        if (c.mwm) {
            EXPECT_EQ(lastTag(), "mwm");
            EXPECT_EQ(lastAlertMsg(), "您战斗了5次，终于击败了祝彪！3次内击杀成功才是完美击杀！");
            alertCancel("mwm");
            EXPECT_TRUE(resultOpen()) << "after the alert";
        }
        leave();
    }
}

TEST_F(BattlePlaybackTest, AReFightStartsFromAFreshField) {
    // Turned off first, so that finding it on later shows that the re-fight did it.
    ZhanDouMediator::skipcg = false;
    open(1);
    reply(record({{11, 100, 100}, {21, 500, 500}}, {"1.11.1.0.100.d:21_450_0", "1.21.1.0.450.d:11_0_0"},
                 {{"status", 1001}, {"upgrade", 1}}));
    splashOver();
    playOut();
    ASSERT_TRUE(resultOpen());
    EXPECT_EQ(resultType(), 4);
    // Both are kept for comparison. The held clip stays alive after the screen has dropped it, so
    // its parent can still be read.
    auto old = model();
    auto oldClip = screen()->thisMc;

    // The result pop-up's continue button.
    facade().removeMediator("ZhanDouResultMediator");
    // The flag makes the confirmation below start the battle again instead of leaving it, and it
    // is used up by that one confirmation.
    screen()->Rebegin = true;
    heard->log.clear();
    alertOk("zdbx");
    EXPECT_EQ(task(), "cg");
    EXPECT_TRUE(ZhanDouMediator::skipcg);
    EXPECT_FALSE(screen()->Rebegin);
    // The lost battle's record had upgrade 1, and the notification goes out as that battle is
    // given up for the next.
    EXPECT_EQ(heard->count(GameFacade::ROLE_UPGRADE), 1u);
    ASSERT_TRUE(model());
    EXPECT_NE(model(), old) << "a fresh battle model";
    // The field has to be empty before the new reply comes, or units 11 and 21 would stand on it
    // twice.
    EXPECT_TRUE(FightUnit::unitList.empty());
    EXPECT_EQ(oldClip->parent(), nullptr);

    // Unit 12 was not in the first battle and 21 comes back with 10 instead of 450, so leftovers
    // of the old field would show in the counts and sums below.
    reply(record({{11, 80, 100}, {12, 70, 70}, {21, 10, 500}}, {"1.11.1.0.80.d:21_0_0"}, {{"status", 0}}));
    EXPECT_EQ(heard->count(GameFacade::UPDATE_CLIP), 1u);
    EXPECT_NE(screen()->thisMc, oldClip);
    ASSERT_EQ(FightUnit::unitList.size(), 3u);
    for (const auto& u : FightUnit::unitList)
        EXPECT_EQ(u->parent(), screen()->thisMc.get()) << "no unit of the lost battle";
    // The starting strength adds current hit points: 80 and 70 make 150, not the 170 of the full
    // values, and the defender counts 10, not 500.
    EXPECT_EQ(screen()->attackerInitTotalForce, 150);
    EXPECT_EQ(screen()->defenderInitTotalForce, 10);
    splashOver();
    EXPECT_TRUE(shown("r.ZhanDouMediator.jszd_btn")) << "a re-fight may be skipped";
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
    settle();
    EXPECT_EQ(heard->count(GameFacade::ROLE_UPGRADE), 1u) << "sent once, by the re-fight";
}

TEST_F(BattlePlaybackTest, ReplaysAndTheOpeningBattleGoBackAtTheirEnd) {
    // Modes 3 and 10 get a stored record and are tried with and without a skip. Mode 7 gets none
    // and is only played out, having no skip button.
    struct Case {
        int mode;
        bool skipped;
    } cases[] = {{3, false}, {3, true}, {10, false}, {10, true}, {7, false}};
    for (const auto& c : cases) {
        const Json stored = record({{11, 100, 100}, {21, 50, 50}}, {"1.11.1.0.100.d:21_0_0"});
        open(c.mode, c.mode == 7 ? Json() : stored);
        splashOver();
        if (c.skipped) tap("r.ZhanDouMediator.jszd_btn");
        if (c.mode == 7) {
            EXPECT_FALSE(shown("r.ZhanDouMediator.jszd_btn")) << "no skip in the opening battle";
        }
        playOut();
        EXPECT_EQ(stack().back(), "UserMapMediator") << c.mode;
        EXPECT_FALSE(resultOpen()) << c.mode;
    }
    // kpzd is static; the opening battle in the last case leaves it at 0.
    EXPECT_EQ(AttackMonsterProxy::kpzd, 0u);
}

TEST_F(BattlePlaybackTest, AWonStageWithADrawOpensTheDrawAndHealingOutcomesLeave) {
    // The lottery takes the battle's place; a draw it cannot open goes back to where
    // the battle was opened.
    const auto below = stack();
    open(1, nullptr, 1);
    reply(duel({{"status", 0}, {"cj", 1}, {"wjzx", 10}, {"wjsx", 10}}));
    splashOver();
    ASSERT_TRUE(resultOpen());
    // Any value but 0 would do; it makes the reset on the way to the draw visible.
    RollMediator::rollId = 7;
    heard->log.clear();
    alertOk("zdbx");
    EXPECT_EQ(RollMediator::rollId, 0u);
    ASSERT_TRUE(heard->heard(GameFacade::SWITCH_WINDOW));
    // Replace and not a further level: the draw takes the battle's entry on the stack, so going
    // back from the draw cannot land on a finished battle.
    EXPECT_EQ(heard->log.back().body, stage::switchWindow("RollMediator", stage::ShowLevel::Replace));
    EXPECT_TRUE(missingScreens.empty());
    EXPECT_EQ(stack().back(), RollMediator::NAME);
    ASSERT_EQ(task(), "hqcjxx");
    EXPECT_EQ(param("xxid"), "");
    // A refused draw has to undo the switch completely. The stack is compared with the copy taken
    // before the battle was opened.
    reply({{"status", 1005}});
    settle();
    EXPECT_EQ(stack(), below) << "never stranded on the battle screen";
    EXPECT_FALSE(onBattle());
    leave();

    // An empty toast means that CAOZUO_OK must not be heard, and an empty alert that none may be
    // raised. Status -1 gives neither, yet it leaves the battle like the others.
    struct Case {
        double status;
        std::string toast, alert;
    } cases[] = {
        {0, "疗伤成功!", ""}, {1022, "疗伤成功!", ""}, {1021, "", "铜钱不足，无法疗伤！"}, {-1, "", ""}};
    for (const auto& c : cases) {
        open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
        reply(duel({{"status", 1001}}));
        // Opening the battle may already have filled both logs, so they are emptied right before
        // the healing answer is sent.
        heard->log.clear();
        alerts->log.clear();
        facade().sendNotification(RSE::RECEIVE_QUICK_ADD_TROOPS, Json(c.status));
        settle();
        EXPECT_EQ(heard->heard(GameFacade::CAOZUO_OK), !c.toast.empty()) << c.status;
        EXPECT_EQ(lastAlertMsg(), c.alert) << c.status;
        EXPECT_EQ(stack().back(), "UserMapMediator") << c.status;
    }
}
