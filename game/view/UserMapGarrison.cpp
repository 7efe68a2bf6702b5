// The home city's garrison panel in the header, the garrison's profit and
// countdown, the general picker for garrisons and counter-attacks, and the random
// defence strategy after a garrison or a won counter-attack.
#include <algorithm>
#include <cmath>
#include <limits>

#include "GameFacade.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/CelueMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/ScreenRegistry.h"
#include "view/UserMapEffects.h"
#include "view/UserMapMediator.h"

using namespace replyfields;

namespace {

// The slogan is hidden this long, then shown that long.
constexpr double kSloganHiddenMs = 5000;
constexpr double kSloganShownMs = 3000;
const std::string kGarrisonPopUp = "ZhuShouMediator";
const std::string kPicker = "Occupy_ChooseWuJiangMediator";

// Copper in whole hundredths, rounded half up; what is no number counts 0.
constexpr double kExactLimit = 9.0e15; // far beyond any copper, within doubles' exact integers

int64_t hundredths(double copper) {
    const double v = std::floor(copper * 100 + 0.5);
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -kExactLimit, kExactLimit));
}

} // namespace

std::shared_ptr<rt::MovieClip> UserMapMediator::garrisonPanel() const {
    auto head = thisMc ? thisMc->child<rt::MovieClip>("mcHead") : nullptr;
    return head ? rt::need<rt::MovieClip>(*head, "mcZLB") : nullptr;
}

std::shared_ptr<rt::MovieClip> UserMapMediator::garrisonPortrait() const {
    auto panel = garrisonPanel();
    return panel ? rt::need<rt::MovieClip>(*panel, "mcTX") : nullptr;
}

// ---- the panel ----

// By who holds the city: the own general (collect mark once the period is over),
// another player (the slogan blinks), or nobody (the garrison button instead).
void UserMapMediator::drawGarrisonPanel() {
    auto panel = garrisonPanel();
    auto shou = part("btnShou");
    const int32_t type = city_ ? city_->occupyType : 2;
    if (type != 0 && type != 1) {
        if (panel) panel->setVisible(false);
        if (shou) shou->setVisible(true);
        return;
    }
    if (shou) shou->setVisible(false);
    if (!panel) return;
    panel->setVisible(true);
    drawPortrait();
    auto slogan = panel->child<rt::TextField>("txtZhanXY");
    auto bubble = panel->getChildByName("mcZhanXY");
    auto collect = garrisonPortrait() ? garrisonPortrait()->getChildByName("mcSY") : nullptr;
    if (type == 0) {
        if (slogan) slogan->setText("");
        if (bubble) bubble->setVisible(false);
        if (collect) collect->setVisible(city_->occupyTime == 0);
        return;
    }
    if (slogan) {
        slogan->setText(city_->zlxy);
        slogan->setVisible(true);
    }
    if (bubble) bubble->setVisible(true);
    if (collect) collect->setVisible(false);
    startXYAnimation();
}

void UserMapMediator::drawPortrait() {
    auto portrait = std::dynamic_pointer_cast<WujiangTouxiang>(garrisonPortrait());
    if (!portrait || !city_) return;
    portrait->setStyle(Json{{"tx", city_->giid},
                            {"color", city_->gxyd},
                            {"jb", city_->glevel},
                            {"star", city_->gxj},
                            {"zy", city_->gzy}});
}

void UserMapMediator::startXYAnimation() {
    blink_.reset();
    auto panel = garrisonPanel();
    auto bubble = panel ? panel->getChildByName("mcZhanXY") : nullptr;
    auto slogan = panel ? panel->getChildByName("txtZhanXY") : nullptr;
    if (!bubble || !slogan) return;
    const bool hide = bubble->visible();
    bubble->setVisible(!hide);
    slogan->setVisible(!hide);
    blink_ = rt::Loop::instance().setTimeout([this] { startXYAnimation(); },
                                             hide ? kSloganHiddenMs : kSloganShownMs);
}

// ---- the portrait: collect, or the garrison pop-up ----

void UserMapMediator::wujiangH() {
    auto portrait = garrisonPortrait();
    press(portrait);
    auto collect = portrait ? portrait->getChildByName("mcSY") : nullptr;
    if (collect && collect->visible()) {
        if (generals_ && city_ && user_) generals_->getProfit(city_->occupyGId, user_->playerId);
    } else if (auto popUp = ScreenRegistry::makePopUp(kGarrisonPopUp)) {
        GameFacade::getInstance().registerMediator(popUp);
    }
    renderOk();
}

void UserMapMediator::onProfit(const mvc::Notification& n) {
    const Json reply = n.json();
    const double code = replyfields::status(reply);
    if (code == 1002) {
        if (city_) city_->occupyTime = asInt(reply, "ltt");
    } else if (code == 0) {
        if (city_) {
            city_->occupyTime = asInt(reply, "time");
            city_->dzljtq = asNumberOr(reply, "dzljtq", std::numeric_limits<double>::quiet_NaN());
        }
        showProfit(reply, false);
    } else {
        notice(UserMapMediatorLang::tipTxt17);
    }
    freshView();
}

// ---- the garrison's countdown and earnings ----

// Exact in whole hundredths while the sum stays within doubles' exact integers;
// past that (a rate no city has) it is only as near as a double gets.
double UserMapMediator::earnings(double earned, double perSecond, int64_t seconds) {
    const int64_t base = hundredths(earned), rate = hundredths(perSecond);
    const double estimate =
        static_cast<double>(rate) * static_cast<double>(seconds) + static_cast<double>(base);
    if (std::fabs(estimate) >= kExactLimit) return estimate / 100;
    return static_cast<double>(base + rate * seconds) / 100;
}

void UserMapMediator::countGarrison(int32_t seconds) {
    if (!city_) return;
    if (city_->occupyTime > 0) {
        int64_t counted = seconds;
        const int32_t left = city_->occupyTime;
        city_->occupyTime = rt::subSat(left, seconds);
        if (city_->occupyTime <= 0) {
            counted = left;
            city_->occupyTime = 0;
        }
        city_->dzljtq = earnings(city_->dzljtq, user_ ? user_->tqzzl : 0, counted);
    }
    // The period is over: the own garrison's profit can be collected.
    if (city_->occupyTime <= 0 && city_->occupyType == 0)
        if (auto portrait = garrisonPortrait())
            if (auto collect = portrait->getChildByName("mcSY")) collect->setVisible(true);
}

// ---- garrisons, counter-attacks and the defence strategy ----

void UserMapMediator::openPicker(int mode) {
    Occupy_ChooseWuJiangMediator::target = Json{{"mode", mode}, {"tuid", user_ ? user_->playerId : 0}};
    push(kPicker);
}

void UserMapMediator::applyPendingStrategy() {
    if (!isCL) return;
    isCL = false;
    CelueMediator::judgeCelue(CelueMediator::FS);
}

void UserMapMediator::onStrategy(const mvc::Notification& n) {
    if (replyfields::status(n.json()) != 1021) return;
    notice(UserMapMediatorLang::tipTxt17);
    freshView();
}
