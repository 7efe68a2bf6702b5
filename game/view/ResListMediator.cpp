/*
 * Shows resource points on a grid of tiles: the free ones, or a paged list of those a player
 * occupies, where tuid names another player and 0 the user. onShow just asks for a list; onList
 * builds the clip on the first good reply and redraws it on later ones. The draw methods record in
 * tiles_ what a tile holds, and tapTile reads that record to choose between the detail, a hint and
 * nothing. temPage carries the page over a visit to the detail screen.
 */
#include "view/ResListMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ResListMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/ResProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/FriendsListMediator.h"
#include "view/LingdiListMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZydInfoMediator.h"

using namespace replyfields;
using Lang_ = ResListMediatorLang;
using Event = ReceiveServerEvent;

namespace {

constexpr int GUIDE_FLAG = 29;
// The territory building, whose level opens the slots of the own points.
constexpr int TERRITORY_BUILDING = 2;
// The occupied list's status for a player with no points.
constexpr double NO_POINTS = 1021;
constexpr double DIGIT_WIDTH = 7;
const ClipOf kClip{"ResListMc", "ResListMc"};
const ClipOf kTip{"Qtzy", "qtzy"};
const char* const kTerritory = "LingdiListMediator";
const char* const kSocial = "FriendsListMediator";

std::string tileName(int32_t i) {
    return "mc_zy" + std::to_string(i);
}

void gotoFrame(rt::DisplayObjectContainer& parent, const char* child, int frame) {
    if (auto clip = rt::need<rt::MovieClip>(parent, child)) clip->gotoAndStop(frame);
}

void setText(rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto t = rt::need<rt::TextField>(parent, child)) t->setText(text);
}

void show(rt::DisplayObjectContainer& parent, const char* child, bool visible) {
    if (auto c = rt::need(parent, child)) c->setVisible(visible);
}

// A held point gets its holder's name on the free tab, and the mc_bh mark while it is recent
// enough.
bool held(const Json& point) {
    const double lx = asNumber(point, "lx");
    return lx == 1 || lx == 3;
}

} // namespace

ResListMediator::ResListMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> ResListMediator::listNotificationInterests() const {
    return {Event::RECEIVE_GET_ZYZYD_LIST, Event::RECEIVE_GET_ZLZYD_LIST, Event::RECEIVE_REFRESH_ZYD,
            Event::RECEIVE_GET_ZYD_INFO, GameFacade::ALERT_OK};
}

void ResListMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // Held because a handler can switch screens, as a refused first list does.
    auto keep = keepAlive();
    if (name == Event::RECEIVE_GET_ZYZYD_LIST) {
        // A reply for a tab the player has since left is dropped, so a late list does not redraw
        // the other tab.
        if (current_ == 1) onList(n.json(), replyfields::status(n.json()) == 0);
    } else if (name == Event::RECEIVE_GET_ZLZYD_LIST) {
        const double code = replyfields::status(n.json());
        // NO_POINTS is accepted beside 0, because a player without points still has open and
        // locked slots to look at.
        if (current_ == 2) onList(n.json(), code == 0 || code == NO_POINTS);
    } else if (!shown_) {
        // The cases below work on a drawn screen, and there is no clip before the first good list.
        return;
    } else if (name == Event::RECEIVE_REFRESH_ZYD) {
        onRefreshed();
    } else if (name == Event::RECEIVE_GET_ZYD_INFO) {
        onDetail(n.json());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    }
}

// ---- opening ----

void ResListMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    if (auto guide = facade.retrieve<StatusProxy>()) guide->setStatus(GUIDE_FLAG, true);
    res_ = ModelTable::ensure<ResProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    city_ = facade.retrieve<CityInfoProxy>();
    game_ = facade.retrieve<GameProxy>();
    own_ = tuid == 0;
    // Without a user model the own id falls back to 0.
    owner_ = own_ ? Json(user_ ? user_->playerId : 0u) : Json(tuid);
    // tapFree also serves as the opening path: its selectTab returns at once while there is no
    // clip, and the request goes out as for a tap.
    if (tab == 1) return tapFree();
    tab = 2;
    current_ = 2;
    // tapTile saved this page when it asked for a detail. It may be out of range by now, so
    // drawOccupied clamps it.
    page_ = temPage;
    if (res_) res_->sendGetZlZydList(owner_);
}

void ResListMediator::onHide() {
    // The next opening shows the user's own points unless tuid is set again first.
    tuid = 0;
}

// The clip comes with the first list, so the screen left stays in view until then.
void ResListMediator::build() {
    showClip(kClip);
    for (int32_t i = 0; i < TILES; ++i)
        if (auto t = tile(i)) t->setVisible(false);
    for (const char* caption : {"mc_tabtxt", "mc_tabtxt2"}) {
        auto clip = rt::need<rt::MovieClip>(*thisMc, caption);
        if (!clip) continue;
        // The captions and their children take no mouse input, so a tap on them is not caught
        // there.
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        clip->gotoAndStop(own_ ? 1 : 2);
    }
    showChild("mc_nold", false);
    wire();
    drawHeader();
}

void ResListMediator::wire() {
    onTap("tab_zy", [this] { tapFree(); });
    onTap("tab_zl", [this] { tapOccupied(); });
    onTap("tab_ld", [this] { tapTerritory(); });
    onTap("btn_sx", [this] { tapRefresh(); });
    onTap("btn_qtzy", [this] { openOtherResources(); });
    onTap("btn_pageUp", [this] { turn(-1); });
    onTap("btn_pageDown", [this] { turn(1); });
    onTap("btn_fh", [this] { back(); });
    for (int32_t i = 0; i < TILES; ++i)
        wireTile(i);
}

// A tap on a tile's name does nothing, so the tile looks at what the tap reached.
void ResListMediator::wireTile(int32_t i) {
    auto t = tile(i);
    if (!t) return;
    t->setButtonMode(true);
    listeners() += t->listen(rt::ev::CLICK, [this, i](rt::Event& e) { tapTile(i, e); });
}

void ResListMediator::drawHeader() {
    std::string name;
    Json id, level;
    double sex = 0;
    if (own_) {
        name = user_ ? user_->nickname : "";
        id = user_ ? user_->playerId : 0u;
        level = user_ ? user_->level : 0u;
        sex = user_ ? user_->sex : 0;
    } else {
        name = asText(userInfo, "name");
        id = tuid;
        level = valueOr(userInfo, "level", "");
        sex = asInt(userInfo, "sex");
    }
    setChildText("txtUName", TimeFormater::cutToWidth(name, NAME_WIDTH));
    setChildText("txtID", rt::toText(id));
    // Portrait frames count from 1: sex 0 shows frame 1 and sex 1 shows frame 2.
    if (auto portrait = rt::need<rt::MovieClip>(*thisMc, "mcTX")) portrait->gotoAndStop(rt::clampToInt(sex + 1));
    // The level is drawn as digit clips into this holder. If it is absent, that is reported and
    // the level is left out, while the name, id and portrait are already set.
    auto* holder = rt::findByPath(*thisMc, "mcDJ.mcNum");
    auto digits = holder ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(holder->self()) : nullptr;
    if (!digits) {
        rt::Assets::instance().reportMissing(kClip.className, "mcDJ.mcNum");
        return;
    }
    TimeFormater::addNumberByMc(level, "ovra_09", *digits, {.x = 0, .y = 0, .width = DIGIT_WIDTH}, 0, true);
}

// ---- the lists ----

void ResListMediator::onList(const Json& reply, bool done) {
    if (!done) {
        // A refused list: a list in view stays; one never shown leaves.
        if (auto message = asOptText(reply, "message")) stage::showAlert({.msg = *message});
        if (!shown_) stage::switchTo("", stage::ShowLevel::Back);
        return;
    }
    // Read before shown_ changes: the first good reply builds, draws and then reports the screen
    // ready, while later ones stop after the redraw.
    const bool first = !shown_;
    if (first) {
        shown_ = true;
        build();
    }
    redraw();
    if (!first) return;
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void ResListMediator::redraw() {
    if (!thisMc) return;
    selectTab();
    if (current_ == 1)
        drawFree();
    else
        drawOccupied();
}

void ResListMediator::selectTab() {
    if (!thisMc) return;
    gotoFrame(*thisMc, "tab_zy", current_ == 1 ? 2 : 1);
    gotoFrame(*thisMc, "tab_zl", current_ == 2 ? 2 : 1);
}

void ResListMediator::drawFree() {
    showChild("btn_pageUp", false);
    showChild("btn_pageDown", false);
    setChildText("txt_pageInfo", "");
    // Another player's list offers neither button; the user's own offers the second from
    // OTHER_RESOURCES_LEVEL on.
    showChild("btn_sx", own_);
    showChild("btn_qtzy", own_ && playerLevel() >= OTHER_RESOURCES_LEVEL);
    const Json points = res_ ? res_->zyzydList : Json();
    const size_t count = points.is_array() ? points.size() : 0;
    for (int32_t i = 0; i < TILES; ++i) {
        const size_t at = static_cast<size_t>(i);
        // This tab has no pages, so points beyond the number of tiles are not drawn.
        if (at >= count) {
            hideTile(i);
            continue;
        }
        const Json& point = points[at];
        drawPoint(i, point);
        auto t = tile(i);
        if (!t) continue;
        show(*t, "mc_sh", false);
        if (held(point)) {
            setText(*t, "txt_gname", TimeFormater::cutToWidth(asText(point, "wjmc1"), NAME_WIDTH));
            // The mark shows while zssj is below PROTECTED_SECONDS and is gone once it equals that
            // value.
            show(*t, "mc_bh", asNumber(point, "zssj") < PROTECTED_SECONDS);
        } else {
            setText(*t, "txt_gname", "");
            show(*t, "mc_bh", false);
        }
        // Kept for tapTile, which takes the ids for the detail from it. The index is -1 because
        // free points have no slot number.
        tiles_[at] = {Slot::Point, point, -1};
    }
}

int32_t ResListMediator::lastPage() const {
    const int64_t limit = game_ ? game_->lddjsx : 0;
    if (limit < 1) return 0;
    // Rounds up to whole pages, then counts from 0: a limit of TILES gives 0 and TILES + 1 gives
    // 1. Limits below 1 have already returned 0, so there is at least one page.
    return static_cast<int32_t>((limit + TILES - 1) / TILES - 1);
}

int64_t ResListMediator::openSlots() const {
    // Another player's open slots come with userInfo; the user's own equal the level of the
    // territory building, and are 0 when the city data does not reach that building's entry.
    if (!own_) return asInt(userInfo, "lddj");
    if (!city_ || !city_->binfo.is_array() || city_->binfo.size() <= static_cast<size_t>(TERRITORY_BUILDING))
        return 0;
    return asInt(city_->binfo[TERRITORY_BUILDING], "jzdj");
}

void ResListMediator::drawOccupied() {
    showChild("btn_sx", false);
    showChild("btn_qtzy", false);
    const int32_t last = lastPage();
    // turn and temPage can leave page_ past the end, so it is brought into range before the
    // buttons, the text and the slots use it. lastPage is never negative, which keeps the clamp's
    // bounds in order.
    page_ = std::clamp(page_, 0, last);
    showChild("btn_pageUp", page_ > 0);
    showChild("btn_pageDown", page_ < last);
    // Pages count from 0 inside and from 1 on screen: page_ 0 with last 2 reads 1/3.
    setChildText("txt_pageInfo", std::to_string(page_ + 1) + "/" + std::to_string(last + 1));
    const Json points = res_ ? res_->zlzydList : Json();
    const int64_t count = points.is_array() ? static_cast<int64_t>(points.size()) : 0;
    const int64_t open = openSlots();
    const int64_t limit = game_ ? game_->lddjsx : 0;
    for (int32_t i = 0; i < TILES; ++i) {
        // The slot's number over all pages: tile 2 on page 1 is slot TILES + 2. The order of the
        // tests matters: with 2 points, 4 open slots and a limit of 6, slots 0 and 1 show points,
        // 2 and 3 are open, 4 and 5 are locked and the rest hide.
        const int64_t s = static_cast<int64_t>(page_) * TILES + i;
        const size_t at = static_cast<size_t>(i);
        if (s < count) {
            const Json& point = points[static_cast<size_t>(s)];
            drawPoint(i, point);
            if (auto t = tile(i)) {
                setText(*t, "txt_gname", asText(point, "xm"));
                show(*t, "mc_sh", asNumber(point, "sh") == 1);
                show(*t, "mc_bh", asNumber(point, "zssj") < PROTECTED_SECONDS);
            }
            tiles_[at] = {Slot::Point, point, s};
        } else if (s < open) {
            drawOpen(i, s);
        } else if (s < limit) {
            drawLocked(i, s);
        } else {
            hideTile(i);
        }
    }
}

std::shared_ptr<rt::MovieClip> ResListMediator::tile(int32_t i) const {
    return thisMc ? rt::need<rt::MovieClip>(*thisMc, tileName(i)) : nullptr;
}

// Callers set exactly one of the three flags.
void ResListMediator::showMarks(rt::DisplayObjectContainer& t, bool picture, bool open, bool locked) {
    show(t, "mc_pic", picture);
    show(t, "mc_lv", picture);
    show(t, "mc_kd", open);
    show(t, "mc_lock", locked);
    if (picture) return;
    // drawOpen and drawLocked leave these two marks alone, so marks from a point drawn here
    // earlier must be cleared now.
    show(t, "mc_bh", false);
    show(t, "mc_sh", false);
}

// The tile, its picture by kind and its level; the name and marks are the tab's.
void ResListMediator::drawPoint(int32_t i, const Json& point) {
    auto t = tile(i);
    if (!t) return;
    t->setVisible(true);
    showMarks(*t, true, false, false);
    gotoFrame(*t, "mc_pic", asInt(point, "zydlx"));
    if (auto level = rt::need<rt::DisplayObjectContainer>(*t, "mc_lv"))
        setText(*level, "txt_lv", asText(point, "zydj"));
}

void ResListMediator::drawOpen(int32_t i, int64_t slot) {
    // tapTile has no case for an open slot, so a tap on it does nothing.
    tiles_[static_cast<size_t>(i)] = {Slot::Open, Json(), slot};
    auto t = tile(i);
    if (!t) return;
    t->setVisible(true);
    showMarks(*t, false, true, false);
    setText(*t, "txt_gname", "");
}

void ResListMediator::drawLocked(int32_t i, int64_t slot) {
    tiles_[static_cast<size_t>(i)] = {Slot::Locked, Json(), slot};
    auto t = tile(i);
    if (!t) return;
    t->setVisible(true);
    showMarks(*t, false, false, true);
    // Slots count from 0 inside: slot 4 is named as 5, here and in the hint a tap gives.
    setText(*t, "txt_gname", sprintf(Lang_::sdkq, slot + 1));
}

void ResListMediator::hideTile(int32_t i) {
    // The old record is dropped along with the picture, so tiles_ keeps no point that is no longer
    // shown.
    tiles_[static_cast<size_t>(i)] = {};
    if (auto t = tile(i)) t->setVisible(false);
}

uint32_t ResListMediator::playerLevel() const {
    return user_ ? user_->level : 0;
}

// ---- taps ----

void ResListMediator::tapFree() {
    // The page and its saved copy both start over. The tiles keep the previous list until the
    // reply reaches onList.
    tab = 1;
    current_ = 1;
    page_ = 0;
    temPage = 0;
    selectTab();
    if (res_) res_->sendGetZyZydList(owner_);
}

void ResListMediator::tapOccupied() {
    tab = 2;
    current_ = 2;
    page_ = 0;
    temPage = 0;
    selectTab();
    if (res_) res_->sendGetZlZydList(owner_);
}

// The territory list comes with its own feature: until then the tab does nothing.
void ResListMediator::tapTerritory() {
    if (!ScreenRegistry::hasScreen(kTerritory)) return;
    tab = 1;
    // Handed on before tuid is cleared; the other way round the territory list would receive 0.
    LingdiListMediator::tuid = tuid;
    tuid = 0;
    temPage = 0;
    stage::switchTo(kTerritory, stage::ShowLevel::Replace);
}

void ResListMediator::tapRefresh() {
    // Nothing is sent yet: the tag comes back with ALERT_OK, and onAlertOk sends the refresh.
    stage::showAlert({.msg = Lang_::ljsx, .kind = stage::AlertKind::Question, .tag = "ljsx"});
}

void ResListMediator::onAlertOk(const Json& tag) {
    if (!stage::tagIs(tag, "ljsx") || !own_) return;
    // Holding exactly REFRESH_INGOTS is enough. With less, or without a user model, the needed
    // amount goes out with YB_BZ instead of the refresh.
    if (!user_ || user_->yb < REFRESH_INGOTS) {
        sendNotification(GameFacade::YB_BZ, Json(REFRESH_INGOTS));
        return;
    }
    if (res_) res_->sendRefreshZyd();
}

void ResListMediator::onRefreshed() {
    redraw();
    stage::toast(Lang_::sxcg);
}

void ResListMediator::turn(int32_t by) {
    // The lower bound is kept here and the upper one by drawOccupied. No request is needed, since
    // the pages are cut from the one list the model holds.
    page_ = std::max(0, page_ + by);
    redraw();
}

void ResListMediator::back() {
    tab = 1;
    temPage = 0;
    userInfo = Json();
    stage::switchTo("", stage::ShowLevel::Back);
}

void ResListMediator::openOtherResources() {
    // The tip is added once and its btn_fh merely hides it, so later presses show it again without
    // wiring its buttons twice.
    if (tip_) {
        tip_->setVisible(true);
        return;
    }
    tip_ = addPart(kTip);
    onTap(rt::need(*tip_, "btn_qw"), [this] { goNeighbours(); });
    onTap(rt::need(*tip_, "btn_fh"), [this] { tip_->setVisible(false); });
}

// The social screen comes with its own feature: until then the button does nothing.
void ResListMediator::goNeighbours() {
    if (!ScreenRegistry::hasScreen(kSocial)) return;
    // Set before the switch, so that the value is there when the social screen opens.
    FriendsListMediator::defTab = 1;
    stage::switchTo(kSocial, stage::ShowLevel::Push);
}

void ResListMediator::tapTile(int32_t i, rt::Event& e) {
    auto t = tile(i);
    if (t && e.targetObject() && e.targetObject() == t->getChildByName("txt_gname").get()) return;
    const Tile& at = tiles_[static_cast<size_t>(i)];
    if (at.slot == Slot::Locked) {
        stage::showAlert({.msg = sprintf(Lang_::sdts, at.index + 1)});
    } else if (at.slot == Slot::Point && res_) {
        // The page is saved for the next onShow, and askedDetail_ marks the coming reply as this
        // screen's own; onDetail ignores one that was not asked for here.
        temPage = page_;
        askedDetail_ = true;
        res_->sendGetZydInfo(field(at.point, "zydid"), field(at.point, "tuid"));
    }
}

// Whatever its status, the detail opens on the reply.
void ResListMediator::onDetail(const Json& reply) {
    if (!askedDetail_) return;
    // Cleared at once, so one tap pushes at most one detail screen even if a further reply
    // arrives.
    askedDetail_ = false;
    // Copied before the switch, because onHide sets tuid back to 0.
    ZydInfoMediator::tuid = tuid;
    ZydInfoMediator::data = reply;
    stage::switchTo(ZydInfoMediator::NAME, stage::ShowLevel::Push);
}
