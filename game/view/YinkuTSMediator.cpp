/*
 * Offers one capacity raise, with the gain it brings and its price. draw fills the clip once, on
 * show, from the city and user records, and chooses which buttons can be tapped; nothing refreshes
 * it while it stays open. The raise, the recharge and the back button all end in close.
 */
#include "view/YinkuTSMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/YinkuMediator.h"

using namespace replyfields;

namespace {

// Formats a capacity gain as a whole number, so a base of 1050 at 15 percent, 157.5, reads 158. A
// value that is not finite reads "0".
std::string rounded(double v) {
    const double r = std::round(v);
    return std::isfinite(r) ? Lang::textOf(Json(r)) : "0";
}

} // namespace

YinkuTSMediator::YinkuTSMediator(View container)
    : PopUpMediator(NAME, std::move(container), {"ovra_yksj", "yinkusj"}, placeLater) {}

void YinkuTSMediator::onShow() {
    draw();
    onTap("btnFH", &YinkuTSMediator::closeH);
    onTap("btnTS", &YinkuTSMediator::raiseH);
    onTap("btnVIP", &YinkuTSMediator::vipH);
    placeClip();
    sendNotification(GameFacade::RENDER_OK);
}

void YinkuTSMediator::onHide() {
    sendNotification(GameFacade::ENABLE_ALL_FOCUS);
}

void YinkuTSMediator::draw() {
    auto& facade = GameFacade::getInstance();
    auto city = facade.retrieve<CityInfoProxy>();
    auto user = facade.retrieve<UserInfoProxy>();
    if (!city || !user) return;
    const Json& needs = city->tstj;
    // The needs come as an array, the VIP level first and the notes second. An entry that is
    // missing counts as 0.
    const double vipNeeded = needs.is_array() && !needs.empty() ? rt::toNumber(needs[0]) : 0;
    const double notesNeeded = needs.is_array() && needs.size() > 1 ? rt::toNumber(needs[1]) : 0;
    // The frame is chosen before the fields are looked up, since a clip's children depend on its
    // frame. The lookup of the VIP line therefore has to accept that there is none.
    if (vipNeeded == 0) thisMc->gotoAndStop(2);
    auto vipLine = thisMc->child<rt::TextField>("txtYHDJ"); // only on the first frame
    if (vipLine && vipNeeded != 0) vipLine->setText("VIP" + Lang::textOf(needs[0]));

    const bool vipEnough = user->vipLevel() >= vipNeeded;
    const bool notesEnough = user->yl >= notesNeeded;
    // Hides one of the two raise buttons, so the live one stays only when both needs are met. A
    // player short of notes alone gets the inactive button but no recharge button.
    if (auto off = rt::need(*thisMc, vipEnough && notesEnough ? "btnTSD" : "btnTS")) off->setVisible(false);
    auto notes = rt::need<rt::TextField>(*thisMc, "txtXHYP");
    if (notes) notes->setTextColor(notesEnough ? kEnough : kShort);
    if (vipLine) vipLine->setTextColor(vipEnough ? kEnough : kShort);
    if (auto vip = rt::need(*thisMc, "btnVIP")) vip->setVisible(!vipEnough);

    auto set = [this](const char* name, const std::string& text) {
        if (auto field = rt::need<rt::TextField>(*thisMc, name)) field->setText(text);
    };
    // The conditional yields a temporary Json, and binding it to the const reference keeps it
    // alive to the end of draw.
    const Json& market = city->binfo.is_array() && city->binfo.size() > 1 ? city->binfo[1] : Json();
    set("txtSCDJ", asText(market, "jzdj"));
    set("txtJCRL", std::to_string(city->ykjbrl));
    set("txtVJCRL", rounded(city->ykjbrl * static_cast<double>(city->ykjc) / 100));
    set("txtVXJJCRL", rounded(city->ykjbrl * static_cast<double>(city->xjykjc) / 100));
    set("txtXHYP", needs.is_array() && needs.size() > 1 ? Lang::textOf(needs[1]) : "0");
}

void YinkuTSMediator::raiseH() {
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "btnTS"));
    // The popup closes right after the request and does not wait for the outcome.
    if (auto city = GameFacade::getInstance().retrieve<CityInfoProxy>()) city->getTSYKRL();
    close();
}

void YinkuTSMediator::vipH() {
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "btnVIP"));
    auto& facade = GameFacade::getInstance();
    // Holds this mediator alive past close(), which takes it out of the facade while the method
    // still has work to do.
    auto keep = facade.retrieveMediator(NAME);
    close();
    if (auto treasury = facade.retrieveMediator(YinkuMediator::NAME)) facade.removeMediator(treasury);
    if (auto game = facade.retrieve<GameProxy>()) game->topUp();
}

void YinkuTSMediator::closeH() {
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "btnFH"));
    close();
}

void YinkuTSMediator::close() {
    auto& facade = GameFacade::getInstance();
    auto keep = facade.retrieveMediator(NAME);
    if (keep.get() == this) facade.removeMediator(NAME);
}
