/*
 * Shows the contested sites as tiles and leads from a tile to the site's detail. onShow takes the
 * sites from the game model's `zllist`, builds the tiles, and on each second tick markHours marks
 * the sites whose hour is running. A tap sends a request and sets asked_; the reply is stored in
 * ZhuLuInfoMediator::data before the detail is pushed, as that screen draws itself from it. The
 * rules open as a clip on top of this one, and the tabs replace the screen with the board.
 */
#include "view/ZhuLuListMediator.h"

#include <cmath>
#include <limits>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZhuLuListMediatorLang.h"
#include "model/GameProxy.h"
#include "model/ResProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/RenwuListMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZhuLuInfoMediator.h"

using namespace replyfields;
using Lang_ = ZhuLuListMediatorLang;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kList{"ZhuLuMc", ZhuLuListMediator::NAME};
const ClipOf kRules{"ZhuLuGZMc", "ZhuLuGZMc"};
const std::string kBoard = "RenwuListMediator";

std::string tileName(int32_t i) {
    return "mc_zy" + std::to_string(i);
}

// A site's hour as a number; one that reads as none matches no hour.
double hourOfSite(const Json& site) {
    return asNumberOr(site, "time", std::numeric_limits<double>::quiet_NaN());
}

} // namespace

// No clip is named here, since build() brings it in only when there are sites to show.
ZhuLuListMediator::ZhuLuListMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> ZhuLuListMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER, Event::RECEIVE_GET_ZHULU_INFO};
}

void ZhuLuListMediator::handleNotification(const mvc::Notification& n) {
    // Without sites there may be no clip, while ticks can still arrive; markHours needs one to
    // look up its tiles.
    if (!thisMc) return;
    auto keep = keepAlive();
    if (n.getName() == GameFacade::SECOND_TIMER) return markHours();
    // The reply counts only while a tap here waits for it, so one that this screen did not ask for
    // opens nothing.
    if (n.getName() == Event::RECEIVE_GET_ZHULU_INFO && asked_) onInfo(n.json());
}

// Without a site list the screen shows nothing of its own: the board stays.
void ZhuLuListMediator::onShow() {
    res_ = ModelTable::ensure<ResProxy>();
    game_ = GameFacade::getInstance().retrieve<GameProxy>();
    const Json list = game_ ? game_->zllist : Json();
    for (const Json& site : records(list)) {
        // Sites beyond the number of tiles are left out, so an index into sites_ is also a tile
        // number.
        if (sites_.size() == TILES) break;
        sites_.push_back(site);
    }
    if (sites_.empty()) {
        stage::showAlert({.msg = Lang_::lang1});
        return;
    }
    build();
    ready();
    // Needs the tiles from build(). Called here so that the hours are filled in at once and not at
    // the first tick.
    markHours();
    sendNotification(GameFacade::RENDER_OK);
}

void ZhuLuListMediator::build() {
    showClip(kList);
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "btnZL")) tab->gotoAndStop(2);
    for (int32_t i = 0; i < TILES; ++i)
        drawTile(i);
    onTap("btn_gz", [this] { openRules(); });
    onTap("btnRW", [this] { toBoard(0); });
    onTap("btnHD", [this] { toBoard(1); });
    onTap("btnfh", [] { stage::switchTo("", stage::ShowLevel::Back); });
}

// A tile without a site stays hidden and takes no tap.
void ZhuLuListMediator::drawTile(int32_t i) {
    auto tile = rt::need<rt::MovieClip>(*thisMc, tileName(i));
    if (!tile) return;
    const bool used = static_cast<size_t>(i) < sites_.size();
    tile->setVisible(used);
    if (!used) return;
    const Json& site = sites_[static_cast<size_t>(i)];
    if (auto pic = rt::need<rt::MovieClip>(*tile, "mc_pic")) pic->gotoAndStop(asInt(site, "type"));
    if (auto name = rt::need<rt::TextField>(*tile, "txt_gname")) name->setText(asText(site, "mc"));
    wireTile(i);
}

// A tap that lands on one of the tile's texts does nothing.
void ZhuLuListMediator::wireTile(int32_t i) {
    auto tile = rt::need(*thisMc, tileName(i));
    if (!tile) return;
    tile->setButtonMode(true);
    listeners() += tile->listen(rt::ev::CLICK, [this, i](rt::Event& e) {
        const rt::DisplayObject* hit = e.targetObject();
        if (hit && hit->kind() == rt::Kind::Text) return;
        openSite(i);
    });
}

void ZhuLuListMediator::markHours() {
    const int32_t hour = ZhuLuInfoMediator::hourOf(game_ ? game_->srvsj : 0);
    for (size_t i = 0; i < sites_.size(); ++i) {
        auto tile = rt::need<rt::MovieClip>(*thisMc, tileName(static_cast<int32_t>(i)));
        auto time = tile ? rt::need<rt::TextField>(*tile, "txt_time") : nullptr;
        if (!time) continue;
        const Json& site = sites_[i];
        // With the clock at hour 20, a site of hour 20 gets the marking text and one of hour 21
        // reads "21:00". As this runs on each tick, the mark moves when the hour turns.
        time->setText(hourOfSite(site) == hour ? Lang_::lang2 : asText(site, "time") + ":00");
    }
}

void ZhuLuListMediator::openSite(int32_t i) {
    if (static_cast<size_t>(i) >= sites_.size() || !res_) return;
    // Set before sending, so the flag is already up however soon the reply comes.
    asked_ = true;
    res_->sendGetZhuLuInfo(field(sites_[static_cast<size_t>(i)], "id"));
}

void ZhuLuListMediator::onInfo(const Json& reply) {
    // One reply uses up the request; a further one is dropped until the next tap.
    asked_ = false;
    // Has to come before the switch, because the detail reads the record as it opens.
    ZhuLuInfoMediator::data = reply;
    stage::switchTo(ZhuLuInfoMediator::NAME, stage::ShowLevel::Push);
}

void ZhuLuListMediator::openRules() {
    // The clip is made and its button wired once, at the first opening; closing only takes it off
    // the screen, and the next opening adds the same clip again. If it cannot be made, the next
    // tap tries anew.
    if (!rules_) {
        rules_ = createClip(kRules.className);
        if (!rules_) return;
        rules_->setName(kRules.instanceName);
        onTap(rt::need(*rules_, "btnOk"), [this] { closeRules(); });
    }
    thisMc->addChild(rules_);
}

void ZhuLuListMediator::closeRules() {
    if (rules_) rules_->removeFromParent();
}

// Until the board is built the registry lacks it and the tabs change nothing: a
// replace by a missing screen would go back.
void ZhuLuListMediator::toBoard(uint32_t tab) {
    if (!ScreenRegistry::hasScreen(kBoard)) return;
    // The tab is handed over in a static, so it is set before the board opens.
    RenwuListMediator::type = tab;
    stage::switchTo(kBoard, stage::ShowLevel::Replace);
}
