// The home city's mine and levy, its per-second countdowns and the effects that
// follow the replies of mining, levying and building upgrades.
#include "GameFacade.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/UserMapEffects.h"
#include "view/UserMapMediator.h"

using namespace replyfields;
using stage::AlertKind;

namespace {

const std::string& kCopperLanded = UserMapEffects::kCopperLanded;
constexpr int kForcedLevyLevel = 7;
// The upgrade effect's size, centred on its building.
constexpr double kUpgradeEffectWidth = 101;
constexpr double kUpgradeEffectHeight = 96;

} // namespace

// ---- mining and the forced levy, from the menus ----

void UserMapMediator::miningH() {
    press(menuMc_ ? menuMc_->getChildByName("btnKC") : nullptr);
    if (!city_) return;
    // The equal counts are tested before the countdown, so tipTxt1 wins when both hold. Neither
    // case sends a request.
    if (city_->ykccs == city_->kczcs) {
        notice(UserMapMediatorLang::tipTxt1);
    } else if (cksj_ > 0) {
        notice(UserMapMediatorLang::tipTxt2);
    } else {
        bgH();
        // miningEffect_ is the handle onHideLoading uses to end the loop. An earlier effect must
        // leave the stage before the handle is overwritten, or it would go on looping with nothing
        // to remove it.
        if (miningEffect_) miningEffect_->removeFromParent();
        // Loops until the mining request is answered.
        miningEffect_ = TimeFormater::playTX(thisMc, "ovra_tx_ck", 21, 158);
        city_->caiKuang();
    }
    renderOk();
}

void UserMapMediator::forcedLevyH() {
    if (!city_) return;
    if (level() < kForcedLevyLevel) {
        notice(sprintf(UserMapMediatorLang::tipTxt21, kForcedLevyLevel));
        return;
    }
    // A count of 3 or the special value -1 opens the question, 0 falls through to tipTxt27. No
    // levy is requested here; the alert carries the tag for its answer.
    if (city_->qzcs > 0 || city_->qzcs == -1) {
        stage::showAlert({.msg = sprintf(UserMapMediatorLang::tipTxt8, city_->qzyb, city_->qztq),
                          .kind = AlertKind::Question,
                          .tag = "qiangzheng"});
        return;
    }
    notice(UserMapMediatorLang::tipTxt27);
}

// ---- the countdowns ----

void UserMapMediator::onSecondTimer(const mvc::Notification& n) {
    const int32_t seconds = rt::toInt(n.json());
    countMine(seconds);
    countLevy(seconds);
    growTreasury();
    countGarrison(seconds);
}

void UserMapMediator::countMine(int32_t seconds) {
    // Makes the ending below run once. With 3 left and 5 seconds passed, cksj_ becomes -2 and the
    // mine is marked ready; the next tick returns here.
    if (cksj_ <= 0) return;
    cksj_ = rt::subSat(cksj_, seconds);
    if (cksj_ > 0) {
        if (!menuMc_ || menuBuilding_ != 0) return;
        if (auto time = menuMc_->child<rt::MovieClip>("mcSJ")) {
            time->setVisible(true);
            if (auto text = time->child<rt::TextField>("txtSJ"))
                text->setText(sprintf(UserMapMediatorLang::tipTxt24, TimeFormater::SecondsToSFormate(cksj_)));
        }
        return;
    }
    // The code is stored before freshBS so that the refresh can pick it up; "2" stands for the
    // mine bubble. The menu goes last, as it still shows the old countdown.
    setState(0, "2");
    freshBS();
    removeOpenMenuOf(0);
}

void UserMapMediator::countLevy(int32_t seconds) {
    if (!city_ || city_->sccd == 0) return;
    city_->sccd = rt::subSat(city_->sccd, seconds);
    if (city_->sccd > 0) return;
    // Must be exactly 0, because the test at the top stops on 0 alone: left at -2, the levy would
    // end again on the next tick.
    city_->sccd = 0;
    setState(1, "3");
    freshBS();
    removeOpenMenuOf(1);
}

// One step a notification, whatever the seconds it carries.
void UserMapMediator::growTreasury() {
    // Dividing by 60.0 keeps the fraction, so a dwsszl of 90 adds 1.5. Growth stops once scljtq
    // reaches ykrl.
    if (city_ && city_->scljtq < city_->ykrl) city_->scljtq += city_->dwsszl / 60.0;
}

void UserMapMediator::setState(size_t building, const std::string& code) {
    if (!city_) return;
    // The list may be shorter than the building's index; it grows first so that the write stays in
    // range.
    if (city_->jzzt.size() <= building) city_->jzzt.resize(building + 1);
    city_->jzzt[building] = code;
}

// Only the menu and its mask go; the badges stay as they are until the next close.
void UserMapMediator::removeOpenMenuOf(int building) {
    if (menuMc_ && menuBuilding_ == building) removeMenu();
}

// ---- replies ----

void UserMapMediator::onMined(const mvc::Notification& n) {
    const Json reply = n.json();
    // Set before the status is looked at, so a refused mining restarts the countdown too. A kscd
    // of 600 gives 601, and no city gives 1.
    cksj_ = rt::addSat(city_ ? city_->kscd : 0, 1);
    if (cksj_ > 0) setState(0, "0");
    freshBS();
    const double code = replyfields::status(reply);
    if (code == 1001) {
        notice(UserMapMediatorLang::tipTxt18);
        return;
    }
    if (code == 1003) {
        notice(UserMapMediatorLang::tipTxt19);
        return;
    }
    if (code == 0) UserMapEffects::playMined(thisMc, reply, true, 2);
}

void UserMapMediator::onLevied(const mvc::Notification& n) {
    const Json reply = n.json();
    if (replyfields::status(reply) != 0 || !city_) return;
    if (level() >= kForcedLevyLevel) {
        auto market = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(buildingButton(1));
        if (auto badge = market ? market->child<rt::MovieClip>("mcQz") : nullptr) {
            // A count of -1 still allows the levy in forcedLevyH but shows no badge.
            badge->setVisible(city_->qzcs > 0);
            if (city_->qzcs > 0)
                TimeFormater::addNumberByMc(city_->qzcs, "ovra_09_bai", *badge, {.x = 10, .y = 5, .width = 7},
                                            0, true);
        }
    }
    bgH();
    city_->sccd = rt::addSat(asInt(reply, "sccd"), 1);
    freshBS();
    TimeFormater::playTX(thisMc, "ovra_tx_q", 45, 275, true, 0, kCopperLanded, 2);
    // This label passes no notification, as the coin effect above already sends kCopperLanded.
    UserMapEffects::flyLabel(thisMc, valueOr(reply, "hqtq", 0), 2, 1000);
}

void UserMapMediator::onUpgraded(const mvc::Notification& n) {
    bgH();
    const Json body = n.json();
    if (!body.is_number()) return;
    const double id = rt::toNumber(body);
    // The id becomes an index, so -1, 6 and 2.5 are turned away. The range is tested before the
    // cast, which keeps large values from overflowing int.
    if (id < 0 || id >= kBuildings || id != static_cast<int>(id)) return;
    // A button at x 200 with width 141 puts the effect at 200 + (141 - 101) / 2 = 220.
    if (auto button = buildingButton(static_cast<int>(id)))
        TimeFormater::playTX(thisMc, "ovra_tx_sjcg",
                             button->x() + (button->width() - kUpgradeEffectWidth) / 2,
                             button->y() + (button->height() - kUpgradeEffectHeight) / 2, true);
    freshView();
}

void UserMapMediator::onRoleUpgrade() {
    // Level 3 opens the blacksmith (building 3), level 5 the territory (building 2).
    const int opened = level() == 3 ? 3 : level() == 5 ? 2 : -1;
    // Writes into the city's own record before freshView redraws from it. Levels other than 3 and
    // 5 just redraw.
    if (city_ && opened >= 0)
        if (Json* record = city_->building(opened)) (*record)["jzdj"] = 1;
    freshView();
    renderOk();
}

void UserMapMediator::onHideLoading() {
    if (!miningEffect_) return;
    miningEffect_->removeFromParent();
    miningEffect_.reset();
}
