#pragma once
// One general or soldier on the battle field: its card with the hit-point bar and
// level, its animated avatar, and everything it shows while it acts or is acted
// upon. A unit decides nothing: it plays the action of the record the driver
// hands it, makes the targets react, waits until each has reported, and then
// hands control back to the driver. The chain of reports paces the playback.
//
// All of it runs on the loop's clock: timers pace the steps, tweens slide and
// raise, the avatar's frame labels and the effects' last frames end the
// animations. Every unit reports in the end, whatever its record asks of it, so
// the playback never stalls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/battle/BattleRecord.h"
#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/Loop.h"

// What a unit needs of the battle screen: the field's geometry and the driver.
class FightUnitController {
  public:
    virtual ~FightUnitController() = default;
    double aInitPos = 20;  // x origin of the attackers' avatars
    double dInitPos = 294; // x origin of the defenders' avatars
    double moveStep = 8;   // pixels a column
    // Plays the next action of the record.
    virtual void nextRound() = 0;
};

class FightUnit : public rt::Sprite {
  public:
    // Shared by every unit of the field.
    static inline std::weak_ptr<FightUnitController> controller;
    static inline battle::ActionPtr fightData; // the action being played
    static inline std::vector<std::shared_ptr<FightUnit>> unitList;

    // Timings, in milliseconds.
    static constexpr double time2 = 50;  // banner tick
    static constexpr double time3 = 100; // after an attack animation
    static constexpr double time5 = 200; // a slide
    static constexpr double time6 = 200; // after a charge with no attack
    static constexpr double skillStart = 100;
    static constexpr double endTick = 100;
    static constexpr double beforeNext = 50;
    static constexpr double scaleStep = 0.06;
    static constexpr double skillScale = 1.18;
    static constexpr int bannerTicks = 10;
    static constexpr int barFrames = 15;
    static constexpr double digitGap = 16;

    // The unit's begin record; its clips go into the field (the battle clip).
    FightUnit(battle::Unit unitData, std::shared_ptr<rt::DisplayObjectContainer> field);
    ~FightUnit() override;

    // Places the card at (x, y) and the avatar on its row (once, by the set-up).
    void setOxOy(double x, double y);
    // The actor's part or a target's part of the current action.
    void action();
    void setFeedBackTarget(const std::shared_ptr<FightUnit>& unit);
    // A target's report to its actor.
    void recieveFeedback(int32_t id);
    // Sets the hit points of the unit of that id; every other unit ignores it.
    void setHp(int32_t id, int32_t hp);
    // The battle is skipped: the unit starts nothing more and reports nothing.
    void stopPlay();

    int32_t id = 0;
    int32_t side = 1;
    int32_t myHp = 0;
    double ox = 0, oy = 0;
    int32_t myOps = 0;
    const battle::Unit& unitData() const { return unitData_; }

    // The clips, for the battle screen and tests.
    std::shared_ptr<rt::MovieClip> bgMc;     // the card: frame 1 full to 15 empty
    std::shared_ptr<rt::MovieClip> avatar;   // "s" + troop type
    std::shared_ptr<rt::MovieClip> focusMc;  // focus ring
    std::shared_ptr<rt::MovieClip> fp;       // info panel
    std::shared_ptr<rt::Sprite> hanHuaMc;    // skill banner
    std::shared_ptr<rt::Sprite> feiXueMc;    // floating number
    std::shared_ptr<rt::MovieClip> gongMc;   // attack raised
    std::shared_ptr<rt::MovieClip> fangMc;   // defence raised
    std::shared_ptr<rt::MovieClip> yunMc;    // stunned
    std::shared_ptr<rt::MovieClip> effectMc; // dodge or friendly effect
    // Units the actor waits for.
    const std::vector<int32_t>& actionTargetArr() const { return actionTargetArr_; }
    bool stopped() const { return forceStop_; }
    // The frame the bar is stepping to.
    int barTarget() const { return barTarget_; }

    // The avatar's x at a column of its track, and the card's.
    double avatarX(int32_t pos) const;
    double cardX(int32_t pos) const;

  private:
    enum class Anim { None, Attack, Charge, Hurt, Dead };
    enum class Mark { Gong, Fang, Yun };

    std::shared_ptr<FightUnit> self();
    std::shared_ptr<FightUnitController> field() const;
    // Runs fn after ms unless the unit has been destroyed meanwhile.
    void after(double ms, std::function<void()> fn);

    // The actor.
    void startAction();
    void move(bool thenAttack);
    void attack();
    void skill();
    void showBanner();
    void afterCharge();
    void strike(bool big);
    void callTargets();
    bool callWave(const std::vector<std::vector<battle::Target>*>& lists);
    void endAction();
    void endStep();

    // A target.
    void hit(const battle::Target& entry, const battle::Action& of);
    void friendlyEffect(const battle::Target& entry, const battle::Action& of);
    void report();
    void reportSoon();

    // The avatar's animations.
    void play(Anim anim, std::string_view label);
    void onLabel(const std::string& label);
    void toStand();
    void die();
    void setNormalSize();

    // The card, the bar, the marks, the focus, the numbers.
    static int startFrame(int32_t hp, int32_t hpmax);
    static int barFrame(int32_t hp, int32_t hpmax);
    void stepBarTo(int frame);
    void putMark(Mark mark);
    void takeMark(Mark mark);
    void takeMarks();
    std::shared_ptr<rt::MovieClip>& markClip(Mark mark);
    void showFocus();
    void hideFocus();
    void showHpText();
    void floatNumber(int32_t amount, bool damage);
    void dropNumber();
    void dropEffectSoon();
    void removeEffect();

    battle::Unit unitData_;
    // The battle clip holds the unit: held weakly.
    std::weak_ptr<rt::DisplayObjectContainer> field_;
    std::shared_ptr<rt::DisplayObjectContainer> fieldClip() const { return field_.lock(); }
    bool hasBigAttack_ = false;
    Anim anim_ = Anim::None;
    bool forceStop_ = false;
    std::weak_ptr<FightUnit> feedBackTarget_;
    std::vector<int32_t> actionTargetArr_;
    battle::ActionPtr myAction_; // the action this unit plays as the actor
    std::optional<int32_t> gainHp_;
    int barTarget_ = 1;
    int endTicks_ = 0;
    int bannerTicks_ = 0;

    rt::Timer timer_{endTick, 2}; // the end of an action
    rt::Timer timer2_{100};       // the bar's steps
    rt::Timer bannerTimer_{time2, bannerTicks};
    rt::TaskHandle pace_; // the one pending step of the action
    rt::TaskHandle soon_; // a report with nothing to play
    rt::Listener avatarLabels_;
    rt::Listener effectEnd_;
    rt::Listener effectFrame_;
};
