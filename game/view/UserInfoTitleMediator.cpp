/*
 * Draws the head clip in two stages: onShow fetches the proxies and picks the frame for the own or
 * another town, then fresh draws the values the host passes in, and does nothing while head_ is
 * unset. In the own town a positive dlqMbId starts the goals strip. Events from the strip then
 * request the claim, draw the goal that follows and reopen the taps, while the server's answer or
 * a cancelled alert sets the strip playing again in between.
 */
#include "view/UserInfoTitleMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/timeline/ovra_cc_head_mbdh_355.h"
#include "utils/CatalogueClip.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"

namespace {

using Strip = ovra_cc_head_mbdh_355;

const std::string kProfileScreen = "UserInfoMediator";
const std::string kGoalsScreen = "MuBiaoMediator";

// A null parent gives a null part, so lookups can be nested, as fresh does for mcDJ and mcNum,
// with one test at the end.
template <class T = rt::DisplayObject>
std::shared_ptr<T> part(const std::shared_ptr<rt::MovieClip>& parent, std::string_view name) {
    return parent ? rt::need<T>(*parent, name) : nullptr;
}

void setText(const std::shared_ptr<rt::MovieClip>& parent, std::string_view name, const std::string& text) {
    if (auto field = part<rt::TextField>(parent, name)) field->setText(text);
}

} // namespace

UserInfoTitleMediator::UserInfoTitleMediator(std::shared_ptr<rt::DisplayObjectContainer> host, bool ownTown)
    : PopUpMediator(NAME, std::move(host), PartOf{"mcHead"}), ownTown_(ownTown) {}

std::vector<std::string> UserInfoTitleMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI, GameFacade::ALERT_CANCEL};
}

void UserInfoTitleMediator::handleNotification(const mvc::Notification& n) {
    // strip_ stays null in another town and until onShow finds it. The two handlers called below
    // use it untested and rely on this line.
    if (!ownTown_ || !strip_) return;
    if (n.getName() == ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI)
        onGoalClaimed();
    else if (n.getName() == GameFacade::ALERT_CANCEL &&
             (stage::tagIs(n.json(), "beibaoyiman") || stage::tagIs(n.json(), "renwuJL")))
        onClaimRefused();
}

void UserInfoTitleMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    user_ = facade.retrieve<UserInfoProxy>();
    quests_ = facade.retrieve<RenwuProxy>();
    city_ = facade.retrieve<CityInfoProxy>();
    head_ = thisMc;
    if (!head_) return;
    if (!ownTown_) {
        head_->gotoAndStop(2);
        return;
    }
    head_->gotoAndStop(1);
    strip_ = part<rt::MovieClip>(head_, "mcMB");
    onTap(part(head_, "mcRWTX"), [this] { tapPortrait(); });
    if (!strip_) return;
    onTap(part(strip_, "mc"), [this] { tapGoal(); });
    listeners() += strip_->listen(Strip::OPENMBLINGJIANG, [this](rt::Event&) { onOpenClaim(); });
    listeners() += strip_->listen(Strip::FRESHMBTITLE, [this](rt::Event&) { onFreshTitle(); });
    listeners() += strip_->listen(Strip::MBWCKAIQIYINGDAO, [this](rt::Event&) { onStripDone(); });
}

void UserInfoTitleMediator::fresh(const Values& values) {
    if (!head_) return;
    auto portrait = part<rt::MovieClip>(head_, "mcRWTX");
    // The addition is done in double because sex is unsigned 32-bit: 4294967295 + 1 would wrap to
    // 0 there. Sex 0 gives frame 1.
    if (auto face = part<rt::MovieClip>(portrait, "mcTX"))
        face->gotoAndStop(rt::clampToInt(static_cast<double>(values.sex) + 1));
    if (auto badge = part<rt::MovieClip>(portrait, "mcUVip")) {
        badge->setVisible(values.vip);
        if (values.vip) badge->gotoAndStop(values.vipLevel);
    }
    if (auto holder = part<rt::MovieClip>(part<rt::MovieClip>(portrait, "mcDJ"), "mcNum")) {
        // The first child goes before the new digits are added, so that repeated calls of fresh do
        // not stack one level on another.
        if (holder->numChildren() > 0) holder->removeChildAt(0);
        TimeFormater::addNumberByMc(values.level, "ovra_09", *holder, {.x = 5, .y = 0, .width = 7});
    }
    if (ownTown_)
        drawGoal();
    else
        drawOtherTown(values);
    sendNotification(GameFacade::RENDER_OK);
}

void UserInfoTitleMediator::drawGoal() {
    if (!strip_) return;
    if (!quests_ || quests_->mbtx.empty()) {
        strip_->setVisible(false);
        return;
    }
    strip_->setVisible(true);
    setGoalTitleAndIcon();
    auto box = part<rt::MovieClip>(strip_, "mc");
    if (auto mark = part(box, "mcLJ")) {
        // The mark needs a positive rw. While it shows, each redraw also calls tryGuideOrTip.
        const bool claimable = city_ && city_->rw > 0;
        mark->setVisible(claimable);
        if (claimable)
            if (auto guide = GameFacade::getInstance().retrieve<StatusProxy>()) guide->tryGuideOrTip();
    }
    // Taps on the goal are locked while the strip plays, until onStripDone unlocks them. Both
    // reply handlers set dlqMbId back to 0 before playing on, otherwise the next fresh would start
    // the same claim again.
    if (quests_->dlqMbId > 0) {
        goalTaps_ = false;
        strip_->play();
    }
}

void UserInfoTitleMediator::setGoalTitleAndIcon() {
    auto box = part<rt::MovieClip>(strip_, "mc");
    if (!box || !quests_) return;
    setText(box, "txtMB", quests_->mbTitle);
    if (auto place = part<rt::MovieClip>(box, "mcTX")) {
        // The old icon goes first, so a class the catalogue does not know leaves the place empty
        // instead of showing the previous goal's picture.
        place->removeChildren();
        // The icon's class comes from the server: only a clip class of the catalogue.
        if (auto icon = catalogueClip(quests_->mbtx)) place->addChild(icon);
    }
}

void UserInfoTitleMediator::drawOtherTown(const Values& values) {
    setText(head_, "txtUName", values.name);
    setText(head_, "txtJW", values.title);
    setText(head_, "txtID", rt::toText(values.id));
    auto seat = head_->child<rt::MovieClip>("zuoci_mc");
    if (!seat) return;
    seat->setVisible(values.level >= kSeatLevel);
    if (values.level >= kSeatLevel)
        setText(seat, "chTxt", Lang::sprintf(UserMapMediatorLang::tTxt1, values.seat));
}

// Frame 27: the finished goal is announced; its completion pop-up claims it.
void UserInfoTitleMediator::onOpenClaim() {
    press(strip_);
    // dlqMbId must still hold the finished goal's id here; it is cleared when the answer arrives,
    // not when the request is made.
    if (quests_) quests_->getRenwu(quests_->dlqMbId, 1);
}

void UserInfoTitleMediator::onGoalClaimed() {
    // An empty mbtx means there is no goal to show next, so the strip is hidden instead of played
    // on. drawGoal uses the same test.
    if (quests_ && !quests_->mbtx.empty()) {
        quests_->dlqMbId = 0;
        strip_->play();
        return;
    }
    strip_->setVisible(false);
}

void UserInfoTitleMediator::onClaimRefused() {
    if (quests_) quests_->dlqMbId = 0;
    strip_->play();
    // Read by onFreshTitle, which then leaves the title and icon alone and hides the hint, since
    // the unclaimed goal is still the current one.
    claimFailed_ = true;
}

// Frame 35: the next goal, unless the claim failed (the old goal stays).
void UserInfoTitleMediator::onFreshTitle() {
    if (claimFailed_) {
        if (auto hint = part(strip_, "mcTS")) hint->setVisible(false);
        return;
    }
    setGoalTitleAndIcon();
}

void UserInfoTitleMediator::onStripDone() {
    goalTaps_ = true;
    sendNotification(GameFacade::RENDER_OK, rt::Json(0));
}

void UserInfoTitleMediator::tapPortrait() {
    press(part(head_, "mcRWTX"));
    stage::switchTo(kProfileScreen, stage::ShowLevel::Push);
}

void UserInfoTitleMediator::tapGoal() {
    if (!goalTaps_) return;
    press(part(strip_, "mc"));
    stage::switchTo(kGoalsScreen, stage::ShowLevel::Push);
}

void UserInfoTitleMediator::press(const std::shared_ptr<rt::DisplayObject>& control) {
    sendNotification(GameFacade::ON_PRESS, control);
}
