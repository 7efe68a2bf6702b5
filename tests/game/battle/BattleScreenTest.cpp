// The battle screen's set-up: the request of each mode, the layout, the header
// and the strategy banner, the splash, the skip button, the answers to the alerts
// raised while a battle is fetched, and the screen's removal.
#include "game/battle/BattleScreenSteps.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "rt/TextField.h"
#include "ui/FightUnit.h"
#include "view/UserMapOtherMediator.h"

using rt::Json;
using RSE = ReceiveServerEvent;

// Holds no state of its own. Several tests open one battle after another, and what the mediator
// and FightUnit keep in statics outlives a single battle, so a test has to leave the screen and
// settle before it opens the next one.
class BattleScreenTest : public BattleScreenSteps {};

// Opens the screen once per mode and tells a sent request from none by the length of the request
// log. The rows with an empty task, modes 3 and 7, must put up the battle without adding to that
// log.
TEST_F(BattleScreenTest, EachModeAsksForItsBattle) {
    struct Case {
        int mode;
        Json target;
        std::string task; // "" none sent
    } cases[] = {
        {1, nullptr, "cg"},
        {4, {{"cl", 1}, {"gid", 71}, {"tuid", 9}, {"cr", 1}}, "occupy"},
        {5, {{"cl", 2}, {"gid", 71}}, "zj"},
        {6, {{"cl", 3}, {"gid", 71}, {"tuid", 9}}, "jbr"},
        {8, {{"tuid", 900}}, "dlt"},
        {3, duel(), ""},
        {7, nullptr, ""},
        {2, nullptr, "cg"},
    };
    for (const auto& c : cases) {
        // The log grows over all rows, so a row is judged against the count taken just before its
        // own open.
        const size_t before = http().requests().size();
        // Given a name again in every row, because the open clears it; without this, the check
        // below would pass from the second row on without proving anything.
        UserMapOtherMediator::tuname = "扈三娘";
        open(c.mode, c.target);
        ASSERT_TRUE(onBattle()) << c.mode;
        EXPECT_EQ(UserMapOtherMediator::tuname, "") << c.mode;
        if (c.task.empty()) {
            EXPECT_EQ(http().requests().size(), before) << c.mode;
        } else {
            ASSERT_GT(http().requests().size(), before) << c.mode;
            EXPECT_EQ(task(), c.task) << c.mode;
            // The refusal takes the screen down by itself, so the rows that send a request should
            // reach the end of the loop with no battle up.
            reply({{"status", 1100}, {"message", "不行"}});
            EXPECT_FALSE(onBattle()) << "a refusal leaves: " << c.mode;
        }
        // Needed for modes 3 and 7, which get no reply here and still stand; the next row must
        // start without a battle.
        if (onBattle()) stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
        settle();
    }
}

// Checks placeOf by itself for both sides, then a real field with sides of unequal size, where the
// two columns have to agree on one spacing.
TEST_F(BattleScreenTest, LayoutRowsForSideSizesOneToFive) {
    struct Row {
        // Slots are evenly spread: 117 apart for three units, 87 for four and 70 for five. The odd
        // sizes put their middle slot at 219, the place a lone unit gets.
        size_t n;
        std::vector<int> ys; // slots 1 to n
    } rows[] = {{1, {219}},
                {2, {131, 306}},
                {3, {102, 219, 336}},
                {4, {87, 174, 261, 348}},
                {5, {79, 149, 219, 289, 359}}};
    for (const auto& row : rows)
        for (size_t s = 1; s <= row.n; ++s) {
            // The unit id is ten times the side plus the slot. In a row of three, slot 3 gives
            // attacker 13 and defender 23, both at y 336, at x 10 and x 244.
            const rt::Point a = ZhanDouMediator::placeOf(10 + static_cast<int>(s), row.n);
            const rt::Point d = ZhanDouMediator::placeOf(20 + static_cast<int>(s), row.n);
            EXPECT_EQ(a.y, row.ys[s - 1]) << row.n << " units, slot " << s;
            EXPECT_EQ(a.x, 10);
            EXPECT_EQ(d.x, 244);
            EXPECT_EQ(d.y, a.y);
        }

    // Four attackers and five defenders on the field.
    open(3, record({{11, 10, 10},
                    {12, 10, 10},
                    {13, 10, 10},
                    {14, 10, 10},
                    {21, 9, 9},
                    {22, 9, 9},
                    {23, 9, 9},
                    {24, 9, 9},
                    {25, 9, 9}},
                   {}));
    auto s = screen();
    ASSERT_EQ(FightUnit::unitList.size(), 9u);
    // Index 3 is the fourth attacker. Its 289 is slot 4 of the five-unit spacing, not the 348 that
    // a four-unit spacing would give, so the attackers are placed here by the count of the larger
    // side.
    EXPECT_EQ(FightUnit::unitList[3]->oy, 289);
    EXPECT_EQ(FightUnit::unitList[8]->oy, 359);
    EXPECT_EQ(FightUnit::unitList[8]->ox, 244);
    // The totals add up a side's units: four attackers of 10 make 40, five defenders of 9 make 45.
    // Right after the open the current, initial and full figures of the attackers are still equal.
    EXPECT_EQ(s->attackerTotalForce, 40);
    EXPECT_EQ(s->attackerInitTotalForce, 40);
    EXPECT_EQ(s->attackerFullHp, 40);
    EXPECT_EQ(s->defenderTotalForce, 45);
}

TEST_F(BattleScreenTest, HeaderNamesLevelsAndPortraits) {
    open(3, duel({{"a_level", 12}, {"d_level", 9}, {"a_sex", 1}, {"d_sex", 0}}));
    EXPECT_EQ(textOf("r.ZhanDouMediator.aUserName"), "宋江");
    EXPECT_EQ(textOf("r.ZhanDouMediator.dUserName"), "祝彪");
    EXPECT_EQ(textOf("r.ZhanDouMediator.aLevel_txt"), "12");
    EXPECT_EQ(textOf("r.ZhanDouMediator.dLevel_txt"), "9");
    // The portrait's frame is the sex value plus one, as frames count from 1: a_sex 1 gives frame
    // 2 and d_sex 0 gives frame 1.
    EXPECT_EQ(frameOf("r.ZhanDouMediator.aAvatar"), 2);
    EXPECT_EQ(frameOf("r.ZhanDouMediator.dAvatar2"), 1);
    EXPECT_TRUE(shown("r.ZhanDouMediator.dAvatar2"));
    // The splash has its own copies of names and levels, so they are checked apart from the
    // header's.
    EXPECT_EQ(textOf("r.ZhanDouMediator.splash.panel_mc.aName_txt"), "宋江");
    EXPECT_EQ(textOf("r.ZhanDouMediator.splash.panel_mc.dLevel_txt"), "9");
    // The first battle is left so that the second half looks at a header built for mode 7, not at
    // one still carrying the portraits of the duel.
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
    settle();

    // The opening battle shows its soldiers' portrait, under the defender's level.
    open(7);
    auto* portrait = need("r.ZhanDouMediator.npcIcon");
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->className(), "YX005");
    EXPECT_EQ(portrait->x(), 276);
    EXPECT_FALSE(shown("r.ZhanDouMediator.dAvatar2"));
    auto clip = screen()->thisMc;
    // Children with a higher index are drawn later and so on top; the portrait's lower index is
    // what keeps it from covering the level text.
    EXPECT_LT(clip->getChildIndex(portrait), clip->getChildIndex(clip->getChildByName("dLevel_txt").get()));
}

// The strategies beat each other in a ring: 1 beats 2, 2 beats 3 and 3 beats 1, and equal ones
// cancel out. A strategy also wins against 0, as 3 against 0 does for the attacker, but 7 against
// 0 wins nothing, so a number outside the ring doesn't count as a strategy.
TEST_F(BattleScreenTest, StrategyBannerTable) {
    using A = ZhanDouMediator::Advantage;
    struct Case {
        uint32_t a, d;
        A side;
    } cases[] = {{1, 2, A::Attack},  {2, 1, A::Defence}, {3, 1, A::Attack}, {1, 3, A::Defence},
                 {2, 3, A::Attack},  {3, 2, A::Defence}, {2, 2, A::None},   {0, 0, A::None},
                 {0, 2, A::Defence}, {3, 0, A::Attack},  {7, 0, A::None}};
    for (const auto& c : cases)
        EXPECT_EQ(ZhanDouMediator::advantage(c.a, c.d), c.side) << c.a << " against " << c.d;

    // 1 against 2 is the attacker's advantage by the table above. The bonus text therefore stands
    // in gxg_txt alone, while fxg_mc is still shown with an empty text beside it.
    open(3, duel({{"gfcl", 1}, {"sfcl", 2}}));
    EXPECT_TRUE(shown("r.ZhanDouMediator.gcl_mc"));
    EXPECT_TRUE(shown("r.ZhanDouMediator.fxg_mc"));
    // The two icons use the strategy number itself as their frame, with no offset, unlike the
    // portraits.
    EXPECT_EQ(frameOf("r.ZhanDouMediator.gtb"), 1);
    EXPECT_EQ(frameOf("r.ZhanDouMediator.stb"), 2);
    EXPECT_EQ(textOf("r.ZhanDouMediator.gcl_txt"), "声东击西");
    EXPECT_EQ(textOf("r.ZhanDouMediator.fcl_txt"), "固守城池");
    EXPECT_EQ(textOf("r.ZhanDouMediator.gxg_txt"), "攻击+15%");
    EXPECT_EQ(textOf("r.ZhanDouMediator.fxg_txt"), "");
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
    settle();
    // Opened again without strategy fields: what the battle before had made visible must be hidden
    // now.
    open(3, duel());
    EXPECT_FALSE(shown("r.ZhanDouMediator.gcl_mc"));
    EXPECT_FALSE(shown("r.ZhanDouMediator.stb"));
}

// Steps time forward until the splash takes itself off its parent, and notes the countdown's frame
// on each ENTER_FRAME. The length of that list is then the number of frames the splash lived.
TEST_F(BattleScreenTest, TheSplashCountsNineteenFrames) {
    open(3, duel());
    auto splash = screen()->splash;
    ASSERT_TRUE(splash);
    auto countdown = splash->child<rt::MovieClip>("time_mc");
    // The countdown's frame once each displayed frame is counted.
    std::vector<int> countdownAt;
    auto ticks = splash->listen(rt::ev::ENTER_FRAME,
                                [&](rt::Event&) { countdownAt.push_back(countdown->currentFrame()); });
    // The loop ends as soon as the splash is gone. The limit of 3000 only stops a splash that
    // never leaves from hanging the test.
    for (int t = 0; t < 3000 && splash->parent(); t += 10)
        advance(10);
    EXPECT_EQ(countdownAt.size(), 19u);
    EXPECT_EQ(splash->parent(), nullptr);
    // The size check above is an expectation and doesn't stop the test, so this one guards the
    // reads up to index 10 from running past the end of a short list.
    ASSERT_GE(countdownAt.size(), 11u);
    // Counts 0 to 4 on frame 1, 5 to 9 on frame 2, from 10 on frame 3.
    EXPECT_EQ(countdownAt[4], 1);
    EXPECT_EQ(countdownAt[5], 2);
    EXPECT_EQ(countdownAt[9], 2);
    EXPECT_EQ(countdownAt[10], 3);
    EXPECT_FALSE(countdown->parent()->child<rt::MovieClip>("sparkle_mc")->isPlaying());
}

// Visible and wired are two separate answers. In mode 1 with nd 1, a tg of 1 wires the button, but
// it shows only if tgzd is above 0, skipcg is set or the defenders are wounded. With nd 2 it shows
// even at tg 0, though not wired. In modes 4 and 8 both answers follow tg, and mode 7 has no
// button even with everything granted.
TEST_F(BattleScreenTest, SkipButtonTable) {
    struct Case {
        int mode;
        uint32_t tg;
        int32_t tgzd;
        bool skipcg;
        bool wounded; // the stage's defenders start below its full strength
        int32_t nd;
        bool shown, wired;
    } cases[] = {
        {1, 1, 0, false, false, 1, false, true},  {1, 1, 0, false, false, 2, true, true},
        {1, 1, 0, true, false, 1, true, true},    {1, 1, 0, false, true, 1, true, true},
        {1, 1, 3, false, false, 1, true, true},   {1, 0, 3, true, true, 1, false, false},
        {1, 0, 0, false, false, 2, true, false},  {4, 1, 0, false, false, 0, true, true},
        {4, 0, 0, false, false, 0, false, false}, {7, 1, 3, true, true, 3, false, false},
        {8, 1, 0, false, false, 0, true, true},
    };
    for (const auto& c : cases) {
        // This mediator is never opened: skipButton is asked directly, with the model and the
        // fields filled in by hand. The mode, tgzd and skipcg are static and carry over from row
        // to row, so each row has to set all three.
        auto s = std::make_shared<ZhanDouMediator>();
        s->amProxy = std::make_shared<AttackMonsterProxy>();
        s->amProxy->tg = c.tg;
        ZhanDouMediator::fightMode = c.mode;
        ChuangGuanProxy::tgzd = c.tgzd;
        ZhanDouMediator::skipcg = c.skipcg;
        s->defenderMaxForce = 1000;
        // 900 of 1000 counts as wounded, 1000 of 1000 as a stage at full strength.
        s->defenderTotalForce = c.wounded ? 900 : 1000;
        s->nd = c.nd;
        const auto rule = s->skipButton();
        EXPECT_EQ(rule.shown, c.shown)
            << "mode " << c.mode << " tg " << c.tg << " tgzd " << c.tgzd << " skipcg " << c.skipcg
            << " wounded " << c.wounded << " nd " << c.nd;
        EXPECT_EQ(rule.wired, c.wired) << "mode " << c.mode << " nd " << c.nd;
    }
}

// In mode 4 the button depends on tg, so this test relies on the duel record carrying a tg that
// allows skipping. The reply alone doesn't bring the button up; the splash has to be over first.
TEST_F(BattleScreenTest, TheSkipButtonAppearsAfterTheSplashAndATapEndsTheBattle) {
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    reply(duel({{"status", 0}}));
    EXPECT_FALSE(shown("r.ZhanDouMediator.jszd_btn")) << "hidden through the splash";
    splashOver();
    // Asserted, because a tap on a button that can't be reached would make the checks after it
    // meaningless.
    ASSERT_TRUE(tappable("r.ZhanDouMediator.jszd_btn"));
    tap("r.ZhanDouMediator.jszd_btn");
    EXPECT_TRUE(resultOpen());
    EXPECT_FALSE(shown("r.ZhanDouMediator.jszd_btn"));
    EXPECT_EQ(FightUnit::unitList[1]->myHp, 20);
    EXPECT_TRUE(heard->heard(GameFacade::REMOVE_ALL_TWEEN));
}

TEST_F(BattleScreenTest, AnswersToTheAlertsOfAFetchedBattle) {
    // Forced with silver notes: type 2 goes out while the mode reads 1 again.
    campaign()->nd = 2;
    campaign()->dqdgk = 3;
    open(1);
    reply({{"status", 888}, {"cgxyyp", 5}});
    EXPECT_EQ(lastTag(), "qianggong");
    alertOk("qianggong");
    EXPECT_EQ(param("type"), "2");
    EXPECT_EQ(param("nd"), "2");
    EXPECT_EQ(param("dgbh"), "3");
    EXPECT_EQ(ZhanDouMediator::fightMode, 1);
    reply(duel({{"status", 0}}));
    EXPECT_TRUE(screen()->thisMc) << "the forced battle is drawn";

    // The alert depends on the mode as well as on the status: 1048 raises "zdbx" in mode 4 but
    // "sdbx" in mode 1. The campaign row has no city to name, so its field "gid=" splits into the
    // key gid and an empty value.
    struct Case {
        int mode;
        Json target;
        Json refusal;
        std::string tag;
        std::string task;  // sent on the action button
        std::string field; // a field it carries, "key=value"
    } cases[] = {
        {6,
         {{"gid", 71}, {"tuid", 9}, {"cl", 1}},
         {{"status", 1021}, {"xyxhyp", 3}},
         "hypjj",
         "jbr",
         "hyp=1"},
        {4,
         {{"gid", 71}, {"tuid", 9}, {"cl", 1}},
         {{"status", 1005}, {"message", "等"}},
         "sjwd",
         "occupy",
         "hyp=1"},
        {4,
         {{"gid", 71}, {"tuid", 9}, {"cl", 1}},
         {{"status", 1048}, {"gid", 71}, {"lshf", 9}},
         "zdbx",
         "quickAddTroops",
         "gid=71"},
        {1, nullptr, {{"status", 1048}, {"lshf", 9}}, "sdbx", "quickAddTroops", "gid="},
    };
    for (const auto& c : cases) {
        // Either the forced battle above or the screen of the row before may still be up.
        if (onBattle()) stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
        settle();
        open(c.mode, c.target);
        reply(c.refusal);
        // Asserted, because the next step answers the alert by this tag and would otherwise answer
        // one that was never raised.
        ASSERT_EQ(lastTag(), c.tag);
        alertOk(c.tag);
        EXPECT_EQ(task(), c.task) << c.tag;
        const auto eq = c.field.find('=');
        EXPECT_EQ(param(c.field.substr(0, eq)), c.field.substr(eq + 1)) << c.tag;
        // The repeated request must go out with the mode still at 6, unlike the forced campaign
        // battle, which uses another type for its request.
        if (c.tag == "hypjj") {
            EXPECT_EQ(ZhanDouMediator::fightMode, 6);
        }
    }
    // The heal's outcome, then back.
    heard->log.clear();
    reply({{"status", 0}});
    ASSERT_TRUE(heard->heard(GameFacade::CAOZUO_OK));
    EXPECT_EQ(heard->log[0].body, "疗伤成功!");
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

TEST_F(BattleScreenTest, ClosedAlertsAndSharedFailuresLeave) {
    // No reply has raised these alerts; each is cancelled by its tag straight after the open.
    // Since every cancel leaves the battle, the next turn can open again without switching back.
    for (const char* tag :
         {"qianggong", "hypjj", "sjwd", "sdbx", "zdbx", "duihuan", "leitaiFail", "cgcscz"}) {
        open(1);
        // Only this tag is tried with the campaign's mode set. It is last in the list, so the
        // values checked after the loop, mode 0, re true and xgkjd 1, are the ones its cancel left
        // behind.
        if (std::string(tag) == "cgcscz") campaign()->mode = 1;
        alertCancel(tag);
        EXPECT_EQ(stack().back(), "UserMapMediator") << tag;
    }
    EXPECT_EQ(campaign()->mode, 0);
    EXPECT_TRUE(campaign()->re);
    EXPECT_EQ(campaign()->xgkjd, 1u);

    // A failed request before any record: the clip is made, then the screen goes.
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    // The opens above have filled the log too; emptied here, it can only show an UPDATE_CLIP that
    // came with this failure.
    heard->log.clear();
    reply({{"status", 1300}, {"message", "城池不存在"}});
    EXPECT_EQ(lastTag(), "fail");
    EXPECT_TRUE(heard->heard(GameFacade::UPDATE_CLIP));
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_FALSE(facade().hasProxy(AttackMonsterProxy::NAME)) << "the battle model goes with the screen";
}

TEST_F(BattleScreenTest, RemovalResetsTheParametersButTheSkipPermission) {
    // Registers the quest pop-up as a bare clip with a single child, named btnOk2 because the
    // checks below look it up by that name.
    ScreenRegistry::addPopUp("RenwuWanChengMediator", [](const ScreenRegistry::PopUpArgs& args) {
        auto pop = std::make_shared<PopUpMediator>("RenwuWanChengMediator", args.view);
        pop->thisMc = std::make_shared<rt::MovieClip>();
        auto ok = std::make_shared<rt::MovieClip>();
        ok->setName("btnOk2");
        pop->thisMc->addChild(ok);
        return pop;
    });
    ZhanDouMediator::skipcg = true;
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}}, 1);
    // The level-up arrives with the battle's reply but is held back: ROLE_UPGRADE is still at 0
    // after the result is closed and goes out once, when the screen is removed.
    reply(duel({{"status", 0}, {"upgrade", 1}, {"level", 13}}));
    // A quest completed meanwhile hides while the battle stands.
    facade().sendNotification(RenwuProxy::RECEIVE_RENWU);
    auto rw = facade().retrieveMediatorAs<PopUpMediator>("RenwuWanChengMediator");
    ASSERT_TRUE(rw);
    // The clip and its button are both hidden by hand, so if they are visible at the end, the
    // removal must have shown them again.
    rw->thisMc->setVisible(false);
    rw->thisMc->getChildByName("btnOk2")->setVisible(false);

    splashOver();
    tap("r.ZhanDouMediator.jszd_btn");
    alertCancel("closeResult");
    closeAlert(); // the declaration question
    EXPECT_EQ(heard->count(GameFacade::ROLE_UPGRADE), 0u);
    // Emptied just before the switch, so the single ROLE_UPGRADE and the RENDER_OK below belong to
    // the removal.
    heard->log.clear();
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
    settle();
    EXPECT_FALSE(facade().hasMediator(ZhanDouMediator::NAME));
    EXPECT_EQ(ZhanDouMediator::fightMode, 0);
    EXPECT_TRUE(ZhanDouMediator::attackTarget.is_null());
    EXPECT_EQ(ZhanDouMediator::fastMode, 0);
    EXPECT_TRUE(ZhanDouMediator::skipcg);
    EXPECT_EQ(heard->count(GameFacade::ROLE_UPGRADE), 1u);
    // FightUnit keeps these in statics, so anything left here would be met by the next battle. The
    // controller is held weakly, and expired means it no longer leads to a living object.
    EXPECT_TRUE(FightUnit::unitList.empty());
    EXPECT_EQ(FightUnit::fightData, nullptr);
    EXPECT_TRUE(FightUnit::controller.expired());
    EXPECT_TRUE(rw->thisMc->visible());
    EXPECT_TRUE(rw->thisMc->getChildByName("btnOk2")->visible());
    EXPECT_TRUE(heard->heard(GameFacade::RENDER_OK));
}

TEST_F(BattleScreenTest, AReplyWithoutARecordDrawsNothingAndLeaves) {
    // The mode 4 row lists a single unit and nothing else; the others hand in a number, an empty
    // object and an object without a battle in it.
    struct Case {
        int mode;
        Json target;
        bool leaves;
    } cases[] = {{4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}}, false},
                 {3, Json(4), true},
                 {10, Json::object(), true},
                 {9, {{"status", 0}, {"request", "x"}}, true}};
    for (const auto& c : cases) {
        // A new log for each row under the same name, which is why the mediator is removed at the
        // end of the loop.
        auto added = listen({GameFacade::UPDATE_CLIP, GameFacade::RENDER_OK}, "DrawLog");
        std::vector<size_t> unitsSeen;
        // Notes the number of units at the moment a notification arrives. Looking after the open
        // would be too late, as a screen that leaves also clears its units.
        added->onHear = [&](const mvc::Notification&) { unitsSeen.push_back(FightUnit::unitList.size()); };
        open(c.mode, c.target);
        // Only this row is given a reply; the other three have to work from the target they were
        // opened with.
        if (c.mode == 4)
            reply({{"status", 0}, {"begin", Json::array({{{"hid", 11}, {"sac", 1}, {"hpmax", 1}}})}});
        EXPECT_TRUE(added->heard(GameFacade::UPDATE_CLIP)) << c.mode;
        // Holds only if at least one notification came and the unit list was empty at the first
        // one; later entries aren't looked at.
        EXPECT_FALSE(unitsSeen.empty() || unitsSeen.front() != 0) << "nothing set up: " << c.mode;
        // A stored record without a name strands nobody; a fight's reply waits for
        // what its alerts lead to.
        EXPECT_EQ(onBattle(), !c.leaves) << c.mode;
        if (onBattle()) stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Back);
        settle();
        facade().removeMediator("DrawLog");
    }
}
