/*
 * Shows a paged grid of territory slots, built only when the first list arrives. onShow settles
 * whose territory it is and asks the social lists' model for it; the answer reaches onList, which
 * builds the clip once, counts the pages and redraws. Drawing and taps both find a slot through
 * rowRecord, so what a row shows and what it does come from the same record. Leaving for a visit
 * or the siege stores the territory in status for the return, while the tabs and the close button
 * drop the model.
 */
#include "view/LingdiListMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/LingdiListMediatorLang.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/GongChengMediator.h"
#include "view/ResListMediator.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using Lang_ = LingdiListMediatorLang;

namespace {

const ClipOf kClip{"ovra_ld", "lindi"};
constexpr int32_t kTerritoryList = 3;
constexpr double kDigitWidth = 7;
constexpr double kDigitCentre = 5;
// A slot's kind.
constexpr int32_t kCity = 0;
constexpr int32_t kEmpty = 1;
constexpr int32_t kLocked = 2;

std::string rowName(int32_t k) {
    return "mcItem" + std::to_string(k);
}

void setText(rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto t = rt::need<rt::TextField>(parent, child)) t->setText(text);
}

void show(rt::DisplayObjectContainer& parent, const char* child, bool visible) {
    if (auto c = rt::need(parent, child)) c->setVisible(visible);
}

void gotoFrame(rt::DisplayObjectContainer& parent, const char* child, int frame) {
    if (auto clip = rt::need<rt::MovieClip>(parent, child)) clip->gotoAndStop(frame);
}

void pressed(const std::shared_ptr<rt::DisplayObject>& control) {
    GameFacade::getInstance().sendNotification(GameFacade::ON_PRESS, control);
}

} // namespace

LingdiListMediator::LingdiListMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> LingdiListMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GET_BLACK_LIST, GameFacade::DISABLE_ALL_FOCUS, GameFacade::ENABLE_ALL_FOCUS};
}

void LingdiListMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // The territory arrives under the black list's notification, and its records are then read
    // from the model, not from the notification's body.
    if (name == ReceiveServerEvent::RECEIVE_GET_BLACK_LIST)
        onList();
    else if (name == GameFacade::DISABLE_ALL_FOCUS)
        setFocus(false);
    else if (name == GameFacade::ENABLE_ALL_FOCUS)
        setFocus(true);
}

// ---- opening ----

void LingdiListMediator::onShow() {
    // Back from a visit: the territory that was shown.
    if (status.is_number()) tuid = rt::toInt(status);
    // Worked out after tuid has been restored from status, since onHide zeroes tuid; taken
    // earlier, another player's territory would come back as the player's own.
    own_ = tuid == 0;
    social_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    if (!social_) return;
    social_->xIndex = kTerritoryList;
    social_->getZhanListS(tuid);
}

void LingdiListMediator::onHide() {
    tuid = 0;
}

// The clip comes with the first list, so the screen left stays in view until then.
void LingdiListMediator::build() {
    showClip(kClip);
    if (!thisMc) return;
    // Focus may have been switched off before the clip existed; setFocus can only remember it
    // then, and it is applied here.
    thisMc->setMouseChildren(focus_);
    gotoFrame(*thisMc, "mcLingdi", 2);
    gotoFrame(*thisMc, "mcZi1", own_ ? 1 : 2);
    drawHeader();
    onPress("btnLeft", [this] { turn(-1); }, false);
    onPress("btnRight", [this] { turn(1); }, false);
    if (own_)
        onTap("btnZhan", [this] { openSiege(); });
    else
        showChild("btnZhan", false);
    onPress("btnClose", [this] { close(); }, false);
    onPress("btnZiyou", [this] { toResList(1); }, false);
    onPress("btnZhanling", [this] { toResList(2); }, false);
    // Rows are wired once by position; tapRow looks up the record at the moment of the tap, so
    // turning pages needs no rewiring.
    for (int32_t k = 0; k < ROWS; ++k)
        onTap(row(k), [this, k] { tapRow(k); });
}

// The player's own figures come from UserInfoProxy, another's from the static userInfo of
// ResListMediator, which has to describe the same player as tuid.
void LingdiListMediator::drawHeader() {
    std::string name;
    Json id, level;
    int32_t sex = 0;
    if (own_) {
        auto user = GameFacade::getInstance().retrieve<UserInfoProxy>();
        name = user ? user->nickname : "";
        id = user ? user->playerId : 0u;
        level = user ? user->level : 0u;
        sex = user ? static_cast<int32_t>(user->sex) : 0;
    } else {
        const Json& info = ResListMediator::userInfo;
        name = asText(info, "name");
        id = tuid;
        level = valueOr(info, "level", "");
        sex = asInt(info, "sex");
    }
    setChildText("txtUName", name);
    setChildText("txtID", rt::toText(id));
    // Frames count from 1, so sex 0 shows frame 1 and sex 1 frame 2; the saturating sum keeps a
    // huge value from overflowing.
    if (auto portrait = rt::need<rt::MovieClip>(*thisMc, "mcTX")) portrait->gotoAndStop(rt::addSat(sex, 1));
    auto* holder = rt::findByPath(*thisMc, "mcDJ.mcNum");
    auto digits = holder ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(holder->self()) : nullptr;
    if (!digits) {
        rt::Assets::instance().reportMissing(kClip.className, "mcDJ.mcNum");
        return;
    }
    TimeFormater::addNumberByMc(level, "ovra_09", *digits, {.x = kDigitCentre, .y = 0, .width = kDigitWidth}, 0,
                                true);
}

// ---- the list ----

void LingdiListMediator::onList() {
    const bool first = !thisMc;
    if (first) build();
    if (!thisMc) return;
    const size_t rows = social_ ? social_->blackList.size() : 0;
    // Rounds up to whole pages and keeps one page even without slots: 13 slots give (13 + 5) / 6 =
    // 3, none give 5 / 6 = 0, raised to 1.
    pages_ = std::max<int32_t>(1, static_cast<int32_t>((rows + ROWS - 1) / ROWS));
    page_ = 1;
    if (first) ready();
    refreshList();
}

// Turns row k of the current page into an index into the whole list: k = 3 on page 2 is entry 9.
// Null past the end, as on a half-filled last page. The pointer leads into the model's list, so it
// must not be kept until another list arrives.
const Json* LingdiListMediator::rowRecord(int32_t k) const {
    if (!social_) return nullptr;
    const int64_t i = static_cast<int64_t>(k) + static_cast<int64_t>(ROWS) * (page_ - 1);
    const Json& list = social_->blackList;
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(i)];
}

void LingdiListMediator::refreshList() {
    for (int32_t k = 0; k < ROWS; ++k)
        drawRow(k);
    setChildText("txtCp", std::to_string(page_) + "/" + std::to_string(pages_));
    showChild("btnLeft", page_ > 1);
    showChild("btnRight", page_ < pages_);
    sendNotification(GameFacade::RENDER_OK);
}

void LingdiListMediator::drawRow(int32_t k) {
    auto r = row(k);
    if (!r) return;
    // Rows are reused from page to page, so the texts and marks of the previous slot are wiped
    // before the new kind is looked at.
    setText(*r, "txtStatus", "");
    setText(*r, "txtMingzi", "");
    setText(*r, "txtJibie", "");
    show(*r, "mcZS", false);
    show(*r, "mcTJ", false);
    const Json* slot = rowRecord(k);
    if (!slot) {
        r->setVisible(false);
        return;
    }
    r->setVisible(true);
    const int32_t zt = asInt(*slot, "zt");
    if (zt == kCity) {
        r->gotoAndStop("城");
        // One mark stands for three fields; whichever of them is present brings it up.
        show(*r, "mcTJ", present(*slot, "tj") || present(*slot, "zs") || present(*slot, "is_dj"));
        gotoFrame(*r, "mcTX", asNumber(*slot, "sex") == 1 ? 2 : 1);
        setText(*r, "txtMingzi", asText(*slot, "mc"));
        setText(*r, "txtJibie", asText(*slot, "dj"));
    } else if (zt == kEmpty) {
        r->gotoAndStop("空");
    } else if (zt == kLocked) {
        r->gotoAndStop("锁");
        // Numbered from 1 across all pages: k = 2 on page 2 is 2 + 6 + 1 = 9. tapRow repeats the
        // sum for its alert, so the two must stay alike.
        const int64_t slotNumber = static_cast<int64_t>(k) + static_cast<int64_t>(ROWS) * (page_ - 1) + 1;
        setText(*r, "txtStatus", sprintf(Lang_::lang1, slotNumber));
    }
    // Only what a tap acts on looks tappable.
    r->setButtonMode(zt == kCity || (own_ && (zt == kEmpty || zt == kLocked)));
}

std::shared_ptr<rt::MovieClip> LingdiListMediator::row(int32_t k) const {
    return thisMc ? rt::need<rt::MovieClip>(*thisMc, rowName(k)) : nullptr;
}

// ---- taps ----

void LingdiListMediator::turn(int32_t by) {
    // A step outside 1 to pages_ is dropped without a redraw.
    const int32_t next = rt::addSat(page_, by);
    if (next < 1 || next > pages_) return;
    page_ = next;
    refreshList();
}

void LingdiListMediator::tapRow(int32_t k) {
    const Json* slot = rowRecord(k);
    if (!slot) return;
    auto keep = keepAlive();
    const int32_t zt = asInt(*slot, "zt");
    if (zt == kCity) {
        pressed(row(k));
        visit(*slot);
        sendNotification(GameFacade::RENDER_OK);
    } else if (zt == kEmpty && own_) {
        openSiege();
    } else if (zt == kLocked && own_) {
        pressed(row(k));
        const int64_t slotNumber = static_cast<int64_t>(k) + static_cast<int64_t>(ROWS) * (page_ - 1) + 1;
        stage::showAlert({.msg = sprintf(Lang_::lang2, slotNumber)});
        sendNotification(GameFacade::RENDER_OK);
    }
}

void LingdiListMediator::visit(const Json& city) {
    auto user = GameFacade::getInstance().retrieve<UserInfoProxy>();
    const uint32_t jsid = asUint(city, "jsid");
    // The player's own city in another's list leads to the root screen, before any of the visit's
    // statics are touched.
    if (user && jsid == user->playerId) {
        sendNotification(GameFacade::SWITCH_TO_ROOT);
        return;
    }
    UserMapOtherMediator::tuid = jsid;
    UserMapOtherMediator::tuname = asText(city, "mc");
    UserMapOtherMediator::type = own_ ? 4 : 6;
    // onHide zeroes tuid, so the territory is saved here for onShow to restore on the way back.
    status = tuid;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}

// The siege opener counts as the siege button, also from an empty row.
void LingdiListMediator::openSiege() {
    if (!own_) return;
    if (thisMc) pressed(rt::need(*thisMc, "btnZhan"));
    status = tuid;
    stage::switchTo(GongChengMediator::NAME, stage::ShowLevel::Push);
}

void LingdiListMediator::close() {
    auto keep = keepAlive();
    GameFacade::getInstance().removeProxy(FriendAndEnemyListProxy::NAME);
    stage::switchTo("", stage::ShowLevel::Back);
}

void LingdiListMediator::toResList(int32_t tab) {
    auto keep = keepAlive();
    GameFacade::getInstance().removeProxy(FriendAndEnemyListProxy::NAME);
    // Handed over before the switch, since leaving runs onHide and tuid is then 0.
    ResListMediator::tab = tab;
    ResListMediator::tuid = tuid;
    stage::switchTo(ResListMediator::NAME, stage::ShowLevel::Replace);
}

void LingdiListMediator::setFocus(bool on) {
    focus_ = on;
    if (thisMc) thisMc->setMouseChildren(on);
}
