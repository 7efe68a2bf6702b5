/*
 * Lets the player pick an arena opponent from the record's dsList and fight, speed up the
 * cool-down or look at the line-up. A row tap opens a menu for that row; a menu choice copies the
 * opponent into curDs_, which the line-up panel, the questions and the challenge then use.
 * Questions come back as ALERT_OK with a tag, and onAlertOk sends the matching request. The second
 * timer only redraws here: the cool-downs themselves are counted by the arena's main mediator. A
 * renewed list closes the menu but leaves the panel on its copied opponent.
 */
#include "view/LeitaiTiaoZhanMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/LeitaiTiaoZhanMediatorLang.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "ui/wujiang/SkillIcon.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;
using L = LeitaiTiaoZhanMediatorLang;
using RSE = ReceiveServerEvent;

namespace {

const ClipOf CATCHER{"LeitaiMenuCatcher", "btnMenuContainer"};
const ClipOf COOLING_MENU{"Leitai1", "menuMc1"};
const ClipOf READY_MENU{"Leitai2", "menuMc2"};
const ClipOf LINE_UP_PANEL{"Leitai_ZhengRong", "zhenrong"};
const ClipOf INFO_BOX{"vw_wujiangInfoTCK", "wujiangInfo"};
constexpr int32_t kPurchases = 4;

std::string row(size_t i) {
    return "btn" + std::to_string(i);
}

double cooldown(const Json& opponent) {
    return asNumber(opponent, "cd");
}

// A time at or below zero prints as zero.
std::string clock(double seconds) {
    return TimeFormater::SecondsToSFormate(seconds > 0 ? seconds : 0);
}

// The player portrait of an opponent: the sex's picture with the level.
Json portraitOf(const Json& opponent) {
    return Json{{"xm", L::lang2}, {"sex", field(opponent, "xb")}, {"jb", field(opponent, "dj")}};
}

void setText(const rt::DisplayObjectContainer& parent, std::string_view child, const std::string& text) {
    if (auto t = rt::need<rt::TextField>(parent, child)) t->setText(text);
}

void show(const rt::DisplayObjectContainer& parent, std::string_view child, bool visible) {
    if (auto c = rt::need<rt::DisplayObject>(parent, child)) c->setVisible(visible);
}

void question(const std::string& msg, const char* tag) {
    stage::showAlert({.msg = msg, .kind = stage::AlertKind::Question, .tag = tag});
}

// Moves the part to the top of the drawing order. Only a direct child can be given an index in the
// holder, so anything else is passed over.
void raise(rt::DisplayObjectContainer& holder, const std::shared_ptr<rt::MovieClip>& child) {
    if (child && child->parent() == &holder) holder.setChildIndex(child.get(), holder.numChildren() - 1);
}

// Goes through an integer because std::to_string of a double would print six decimals.
std::string number(double n) {
    return std::to_string(rt::clampToInt(n));
}

} // namespace

LeitaiTiaoZhanMediator::LeitaiTiaoZhanMediator(View view)
    : PopUpMediator(NAME, view ? std::move(view) : popUpLayer(), {"vw_LeiTaiTiaoZhan", NAME}) {
    onTap("closeBtn", [this] { closePopUp(); });
    onTap("btn_sx", [this] { renewal(); });
    for (size_t i = 0; i < ROWS; ++i)
        onTap(row(i), [this, i] { tapRow(i); });
    // Over the pop-up's own controls while a menu is open: a tap outside the menu
    // closes it.
    btnMenuContainer_ = addPart(CATCHER);
    btnMenuContainer_->setVisible(false);
    onTap(btnMenuContainer_, [this] { closeMenu(); });
}

LeitaiTiaoZhanMediator::~LeitaiTiaoZhanMediator() = default;

std::vector<std::string> LeitaiTiaoZhanMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER,       RSE::MIAO_LEITAI_CD, GameFacade::ALERT_OK, RSE::GET_LEITAI_ZHENRONG,
            RSE::SHUAXIN_LEITAI_DUISHOU};
}

void LeitaiTiaoZhanMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == GameFacade::SECOND_TIMER || name == RSE::MIAO_LEITAI_CD) {
        redraw();
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == RSE::GET_LEITAI_ZHENRONG) {
        showLineUp(n.json());
    } else if (name == RSE::SHUAXIN_LEITAI_DUISHOU) {
        // A menu stands for the opponent the player picked: a new list closes it.
        closeMenu();
        // The panel's row number now points into a different list, so redraw must stop copying
        // from it and keep the old opponent.
        curDsLive_ = false;
        fillRows();
        redraw();
    }
}

void LeitaiTiaoZhanMediator::onShow() {
    // Either record may be absent; the methods that use them check for null before they act.
    user_ = facade().retrieve<UserInfoProxy>();
    generals_ = facade().retrieve<JiangLingProxy>();
    fillRows();
    redraw();
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(thisMc));
}

// The parts are released with the pop-up, and the next use builds them anew. curDs_ is not touched
// here, which challenge relies on after closeSelf.
void LeitaiTiaoZhanMediator::onHide() {
    menu_.reset();
    panel_.reset();
    info_.reset();
    itemSlots_ = {};
}

// --- rows ------------------------------------------------------------------------

const Json* LeitaiTiaoZhanMediator::opponent(size_t i) const {
    // Null covers a missing record, a row past the list and an entry that is no object, so callers
    // need a single test.
    if (!user_ || !user_->dsList.is_array() || i >= ROWS || i >= user_->dsList.size()) return nullptr;
    const Json& entry = user_->dsList[i];
    return entry.is_object() ? &entry : nullptr;
}

// Finds the opponent by pid rather than row, because a renewal can change the order or drop the
// opponent. The pointer leads into the shared list and holds only until that list changes.
Json* LeitaiTiaoZhanMediator::opponentById(const Json& pid) const {
    if (!user_ || !user_->dsList.is_array()) return nullptr;
    for (Json& entry : user_->dsList)
        if (entry.is_object() && sameId(field(entry, "pid"), pid)) return &entry;
    return nullptr;
}

// Fills what changes only with a new list; times and backgrounds belong to redraw, so it runs
// afterwards.
void LeitaiTiaoZhanMediator::fillRows() {
    for (size_t i = 0; i < ROWS; ++i) {
        auto holder = rt::need<rt::MovieClip>(*thisMc, row(i));
        if (!holder) continue;
        const Json* ds = opponent(i);
        holder->setVisible(ds != nullptr);
        if (!ds) continue;
        setText(*holder, "nameTxt", asText(*ds, "mc"));
        setText(*holder, "jueweiTxt", asText(*ds, "jw"));
        // An opponent with no points shows the text lang1 in place of a rank.
        setText(*holder, "paimingTxt", asNumber(*ds, "jf") == 0 ? L::lang1 : asText(*ds, "pm"));
        setText(*holder, "jifenTxt", asText(*ds, "jf"));
        if (auto icon = rt::need<WujiangTouxiang>(*holder, "icon")) icon->setStyle(portraitOf(*ds));
    }
}

void LeitaiTiaoZhanMediator::redraw() {
    if (!user_) return;
    if (menu_ && menuCooling_) {
        const Json* ds = opponent(cIndex_);
        // A row that has lost its opponent counts as having no time left, which leads to the menu
        // closing.
        const double cd = ds ? cooldown(*ds) : 0;
        if (auto mcTime = rt::need<rt::MovieClip>(*menu_, "mc_time")) setText(*mcTime, "txt_time", clock(cd));
        if (cd <= 0) {
            // Once the time is out, the menu stays for as many redraws as menuHideDelay_ still
            // counts. At 0 the delay is set again for the next menu and this one closes.
            if (menuHideDelay_ == 0) {
                menuHideDelay_ = MENU_HIDE_DELAY;
                closeMenu();
            } else {
                --menuHideDelay_;
            }
        }
    }
    if (panel_) {
        // The panel's opponent as the main screen counts it, until a renewal
        // replaces the list: then its time stands.
        if (const Json* counted = curDsLive_ ? opponent(curDsRow_) : nullptr) curDs_ = *counted;
        const double cd = curDs_.is_object() ? cooldown(curDs_) : 0;
        // The panel offers one of two buttons: speeding up while time is left, the challenge once
        // it is gone. A panel hidden by hideLineUp is kept current as well.
        setText(*panel_, "txt_sj", cd <= 0 ? std::string() : sprintf(L::lang9, clock(cd)));
        show(*panel_, "btn_tz", cd <= 0);
        show(*panel_, "btn_js", cd > 0);
    }
    setChildText("txt_djs", user_->xcsxsj > 0 ? sprintf(L::lang10, clock(user_->xcsxsj)) : std::string());
    for (size_t i = 0; i < ROWS; ++i) {
        const Json* ds = opponent(i);
        auto holder = ds ? rt::need<rt::MovieClip>(*thisMc, row(i)) : nullptr;
        // Frame 1 marks a row that is cooling down, frame 2 one that can be fought.
        if (auto bg = holder ? rt::need<rt::MovieClip>(*holder, "bg") : nullptr)
            bg->gotoAndStop(cooldown(*ds) > 0 ? 1 : 2);
    }
}

// --- choosing an opponent --------------------------------------------------------

void LeitaiTiaoZhanMediator::tapRow(size_t i) {
    const Json* ds = opponent(i);
    if (!ds || !user_) return;
    // The checks run from matches left to generals, and the first that fails gives the only
    // message.
    if (user_->sycs <= 0) {
        if (user_->yzjcs >= kPurchases) return question(L::lang4, "zjcc");
        // The tag zjcc has no branch in this class's onAlertOk; the arena's main mediator answers
        // it.
        return question(sprintf(L::lang5, user_->zjccyb), "zjcc");
    }
    // Tested before the fighting generals, so a player with neither sees lang7.
    if (!generals_ || generals_->workingGenerals.empty()) return stage::showAlert({.msg = L::lang7});
    if (generals_->fightGenerals.empty()) return stage::showAlert({.msg = L::lang6});
    openMenu(i, cooldown(*ds) > 0);
}

void LeitaiTiaoZhanMediator::openMenu(size_t i, bool cooling) {
    auto holder = rt::need<rt::MovieClip>(*thisMc, row(i));
    if (!holder) return;
    // An open menu goes first. This also hides the catcher, so the catcher is shown only
    // afterwards, and it is raised before the new menu is added so that the menu lies over it.
    closeMenu();
    btnMenuContainer_->setVisible(true);
    raise(*thisMc, btnMenuContainer_);
    menu_ = addPart(cooling ? COOLING_MENU : READY_MENU);
    menuCooling_ = cooling;
    cIndex_ = i;
    if (cooling) {
        onTap(rt::need(*menu_, "btn_js"), [this] { menuSpeedUp(); });
    } else {
        onTap(rt::need(*menu_, "btn_tz"), [this] {
            // The opponent is copied before challenge, which reads curDs_ and not the row; if the
            // row has emptied, nothing starts.
            if (takeMenuOpponent()) challenge();
        });
    }
    onTap(rt::need(*menu_, "btn_zr"), [this] { lineUp(); });
    menu_->setScaleX(MENU_SCALE);
    menu_->setScaleY(MENU_SCALE);
    // The bounds are taken in the pop-up's own coordinates, where the menu is placed. The centre
    // is cut to whole pixels: x 101 with width 55 gives 128.5, so 128.
    const rt::Rect cell = holder->getBounds(thisMc.get());
    menu_->moveTo(std::trunc(cell.x + cell.width / 2), std::trunc(cell.y + cell.height / 2));
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(menu_));
    // Fills in the remaining time at once instead of at the next second.
    if (cooling) redraw();
}

// May be called with no menu open. Clearing menu_ also makes takeMenuOpponent fail from then on,
// so an opponent has to be taken before closing.
void LeitaiTiaoZhanMediator::closeMenu() {
    btnMenuContainer_->setVisible(false);
    if (menu_) dropPart(menu_);
    menu_.reset();
}

bool LeitaiTiaoZhanMediator::takeMenuOpponent() {
    const Json* ds = menu_ ? opponent(cIndex_) : nullptr;
    if (!ds) return false;
    // A copy, so the panel and pending questions keep their opponent when the list is replaced.
    // The row and the live flag let redraw refresh the copy until then.
    curDs_ = *ds;
    curDsRow_ = cIndex_;
    curDsLive_ = true;
    return true;
}

void LeitaiTiaoZhanMediator::menuSpeedUp() {
    if (!takeMenuOpponent()) return;
    if (user_->yl < static_cast<uint32_t>(LOOK_PRICE)) {
        closeMenu();
        sendNotification(GameFacade::YP_BZ, Json(LOOK_PRICE));
        return;
    }
    // The menu stays open behind this question, because the answer under mLTCD is dropped once the
    // menu has closed.
    question(sprintf(L::lang3, LOOK_PRICE), "mLTCD");
}

void LeitaiTiaoZhanMediator::lineUp() {
    if (!takeMenuOpponent()) return;
    // hyp is 1 once a line-up has been shown for this opponent, and looking again then skips the
    // price and the question.
    if (asNumber(curDs_, "hyp") == 1) return askLineUp();
    if (user_->yl < static_cast<uint32_t>(LOOK_PRICE)) {
        closeMenu();
        sendNotification(GameFacade::YP_BZ, Json(LOOK_PRICE));
        return;
    }
    // Unlike the speed-up, the answer to this one works from curDs_ and does not need the menu.
    question(sprintf(L::lang11, LOOK_PRICE), "ckzr");
}

void LeitaiTiaoZhanMediator::askLineUp() {
    if (generals_ && curDs_.is_object()) generals_->getLeiTaiZhenRong(field(curDs_, "pid"));
}

void LeitaiTiaoZhanMediator::challenge() {
    if (!curDs_.is_object() || !user_) return;
    // The pop-up closes first, and keep holds this object so that curDs_ can still be read below.
    auto keep = closeSelf();
    const Json pid = field(curDs_, "pid");
    // Clears the cool-down in the shared list; the opponent may be gone after a renewal, and then
    // there is nothing to clear.
    if (Json* ds = opponentById(pid)) (*ds)["cd"] = 0;
    // Makes the main screen request the arena info again when it is next shown, instead of drawing
    // the state from before the fight.
    user_->inLeitai = false;
    ZhanDouMediator::fightMode = 8;
    // The target is set before the switch, so the battle screen finds it when it opens.
    ZhanDouMediator::attackTarget = Json{{"tuid", pid}};
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
}

void LeitaiTiaoZhanMediator::renewal() {
    if (!user_) return;
    // Checked before asking, so the question appears only when the price can be paid; otherwise
    // YB_BZ carries the price.
    if (user_->yb < static_cast<uint32_t>(RENEWAL_PRICE)) {
        closeMenu();
        sendNotification(GameFacade::YB_BZ, Json(RENEWAL_PRICE));
        return;
    }
    question(sprintf(L::lang12, RENEWAL_PRICE), "sxds");
}

// --- the line-up and the general info box -----------------------------------------

void LeitaiTiaoZhanMediator::showLineUp(const Json& reply) {
    // A refused reply still opens the panel with the opponent's name and title, but without
    // generals and without marking the line-up as seen.
    const bool shown = status(reply) == 0;
    if (shown && curDs_.is_object()) {
        curDs_["hyp"] = 1;
        // Marked in the list as well as in the copy, because redraw overwrites the copy from the
        // list while it is live.
        if (Json* ds = opponentById(field(curDs_, "pid"))) (*ds)["hyp"] = 1;
    }
    // Built and wired on first use, then only hidden and shown until onHide releases it.
    if (!panel_) {
        panel_ = addPart(LINE_UP_PANEL);
        onTap(rt::need(*panel_, "btn_fh"), [this] { hideLineUp(); });
        onTap(rt::need(*panel_, "btn_js"), [this] { panelSpeedUp(); });
        onTap(rt::need(*panel_, "btn_tz"), [this] { challenge(); });
        for (size_t k = 0; k < LINE_UP; ++k)
            onTap(rt::need(*panel_, "gen_" + std::to_string(k)), [this, k] { openInfo(k); });
    }
    panel_->setVisible(true);
    raise(*thisMc, panel_);
    if (auto icon = rt::need<WujiangTouxiang>(*panel_, "icon")) icon->setStyle(portraitOf(curDs_));
    setText(*panel_, "txt_name", asText(curDs_, "mc"));
    setText(*panel_, "txt_jw", asText(curDs_, "jw"));
    // Sets the panel's time and buttons for this opponent without waiting for the next second.
    redraw();
    // Emptied first, so that a refused reply leaves no general of the previous opponent behind.
    // The index here is also the slot number that openInfo receives.
    panelGenerals_ = Json::array();
    if (shown)
        for (const Json& general : records(reply, "generals"))
            if (panelGenerals_.size() < LINE_UP) panelGenerals_.push_back(general);
    for (size_t k = 0; k < LINE_UP; ++k) {
        auto slot = rt::need<WujiangTouxiang>(*panel_, "gen_" + std::to_string(k));
        if (!slot) continue;
        // With three generals, slots 0 to 2 are shown and the rest are hidden and reset.
        slot->setVisible(k < panelGenerals_.size());
        if (k < panelGenerals_.size())
            slot->setStyle(panelGenerals_[k]);
        else
            slot->setDefault();
    }
}

void LeitaiTiaoZhanMediator::panelSpeedUp() {
    if (user_->yl < static_cast<uint32_t>(LOOK_PRICE)) {
        sendNotification(GameFacade::YP_BZ, Json(LOOK_PRICE));
        return;
    }
    // A tag of its own, because this question comes from the panel and its answer must not depend
    // on an open menu.
    question(sprintf(L::lang3, LOOK_PRICE), "jscd");
}

void LeitaiTiaoZhanMediator::hideLineUp() {
    if (panel_) panel_->setVisible(false);
    // The info box belongs to a general of the panel, so it goes with it.
    if (info_) info_->setVisible(false);
}

void LeitaiTiaoZhanMediator::openInfo(size_t slot) {
    // Guards against a tap on a slot that has no general behind it.
    if (slot >= panelGenerals_.size()) return;
    if (!info_) {
        info_ = addPart(INFO_BOX);
        onTap(rt::need(*info_, "closeBtn"), [this] { info_->setVisible(false); });
        for (const char* hidden : {"btnHuan", "btnZhencha", "btnFanji", "btnCelue"})
            if (auto button = info_->getChildByName(hidden)) button->setVisible(false);
    }
    info_->setVisible(true);
    raise(*thisMc, info_);
    drawInfo(panelGenerals_[slot]);
}

void LeitaiTiaoZhanMediator::drawInfo(const Json& general) {
    if (auto icon = rt::need<WujiangTouxiang>(*info_, "iconMc")) icon->setStyle(general);
    const double tf = asNumber(general, "tf");
    const double llcs = asNumber(general, "llcs");
    // A tf of 12 with llcs 3 prints 9+3; without llcs it prints 12.
    setText(*info_, "timesTxt", llcs > 0 ? number(tf - llcs) + "+" + number(llcs) : number(tf));
    if (auto job = rt::need<rt::MovieClip>(*info_, "jobTxtMc")) job->gotoAndStop(asInt(general, "zy"));
    // The last argument is the equipment slot whose item adds to that attribute: zb3 for gj, zb4
    // for mj, zb2 for fy and zb1 for tl.
    drawAttribute(general, "gTxt", "geTxt", "gj", 3);
    drawAttribute(general, "mTxt", "meTxt", "mj", 4);
    drawAttribute(general, "fTxt", "feTxt", "fy", 2);
    drawAttribute(general, "tTxt", "teTxt", "tl", 1);
    auto firstSkill = info_->getChildByName("skillMc0");
    for (int k = 1; k <= 4; ++k) {
        // Created once per info box and reused for later generals. A slot that could not be
        // created stays empty and is tried again at the next drawing.
        auto& slot = itemSlots_[static_cast<size_t>(k - 1)];
        if (!slot) {
            slot = rt::Assets::instance().createAs<BaseEquipItem>("EquipItem");
            if (!slot) {
                rt::Assets::instance().reportMissing("assets", "EquipItem");
                continue;
            }
            slot->background("Zbbg" + std::to_string(k));
            // The slots stand 50 apart: k 1 lands at x 93, k 4 at 243.
            slot->moveTo((k - 1) * 50 + 93, 238);
            // Placing the slot at the first skill icon's index puts it below that icon. The index
            // is read for each slot, since every insertion moves the icon up by one; without the
            // icon the slot goes on top.
            const int at = firstSkill ? info_->getChildIndex(firstSkill.get()) : -1;
            if (at >= 0)
                info_->addChildAt(slot, at);
            else
                info_->addChild(slot);
        }
        // A slot with no item is cleaned, or it would still show that of the general drawn before.
        const Json& item = field(general, "zb" + std::to_string(k));
        if (item.is_object())
            slot->setItem(item);
        else
            slot->clean();
    }
    for (int k = 1; k <= 2; ++k) {
        auto icon = rt::need<SkillIcon>(*info_, "skillMc" + std::to_string(k - 1));
        if (!icon) continue;
        // Skill fields count from 1 and the clip's icons from 0, so jniid1 goes to skillMc0. An
        // empty id resets the icon.
        const std::string id = asText(general, ("jniid" + std::to_string(k)).c_str());
        if (id.empty())
            icon->setSkill();
        else
            icon->setSkill(id, asInt(general, ("jndj" + std::to_string(k)).c_str()));
    }
}

// An attribute without its worn item, and that item's bonus beside it.
void LeitaiTiaoZhanMediator::drawAttribute(const Json& general, const char* own, const char* share,
                                           const char* key, int slot) {
    const Json& item = field(general, "zb" + std::to_string(slot));
    const bool worn = item.is_object();
    const double total = asNumber(general, key);
    // A total gj of 120 with an item giving 20 prints 100 and +20; with nothing worn it prints 120
    // and leaves the second text blank.
    setText(*info_, own, number(worn ? total - asNumber(item, key) : total));
    setText(*info_, share, worn ? "+" + number(asNumber(item, key)) : std::string());
}

// --- answers ---------------------------------------------------------------------

void LeitaiTiaoZhanMediator::onAlertOk(const Json& tag) {
    if (!user_) return;
    if (stage::tagIs(tag, "mLTCD")) {
        // Only while the menu that asked is open: its opponent is the one shown.
        if (!takeMenuOpponent()) return;
        // Sent before the menu closes, using the opponent just taken from it.
        user_->mLeiTaiCDS(field(curDs_, "pid"));
        closeMenu();
    } else if (stage::tagIs(tag, "jscd")) {
        // Works from the panel's copy, which stays valid when the list has been renewed in the
        // meantime.
        if (curDs_.is_object()) user_->mLeiTaiCDS(field(curDs_, "pid"));
    } else if (stage::tagIs(tag, "ckzr")) {
        askLineUp();
    } else if (stage::tagIs(tag, "sxds")) {
        // Asks with 1, where the main mediator's automatic renewal passes 0.
        user_->updateLeiTaiDs(1);
    } else if (stage::tagIs(tag, "ypbz") || stage::tagIs(tag, "chongYuanBao")) {
        // No question raised in this class carries either tag; an OK to one of them closes the
        // pop-up.
        closePopUp();
    }
}

void LeitaiTiaoZhanMediator::closePopUp() {
    // The result is held until the function returns, so the object is not destroyed while
    // closeSelf is still running.
    auto keep = closeSelf();
}
