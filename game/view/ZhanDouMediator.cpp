/*
 * Plays a recorded battle on a full screen, from the request to the graded result. onShow sends
 * the request that fightMode selects; the answer reaches onRecord, which builds the field and
 * starts a splash, and the splash hands over to startFight. From there nextRound plays one action
 * per call, or skip jumps to the final hit points, and both end in fightOver, which grades the
 * battle, updates the campaign and opens the result. Alert answers then decide where the player
 * goes. The units share their list, current action and controller through FightUnit's statics, so
 * clearField has to run before a new field is built.
 */
#include "view/ZhanDouMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZhanDouMediatorLang.h"
#include "model/AttackMonsterProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/chuangguan/XiaoGuan.h"
#include "utils/ReplyFields.h"
#include "view/RollMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserMapMediator.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using L = ZhanDouMediatorLang;
using RSE = ReceiveServerEvent;
using stage::ShowLevel;

namespace {

const std::string kResult = "ZhanDouResultMediator";
const std::string kDeclaration = "XuanYanMediator";
const std::string kQuestDone = "RenwuWanChengMediator";
// The closing of this alert opens the declaration.
const std::string kXuanYanTag = "xuanyan" + ZhanDouMediator::NAME;

// The field between the header and the skip button.
constexpr int kFieldTop = 88;
constexpr int kFieldBottom = 439;
constexpr double kAttackerX = 10;
constexpr double kDefenderX = 244;
// The splash: the countdown's frames, and the frame the battle starts on.
constexpr int kSplashTwo = 5;
// These count from 0, and onSplashFrame tests before it increments, so 18 is reached on the
// nineteenth frame event.
constexpr int kSplashOne = 10;
constexpr int kSplashEnd = 18;

void setText(const rt::DisplayObjectContainer& clip, std::string_view name, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(clip, name)) field->setText(text);
}

// A part the clip lacks is passed over. A frame of 0 leaves the clip on the frame it has, and a
// frame is applied only to a movie clip.
void show(const rt::DisplayObjectContainer& clip, std::string_view name, bool visible, int frame = 0) {
    auto child = clip.getChildByName(name);
    if (!child) return;
    child->setVisible(visible);
    if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(child); mc && frame > 0) mc->gotoAndStop(frame);
}

// Clip frames start at 1, so value 0 takes frame 1. The cap at 1000 comes before the cast, so a
// huge unsigned value cannot turn into a negative frame.
int frameOf(uint32_t value) {
    return static_cast<int>(std::min<uint32_t>(value, 1000)) + 1;
}

// Values outside 1 to 3 count as no strategy. The text lookups rely on this test before they index
// their arrays with value - 1.
bool isStrategy(uint32_t value) {
    return value >= 1 && value <= 3;
}

} // namespace

ZhanDouMediator::ZhanDouMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

ZhanDouMediator::~ZhanDouMediator() = default;

// A name has to stand both here and in handleNotification to have an effect. The five battle
// answers share onRecord, which tells them apart by fightMode.
std::vector<std::string> ZhanDouMediator::listNotificationInterests() const {
    return {RSE::RECEIVE_ATTACK_MONSTER, RSE::RECEIVE_OCCUPY,      RSE::RECEIVE_ZI_JIU,
            RSE::RECEIVE_JIU_BR,         RSE::DA_LEI_TAT,          GameFacade::ALERT_OK,
            GameFacade::ALERT_CANCEL,    RSE::RECEIVE_ERROR_TIP,   RSE::RECEIVE_QUICK_ADD_TROOPS,
            RSE::RECEIVE_SET_XY,         RenwuProxy::RECEIVE_RENWU};
}

void ZhanDouMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == RSE::RECEIVE_ATTACK_MONSTER || name == RSE::RECEIVE_OCCUPY || name == RSE::RECEIVE_ZI_JIU ||
        name == RSE::RECEIVE_JIU_BR || name == RSE::DA_LEI_TAT)
        onRecord();
    else if (name == GameFacade::ALERT_OK)
        onAlertOk(n.json());
    else if (name == GameFacade::ALERT_CANCEL)
        onAlertCancel(n.json());
    else if (name == RSE::RECEIVE_ERROR_TIP)
        onErrorTip(n.json());
    else if (name == RSE::RECEIVE_QUICK_ADD_TROOPS)
        onQuickAddTroops(n.number());
    else if (name == RSE::RECEIVE_SET_XY)
        goBack();
    else if (name == RenwuProxy::RECEIVE_RENWU)
        rwMediator = facade().retrieveMediator(kQuestDone);
}

std::shared_ptr<ChuangGuanProxy> ZhanDouMediator::campaign() const {
    return facade().retrieve<ChuangGuanProxy>();
}

std::shared_ptr<rt::DisplayObject> ZhanDouMediator::skipBtn() const {
    return thisMc ? thisMc->getChildByName("jszd_btn") : nullptr;
}

void ZhanDouMediator::goBack() {
    stage::switchTo(NAME, ShowLevel::Back);
}

// ---- registration ----

void ZhanDouMediator::onShow() {
    UserMapOtherMediator::tuname.clear();
    amProxy = ModelTable::ensure<AttackMonsterProxy>();
    userProxy = facade().retrieve<UserInfoProxy>();
    attackerArr.clear();
    defenderArr.clear();
    moveStep = 8;
    fightObj.reset();
    // The campaign position is copied because campaignBookkeeping moves the proxy's own xgkjd and
    // kqdgk on, while reFight and the checks after the battle still need the place this battle was
    // fought at.
    if (campaignFight()) {
        auto cg = ModelTable::ensure<ChuangGuanProxy>();
        if (cg) {
            nd = cg->nd;
            dg = cg->dqdgk;
            kqdgk = cg->kqdgk;
            kqnd = cg->kqnd;
            xgkjd = cg->xgkjd;
            defenderMaxForce = cg->hpmax;
        }
    }
    sendRequest();
}

// The static fightMode and attackTarget must be set before the screen is shown, since onShow calls
// this at once. A mode outside 1 to 10, such as the 0 that onHide leaves behind, sends nothing.
void ZhanDouMediator::sendRequest() {
    if (!amProxy) return;
    switch (fightMode) {
    case 1:
    case 2:
        amProxy->attackMonster(fightMode, nd, dg, fastMode);
        return;
    case 3:
    case 10:
        amProxy->attack_MonsterHandler(attackTarget);
        return;
    case 4:
        amProxy->occupyCity(attackTarget);
        return;
    case 5:
        amProxy->ziJiu(attackTarget);
        return;
    case 6:
        amProxy->jiuBR(attackTarget);
        return;
    case 7:
        // This mode has no answer to wait for: the proxy fills in the record itself, and the
        // notification sent next leads into onRecord like any other battle.
        amProxy->initFirstFight();
        sendNotification(RSE::RECEIVE_ATTACK_MONSTER);
        return;
    case 8:
        amProxy->daLeiTai(field(attackTarget, "tuid"));
        return;
    case 9:
        amProxy->attack_ZuociHandler(attackTarget);
        return;
    default:
        return;
    }
}

// Runs when the first record or a leaving error arrives, not in onShow. If the asset is missing an
// empty clip takes its place, because the code that follows uses thisMc without a check.
void ZhanDouMediator::makeClip() {
    thisMc = createClip("zhandou_bg");
    if (!thisMc) thisMc = std::make_shared<rt::MovieClip>();
    thisMc->setName(NAME);
    // Hidden until startFight has applied the rule of skipButton.
    show(*thisMc, "jszd_btn", false);
    if (view()) view()->addChild(thisMc);
    ready();
    if (fightMode == 8 || fightMode == 10)
        if (auto backdrop = thisMc->child<rt::MovieClip>("zcbj_mc")) backdrop->gotoAndStop(2);
}

// ---- the record arrives ----

void ZhanDouMediator::onRecord() {
    if (!thisMc) makeClip();
    if (!amProxy) return;
    // No battle is played for this result. Closing the alert comes back through onAlertCancel with
    // the same tag and opens the declaration.
    if (fightMode == 4 && amProxy->result == 3) {
        UserMapOtherMediator::isCL = true;
        stage::showAlert({.msg = L::wzf, .tag = kXuanYanTag});
        return;
    }
    if (fightMode == 8 && amProxy->result == 3) return;
    // 0 and 1 are the results with a battle to play; grade treats 0 as the attacker's victory and
    // 1 as the defeat. For another result the field stays as it is.
    if (amProxy->result == 0 || amProxy->result == 1) prepareFight();
}

void ZhanDouMediator::prepareFight() {
    // The units of an earlier record must go first, since the list is static and makeUnits adds to
    // the side arrays and to the totals that are zeroed below.
    clearField();
    splashFrame = 0;
    fightObj.reset();
    mIndex = nIndex = 0;
    over_ = false;
    attackerTotalForce = defenderTotalForce = attackerInitTotalForce = defenderInitTotalForce =
        attackerFullHp = 0;
    if (amProxy->wjxm.empty()) {
        // A stored record without one raised no alert: nothing would take the
        // player away from the empty field.
        if (fightMode == 3 || fightMode == 9 || fightMode == 10) goBack();
        return;
    }
    if (quickFight()) {
        // A quick fight has no units on the field, so both the starting and the final hit points
        // come from the record, and fightOver leaves out the recount.
        attackerInitTotalForce = amProxy->aMaxHp;
        defenderInitTotalForce = amProxy->dMaxHp;
        attackerTotalForce = amProxy->aTotalHp;
        defenderTotalForce = amProxy->dTotalHp;
        attackerFullHp = amProxy->aFullHp;
    } else {
        // Units come before the layout, which needs the size of both sides. The totals are then
        // copied as the starting strength that grade compares with.
        makeUnits();
        layOut();
        attackerInitTotalForce = attackerTotalForce;
        defenderInitTotalForce = defenderTotalForce;
    }
    showHeader();
    showCeLue();
    showSplash();
    sendNotification(GameFacade::RENDER_OK);
}

void ZhanDouMediator::makeUnits() {
    for (const auto& record : amProxy->beginArray) {
        auto unit = std::make_shared<FightUnit>(record, thisMc);
        thisMc->addChild(unit);
        // Attackers also add up their full hit points, because they may enter the battle already
        // weakened: three units at 80 of 100 give a total of 240 and a full strength of 300.
        if (battle::sideOf(record.hid) == 1) {
            attackerTotalForce += record.sac;
            attackerFullHp += record.hpmax;
            attackerArr.push_back(unit);
        } else {
            defenderTotalForce += record.sac;
            defenderArr.push_back(unit);
        }
    }
    // Attackers stand first, then defenders. This shared list is what playback, skipping, the
    // recount and clearing go through.
    FightUnit::unitList = attackerArr;
    FightUnit::unitList.insert(FightUnit::unitList.end(), defenderArr.begin(), defenderArr.end());
    // The units need a shared pointer to this object, which is taken from the facade; the
    // comparison makes sure that the mediator registered there is really this one.
    auto self = std::dynamic_pointer_cast<ZhanDouMediator>(facade().retrieveMediator(NAME));
    if (self.get() == this) FightUnit::controller = self;
}

// Divides the field's 351 pixels into equal rows. With three units a row is 117 high, the first y
// is (88 + 117) >> 1 = 102, and slots 2 and 3 follow at 219 and 336. An empty side counts as one,
// which avoids a division by zero.
rt::Point ZhanDouMediator::placeOf(int32_t hid, size_t sideSize) {
    const int n = static_cast<int>(std::max<size_t>(sideSize, 1));
    const int h = (kFieldBottom - kFieldTop) / n;
    const int y = ((kFieldTop + h) >> 1) + (battle::slotOf(hid) - 1) * h;
    return {battle::sideOf(hid) == 1 ? kAttackerX : kDefenderX, static_cast<double>(y)};
}

void ZhanDouMediator::layOut() {
    // Both sides use the larger count, so equal slots face each other even when one side has fewer
    // units.
    const size_t n = std::max(attackerArr.size(), defenderArr.size());
    if (n == 0) return;
    for (const auto& unit : FightUnit::unitList) {
        const rt::Point at = placeOf(unit->id, n);
        unit->setOxOy(at.x, at.y);
    }
}

void ZhanDouMediator::showHeader() {
    setText(*thisMc, "aUserName", amProxy->wjxm);
    setText(*thisMc, "dUserName", amProxy->gwxm);
    setText(*thisMc, "aLevel_txt", std::to_string(amProxy->attackerLevel));
    setText(*thisMc, "dLevel_txt", std::to_string(amProxy->defenderLevel));
    if (auto avatar = rt::need<rt::MovieClip>(*thisMc, "aAvatar"))
        avatar->gotoAndStop(frameOf(amProxy->aSex));

    std::shared_ptr<rt::MovieClip> portrait;
    // Only campaign battles and mode 7 look for a portrait of their own. Without one the
    // defender's normal avatar is set by dSex.
    if (campaignFight())
        portrait = XiaoGuan::getIconByGuan(dg, static_cast<int32_t>(std::min<uint32_t>(xgkjd, 99)));
    else if (fightMode == 7)
        portrait = XiaoGuan::getMcByName(amProxy->npcIcon);
    auto own = rt::need<rt::MovieClip>(*thisMc, "dAvatar2");
    if (!portrait) {
        if (own) own->gotoAndStop(frameOf(amProxy->dSex));
        return;
    }
    if (own) own->setVisible(false);
    portrait->setName("npcIcon");
    portrait->moveTo(276, 7);
    // The portrait goes directly beneath the level text and its background. With those at indexes
    // 9 and 7 it is inserted at 7 and pushes both up; if neither exists it goes on top.
    int below = thisMc->numChildren();
    for (const char* over : {"dLevel_txt", "d_dj_bg"})
        if (auto child = thisMc->getChildByName(over))
            below = std::min(below, thisMc->getChildIndex(child.get()));
    thisMc->addChildAt(portrait, below);
}

std::string ZhanDouMediator::attackStrategy(uint32_t gfcl) {
    static const std::string* texts[] = {&L::gcl1, &L::gcl2, &L::gcl3};
    return isStrategy(gfcl) ? *texts[gfcl - 1] : std::string();
}

std::string ZhanDouMediator::defenceStrategy(uint32_t sfcl) {
    static const std::string* texts[] = {&L::fcl1, &L::fcl2, &L::fcl3};
    return isStrategy(sfcl) ? *texts[sfcl - 1] : std::string();
}

// Equal strategies, or none on either side, cancel out, and a lone strategy wins for its side.
// Between two, attack 1 against defence 2 gives the attack the advantage, and attack 1 against
// defence 3 (1 - 3 = -2) gives it to the defence.
ZhanDouMediator::Advantage ZhanDouMediator::advantage(uint32_t gfcl, uint32_t sfcl) {
    const int a = isStrategy(gfcl) ? static_cast<int>(gfcl) : 0;
    const int d = isStrategy(sfcl) ? static_cast<int>(sfcl) : 0;
    if (a == d) return Advantage::None;
    if (a == 0) return Advantage::Defence;
    if (d == 0) return Advantage::Attack;
    // Strategy k beats the other side's k + 1 (3 + 1 counting as 1).
    return a - d == 1 || a - d == -2 ? Advantage::Defence : Advantage::Attack;
}

void ZhanDouMediator::showCeLue() {
    // The clip can serve more than one record, so whatever the previous strategies showed is
    // cleared before the new ones are drawn.
    for (const char* part : {"gcl_mc", "gxg_mc", "gtb", "fcl_mc", "fxg_mc", "stb"})
        show(*thisMc, part, false);
    for (const char* text : {"gcl_txt", "fcl_txt", "gxg_txt", "fxg_txt"})
        if (auto field = thisMc->child<rt::TextField>(text)) field->setText("");
    const uint32_t a = amProxy->gfcl, d = amProxy->sfcl;
    if (isStrategy(a)) {
        show(*thisMc, "gcl_mc", true);
        show(*thisMc, "gxg_mc", true);
        show(*thisMc, "gtb", true, static_cast<int>(a));
        setText(*thisMc, "gcl_txt", attackStrategy(a));
    }
    if (isStrategy(d)) {
        show(*thisMc, "fcl_mc", true);
        show(*thisMc, "fxg_mc", true);
        show(*thisMc, "stb", true, static_cast<int>(d));
        setText(*thisMc, "fcl_txt", defenceStrategy(d));
    }
    const Advantage side = advantage(a, d);
    if (side == Advantage::Defence) setText(*thisMc, "fxg_txt", L::fsjc);
    if (side == Advantage::Attack) setText(*thisMc, "gxg_txt", L::gjjc);
}

// ---- the splash ----

void ZhanDouMediator::showSplash() {
    // A new record may arrive while the previous splash is still running. Its clip and listener
    // are dropped so that two countdowns cannot start the same battle.
    if (splash) {
        splash->stop();
        splash->removeFromParent();
    }
    splashTicks_.reset();
    splash = createClip("vsPanel");
    // Even an empty clip is needed here, because the frame events that lead to startFight are
    // listened for on the splash.
    if (!splash) splash = std::make_shared<rt::MovieClip>();
    splash->setName("splash");
    if (auto panel = splash->child<rt::MovieClip>("panel_mc")) {
        setText(*panel, "aName_txt", amProxy->wjxm);
        setText(*panel, "aLevel_txt", std::to_string(amProxy->attackerLevel));
        setText(*panel, "dName_txt", amProxy->gwxm);
        setText(*panel, "dLevel_txt", std::to_string(amProxy->defenderLevel));
    }
    thisMc->addChild(splash);
    splashFrame = 0;
    splashTicks_ = splash->listen(rt::ev::ENTER_FRAME, [this](rt::Event&) { onSplashFrame(); });
}

void ZhanDouMediator::onSplashFrame() {
    auto countdown = splash ? splash->child<rt::MovieClip>("time_mc") : nullptr;
    if (splashFrame == kSplashTwo && countdown) countdown->gotoAndStop(2);
    if (splashFrame == kSplashOne && countdown) countdown->gotoAndStop(3);
    if (splashFrame == kSplashEnd) {
        // The listener goes before the battle starts, so no later frame can start it again.
        splashTicks_.reset();
        startFight();
        return;
    }
    ++splashFrame;
}

// Decides separately whether the button is seen and whether it reacts. With tgzd at 0 a campaign
// battle shows it after a refight, or when the defenders start below their full strength, as with
// 900 left of 1200. Mode 7 has no skip at all.
ZhanDouMediator::SkipButton ZhanDouMediator::skipButton() const {
    SkipButton button;
    if (fightMode == 7 || !amProxy) return button;
    if (amProxy->tg != 0) {
        button.wired = true;
        if (!campaignFight() || ChuangGuanProxy::tgzd != 0)
            button.shown = true;
        else
            button.shown = skipcg || defenderTotalForce < defenderMaxForce;
    }
    if (campaignFight() && nd > 1) button.shown = true;
    return button;
}

void ZhanDouMediator::startFight() {
    const SkipButton rule = skipButton();
    if (auto button = skipBtn()) {
        if (rule.shown) button->setVisible(true);
        if (rule.wired) {
            button->setButtonMode(true);
            skipTap_ = button->listen(rt::ev::CLICK, [this](rt::Event&) {
                if (auto b = skipBtn()) sendNotification(GameFacade::ON_PRESS, b);
                skip();
            });
        }
    }
    if (splash) {
        if (auto sparkle = splash->child<rt::MovieClip>("sparkle_mc")) sparkle->stop();
        splash->removeFromParent();
        splash.reset();
    }
    // A quick fight goes through skip as well; with no units on the field that amounts to calling
    // fightOver.
    if (quickFight())
        skip();
    else
        nextRound();
}

// ---- playback ----

void ZhanDouMediator::nextRound() {
    // After a skip or the end, a late call from playback must not start another action.
    if (over_ || !amProxy) return;
    const auto& rounds = amProxy->roundArray;
    for (;;) {
        if (mIndex >= rounds.size()) {
            fightOver();
            return;
        }
        const auto& round = rounds[mIndex];
        // Moves on when a round is used up, which also passes over an empty round; the battle ends
        // after the last one.
        if (nIndex >= round.size()) {
            if (mIndex + 1 >= rounds.size()) {
                fightOver();
                return;
            }
            ++mIndex;
            nIndex = 0;
            continue;
        }
        // The index advances before the action starts, so the next call, even one made from within
        // the action, takes the following entry.
        fightObj = round[nIndex++];
        FightUnit::fightData = fightObj;
        actorId_ = fightObj ? fightObj->hid : 0;
        auto it = std::find_if(FightUnit::unitList.begin(), FightUnit::unitList.end(),
                               [&](const auto& u) { return u->id == actorId_; });
        // An action of a unit that is not on the field is passed over.
        if (it == FightUnit::unitList.end()) continue;
        (*it)->action();
        // One action per call: nextRound has to be called again once the unit is done.
        return;
    }
}

// Stops the units, then writes the hit points of the whole record in order. Actions already played
// are written again, which does no harm because the last value wins: 80, 50, 20 leaves 20.
void ZhanDouMediator::skip() {
    if (over_) return;
    for (const auto& unit : FightUnit::unitList)
        unit->stopPlay();
    auto setHp = [](int32_t hid, const std::optional<int32_t>& hp) {
        // An entry without a unit or without hit points changes nothing, so the unit keeps its
        // last known value.
        if (hid == 0 || !hp) return;
        for (const auto& unit : FightUnit::unitList)
            unit->setHp(hid, *hp);
    };
    // The actor stopped inside its action has not yet reached the hit points it
    // ends with.
    if (fightObj) setHp(actorId_, fightObj->sac);
    if (amProxy)
        for (const auto& round : amProxy->roundArray)
            for (const auto& action : round) {
                // Within one action the actor's own value comes first, then the three effect
                // lists, so a later entry for the same unit overrides it.
                setHp(action->hid, action->sac);
                for (const auto* list : {&action->dfxg, &action->jfxg, &action->zdfxg})
                    for (const auto& entry : *list)
                        setHp(entry.hid, entry.sac);
            }
    fightOver();
}

// ---- the end of the battle ----

void ZhanDouMediator::fightOver() {
    // Reached both from the last round and from skip; the flag lets the ending run once, until
    // prepareFight clears it.
    if (over_) return;
    over_ = true;
    // These modes show no result: the player goes straight back, without a grade.
    if (fightMode == 3 || fightMode == 7 || fightMode == 10) {
        goBack();
        return;
    }
    if (fightMode == 4 && amProxy->result == 0) UserMapOtherMediator::isCL = true;
    if (fightMode == 5 && amProxy->result == 0) UserMapMediator::isCL = true;
    if (auto button = skipBtn()) button->setVisible(false);
    skipTap_.reset();
    // The units' remaining hit points replace the starting totals. For a quick fight the unit list
    // is empty and a recount would wipe the totals taken from the record.
    if (!quickFight()) recount();
    // Compares with the full strength, not the starting one, so troops that entered at 240 of 300
    // set the flag even if nothing was lost in this battle.
    if (attackerTotalForce < attackerFullHp) amProxy->xybx = 1;
    grade();
    campaignBookkeeping();
}

void ZhanDouMediator::recount() {
    attackerTotalForce = defenderTotalForce = 0;
    for (const auto& unit : FightUnit::unitList)
        (unit->side == 1 ? attackerTotalForce : defenderTotalForce) += unit->myHp;
}

void ZhanDouMediator::grade() {
    if (amProxy->result == 0) {
        if (attackerTotalForce == attackerInitTotalForce)
            resultType = 1;
        else if (static_cast<double>(attackerTotalForce) >= attackerInitTotalForce / 2.0)
            resultType = 2;
        else
            resultType = 3;
        return;
    }
    // 5 means that the defenders lost nothing, 4 that they were at least damaged.
    resultType = defenderTotalForce == defenderInitTotalForce ? 5 : 4;
    int64_t share = 100;
    // The share of the defenders' full strength that is gone: 300 left of 1200 gives 100 - 25 =
    // 75. The cast drops the fraction of the part left, so 1 of 3 counts as 33 and gives 67.
    // Without a known maximum the share stays at 100.
    if (defenderMaxForce != 0)
        share = 100 - static_cast<int64_t>(static_cast<double>(defenderTotalForce) / defenderMaxForce * 100);
    amProxy->dfsxbi = std::to_string(share) + "%";
}

void ZhanDouMediator::campaignBookkeeping() {
    auto cg = campaignFight() ? campaign() : nullptr;
    if (!cg) {
        openResult();
        return;
    }
    // The highest stage is kept only for the chapter at the edge of the player's progress, and max
    // keeps it from falling when an earlier stage is fought.
    if (cg->nd == static_cast<int32_t>(cg->kqnd) && cg->dqdgk == static_cast<int32_t>(cg->kqdgk)) {
        int32_t& highest = ChuangGuanProxy::xgMax[ChuangGuanProxy::key(cg->nd, cg->dqdgk)];
        highest = std::max(highest, static_cast<int32_t>(cg->xgkjd));
    }
    ChuangGuanProxy::doneLIst[ChuangGuanProxy::key(nd, dg, static_cast<int32_t>(xgkjd))] = true;

    const bool atLevel = userProxy && userProxy->level >= 7;
    auto countRun = [&] {
        // Runs count from level 7 on and stop at the limit cgsx; the saturating add keeps the sum
        // from overflowing before min is applied.
        if (atLevel) cg->cgcs = std::min(cg->cgsx, rt::addSat(cg->cgcs, 1));
    };
    auto noRunsLeft = [&] {
        // Has to follow countRun, because the run just counted may be the one that reaches the
        // limit.
        if (cg->buytimes == 2 && cg->t == 2 && cg->cgcs == cg->cgsx) cg->t = 3;
    };
    // The list must be there and be empty; a record without it goes on to the checks below.
    if (amProxy->dhnr1 && amProxy->dhnr1->empty()) {
        // The end of a chapter.
        countRun();
        noRunsLeft();
        // The last chapter of the highest difficulty moves kqdgk to 9, one past the eight
        // chapters. It has to happen before hasWM is worked out, which reads 9 as everything
        // finished.
        if (dg == 8 && nd == maxND) {
            cg->kqdgk = 9;
            cg->mode = 0;
        }
        if (dg < 8) {
            cg->mode = 0;
        } else if (nd < maxND) {
            cg->xgkjd = 1;
            cg->mode = 0;
        }
        // Usually kqdgk + 3, so 5 gives 8, with 11 as the ceiling: a 9 below the highest
        // difficulty would give 12 and is cut to 11.
        ChuangGuanProxy::hasWM = nd >= maxND && cg->kqdgk >= 9
                                     ? 0
                                     : static_cast<int32_t>(std::min<uint64_t>(11, uint64_t{cg->kqdgk} + 3));
        openResult();
        return;
    }
    if (amProxy->cs > 0) {
        // A boss counted.
        if (resultType < 4) {
            cg->mode = 0;
            countRun();
            cg->xgkjd = 1;
        }
        noRunsLeft();
        // Away from the edge of progress, compared with the position copied in onShow, or with ywm
        // above 0, the result opens directly. Otherwise a notice comes first, and its closing
        // reaches openResult through onAlertCancel.
        if (static_cast<int32_t>(kqnd) != nd || static_cast<int32_t>(kqdgk) != dg || amProxy->ywm > 0) {
            openResult();
            return;
        }
        stage::showAlert({.msg = Lang::sprintf(L::mwm, amProxy->cs, amProxy->gwxm), .tag = "mwm"});
        return;
    }
    // A victory moves on to the next stage; after a defeat the same one is fought again.
    if (resultType < 4) cg->xgkjd += 1;
    openResult();
}

// The popup lies on the battle's own clip, so without that clip there is no result to open.
void ZhanDouMediator::openResult() {
    if (!thisMc) return;
    auto popUp = ScreenRegistry::makePopUp(kResult, {thisMc, Json{{"resultType", resultType}}});
    if (popUp) facade().registerMediator(popUp);
}

// ---- answers ----

void ZhanDouMediator::onAlertOk(const Json& tag) {
    // Returns the target as a JSON object, replacing anything else, so that a key can be written
    // into it.
    auto target = [] {
        if (!attackTarget.is_object()) attackTarget = Json::object();
        return &attackTarget;
    };
    if (stage::tagIs(tag, "qianggong")) {
        // The mode is 2 only while this request goes out; afterwards the screen is back in mode 1.
        fightMode = 2;
        if (amProxy) amProxy->attackMonster(2, nd, dg, fastMode);
        fightMode = 1;
    } else if (stage::tagIs(tag, "hypjj")) {
        // Unlike the branch for sjwd, this one changes the mode too, so the next record is handled
        // as a battle of mode 6.
        fightMode = 6;
        (*target())["hyp"] = 1;
        if (amProxy) amProxy->jiuBR(attackTarget);
    } else if (stage::tagIs(tag, "sjwd")) {
        (*target())["hyp"] = 1;
        if (amProxy) amProxy->occupyCity(attackTarget);
    } else if (stage::tagIs(tag, "sdbx")) {
        if (auto generals = facade().retrieve<JiangLingProxy>()) generals->sendQuickAddTroops();
    } else if (stage::tagIs(tag, "zdbx")) {
        if (amProxy && amProxy->result != 2) {
            // Sends this screen its own reply without asking for troops. The -1 matches none of
            // the status codes in onQuickAddTroops, so unless a refight or a roll is due the
            // player just goes back without a message.
            sendNotification(RSE::RECEIVE_QUICK_ADD_TROOPS, Json(-1));
            return;
        }
        auto generals = facade().retrieve<JiangLingProxy>();
        if (generals && amProxy) generals->sendQuickAddTroops(Json{{"gid", amProxy->gid}});
    } else if (stage::tagIs(tag, "duihuan")) {
        goBack();
    }
}

void ZhanDouMediator::onAlertCancel(const Json& tag) {
    // Declining one of these questions leaves the battle. The tags below them continue the flow or
    // reset the campaign first.
    for (const char* leave : {"qianggong", "hypjj", "sjwd", "sdbx", "zdbx", "duihuan", "leitaiFail"})
        if (stage::tagIs(tag, leave)) {
            goBack();
            return;
        }
    if (stage::tagIs(tag, "cgcscz")) {
        if (auto cg = campaign()) {
            cg->mode = 0;
            cg->re = true;
            cg->xgkjd = 1;
        }
        goBack();
    } else if (stage::tagIs(tag, "mwm")) {
        openResult();
    } else if (stage::tagIs(tag, "closeResult")) {
        // After a won occupation one more alert comes before leaving; closing that one opens the
        // declaration.
        if (fightMode == 4 && amProxy && amProxy->result == 0)
            stage::showAlert({.msg = L::xuanyan, .tag = kXuanYanTag});
        else
            goBack();
    } else if (stage::tagIs(tag, kXuanYanTag)) {
        openDeclaration();
    }
}

void ZhanDouMediator::onErrorTip(const Json& body) {
    const Json& tag = field(body, "tag");
    // Only these four tags make the player leave; other errors keep the screen as it is.
    for (const char* leave : {"fail", "topUp", "chongYuanBao", "ypbz"})
        if (stage::tagIs(tag, leave)) {
            // The error can come before a record has, while there is still no clip.
            if (!thisMc) makeClip();
            goBack();
            return;
        }
}

void ZhanDouMediator::onQuickAddTroops(double status) {
    // A pending refight takes precedence over the roll, the messages and the way back.
    if (Rebegin) {
        reFight();
        return;
    }
    // A campaign victory with cj set goes on to the roll screen in place of this one, and the
    // troop status is then not reported.
    if (campaignFight() && amProxy && amProxy->result == 0 && amProxy->cj) {
        RollMediator::rollId = 0;
        stage::switchTo(RollMediator::NAME, ShowLevel::Replace);
        return;
    }
    if (status == 0 || status == 1022)
        sendNotification(GameFacade::CAOZUO_OK, L::lscg);
    else if (status == 1021)
        stage::showAlert({.msg = L::tqbz, .tag = "bxsb"});
    goBack();
}

// Fights the same battle again without leaving the screen. The clip is dropped so that onRecord
// builds a new one, and the proxy is removed so that the old record does not carry over. skipcg
// stays set, so the skip button is shown in the campaign as soon as tg allows it.
void ZhanDouMediator::reFight() {
    skipcg = true;
    Rebegin = false;
    // A level gained must be announced before the proxy is removed, because the flag lives on it.
    // Clearing the flag first prevents a second announcement from onHide.
    if (amProxy && amProxy->upgrade == 1) {
        amProxy->upgrade = 0;
        sendNotification(GameFacade::ROLE_UPGRADE);
    }
    facade().removeProxy(AttackMonsterProxy::NAME);
    clearField();
    if (thisMc) thisMc->removeFromParent();
    thisMc.reset();
    splash.reset();
    splashTicks_.reset();
    skipTap_.reset();
    mIndex = nIndex = 0;
    amProxy = ModelTable::ensure<AttackMonsterProxy>();
    if (amProxy) amProxy->attackMonster(fightMode, nd, dg, fastMode);
}

void ZhanDouMediator::openDeclaration() {
    if (!thisMc) return;
    auto popUp =
        ScreenRegistry::makePopUp(kDeclaration, {thisMc, Json{{"jsid", field(attackTarget, "tuid")}}});
    if (popUp) facade().registerMediator(popUp);
}

// ---- removal ----

void ZhanDouMediator::clearField() {
    // The controller goes first, so units being removed no longer have a mediator to report to.
    // These are statics that would otherwise outlive this screen.
    FightUnit::controller.reset();
    for (const auto& unit : FightUnit::unitList)
        unit->removeFromParent();
    FightUnit::unitList.clear();
    FightUnit::fightData.reset();
    attackerArr.clear();
    defenderArr.clear();
    fightObj.reset();
}

void ZhanDouMediator::onHide() {
    if (amProxy && amProxy->upgrade == 1) {
        amProxy->upgrade = 0;
        sendNotification(GameFacade::ROLE_UPGRADE);
    }
    // The static mode and target are cleared so that the next battle does not start with this
    // one's.
    fightMode = 0;
    attackTarget = nullptr;
    // Removes the proxy only if it is still the one used here; one registered since then under the
    // same name stays.
    if (amProxy && facade().retrieveProxy(AttackMonsterProxy::NAME) == amProxy)
        facade().removeProxy(AttackMonsterProxy::NAME);
    clearField();
    splashTicks_.reset();
    skipTap_.reset();
    if (splash) splash->stop();
    // A quest notice that arrived during the battle was remembered in rwMediator; its clip and
    // button are made visible now that the battle is leaving.
    if (auto quest = std::dynamic_pointer_cast<ClipMediator>(rwMediator); quest && quest->thisMc) {
        quest->thisMc->setVisible(true);
        if (auto ok = quest->thisMc->getChildByName("btnOk2")) ok->setVisible(true);
    }
    fastMode = 0;
    sendNotification(GameFacade::RENDER_OK);
}
