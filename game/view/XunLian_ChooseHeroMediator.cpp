/*
 * Pages through the model's idle generals and turns a tap on one into a request for its training
 * offers. The page number is kept but not the list: redraw, turn and choose each read restHeroList
 * again and find a general at page_ * 9 + i. choose checks the level limits before it asks, and
 * the notice that answers makes onOffers replace this pop-up with the offer chooser, passing on
 * the slot number given at construction.
 */
#include "view/XunLian_ChooseHeroMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/XunLian_ChooseHeroMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "model/WJXLProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = XunLian_ChooseHeroMediatorLang;

namespace {

const char* const OFFERS = "XunLian_ChooseTypeMediator";

std::string itemName(int32_t i) {
    return "_soldierItem" + std::to_string(i);
}

} // namespace

// Ten levels for each colour step on a base of 20: color 3 gives 3 * 10 + 20 = 50. Widening to 64
// bits before the multiplication keeps a large color from overflowing.
int64_t XunLian_ChooseHeroMediator::topLevel(const Json& general) {
    return static_cast<int64_t>(rt::clampToInt(field(general, "color"))) * 10 + 20;
}

// Rounds up: 10 generals give (10 + 8) / 9 = 2 pages, 9 give 17 / 9 = 1, and none give 0, which is
// raised to 1.
int32_t XunLian_ChooseHeroMediator::pageCount(size_t generals) {
    const size_t pages = (generals + PER_PAGE - 1) / PER_PAGE;
    return pages < 1 ? 1 : static_cast<int32_t>(pages);
}

XunLian_ChooseHeroMediator::XunLian_ChooseHeroMediator(int32_t tileId, View view)
    : PopUpMediator(NAME, std::move(view), {"vw_Xunlian_choose_panel", NAME}), _tileId(tileId) {
    onPress(
        "_closeBtn", [this] { close(); }, false);
    onPress(
        "_prevBtn", [this] { turn(-1); }, false);
    onPress(
        "_nextBtn", [this] { turn(1); }, false);
    // i is the place on the page, 0 to 8; choose adds the page's offset at the time of the tap.
    for (int32_t i = 0; i < PER_PAGE; ++i)
        onPress(
            itemName(i), [this, i] { choose(i); }, false);
}

std::vector<std::string> XunLian_ChooseHeroMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_NOW_XUNLIANWEI};
}

void XunLian_ChooseHeroMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_NOW_XUNLIANWEI) onOffers(n.json());
}

void XunLian_ChooseHeroMediator::onShow() {
    model_ = ModelTable::ensure<WJXLProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    redraw();
}

// The list is read anew: a general placed meanwhile leaves it.
void XunLian_ChooseHeroMediator::redraw() {
    const auto idle = model_ ? model_->restHeroList() : JiangLingProxy::Generals{};
    const int32_t pages = pageCount(idle.size());
    // The list can shrink under an open page: on page_ 1 with only 9 generals left, pages is 1 and
    // page_ falls back to 0. As pages is at least 1, page_ cannot go negative here.
    if (page_ >= pages) page_ = pages - 1;
    setChildText("_pageTxt", std::to_string(page_ + 1) + "/" + std::to_string(pages));
    showChild("_prevBtn", page_ > 0);
    showChild("_nextBtn", page_ < pages - 1);
    for (int32_t i = 0; i < PER_PAGE; ++i) {
        auto holder = rt::need<rt::DisplayObjectContainer>(*thisMc, itemName(i));
        auto portrait = holder ? rt::need<WujiangTouxiang>(*holder, "soldierMc") : nullptr;
        if (!portrait) continue;
        const size_t at = static_cast<size_t>(page_) * PER_PAGE + static_cast<size_t>(i);
        if (at < idle.size() && idle[at])
            portrait->setStyle(static_cast<const Json&>(*idle[at]));
        else
            portrait->setDefault();
    }
    sendNotification(GameFacade::RENDER_OK);
}

void XunLian_ChooseHeroMediator::turn(int32_t by) {
    const int32_t pages = pageCount(model_ ? model_->restHeroList().size() : 0);
    const int32_t next = page_ + by;
    // A step outside 0 to pages - 1 changes nothing.
    if (next < 0 || next >= pages) return;
    page_ = next;
    redraw();
}

// The chooser stays until the offers come.
void XunLian_ChooseHeroMediator::choose(int32_t i) {
    if (!model_) return;
    const auto idle = model_->restHeroList();
    const size_t at = static_cast<size_t>(page_) * PER_PAGE + static_cast<size_t>(i);
    // A place past the end of the list shows the default portrait, and a tap on it ends here.
    if (at >= idle.size() || !idle[at]) return;
    const Json& general = *idle[at];
    const double level = asNumber(general, "jb");
    // Without a user record the player counts as level 0, so only generals below level 8 pass.
    const double playerLevel = user_ ? user_->level : 0;
    if (level >= static_cast<double>(topLevel(general))) return stage::showAlert({.msg = L::lang1});
    // A level 30 general is refused to a level 22 player, as 22 + 8 = 30, and accepted from level
    // 23 on.
    if (level >= playerLevel + LEVELS_ABOVE_PLAYER) return stage::showAlert({.msg = L::lang2});
    model_->sendNowTile(field(general, "gid"));
}

void XunLian_ChooseHeroMediator::onOffers(const Json& reply) {
    // Held to the end of the method, so the object outlives its own closing.
    auto self = keepAlive();
    // The gid is taken from the reply, not from the last tap, so the offers open for the general
    // that was answered.
    const Json params{{"tileId", _tileId}, {"gid", field(reply, "gid")}};
    if (auto offers = ScreenRegistry::makePopUp(OFFERS, {popUpLayer(), params}))
        facade().registerMediator(offers);
    // Closes even when the offer pop-up could not be made.
    closeSelf();
}

void XunLian_ChooseHeroMediator::close() {
    auto self = closeSelf();
}
