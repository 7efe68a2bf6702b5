/*
 * Draws one general's four cultivated attribute parts against their cap, sends the server requests
 * that roll new values or keep them, and shows what a roll would change. The general and the
 * rolled values live in the generals proxy, while st and type hold the step reached and the soul
 * kind chosen. Presses send a request or leave the screen; the server's replies arrive as
 * notifications that move st to 3 after a roll and to 2 after a save, then redraw everything from
 * the proxy. Because drawing reads only that shared state, the proxy must be up to date before a
 * reply is announced.
 */
#include "view/JiangLingPeiYangMediator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingPeiYangMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/JiangLingMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"
#include "view/StoreMediator.h"

using namespace replyfields;
using Lang_ = JiangLingPeiYangMediatorLang;

namespace {

const ClipOf kClip{"PeiYangMc", "peiYangMc"};
const ClipOf kShortage{"PeiYangYbMc", "peiYangYbMc"};
const std::string kJiCheng = "JiangLingJiChengMediator";
constexpr double kDigitStep = 10.6;
// The right edge of the roll's differences in the parts panel.
constexpr double kDifferenceRight = 296;

// An attribute: its rolled value in the roll, its cultivated part on the general,
// and the parts panel's text, bar and difference.
struct Attribute {
    const char* rolled;
    const char* part;
    const char* text;
    const char* bar;
    const char* difference;
};
// The same four keys drive both the bars and the differences, so a row ties a roll key such as
// "gj" to its current value "gjp" and to the panel children that display it.
constexpr std::array<Attribute, 4> kAttributes{{{"gj", "gjp", "txt_gjs", "mc_gj", "cz_gj"},
                                                {"fy", "fyp", "txt_fys", "mc_fy", "cz_fy"},
                                                {"tl", "tlp", "txt_tls", "mc_tl", "cz_tl"},
                                                {"mj", "mjp", "txt_mjs", "mc_mj", "cz_mj"}}};

// Holds addresses rather than copies, so the text is read when the shortage panel is filled, not
// while statics are being initialised. Index 0 belongs to kind 1.
const std::array<const std::string*, 4> kSoulNames{&Lang_::wh1, &Lang_::wh2, &Lang_::wh3, &Lang_::wh4};

std::string soulButton(int32_t kind) {
    return "btn_wh" + std::to_string(kind);
}

// A server number as the screen shows it: whole, held within the 32-bit range.
int32_t whole(const Json& record, const char* key) {
    return rt::clampToInt(field(record, key));
}

// Kinds count from 1, so a kind must pass here before type - 1 is used as an array index.
bool validKind(int32_t kind) {
    return kind >= 1 && kind <= JiangLingPeiYangMediator::KINDS;
}

} // namespace

// --- rules ---------------------------------------------------------------------------

void JiangLingPeiYangMediator::leaveTabs(JiangLingProxy* generals) {
    // Resets the whole shared state, including the generals in curCcGen and curJcGen, so no
    // selection or roll carries over to the next visit. The step and kind are reset even when
    // there is no proxy.
    st = 1;
    type = 1;
    if (!generals) return;
    generals->curPeiYangGen = nullptr;
    generals->pydata = Json::object();
    generals->curCcGen = nullptr;
    generals->curJcGen = nullptr;
}

// Part 30 of cap 120 gives 0.25, and part 150 is held at 1 so the bar can't outgrow its frame.
// Writing the test as !(cap > 0) also catches a NaN cap, and a zero cap never reaches the
// division.
double JiangLingPeiYangMediator::barScale(double part, double cap) {
    if (!(cap > 0) || std::isnan(part)) return 0;
    return std::clamp(part / cap, 0.0, 1.0);
}

// --- life cycle ----------------------------------------------------------------------

JiangLingPeiYangMediator::JiangLingPeiYangMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip) {
    onPress("tab_jc", [this] { toInheritance(); });
    onPress("btn_bc", [this] { keep(); });
    onPress("btn_fh", [this] { back(); });
    onPress("btn_py", [this] { roll(); });
    // Each handler captures its own copy of kind, since the loop variable is gone by the time a
    // button is pressed.
    for (int32_t kind = 1; kind <= KINDS; ++kind)
        onPress(soulButton(kind), [this, kind] { chooseKind(kind); });
    onPress("mc_tx", [this] { openPicker(); });
    // With the mouse off for it and its children, this overlay doesn't take presses meant for the
    // controls around it.
    if (auto none = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_none")) {
        none->setMouseEnabled(false);
        none->setMouseChildren(false);
    }
}

std::vector<std::string> JiangLingPeiYangMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_PEIYANG, ReceiveServerEvent::RECEIVE_SAVE_PEIYANG};
}

void JiangLingPeiYangMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_PEIYANG)
        onRolled();
    else if (n.getName() == ReceiveServerEvent::RECEIVE_SAVE_PEIYANG)
        onKept();
}

// The proxies are fetched before the first redraw because state() and the soul counts read them.
// The bag, user and game proxies may be null, and each use checks for that.
void JiangLingPeiYangMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    generals_ = ModelTable::ensure<JiangLingProxy>();
    bag_ = facade.retrieve<BackageProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    game_ = facade.retrieve<GameProxy>();
    // An out-of-range kind would leave no button marked and would ask the bag for the wrong item.
    if (!validKind(type)) type = 1;
    ready();
    redraw();
    if (auto tab = rt::need<rt::DisplayObjectContainer>(*thisMc, "tab_py"))
        if (auto mark = rt::need<rt::MovieClip>(*tab, "mc_tab")) mark->gotoAndStop(2);
    sendNotification(GameFacade::RENDER_OK);
}

// --- drawing -------------------------------------------------------------------------

// The state drawn: one with a general needs the general.
int32_t JiangLingPeiYangMediator::state() const {
    // Without a general this yields 1 whatever st says, so a late reply can't make redraw
    // dereference a null general. With one, 2 shows the general alone, 3 adds the roll's
    // differences and the keep button, and any other st counts as 1.
    if (!generals_ || !generals_->curPeiYangGen) return 1;
    return st == 3 ? 3 : st == 2 ? 2 : 1;
}

void JiangLingPeiYangMediator::redraw() {
    drawMarks();
    drawCounts();
    const int32_t shown = state();
    if (shown == 1) return drawEmpty();
    const Json& general = *generals_->curPeiYangGen;
    // drawGeneral removes the old differences, so drawDifferences has to come after it.
    drawGeneral(general);
    showChild("btn_bc", shown == 3);
    if (shown == 3) drawDifferences(general);
}

void JiangLingPeiYangMediator::drawMarks() {
    for (int32_t kind = 1; kind <= KINDS; ++kind)
        if (auto button = rt::need<rt::DisplayObjectContainer>(*thisMc, soulButton(kind)))
            if (auto mark = rt::need(*button, "mc_frame")) mark->setVisible(kind == type);
}

int32_t JiangLingPeiYangMediator::souls(int32_t kind) const {
    // Soul items have consecutive numbers: kind 1 is FIRST_SOUL itself and kind 3 is FIRST_SOUL +
    // 2. With no bag the count is 0, which sends a roll to the shortage panel.
    return bag_ ? bag_->getNumByType(SOUL_ITEM, FIRST_SOUL + kind - 1) : 0;
}

void JiangLingPeiYangMediator::drawCounts() {
    for (int32_t kind = 1; kind <= KINDS; ++kind) {
        auto button = rt::need<rt::DisplayObjectContainer>(*thisMc, soulButton(kind));
        auto icon = button ? rt::need<rt::DisplayObjectContainer>(*button, "icon") : nullptr;
        if (!icon) continue;
        // Falls back to the measured bounds when the icon has no box of its own; the width is
        // needed to place the count at the icon's middle.
        const rt::Rect box = icon->box().empty() ? icon->localBounds() : icon->box();
        auto count = TimeFormater::addNumberByMc(souls(kind), "bai_number", *icon,
                                                 {.x = box.width / 2, .y = 1, .width = kDigitStep}, 0, true, "num");
        count->setMouseEnabled(false);
        count->setMouseChildren(false);
    }
}

void JiangLingPeiYangMediator::drawEmpty() {
    showChild("btn_bc", false);
    showChild("btn_py", false);
    showChild("btn_fh", true);
    showChild("mc_pysx", false);
    showChild("mc_zcsm", false);
    showChild("mc_pysm", true);
    showChild("mc_none", true);
    showChild("mc_xzwj", true);
    if (auto portrait = rt::need<WujiangTouxiang>(*thisMc, "mc_tx")) portrait->setDefault();
    // A roll drawn for an earlier general would otherwise stay in the hidden panel.
    clearDifferences();
}

void JiangLingPeiYangMediator::drawGeneral(const Json& general) {
    showChild("btn_py", true);
    showChild("btn_fh", true);
    showChild("mc_pysx", true);
    showChild("mc_zcsm", true);
    showChild("mc_pysm", false);
    showChild("mc_none", false);
    showChild("mc_xzwj", false);
    if (auto panel = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_zcsm")) {
        if (auto seat = rt::need<rt::TextField>(*panel, "txt_zc"))
            seat->setText(sprintf(Lang_::msg3, user_ ? user_->zc : 109));
        if (auto cap = rt::need<rt::TextField>(*panel, "txt_pysx"))
            cap->setText(std::to_string(whole(general, "pysx")));
        if (auto level = rt::need<rt::TextField>(*panel, "txt_jb"))
            level->setText(sprintf(Lang_::msg4, whole(general, "jb")));
    }
    if (auto portrait = rt::need<WujiangTouxiang>(*thisMc, "mc_tx")) portrait->setStyle(general);
    drawParts(general);
    clearDifferences();
}

void JiangLingPeiYangMediator::drawParts(const Json& general) {
    auto panel = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_pysx");
    if (!panel) return;
    // One cap serves all four attributes; each bar shows its part as a share of it.
    const int32_t cap = whole(general, "pysx");
    for (const Attribute& a : kAttributes) {
        const int32_t part = whole(general, a.part);
        if (auto text = rt::need<rt::TextField>(*panel, a.text))
            text->setText(std::to_string(part) + "/" + std::to_string(cap));
        auto bar = rt::need<rt::DisplayObjectContainer>(*panel, a.bar);
        if (auto fill = bar ? rt::need(*bar, "mc_smz") : nullptr) fill->setScaleX(barScale(part, cap));
    }
}

void JiangLingPeiYangMediator::clearDifferences() {
    // Finds the rows by the names drawDifferences gave them. A missing panel or row is normal
    // here, as nothing may have been drawn yet.
    auto panel = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(thisMc->getChildByName("mc_pysx"));
    if (!panel) return;
    for (const Attribute& a : kAttributes)
        if (auto old = panel->getChildByName(a.difference)) panel->removeChild(old);
}

// Each rolled part against the current one, right-aligned beside its row: a gain
// in green, a loss in red, no change a white 0.
void JiangLingPeiYangMediator::drawDifferences(const Json& general) {
    auto panel = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_pysx");
    if (!panel || !generals_) return;
    const Json& roll = generals_->pydata;
    for (const Attribute& a : kAttributes) {
        // Widened to 64 bits because the difference of two 32-bit values may not fit in 32. A
        // rolled 57 against a part of 50 reads "+7", and 45 reads "-5".
        const int64_t rolled = whole(roll, a.rolled);
        const int64_t part = whole(general, a.part);
        std::string text = "0";
        std::string_view digits = "bai_number";
        if (rolled > part) {
            text = "+" + std::to_string(rolled - part);
            digits = "lu_number";
        } else if (rolled < part) {
            text = "-" + std::to_string(part - rolled);
            digits = "hong_number";
        }
        auto row = TimeFormater::getNumMcByColor(text, digits);
        // This name is how clearDifferences finds the row again; without it, each new roll would
        // be drawn over the last.
        row->setName(a.difference);
        row->setMouseEnabled(false);
        row->setMouseChildren(false);
        auto beside = panel->getChildByName(a.text);
        row->moveTo(kDifferenceRight, beside ? beside->y() + 1 : 0);
        panel->addChild(row);
    }
}

// --- taps ------------------------------------------------------------------------------

void JiangLingPeiYangMediator::openPicker() {
    // Held until the function returns, so this object outlives the screen switch it starts.
    auto keep = keepAlive();
    Occupy_ChooseWuJiangMediator::type = 2;
    stage::switchTo(Occupy_ChooseWuJiangMediator::NAME, stage::ShowLevel::Push);
}

void JiangLingPeiYangMediator::chooseKind(int32_t kind) {
    // Nothing is sent here; the kind takes effect with the next roll, so only the marks need
    // redrawing.
    type = kind;
    drawMarks();
}

void JiangLingPeiYangMediator::roll() {
    if (!generals_ || !generals_->curPeiYangGen) return;
    // Needs at least one soul of the chosen kind in the bag; otherwise the panel offering other
    // ways to go on opens and nothing is sent. The screen changes only when the reply reaches
    // onRolled.
    if (souls(type) < 1) return showShortage();
    generals_->sendPeiYang(Json{{"gid", field(*generals_->curPeiYangGen, "gid")}, {"type", type}});
}

void JiangLingPeiYangMediator::keep() {
    if (!generals_ || !generals_->curPeiYangGen) return;
    // Sends just the general's id, not the rolled values, so the server has to know which roll is
    // being kept.
    generals_->sendSavePeiYang(Json{{"gid", field(*generals_->curPeiYangGen, "gid")}});
}

void JiangLingPeiYangMediator::back() {
    auto keep = keepAlive();
    leaveTabs(generals_.get());
    stage::switchTo("", stage::ShowLevel::Back);
}

void JiangLingPeiYangMediator::toInheritance() {
    // Unlike back(), this leaves st, type and the proxy's selections as they are.
    auto keep = keepAlive();
    stage::switchTo(kJiCheng, stage::ShowLevel::Replace);
}

// --- the shortage panel ------------------------------------------------------------------

void JiangLingPeiYangMediator::showShortage() {
    // Built and wired once while open; a second call only refreshes the price and the soul's name
    // for the current kind.
    if (!panel_) {
        panel_ = addPart(kShortage);
        onPress(rt::need(*panel_, "btn_yb"), [this] { payRoll(); });
        onPress(rt::need(*panel_, "btn_djt"), [this] { leaveFor(JiangLingMediator::NAME); });
        onPress(rt::need(*panel_, "btn_shop"), [this] { leaveFor(StoreMediator::NAME); });
        onPress(rt::need(*panel_, "btn_fh"), [this] { closeShortage(); });
        if (auto ingot = rt::need<rt::DisplayObjectContainer>(*panel_, "mc_yb")) {
            ingot->setMouseEnabled(false);
            ingot->setMouseChildren(false);
        }
    }
    if (!validKind(type)) type = 1;
    const size_t at = static_cast<size_t>(type - 1);
    std::string price;
    // The price list comes from the game proxy and may be absent, too short or hold a null, in
    // which case the price is left blank. Kind 2 reads entry 1.
    if (game_ && game_->pyybhf.is_array() && at < game_->pyybhf.size() && !game_->pyybhf[at].is_null())
        price = rt::toText(game_->pyybhf[at]);
    if (auto text = rt::need<rt::TextField>(*panel_, "txt_yb")) text->setText(price);
    if (auto text = rt::need<rt::TextField>(*panel_, "txt_sm")) text->setText(sprintf(Lang_::msg1, *kSoulNames[at]));
}

void JiangLingPeiYangMediator::closeShortage() {
    if (panel_) dropPart(panel_);
    // Cleared so that the next shortage builds a new panel; calling this with none open does
    // nothing, which lets onRolled call it after every roll.
    panel_.reset();
}

// The server decides whether the gold ingots suffice; the panel waits for its reply.
void JiangLingPeiYangMediator::payRoll() {
    if (!generals_ || !generals_->curPeiYangGen) return;
    // Uses the same request as roll(), with the kind shifted by PAY_OFFSET to mark it as paid
    // rather than using a soul.
    generals_->sendPeiYang(
        Json{{"gid", field(*generals_->curPeiYangGen, "gid")}, {"type", type + PAY_OFFSET}});
}

void JiangLingPeiYangMediator::leaveFor(const std::string& screen) {
    auto keep = keepAlive();
    // Drops the selected general before leaving, but unlike leaveTabs it keeps the last roll and
    // the other tabs' generals.
    st = 1;
    type = 1;
    if (generals_) generals_->curPeiYangGen = nullptr;
    stage::switchTo(screen, stage::ShowLevel::Replace);
}

// --- replies -------------------------------------------------------------------------------

void JiangLingPeiYangMediator::onRolled() {
    // The reply may answer either a soul roll or a paid one, so the panel may or may not be open.
    closeShortage();
    st = 3;
    redraw();
}

void JiangLingPeiYangMediator::onKept() {
    stage::toast(Lang_::msg2);
    // Step 2 hides the keep button and the differences, so the old roll is no longer shown even if
    // pydata still holds it.
    st = 2;
    redraw();
}
