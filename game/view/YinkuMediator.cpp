/*
 * Shows the fill of a copper store as a gauge and a pair of numbers, with a levy button that gives
 * way to a countdown. onShow takes the city record into city_, and the drawing methods read it
 * afresh at each call. After that the second timer refreshes the countdown and the amount, and the
 * notice of a raise redraws the raise state and the capacity. Taps send the levy, open the raise
 * popup over the same container, or remove this mediator.
 */
#include "view/YinkuMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/YinkuTSMediator.h"

namespace {

constexpr double kDigitWidth = 10;

// Whole hundredths let amountText split the value with integer arithmetic. NaN and infinity are
// turned into 0 because casting them to int64_t is undefined, and the clamp keeps a huge value
// within the type.
int64_t roundedHundredths(double copper) {
    const double v = std::round(copper * 100);
    return std::isfinite(v) ? static_cast<int64_t>(std::clamp(v, -9.0e15, 9.0e15)) : 0;
}

} // namespace

YinkuMediator::YinkuMediator(View container)
    : PopUpMediator(NAME, std::move(container), {"ovra_yk", "yinku"}, placeLater) {}

std::vector<std::string> YinkuMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_TSYKRL, GameFacade::SECOND_TIMER};
}

void YinkuMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == GameFacade::SECOND_TIMER)
        onSecond();
    else if (n.getName() == ReceiveServerEvent::RECEIVE_TSYKRL)
        onRaised();
}

std::string YinkuMediator::amountText(double copper) {
    const int64_t h = roundedHundredths(copper);
    // The split works on the magnitude and the sign goes in front: -0.05 gives h = -5, whole 0 and
    // cents 5, hence "-0.05", where a signed -5 / 100 would be 0 and lose the minus.
    const int64_t whole = (h < 0 ? -h : h) / 100, cents = (h < 0 ? -h : h) % 100;
    return (h < 0 ? "-" : "") + std::to_string(whole) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

int YinkuMediator::gaugeFrame(double copper, double capacity) {
    // Before the login's values arrive there is no capacity: the gauge shows empty.
    if (!(capacity > 0)) return 0;
    // 150 of 200 gives 75. A store above its capacity passes 100, so 300 of 200 gives 150; the
    // clamp is there for the cast to int.
    const double percent = std::round(copper / capacity * 100);
    return std::isfinite(percent) ? static_cast<int>(std::clamp(percent, -1e6, 1e6)) : 0;
}

void YinkuMediator::onShow() {
    city_ = GameFacade::getInstance().retrieve<CityInfoProxy>();
    // A missing city record counts as no countdown, so the levy button stays up; levyH checks
    // city_ again before it asks or levies.
    const bool counting = city_ && city_->sccd > 0;
    if (counting) {
        if (auto levy = rt::need(*thisMc, "btnZS")) levy->setVisible(false);
    } else {
        for (const char* name : {"mcZSSJ", "btnZSD"})
            if (auto part = rt::need(*thisMc, name)) part->setVisible(false);
    }
    // The countdown reads from the start rather than from the next second.
    if (counting) showCountdown();
    showRaiseState();
    placeClip();
    onTap("btnFH", &YinkuMediator::closeH);
    onTap("btnZS", &YinkuMediator::levyH);
    onTap("btnTS", &YinkuMediator::raiseH);
    drawGauge(true);
    sendNotification(GameFacade::RENDER_OK);
}

void YinkuMediator::onHide() {
    sendNotification(GameFacade::ENABLE_ALL_FOCUS);
}

void YinkuMediator::showRaiseState() {
    const bool raiseLeft = city_ && city_->xjykjc != 0;
    if (auto none = rt::need(*thisMc, "mcYKYM")) none->setVisible(!raiseLeft);
    if (auto raise = rt::need(*thisMc, "btnTS")) raise->setVisible(raiseLeft);
}

// The gauge, then the amount and a slash ending at the holder's origin, the
// capacity starting there.
void YinkuMediator::drawGauge(bool withCapacity) {
    if (!city_) return;
    if (auto gauge = rt::need<rt::MovieClip>(*thisMc, "mcbfb"))
        gauge->gotoAndStop(gaugeFrame(city_->scljtq, city_->ykrl));
    auto holder = rt::need<rt::DisplayObjectContainer>(*thisMc, "mcRL");
    if (!holder) return;
    TimeFormater::addNumberByMc(amountText(city_->scljtq) + "/", "bai_number", *holder,
                                {.width = kDigitWidth}, 2, true, "ykbai");
    if (withCapacity)
        TimeFormater::addNumberByMc(city_->ykrl, "cheng_number", *holder, {.width = kDigitWidth}, 1, true);
}

void YinkuMediator::levyH() {
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "btnZS"));
    // The buttons are swapped at the tap, before the record changes. If sccd is still 0 at the
    // next second, onSecond swaps them back; once it is above 0, the countdown panel appears.
    if (auto levy = thisMc->getChildByName("btnZS")) levy->setVisible(false);
    if (auto inactive = thisMc->getChildByName("btnZSD")) inactive->setVisible(true);
    // The home screen underneath answers the question with the levy.
    if (city_ && city_->occupyType == 1) {
        stage::showAlert(
            {.msg = UserMapMediatorLang::tipTxt3, .kind = stage::AlertKind::Question, .tag = "收税"});
        return;
    }
    if (city_) city_->levyMyTax();
    sendNotification(GameFacade::RENDER_OK);
}

void YinkuMediator::raiseH() {
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "btnTS"));
    GameFacade::getInstance().registerMediator(std::make_shared<YinkuTSMediator>(view()));
    sendNotification(GameFacade::RENDER_OK);
}

void YinkuMediator::closeH() {
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "btnFH"));
    auto& facade = GameFacade::getInstance();
    // The local reference keeps this object alive until the method returns, even if the facade
    // drops its own. The comparison spares another mediator registered under the same name.
    auto keep = facade.retrieveMediator(NAME);
    if (keep.get() == this) facade.removeMediator(NAME);
}

void YinkuMediator::onSecond() {
    if (!city_) return;
    if (city_->sccd > 0) {
        showCountdown();
    } else {
        if (auto panel = thisMc->getChildByName("mcZSSJ")) panel->setVisible(false);
        if (auto levy = thisMc->getChildByName("btnZS")) levy->setVisible(true);
        if (auto inactive = thisMc->getChildByName("btnZSD")) inactive->setVisible(false);
    }
    if (city_->scljtq < city_->ykrl) drawGauge(false);
}

void YinkuMediator::showCountdown() {
    auto panel = rt::need<rt::MovieClip>(*thisMc, "mcZSSJ");
    if (!panel || !city_) return;
    // onShow hides the panel when no countdown runs, so a levy made while the popup is open has to
    // bring it back here.
    panel->setVisible(true);
    if (auto left = rt::need<rt::TextField>(*panel, "txtSYSJ"))
        left->setText(TimeFormater::SecondsToSFormate(city_->sccd));
}

void YinkuMediator::onRaised() {
    // The city record must already hold the new values when the notice arrives: the raise button,
    // the capacity and the message are all read from it.
    showRaiseState();
    drawGauge(true);
    if (city_) sendNotification(GameFacade::CAOZUO_OK, sprintf(UserMapMediatorLang::ykTxt1, city_->ykjc));
}
