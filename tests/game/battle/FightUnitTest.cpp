// The fighting unit on the virtual clock: its card and bar, how it moves, attacks
// and casts, what its targets show and when they report, the second strike,
// death, the skip, and records that ask nothing playable of it.
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "GameFacade.h"
#include "model/battle/BattleRecordReader.h"
#include "rt/Tween.h"
#include "support/GameHarness.h"
#include "ui/FightUnit.h"
#include "zantor_main.h"

using rt::Json;

namespace {

// Stands in for the playback that would start the next action. A unit calls nextRound() when its
// action is over, so the counter tells a test both that the action ended and that it ended once.
class Driver : public FightUnitController {
  public:
    int rounds = 0;
    void nextRound() override { ++rounds; }
};

} // namespace

// Puts units on a bare field and plays single actions through them on the virtual clock. A test
// sets the shared fightData, calls action() on the acting unit and advances time until the
// driver's counter rises. The units find each other through the static unitList, and the log
// collects the animations they start, in order.
class FightUnitTest : public GameHarness {
  protected:
    void SetUp() override {
        GameHarness::SetUp();
        boot();
        field = std::make_shared<rt::MovieClip>();
        field->setName("field");
        root->addChild(field);
        driver = std::make_shared<Driver>();
        FightUnit::controller = driver;
        tweens = listen({GameFacade::REMOVE_ALL_TWEEN}, "TweenLog");
    }
    void TearDown() override {
        // The list, the action and the controller are static and would reach into the next test
        // with units of this one. They are released before the harness itself is taken down.
        FightUnit::unitList.clear();
        FightUnit::fightData.reset();
        FightUnit::controller.reset();
        GameHarness::TearDown();
    }

    // A unit on its row, listed on the field; its avatar's labels go to the log.
    std::shared_ptr<FightUnit> unit(int32_t hid, int32_t sac = 100, int32_t hpmax = 100, int32_t st = 1) {
        battle::Unit data{hid, sac, hpmax, st, 12, 1, 3, "u" + std::to_string(hid)};
        auto u = std::make_shared<FightUnit>(data, field);
        field->addChild(u);
        // The left side stands at x 10, the other at 244. Rows are 70 apart, so slot 1 is at y 79
        // and slot 2 at 149.
        u->setOxOy(battle::sideOf(hid) == 1 ? 10 : 244, 79 + 70 * (battle::slotOf(hid) - 1));
        FightUnit::unitList.push_back(u);
        heard.push_back(u->avatar->listen(rt::ev::FRAME_LABEL, [this, hid](rt::Event& e) {
            const auto* label = static_cast<rt::DataEvent&>(e).get<std::string>();
            // Keeps only the labels that start an animation. Those with Over mark its end and
            // stand is the idle pose, so one plain hit logs "11 attack" and "21 hurted" and
            // nothing else.
            if (label && label->find("Over") == std::string::npos && *label != "stand")
                log.push_back(std::to_string(hid) + " " + *label);
        }));
        return u;
    }
    // The first action of a compact round.
    static battle::ActionPtr action(const std::string& compact) {
        size_t budget = 10;
        auto round = BattleRecordReader::compactRound(compact, budget);
        // Null when the text holds no action the reader accepts, so a caller with odd input has to
        // check before using it.
        return round.empty() ? nullptr : round.front();
    }
    // Plays the action through its actor until the driver is called again (or the
    // time allowed runs out), watching the field every 10 ms.
    bool play(const battle::ActionPtr& a, const std::shared_ptr<FightUnit>& actor, double allowMs = 10000) {
        FightUnit::fightData = a;
        // Compares with the count from before instead of with 0, so that several actions can be
        // played in one test.
        const int before = driver->rounds;
        actor->action();
        for (double t = 0; t < allowMs && driver->rounds == before; t += 10) {
            advance(10);
            // Latched, because the banner is gone again by the time the action ends. It is not
            // cleared here; a caller that checks it resets it first.
            if (field->getChildByName("hanHuaMc")) bannerSeen = true;
        }
        return driver->rounds > before;
    }
    double elapsedUntilNext(const battle::ActionPtr& a, const std::shared_ptr<FightUnit>& actor) {
        // Measured on the virtual clock, which play() moves in steps of 10 ms, so the result is
        // the true length rounded up to the next 10.
        const double start = rt::Loop::instance().getTimer();
        EXPECT_TRUE(play(a, actor));
        return rt::Loop::instance().getTimer() - start;
    }

    std::shared_ptr<rt::MovieClip> field;
    std::shared_ptr<Driver> driver;
    std::shared_ptr<NotificationLog> tweens;
    std::vector<rt::Listener> heard;
    std::vector<std::string> log;
    bool bannerSeen = false;
};

// The bar has 15 frames, 1 for full and 15 for empty. Half is frame 7 when the unit is created but
// 8 after a change, so the two roundings must be kept apart. In both, 1 hit point of 100 gives 14,
// and 15 is left for units with none. More than the maximum shows as full, and a maximum of 0 must
// not upset the division.
TEST_F(FightUnitTest, TheCardShowsTheStartShareOneWayAndAChangeTheOther) {
    struct Case {
        int32_t sac, hpmax;
        int frame;
    } starts[] = {{100, 100, 1}, {50, 100, 7}, {1, 100, 14}, {0, 100, 15},
                  {300, 100, 1}, {40, 0, 1},   {0, 0, 15}};
    int32_t hid = 11;
    for (const auto& c : starts) {
        auto u = unit(hid++, c.sac, c.hpmax);
        EXPECT_EQ(u->bgMc->currentFrame(), c.frame) << c.sac << "/" << c.hpmax;
        EXPECT_EQ(u->myHp, c.sac);
    }

    // A change to half: frame 8, reached in 7 steps of int(300 / 7) = 42 ms.
    auto u = unit(21);
    u->setHp(21, 50);
    // The target frame is known at once, while the visible frame walks there. Advancing 41 ms and
    // then 1 pins the first step to exactly 42 ms.
    EXPECT_EQ(u->barTarget(), 8);
    advance(41);
    EXPECT_EQ(u->bgMc->currentFrame(), 1);
    advance(1);
    EXPECT_EQ(u->bgMc->currentFrame(), 2);
    // One step is done, so six more lead from frame 2 to 8. The 500 ms after that show that the
    // bar stops there.
    advance(42 * 6);
    EXPECT_EQ(u->bgMc->currentFrame(), 8);
    advance(500);
    EXPECT_EQ(u->bgMc->currentFrame(), 8);

    struct Change {
        int32_t hp;
        int frame;
    } changes[] = {{99, 1}, {1, 14}, {100, 1}, {250, 1}, {-7, 15}};
    for (const auto& c : changes) {
        u->setHp(21, c.hp);
        EXPECT_EQ(u->barTarget(), c.frame) << c.hp;
        // A whole run takes about 300 ms however many frames it crosses, so 400 is enough for each
        // change, in either direction.
        advance(400);
        EXPECT_EQ(u->bgMc->currentFrame(), c.frame) << c.hp;
    }
    EXPECT_EQ(u->myHp, 0) << "below 0 is 0";
    // setHp() takes the id of the unit meant and ignores a call for another one, so the 80 must
    // leave this unit at 0.
    u->setHp(22, 80);
    EXPECT_EQ(u->myHp, 0) << "another unit's hit points";
}

TEST_F(FightUnitTest, MovesAndAttacksByPositionAndEffect) {
    // Each case checks what the column and the effect decide together. In "1.11.4.5.70" unit 11
    // attacks at column 4 with skill 5 and 70 hit points of its own: standing there already, it
    // casts and takes the 70. With column 6 it has to slide first, strikes plainly and keeps its
    // 100. Columns 0 and 1 both count as home for a unit that hasn't moved.
    struct Case {
        const char* what;
        int32_t movedTo; // 0: not moved
        std::string action;
        bool slide, banner;
        std::vector<std::string> labels; // the actor's animations
        int32_t hpAfter;
    } cases[] = {
        {"a move", 0, "2.11.4.100", true, false, {}, 100},
        {"a move to column 0 unmoved", 0, "2.11.0.100", false, false, {}, 100},
        {"a move where it stands", 4, "2.11.4.100", false, false, {}, 100},
        {"a plain attack in place", 4, "1.11.4.0.100.d:21_90_0", false, false, {"11 attack"}, 100},
        {"an unmoved plain attack at column 1",
         0,
         "1.11.1.0.100.d:21_90_0",
         false,
         false,
         {"11 attack"},
         100},
        {"a skill in place", 4, "1.11.4.5.70.d:21_90_0", false, true, {"11 xuLi", "11 daZhao"}, 70},
        {"an attack elsewhere moves and strikes plainly",
         4,
         "1.11.6.5.70.d:21_90_0",
         true,
         false,
         {"11 attack"},
         100},
        {"a defence skill charges and casts", 0, "3.11.0.8.70.j:12_100", false, true, {"11 xuLi"}, 100},
        {"a healing strike keeps the actor's own",
         0,
         "3.11.0.16.70.d:21_90_0",
         false,
         true,
         {"11 xuLi", "11 daZhao"},
         100},
        {"a stun skill sets the actor's",
         0,
         "3.11.0.13.60.d:21_90_2",
         false,
         true,
         {"11 xuLi", "11 daZhao"},
         60},
    };
    for (const auto& c : cases) {
        // Every case gets new units, as position, hit points and marks would carry over. The old
        // listeners are dropped along with the old avatars.
        FightUnit::unitList.clear();
        field->removeChildren();
        heard.clear();
        auto actor = unit(11);
        unit(12);
        unit(21);
        if (c.movedTo) {
            // Brings the unit to its column by a real move action, so myOps and the avatar's x
            // agree as they would in a battle. The log and the banner flag are cleared afterwards
            // to leave this move out.
            play(action("2.11." + std::to_string(c.movedTo) + ".100"), actor);
            ASSERT_EQ(actor->myOps, c.movedTo);
        }
        log.clear();
        bannerSeen = false;
        // Taken after the preparing move, so that only the tested action counts as a slide.
        const double startX = actor->avatar->x();
        ASSERT_TRUE(play(action(c.action), actor)) << c.what;
        EXPECT_EQ(actor->avatar->x() != startX, c.slide) << c.what;
        EXPECT_EQ(bannerSeen, c.banner) << c.what;
        std::vector<std::string> own;
        // Other units log here too, for example the hurt target. The space after 11 ends the id,
        // so only the actor's labels are compared.
        for (const auto& l : log)
            if (l.rfind("11 ", 0) == 0) own.push_back(l);
        EXPECT_EQ(own, c.labels) << c.what;
        EXPECT_EQ(actor->myHp, c.hpAfter) << c.what;
        const int32_t pos = action(c.action)->pos;
        if (c.slide) {
            EXPECT_EQ(actor->avatar->x(), actor->avatarX(pos)) << c.what;
        }
        EXPECT_EQ(actor->avatar->scaleY(), 1) << "back to normal size: " << c.what;
        EXPECT_EQ(actor->focusMc->parent(), nullptr) << c.what;
    }
}

TEST_F(FightUnitTest, ColumnsAndQualitiesAtTheRangeEndsArePlayed) {
    for (const char* move :
         {"2.11.-2147483648.100", "2.11.2147483647.100", "1.11.-2147483648.0.100.d:21_90_0"}) {
        SCOPED_TRACE(move);
        FightUnit::unitList.clear();
        field->removeChildren();
        // Built by hand because unit() fixes the sixth value at 1, and here it is the largest
        // int32. Together with the smallest and largest column this tests the positions of avatar
        // and card at the ends of the range, where they must still be finite numbers.
        battle::Unit data{11, 100, 100, 1, 12, std::numeric_limits<int32_t>::max(), 3, "u11"};
        auto actor = std::make_shared<FightUnit>(data, field);
        field->addChild(actor);
        actor->setOxOy(10, 79);
        FightUnit::unitList.push_back(actor);
        unit(21);
        const auto a = action(move);
        ASSERT_TRUE(a);
        ASSERT_TRUE(play(a, actor));
        EXPECT_EQ(actor->avatar->x(), actor->avatarX(a->pos));
        EXPECT_TRUE(std::isfinite(actor->avatar->x()));
        EXPECT_TRUE(std::isfinite(actor->bgMc->x()));
    }
}

// With avatar 5 the skill still charges with xuLi, but the plain attack takes the place of daZhao,
// so the target is hit and the action can end.
TEST_F(FightUnitTest, AnAvatarWithoutABigAttackStrikesPlainly) {
    auto actor = unit(11, 100, 100, 5);
    unit(21);
    ASSERT_TRUE(play(action("3.11.0.5.100.d:21_90_0"), actor));
    EXPECT_EQ(log, (std::vector<std::string>{"11 xuLi", "11 attack", "21 hurted"}));
}

TEST_F(FightUnitTest, EffectsOfSkillsOnTheirTargets) {
    // Effects 8 and 9 give the defence mark, 10 and 11 the attack mark. The stun mark needs the
    // state 2 as well: 13 with state 0 leaves none. Only 14 to 16 write a friend's hit points, so
    // 60 becomes 140 there, while 8 to 11 and 3 leave the 60 although the record names another
    // value.
    struct Case {
        const char* action;
        int32_t target;
        bool gong, fang, yun;
        int32_t hpWhenShown; // the target's hit points while its effect shows
    } cases[] = {
        {"3.11.0.8.100.j:12_90", 12, false, true, false, 60},
        {"3.11.0.9.100.j:12_90", 12, false, true, false, 60},
        {"3.11.0.10.100.j:12_90", 12, true, false, false, 60},
        {"3.11.0.11.100.j:12_90", 12, true, false, false, 60},
        {"3.11.0.12.100.d:21_70_2", 21, false, false, true, 70},
        {"3.11.0.13.100.d:21_70_0", 21, false, false, false, 70},
        {"3.11.0.14.100.j:12_140", 12, false, false, false, 140},
        {"3.11.0.15.100.j:12_140", 12, false, false, false, 140},
        {"3.11.0.16.100.j:12_140", 12, false, false, false, 140},
        {"3.11.0.3.100.j:12_140", 12, false, false, false, 60},
    };
    for (const auto& c : cases) {
        FightUnit::unitList.clear();
        field->removeChildren();
        auto actor = unit(11);
        auto friendUnit = unit(12, 60, 200);
        auto enemy = unit(21);
        auto target = c.target == 12 ? friendUnit : enemy;
        FightUnit::fightData = action(c.action);
        actor->action();
        // Holds -1 until the target first shows an effect or its hurt animation, then keeps the
        // hit points of that tick. A value read at the end of the action would not show whether
        // the change came in time.
        int32_t hpShown = -1;
        for (int t = 0; t < 1000 && driver->rounds == 0; ++t) {
            advance(10);
            if (hpShown < 0 && target->effectMc) hpShown = target->myHp;
            if (hpShown < 0 && target->avatar->currentLabel() == "hurted") hpShown = target->myHp;
        }
        // Back to 0 because the loop above runs only while no round has been reported. Left at 1,
        // the next case would end before it began.
        driver->rounds = 0;
        EXPECT_EQ(hpShown, c.hpWhenShown) << c.action;
        EXPECT_EQ(target->gongMc != nullptr, c.gong) << c.action;
        EXPECT_EQ(target->fangMc != nullptr, c.fang) << c.action;
        EXPECT_EQ(target->yunMc != nullptr, c.yun) << c.action;
    }
}

TEST_F(FightUnitTest, MarksLastUntilTheirOwnEnds) {
    auto actor = unit(11);
    auto friendUnit = unit(12);
    auto enemy = unit(21);
    play(action("3.11.0.10.100.j:12_100"), actor);
    play(action("3.11.0.8.100.j:12_100"), actor);
    ASSERT_TRUE(friendUnit->gongMc && friendUnit->fangMc);
    EXPECT_EQ(friendUnit->gongMc->parent(), friendUnit->bgMc.get()) << "on the card";
    EXPECT_EQ(friendUnit->fangMc->y(), 20 + friendUnit->fangMc->height());
    // The friend now attacks with both marks on. The attack mark is used up by this, the defence
    // mark has to stay until the unit is hurt, and the enemy receives its stun with state 2.
    play(action("3.12.0.12.100.d:21_90_2"), friendUnit);
    EXPECT_EQ(friendUnit->gongMc, nullptr) << "its attack animation ended";
    ASSERT_TRUE(friendUnit->fangMc);
    ASSERT_TRUE(enemy->yunMc);
    // One action ends two marks: the stunned enemy loses its own by acting, and its hit on unit 12
    // uses up the defence mark.
    play(action("1.21.1.0.90.d:12_80_0"), enemy);
    EXPECT_EQ(enemy->yunMc, nullptr) << "its own action started";
    EXPECT_EQ(friendUnit->fangMc, nullptr) << "its hurt animation ended";
}

TEST_F(FightUnitTest, SecondStrikeFollowsOnceTheFirstTargetsHaveReported) {
    auto actor = unit(11);
    auto first = unit(21);
    auto second = unit(22);
    // The z part is a second strike with its own target. The list of awaited targets may never
    // hold both units, and the driver is called once for the whole action, not once per strike.
    FightUnit::fightData = action("1.11.1.0.100.d:21_80_0.z:22_70_0");
    actor->action();
    for (int t = 0; t < 2000 && driver->rounds == 0; ++t) {
        advance(10);
        if (!actor->actionTargetArr().empty()) {
            EXPECT_EQ(actor->actionTargetArr().size(), 1u);
        }
    }
    EXPECT_EQ(driver->rounds, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"11 attack", "21 hurted", "11 attack", "22 hurted"}));
    EXPECT_EQ(first->myHp, 80);
    EXPECT_EQ(second->myHp, 70);
}

TEST_F(FightUnitTest, TheActorWaitsForEveryTargetAtOnce) {
    auto actor = unit(11);
    unit(21);
    unit(22);
    unit(12);
    // The d part lists its targets in groups of three, so it holds units 21 and 22. With unit 12
    // from the j part that makes three reports to wait for.
    FightUnit::fightData = action("3.11.0.7.100.d:21_50_0_22_40_0.j:12_100");
    actor->action();
    size_t most = 0;
    for (int t = 0; t < 2000 && driver->rounds == 0; ++t) {
        advance(10);
        most = std::max(most, actor->actionTargetArr().size());
    }
    EXPECT_EQ(most, 3u) << "all three react at once";
    EXPECT_TRUE(actor->actionTargetArr().empty());
    EXPECT_EQ(driver->rounds, 1);
}

TEST_F(FightUnitTest, AHitForZeroKillsAndTheDeathReports) {
    auto actor = unit(11);
    // Starts at 40 of 100, so the number shown tells the real loss, 40, from the maximum.
    auto victim = unit(21, 40, 100);
    FightUnit::fightData = action("1.11.1.0.100.d:21_0_0");
    actor->action();
    bool numberSeen = false;
    std::string number;
    for (int t = 0; t < 2000 && driver->rounds == 0; ++t) {
        advance(10);
        if (victim->feiXueMc && victim->feiXueMc->parent() && !numberSeen) {
            numberSeen = true;
            // Each digit is a clip whose label has one character before the digit. Dropping it and
            // joining the rest in child order gives 40.
            if (auto digits = victim->feiXueMc->child<rt::Sprite>("zljb"))
                for (const auto& d : digits->children())
                    number += static_cast<rt::MovieClip&>(*d).currentLabel().substr(1);
        }
        // The card must last through the dying animation and goes only at its end, which the
        // checks after the loop confirm.
        if (victim->avatar->currentLabel() == "dead") {
            EXPECT_TRUE(victim->bgMc->parent()) << "the card stays";
        }
    }
    EXPECT_EQ(number, "40") << "the whole of its hit points";
    EXPECT_EQ(log, (std::vector<std::string>{"11 attack", "21 dead"}));
    EXPECT_EQ(victim->myHp, 0);
    EXPECT_EQ(victim->bgMc->parent(), nullptr) << "the card left at deadOver";
    EXPECT_EQ(victim->bgMc->currentFrame(), 15);
    EXPECT_TRUE(victim->avatar->parent()) << "the avatar stays on the field";
    EXPECT_EQ(driver->rounds, 1) << "the report came at the end of the death";
}

TEST_F(FightUnitTest, TheActionEndsAfterItsLastStepOrLaterAfterASkill) {
    auto actor = unit(11);
    unit(21);
    // A move where it stands ends 150 ms after it starts; a skill shrinks for one
    // more tick.
    EXPECT_EQ(elapsedUntilNext(action("2.11.0.100"), actor), 150);
    // Both attacks use the same actor, target and column, so the difference in time comes from the
    // skill alone.
    const double plain = elapsedUntilNext(action("1.11.1.0.100.d:21_90_0"), actor);
    const double skilled = elapsedUntilNext(action("1.11.1.7.100.d:21_80_0"), actor);
    EXPECT_GT(skilled, plain + 500) << "the banner stands 500 ms";
}

TEST_F(FightUnitTest, StopPlayEndsTheUnitsPartButLetsBarsFinish) {
    auto actor = unit(11);
    auto target = unit(21);
    // Belongs to no unit. It shows that stopPlay() ends every running tween and not just those of
    // the units.
    rt::Tween::to(field, {.to = {{rt::Prop::Alpha, 0.5}}, .durationMs = 5000});
    FightUnit::fightData = action("1.11.4.0.100.d:21_30_0");
    actor->action();
    advance(100); // sliding
    ASSERT_GT(rt::Tween::running(), 0u);
    for (const auto& u : FightUnit::unitList)
        u->stopPlay();
    EXPECT_EQ(rt::Tween::running(), 0u) << "every tween of the game";
    EXPECT_TRUE(tweens->heard(GameFacade::REMOVE_ALL_TWEEN));
    EXPECT_EQ(actor->focusMc->parent(), nullptr);

    // The skip applies the rest: the bar steps, no number floats, no report.
    target->setHp(21, 30);
    EXPECT_EQ(target->feiXueMc, nullptr);
    // Much longer than the bar needs. It also gives any leftover timer the chance to call the
    // driver, which must not happen after a stop.
    advance(3000);
    EXPECT_EQ(target->bgMc->currentFrame(), 11);
    EXPECT_EQ(target->myHp, 30);
    EXPECT_EQ(driver->rounds, 0) << "no unit resumes the driver";
    // After the stop a death still runs to the end and takes the card away, but unlike in a
    // running battle it doesn't call the driver.
    target->setHp(21, 0);
    advance(3000);
    EXPECT_EQ(target->bgMc->parent(), nullptr) << "a death still plays";
    EXPECT_EQ(driver->rounds, 0);
}

TEST_F(FightUnitTest, StopWhileTargetsAreHurtEndsTheirBarsWithoutNumbers) {
    auto actor = unit(11);
    auto target = unit(21);
    FightUnit::fightData = action("1.11.1.0.100.d:21_50_0");
    actor->action();
    for (int t = 0; t < 200 && target->avatar->currentLabel() != "hurted"; ++t)
        advance(10);
    ASSERT_EQ(target->avatar->currentLabel(), "hurted");
    // Makes sure the bar is still on its way when the stop comes. If it had already arrived, the
    // check for frame 8 below would prove nothing.
    ASSERT_NE(target->bgMc->currentFrame(), target->barTarget());
    for (const auto& u : FightUnit::unitList)
        u->stopPlay();
    EXPECT_EQ(target->feiXueMc, nullptr);
    advance(2000);
    EXPECT_EQ(target->bgMc->currentFrame(), 8) << "the bar still reaches its frame";
    EXPECT_EQ(driver->rounds, 0);
}

// What no record should ask still ends the action, so the playback goes on.
TEST_F(FightUnitTest, NothingPlayableStillReportsAndEnds) {
    // If any of these left the actor waiting, the driver would never be called and the battle
    // would stand still. So the only demand is that play() returns true, not what is shown.
    const char* actions[] = {
        "4.11.0.0.1",             // not a kind of action
        "1.11.1.0.100.d:29_5_0",  // a target not on the field
        "1.11.1.0.100.d:21_0_0",  // a fallen target hit for 0
        "3.11.0.3.100.j:12_-",    // a friendly target with nothing to set
        "1.11.1.99.100.d:21_0_1", // an effect outside the skills
    };
    auto actor = unit(11);
    unit(12, 50, 0);
    auto fallen = unit(21, 0, 100);
    for (const char* text : actions) {
        auto a = action(text);
        // Where the reader gives nothing for a text, an action of the unknown kind 4 is built by
        // hand, so the actor is still asked to play it.
        if (!a) {
            a = std::make_shared<battle::Action>();
            a->act = 4;
            a->hid = 11;
        }
        EXPECT_TRUE(play(a, actor)) << text;
    }
    // A target given without hit points.
    auto a = std::make_shared<battle::Action>();
    a->act = 1;
    a->hid = 11;
    a->pos = 1;
    // The hit points of a target are optional. With none given, the fallen unit must report and
    // stay at 0.
    a->dfxg.push_back({21, std::nullopt, 0});
    EXPECT_TRUE(play(a, actor));
    EXPECT_EQ(fallen->myHp, 0);
}

TEST_F(FightUnitTest, TheBannerNamesTheSkillAndADodgedHitStillHurts) {
    auto actor = unit(11);
    auto target = unit(21);
    // The last value is the state 1, a dodge. The target shows the dodge effect, yet its hurt
    // animation plays as well.
    FightUnit::fightData = action("3.11.0.5.100.d:21_90_1");
    actor->action();
    std::vector<std::string> bannerParts;
    bool dodgeWithHurt = false;
    for (int t = 0; t < 2000 && driver->rounds == 0; ++t) {
        advance(10);
        // The parts are copied the first time the banner is seen, since it has left the field when
        // the action ends. While it stands, the actor's avatar must be the last child of the field
        // and so lie on top.
        if (auto banner = field->child<rt::Sprite>("hanHuaMc"); banner && bannerParts.empty()) {
            for (const auto& part : banner->children())
                bannerParts.push_back(part->className());
            EXPECT_EQ(field->getChildIndex(actor->avatar.get()), field->numChildren() - 1)
                << "drawn above it";
        }
        // Both have to be true in the same tick; a dodge followed by a separate hurt would not set
        // the flag.
        if (target->effectMc && target->effectMc->className() == "sbxg" &&
            target->avatar->currentLabel() == "hurted")
            dodgeWithHurt = true;
    }
    EXPECT_EQ(bannerParts, (std::vector<std::string>{"zdmb", "blxg", "smjs"}));
    EXPECT_TRUE(dodgeWithHurt);
    EXPECT_EQ(target->effectMc, nullptr) << "the dodge leaves at its last frame";
    EXPECT_EQ(field->getChildByName("hanHuaMc"), nullptr);
}
