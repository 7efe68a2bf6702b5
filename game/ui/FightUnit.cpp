/*
 * Plays one unit's part in a battle, on the field and on its card. action() makes the unit the
 * actor or a target of the current action record, which actor and targets must share, since a
 * claimed entry is marked by setting its hid to 0. The actor moves, strikes or plays a skill, then
 * callTargets starts a wave of targets and waits until each has reported back. Frame labels, tween
 * ends and timers drive the steps. At the end the actor asks the controller for the next round.
 * setOxOy has to come first, as it makes the avatar and the card.
 */
#include "ui/FightUnit.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "Lang.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "rt/Tween.h"
#include "utils/CatalogueClip.h"
#include "utils/TimeFormater.h"

using battle::Action;
using battle::Target;

namespace {

// The skill's name clip by the action's `eff`.
const char* const kSkillNames[] = {"",     "slyj", "zykg", "xyqs", "gglh", "smjs", "pzmj", "lhsd", "jzzz",
                                   "hyqj", "zsft", "zgzt", "ybsf", "dhyj", "mshc", "ylcf", "tthr", "lhfs"};
// Troop types without an avatar of their own stand as this one.
const char* const kDefaultAvatar = "s2";
// An avatar with more frame labels than this has the big attack: 10 labels allow "daZhao", 9 do
// not.
constexpr int kBigAttackLabels = 9;

std::shared_ptr<rt::MovieClip> make(std::string_view className) {
    auto clip = rt::Assets::instance().createAs<rt::MovieClip>(className);
    if (!clip) rt::Assets::instance().reportMissing("FightUnit", std::string(className));
    return clip;
}

void removeFromField(const std::shared_ptr<rt::DisplayObject>& obj) {
    if (obj) obj->removeFromParent();
}

bool effIn(int32_t eff, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), eff) != set.end();
}

} // namespace

FightUnit::FightUnit(battle::Unit unitData, std::shared_ptr<rt::DisplayObjectContainer> field)
    : unitData_(std::move(unitData)), field_(field) {
    id = unitData_.hid;
    // Whatever sideOf gives other than 1 counts as side 2, which stands mirrored and advances to
    // the left.
    side = battle::sideOf(id) == 1 ? 1 : 2;
    myHp = unitData_.sac;
    timer_.onTimer = [this] { endStep(); };
    // Moves the hit point bar one frame a tick, in either direction: from 4 to 7 it shows 5, 6 and
    // 7, and stops on reaching 7 without waiting for another tick. The target is read anew each
    // time, so it may change on the way.
    timer2_.onTimer = [this] {
        if (!bgMc) return;
        const int at = bgMc->currentFrame();
        if (at == barTarget_) {
            timer2_.stop();
            return;
        }
        bgMc->gotoAndStop(at < barTarget_ ? at + 1 : at - 1);
        if (bgMc->currentFrame() == barTarget_) timer2_.stop();
    };
    // Ends the skill's banner after bannerTicks ticks and goes on to the charge. The banner is
    // removed even after a skip, but the charge starts only if the fight still plays and no other
    // animation is running on the avatar.
    bannerTimer_.onTimer = [this] {
        if (++bannerTicks_ < bannerTicks) return;
        if (hanHuaMc)
            if (auto light = hanHuaMc->child<rt::MovieClip>("blxg"))
                if (auto mc = light->child<rt::MovieClip>("mc")) mc->stop();
        removeFromField(hanHuaMc);
        hanHuaMc.reset();
        if (!forceStop_ && anim_ == Anim::None) play(Anim::Charge, "xuLi");
    };
}

// The field may still hold these clips when the unit goes, so their tweens are ended here.
FightUnit::~FightUnit() {
    for (const rt::DisplayObject* obj :
         {static_cast<rt::DisplayObject*>(avatar.get()), static_cast<rt::DisplayObject*>(focusMc.get()),
          static_cast<rt::DisplayObject*>(fp.get()), static_cast<rt::DisplayObject*>(bgMc.get()),
          static_cast<rt::DisplayObject*>(feiXueMc.get())})
        rt::Tween::killTweensOf(obj);
}

std::shared_ptr<FightUnit> FightUnit::self() {
    return std::static_pointer_cast<FightUnit>(shared_from_this());
}

std::shared_ptr<FightUnitController> FightUnit::field() const {
    return controller.lock();
}

// There is one slot for a pause: a new one takes the place of the last, and stopPlay clears it.
void FightUnit::after(double ms, std::function<void()> fn) {
    pace_ = rt::Loop::instance().setTimeout(std::move(fn), ms);
}

// ---- placement ----

// A column from the record may be any integer: its distance from column 1 is
// counted in doubles.
double FightUnit::avatarX(int32_t pos) const {
    auto c = field();
    const double a = c ? c->aInitPos : 20, d = c ? c->dInitPos : 294, step = c ? c->moveStep : 8;
    const double columns = static_cast<double>(pos) - 1;
    // With the fallback values, column 3 is at 20 + 16 + 32 = 68 for side 1 and at 294 - 16 - 25 =
    // 253 for side 2.
    return side == 1 ? a + step * columns + 32 : d - step * columns - 25;
}

double FightUnit::cardX(int32_t pos) const {
    auto c = field();
    const double step = c ? c->moveStep : 8;
    const double columns = static_cast<double>(pos) - 1;
    // Column 1 is the card's own place, ox. The step is the avatar's, so the two travel the same
    // distance.
    return side == 1 ? ox + step * columns : ox - step * columns;
}

// Frame 1 is the full bar and barFrames the empty one. The lost part is rounded down here, while
// barFrame rounds down the part left: were barFrames 20, 33 of 100 would give 13 here and 14
// there.
int FightUnit::startFrame(int32_t hp, int32_t hpmax) {
    // A record without a maximum shows a living unit full.
    const double share = hpmax > 0 ? std::min(1.0, static_cast<double>(hp) / hpmax) : (hp > 0 ? 1.0 : 0.0);
    const int frame = static_cast<int>(barFrames - share * barFrames);
    return std::clamp(frame, 1, barFrames);
}

int FightUnit::barFrame(int32_t hp, int32_t hpmax) {
    // Only a fallen unit gets the last frame, which the clamp below keeps from the living.
    if (hp <= 0) return barFrames;
    const double share = hpmax > 0 ? std::min(1.0, static_cast<double>(hp) / hpmax) : 1.0;
    const int frame = barFrames - static_cast<int>(share * barFrames);
    // A living unit never shows the empty frame; a full one shows frame 1.
    return std::clamp(frame, 1, barFrames - 1);
}

void FightUnit::setOxOy(double x, double y) {
    ox = x;
    oy = y;
    bgMc = make(side == 1 ? "attackerBG" : "defenderBG");
    if (bgMc && fieldClip()) {
        bgMc->moveTo(x, y);
        barTarget_ = startFrame(unitData_.sac, unitData_.hpmax);
        bgMc->gotoAndStop(barTarget_);
        if (auto level = bgMc->child<rt::TextField>("jldj_txt")) level->setText(std::to_string(unitData_.bj));
        fieldClip()->addChild(bgMc);
    }
    myHp = unitData_.sac;

    const std::string avatarClass = "s" + std::to_string(unitData_.st);
    // The troop type comes from the record: only a clip class of the catalogue.
    avatar = catalogueClip(avatarClass);
    if (!avatar) avatar = make(kDefaultAvatar);
    if (!avatar || !fieldClip()) return;
    hasBigAttack_ = avatar->labels().size() > kBigAttackLabels;
    avatar->gotoAndStop("stand");
    if (side == 2) avatar->setScaleX(-1);
    // The avatar's y is its lower edge: its top is taken elsewhere as y minus height. Adding the
    // height therefore puts the top 15 below the card's y, however tall the avatar is.
    avatar->moveTo(avatarX(1), y + 15 + avatar->height());
    fieldClip()->addChild(avatar);
    // These labels are what tells the unit that an animation has ended; onLabel continues the
    // action from there.
    avatarLabels_ = avatar->listen(rt::ev::FRAME_LABEL, [this](rt::Event& e) {
        if (const auto* label = static_cast<rt::DataEvent&>(e).get<std::string>()) onLabel(*label);
    });
}

// ---- dispatch ----

void FightUnit::action() {
    if (forceStop_ || !fightData) return;
    const battle::ActionPtr current = fightData;
    if (current->hid == id) {
        // Claims the actor's part, so a later call on the same record finds this unit only among
        // the targets. A unit can thus act and then be a target of its own action.
        current->hid = 0;
        myAction_ = current;
        showFocus();
        startAction();
        return;
    }
    // One call plays one entry, the first still unclaimed in this order. A unit listed in both
    // dfxg and zdfxg takes the first on the first wave and the second on the next.
    for (auto* list : {&current->dfxg, &current->jfxg, &current->zdfxg})
        for (Target& entry : *list) {
            if (entry.hid != id) continue;
            entry.hid = 0;
            if (list == &current->jfxg)
                friendlyEffect(entry, *current);
            else
                hit(entry, *current);
            return;
        }
}

void FightUnit::setFeedBackTarget(const std::shared_ptr<FightUnit>& unit) {
    feedBackTarget_ = unit;
}

// ---- the actor ----

void FightUnit::startAction() {
    // The Yun mark lasts until the unit's own next action.
    takeMark(Mark::Yun);
    if (auto clip = fieldClip(); clip && avatar && avatar->parent() == clip.get())
        clip->setChildIndex(avatar.get(), clip->numChildren() - 1);
    switch (myAction_->act) {
    case 1:
        attack();
        return;
    case 2:
        move(false);
        return;
    case 3:
        skill();
        return;
    default:
        // Nothing this unit can play: the action is over at once.
        endAction();
    }
}

void FightUnit::move(bool thenAttack) {
    const int32_t pos = myAction_->pos;
    // What follows the walk, run at once if there is no way to go and otherwise when the avatar's
    // slide ends. A plain move ends the action; a walk to an attack goes into the strike.
    auto goOn = [this, thenAttack] {
        if (forceStop_) return;
        if (thenAttack)
            strike(false);
        else
            endAction();
    };
    if (pos == myOps || !avatar) {
        goOn();
        return;
    }
    // The focus clip and panel are shifted by the avatar's own distance and so keep their offset
    // from it. From column 1 to 3 with a step of 8 that is 16 to the right for side 1 and 16 to
    // the left for side 2.
    const double dx = avatarX(pos) - avatar->x();
    myOps = pos;
    auto slide = [](const std::shared_ptr<rt::DisplayObject>& obj, double x, std::function<void()> done) {
        if (!obj) return;
        rt::Tween::to(obj, {.to = {{rt::Prop::X, x}}, .durationMs = time5, .onComplete = std::move(done)});
    };
    if (focusMc && focusMc->parent()) slide(focusMc, focusMc->x() + dx, nullptr);
    if (fp && fp->parent()) slide(fp, fp->x() + dx, nullptr);
    if (bgMc) slide(bgMc, cardX(pos), nullptr);
    // The tween may finish after the unit is gone, so its end is checked through a weak pointer
    // before goOn uses this.
    std::weak_ptr<FightUnit> weak = self();
    slide(avatar, avatarX(pos), [weak, goOn] {
        if (weak.lock()) goOn();
    });
}

void FightUnit::attack() {
    const bool inPlace = avatar && avatar->x() == avatarX(myAction_->pos);
    if (!inPlace) {
        move(true);
        return;
    }
    // A unit already in its column strikes plainly for eff 0 and plays the skill for any other
    // value.
    if (myAction_->eff == 0)
        strike(false);
    else
        skill();
}

void FightUnit::skill() {
    // A skill runs through a chain of waits: this pause, the banner, the charge animation and then
    // afterCharge. The enlarged avatar keeps its facing through the sign of scaleX and is brought
    // back to size by endStep.
    after(skillStart, [this] {
        if (forceStop_) return;
        if (avatar) {
            avatar->setScaleX(side == 1 ? skillScale : -skillScale);
            avatar->setScaleY(skillScale);
        }
        showBanner();
    });
}

void FightUnit::showBanner() {
    hanHuaMc = std::make_shared<rt::Sprite>();
    hanHuaMc->setName("hanHuaMc");
    hanHuaMc->setCacheAsBitmap(true);
    auto backdrop = make("zdmb");
    if (backdrop) {
        backdrop->setY(130);
        hanHuaMc->addChild(backdrop);
    }
    // The light and the name are centred on the backdrop; one at x 0 and 320 wide gives 160, the
    // same as the fallback.
    const double middle = backdrop ? backdrop->x() + backdrop->width() / 2 : 160;
    if (auto light = make("blxg")) {
        light->setName("blxg");
        light->moveTo(std::floor(middle - light->width() / 2), 152);
        hanHuaMc->addChild(light);
    }
    const int32_t eff = myAction_->eff;
    // Entry 0 of the table is only a filler, so eff is used as the index directly. Outside 1 to 17
    // the banner plays without a name.
    if (eff >= 1 && eff <= 17)
        if (auto name = make(kSkillNames[eff])) {
            name->moveTo(std::floor(middle - 10 - name->width() / 2), 182);
            hanHuaMc->addChild(name);
        }
    if (auto clip = fieldClip()) {
        clip->addChild(hanHuaMc);
        // The actor stays drawn above its banner.
        if (avatar && avatar->parent() == clip.get())
            clip->setChildIndex(avatar.get(), clip->numChildren() - 1);
    }
    bannerTicks_ = 0;
    bannerTimer_.reset();
    bannerTimer_.start();
}

void FightUnit::afterCharge() {
    const int32_t eff = myAction_->eff;
    // These skills have no strike: after a pause the targets are called directly. The others
    // strike first and reach callTargets when the attack animation ends.
    if (effIn(eff, {8, 9, 10, 11, 14, 15})) {
        after(time6, [this] { callTargets(); });
        return;
    }
    if (eff != 16 && myAction_->sac) setHp(id, *myAction_->sac);
    strike(true);
}

void FightUnit::strike(bool big) {
    play(Anim::Attack, big && hasBigAttack_ ? "daZhao" : "attack");
}

void FightUnit::callTargets() {
    if (forceStop_ || !myAction_) return;
    // The first wave is dfxg and jfxg together, the second zdfxg. Entries already played have hid
    // 0 and are passed over, so the call after a second strike falls through to zdfxg. With nobody
    // left to call, the action ends.
    if (callWave({&myAction_->dfxg, &myAction_->jfxg})) return;
    if (callWave({&myAction_->zdfxg})) return;
    endAction();
}

bool FightUnit::callWave(const std::vector<std::vector<Target>*>& lists) {
    // Collects each unit once, however many entries name it, and skips entries whose unit is not
    // in unitList.
    std::vector<std::shared_ptr<FightUnit>> called;
    for (auto* list : lists)
        for (const Target& entry : *list) {
            if (entry.hid == 0) continue;
            auto it = std::find_if(unitList.begin(), unitList.end(),
                                   [&](const auto& u) { return u && u->id == entry.hid; });
            if (it == unitList.end() || std::find(called.begin(), called.end(), *it) != called.end())
                continue;
            called.push_back(*it);
        }
    if (called.empty()) return false;
    // Every target is waited for before any can report.
    for (const auto& unit : called) {
        unit->setFeedBackTarget(self());
        actionTargetArr_.push_back(unit->id);
    }
    // A target whose avatar has no "hurted" animation reports from inside this call. With only its
    // own id waiting, the list would run empty and the action would move on before the other
    // targets had started.
    for (const auto& unit : called)
        unit->action();
    return true;
}

void FightUnit::recieveFeedback(int32_t from) {
    auto at = std::find(actionTargetArr_.begin(), actionTargetArr_.end(), from);
    if (at != actionTargetArr_.end()) actionTargetArr_.erase(at);
    if (!actionTargetArr_.empty() || forceStop_) return;
    if (!fightData || !myAction_) return;
    // An unclaimed first entry means the second wave is still to come. The strike leads back to
    // callTargets through "attackOver"; once that wave has claimed its entries, this test fails
    // and the action ends.
    if (!myAction_->zdfxg.empty() && myAction_->zdfxg.front().hid != 0) {
        // The second strike.
        strike(false);
        return;
    }
    endAction();
}

void FightUnit::endAction() {
    if (forceStop_) {
        hideFocus();
        return;
    }
    // A unit whose record leaves it at 0 falls once its action is over.
    if (myAction_ && myAction_->sac && *myAction_->sac == 0) setHp(id, 0);
    endTicks_ = 0;
    timer_.reset();
    timer_.start();
}

void FightUnit::endStep() {
    ++endTicks_;
    // An enlarged avatar shrinks over two ticks: first by scaleStep, then to normal size. On side
    // 2 scaleX is negative, so the step is added to bring it nearer to zero. An avatar of normal
    // height finishes on the first tick.
    if (endTicks_ == 1 && avatar && avatar->scaleY() != 1) {
        avatar->setScaleX(avatar->scaleX() + (avatar->scaleX() > 0 ? -scaleStep : scaleStep));
        avatar->setScaleY(avatar->scaleY() - scaleStep);
        return;
    }
    timer_.stop();
    setNormalSize();
    hideFocus();
    // With no action held, a late callTargets or recieveFeedback does nothing.
    myAction_.reset();
    after(beforeNext, [this] {
        if (forceStop_) return;
        if (auto c = field()) c->nextRound();
    });
}

// ---- a target ----

void FightUnit::hit(const Target& entry, const Action& of) {
    // Read before setHp changes myHp. A unit still in its dying animation does not count, because
    // "deadOver" will send its report.
    const bool deadAlready = myHp == 0 && anim_ != Anim::Dead;
    if (entry.sac && *entry.sac > 0) play(Anim::Hurt, "hurted");
    if (entry.eff == 1) {
        removeEffect();
        if ((effectMc = make("sbxg")) && fieldClip() && avatar) {
            effectMc->moveTo(avatar->x() - effectMc->width() / 2, avatar->y() - avatar->height());
            effectMc->setCacheAsBitmap(true);
            fieldClip()->addChild(effectMc);
            if (auto mc = effectMc->child<rt::MovieClip>("mc"))
                effectEnd_ = mc->listen(rt::ev::LAST_FRAME, [this](rt::Event&) { removeEffect(); });
        }
    }
    // The mark needs both: the entry's eff 2 and an action whose eff is 12 or 13.
    if (entry.eff == 2 && effIn(of.eff, {12, 13})) putMark(Mark::Yun);
    if (entry.sac) setHp(id, *entry.sac);
    // Nothing played (no hit points given, or a fallen unit hit for 0): report now.
    if (!entry.sac || (*entry.sac == 0 && deadAlready)) reportSoon();
}

void FightUnit::friendlyEffect(const Target& entry, const Action& of) {
    gainHp_ = entry.sac;
    removeEffect();
    const int32_t eff = of.eff;
    // Set before the clip is looked for, so the gain counts even when no effect can be shown.
    if (effIn(eff, {14, 15, 16}) && gainHp_) setHp(id, *gainHp_);
    effectMc = make("zytx");
    auto mc = effectMc ? effectMc->child<rt::MovieClip>("mc") : nullptr;
    if (!effectMc || !fieldClip() || !avatar || !mc) {
        reportSoon();
        return;
    }
    effectMc->moveTo(avatar->x() - effectMc->width() / 2, avatar->y() - avatar->height());
    effectMc->setCacheAsBitmap(true);
    fieldClip()->addChild(effectMc);
    // The marks and the report wait for the end of the effect: 8 and 9 give Fang, 10 and 11 give
    // Gong.
    effectEnd_ = mc->listen(rt::ev::LAST_FRAME, [this, eff](rt::Event&) {
        removeEffect();
        if (effIn(eff, {8, 9})) putMark(Mark::Fang);
        if (effIn(eff, {10, 11})) putMark(Mark::Gong);
        report();
    });
}

void FightUnit::report() {
    auto requester = feedBackTarget_.lock();
    // Cleared before the call, so one request gets one answer, however many endings lead here.
    feedBackTarget_.reset();
    if (forceStop_ || !requester) return;
    requester->recieveFeedback(id);
}

void FightUnit::reportSoon() {
    // Posted to the loop rather than called, so the actor has left its loop over the targets when
    // the report arrives.
    soon_ = rt::Loop::instance().post([this] { report(); });
}

// ---- the avatar ----

void FightUnit::play(Anim anim, std::string_view label) {
    if (!avatar || !avatar->frameOf(label)) {
        // An avatar without that animation: its end comes at once.
        anim_ = anim;
        onLabel(std::string(label) + "Over");
        return;
    }
    anim_ = anim;
    avatar->gotoAndPlay(label);
}

void FightUnit::onLabel(const std::string& label) {
    // Label and animation must agree: an "attackOver" that comes while the unit is being hurt is
    // ignored. The Gong mark is used up by the unit's own attack, the Fang mark by being hurt.
    if ((label == "attackOver" || label == "daZhaoOver") && anim_ == Anim::Attack) {
        toStand();
        takeMark(Mark::Gong);
        if (!forceStop_) after(time3, [this] { callTargets(); });
    } else if (label == "xuLiOver" && anim_ == Anim::Charge) {
        toStand();
        if (!forceStop_) afterCharge();
    } else if (label == "hurtedOver" && anim_ == Anim::Hurt) {
        toStand();
        takeMark(Mark::Fang);
        report();
    } else if (label == "deadOver" && anim_ == Anim::Dead) {
        // A fallen unit stays on its last frame instead of going back to "stand", and loses its
        // card and marks.
        if (avatar) avatar->stop();
        anim_ = Anim::None;
        removeFromField(bgMc);
        takeMarks();
        report();
    }
}

void FightUnit::toStand() {
    anim_ = Anim::None;
    if (avatar) avatar->gotoAndStop("stand");
}

void FightUnit::die() {
    stepBarTo(barFrames);
    play(Anim::Dead, "dead");
}

void FightUnit::setNormalSize() {
    if (!avatar) return;
    avatar->setScaleX(side == 1 ? 1 : -1);
    avatar->setScaleY(1);
}

// ---- hit points ----

void FightUnit::setHp(int32_t target, int32_t hp) {
    if (target != id) return;
    hp = std::max(0, hp);
    const int32_t before = myHp;
    myHp = hp;
    // The text is refreshed even when the value has not changed; the number, the bar and the fall
    // follow only a change. From 500 to 380, for example, 120 floats up as damage.
    if (fp && fp->parent()) showHpText();
    if (hp == before) return;
    floatNumber(hp < before ? before - hp : hp - before, hp < before);
    if (hp > 0) {
        stepBarTo(barFrame(hp, unitData_.hpmax));
        return;
    }
    die();
}

void FightUnit::stepBarTo(int frame) {
    barTarget_ = frame;
    if (!bgMc) return;
    const int steps = std::abs(frame - bgMc->currentFrame());
    timer2_.stop();
    if (steps == 0) return;
    // Spreads the steps over about 300 ms: 6 frames take 50 ms each, 7 take 42.
    timer2_.setDelay(std::floor(300.0 / steps));
    timer2_.reset();
    timer2_.start();
}

// ---- marks ----

std::shared_ptr<rt::MovieClip>& FightUnit::markClip(Mark mark) {
    return mark == Mark::Gong ? gongMc : mark == Mark::Fang ? fangMc : yunMc;
}

void FightUnit::putMark(Mark mark) {
    // A mark already held is kept, not doubled. Yun stands over the avatar on the field, while
    // Gong and Fang sit on the card.
    auto& clip = markClip(mark);
    if (clip) return;
    clip = make(mark == Mark::Gong ? "jgxg" : mark == Mark::Fang ? "jfxg" : "xyxg");
    if (!clip) return;
    if (mark == Mark::Yun) {
        if (!avatar || !fieldClip()) return;
        clip->moveTo(avatar->x() - clip->width() / 2, avatar->y() - avatar->height());
        fieldClip()->addChild(clip);
        return;
    }
    if (!bgMc) return;
    // Side 2 has its marks at the card's right edge: a card 100 wide and a clip of 20 give x 80.
    // Fang goes one clip height below Gong.
    const double x = side == 1 ? 0 : bgMc->width() - clip->width();
    clip->moveTo(x, mark == Mark::Gong ? 20 : 20 + clip->height());
    bgMc->addChild(clip);
}

void FightUnit::takeMark(Mark mark) {
    auto& clip = markClip(mark);
    removeFromField(clip);
    clip.reset();
}

void FightUnit::takeMarks() {
    for (Mark mark : {Mark::Gong, Mark::Fang, Mark::Yun})
        takeMark(mark);
}

// ---- focus ----

void FightUnit::showFocus() {
    auto clip = fieldClip();
    if (!avatar || !clip) return;
    if (!focusMc) focusMc = make(side == 1 ? "gfxz" : "sfxz");
    if (focusMc) {
        focusMc->moveTo(avatar->x(), avatar->y());
        // Taking the avatar's index puts the focus just beneath it; the floor of 0 covers an
        // avatar that is not on the field.
        clip->addChildAt(focusMc, std::max(0, clip->getChildIndex(avatar.get())));
    }
    // The panel is built once and reused, as hideFocus only takes it off the field. Just its place
    // and the hit points are brought up to date after that.
    if (!fp) {
        fp = make("focusPanel");
        if (!fp) return;
        auto stars = TimeFormater::getStars(rt::addSat(unitData_.pj, 1), unitData_.xx);
        stars->setName("xx");
        stars->setScaleX(0.8);
        stars->setScaleY(0.8);
        stars->moveTo(-48, -60);
        fp->addChild(stars);
        if (auto name = fp->child<rt::TextField>("mc_txt")) name->setText(unitData_.name);
        if (auto level = fp->child<rt::TextField>("dj_txt"))
            level->setText(Lang::sprintf("$<1>级", unitData_.bj));
    }
    fp->moveTo(side == 1 ? avatar->x() + 10 : avatar->x(), avatar->y() - avatar->height() + 10);
    clip->addChild(fp);
    showHpText();
}

void FightUnit::hideFocus() {
    removeFromField(focusMc);
    removeFromField(fp);
}

void FightUnit::showHpText() {
    auto text = fp ? fp->child<rt::TextField>("hp_txt") : nullptr;
    if (!text) return;
    TimeFormater::showCombinText(*text,
                                 {{myHp, 0x00FF00}, {"/" + std::to_string(unitData_.hpmax), 0xFFFFFF}});
}

// ---- floating numbers ----

void FightUnit::floatNumber(int32_t amount, bool damage) {
    if (forceStop_ || !avatar || !fieldClip()) return;
    // A unit has one floating number at a time; a new one cuts the last short.
    dropNumber();
    feiXueMc = std::make_shared<rt::Sprite>();
    feiXueMc->setName("feiXueMc");
    const double top = avatar->y() - avatar->height();
    feiXueMc->moveTo(avatar->x(), top);
    auto digits = TimeFormater::addNumberByMc(amount, damage ? "feiXue09" : "jiaXue09", *feiXueMc,
                                              {.x = 0, .y = 0, .width = digitGap});
    if (auto sign = make(damage ? "jh" : "jiahao")) {
        const double count = static_cast<double>(digits ? digits->numChildren() : 0);
        // The sign ends where the left half of the digits begins: 3 digits with a gap of 10 would
        // put its right edge at -15. Its height is centred in 13, so a sign 9 high gets y 2.
        sign->moveTo(-std::floor(count * digitGap / 2) - sign->width(),
                     static_cast<double>((13 - static_cast<int>(sign->height())) >> 1));
        feiXueMc->addChild(sign);
    }
    fieldClip()->addChild(feiXueMc);
    // The tween's end holds the number weakly, so it does not keep alive a sprite already dropped.
    std::weak_ptr<rt::Sprite> number = feiXueMc;
    rt::Tween::to(feiXueMc, {.to = {{rt::Prop::Y, top - 20}}, .durationMs = 500, .onComplete = [number] {
                                 if (auto n = number.lock()) n->removeFromParent();
                             }});
}

void FightUnit::dropNumber() {
    if (!feiXueMc) return;
    rt::Tween::killTweensOf(feiXueMc.get());
    feiXueMc->removeFromParent();
    feiXueMc.reset();
}

// ---- effects ----

void FightUnit::removeEffect() {
    effectEnd_.reset();
    effectFrame_.reset();
    removeFromField(effectMc);
    effectMc.reset();
}

void FightUnit::dropEffectSoon() {
    if (!effectMc) return;
    // The end listener goes first, so the effect cannot put its mark or report while it waits for
    // the next frame.
    effectEnd_.reset();
    effectFrame_ = effectMc->listen(rt::ev::ENTER_FRAME, [this](rt::Event&) { removeEffect(); });
}

// ---- the skip ----

void FightUnit::stopPlay() {
    // Set before anything else, as the steps that may still fire check it. The bar and banner
    // timers are left running: the bar reaches its target and the banner is taken away, but no
    // charge follows.
    forceStop_ = true;
    rt::Tween::killDomain(rt::currentDomain());
    GameFacade::getInstance().sendNotification(GameFacade::REMOVE_ALL_TWEEN);
    // A slide that was ended cannot remove its own number any more.
    dropNumber();
    pace_.reset();
    timer_.stop();
    soon_.reset();
    actionTargetArr_.clear();
    feedBackTarget_.reset();
    dropEffectSoon();
    // Only the charge is halted. A hurt or dying avatar plays to its end, where report finds no
    // requester and does nothing.
    if (anim_ == Anim::Charge && avatar) {
        avatar->stop();
        anim_ = Anim::None;
    }
    hideFocus();
}
