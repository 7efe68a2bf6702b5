/*
 * Serves the stage's notifications from one table that pairs a name with a member function; both
 * the subscription list and the dispatcher read it, so one new row is enough to add a handler.
 * onRegister has to run first, because it fetches the two proxies the handlers share and hooks the
 * external events of the stage. Handlers then either forward to the helper objects or act through
 * the proxies, the facade and the root clip. The overlay set by onShowLoading is shared state:
 * while it is up, the back key does not try to leave an unbuilt screen.
 */
#include "view/StageMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ExternalEvent.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/StageMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/RenwuProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/System.h"
#include "utils/ReplyFields.h"
#include "view/AlertWindowMediator.h"
#include "view/ClipMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

namespace {

// Screens and pop-ups of other features that the stage opens by name.
const std::string kLoginProxy = "LoginProxy";
const std::string kLoginScreen = "AdLoginMediator";
const std::string kHomeScreen = "UserMapMediator";
const std::string kTipRunner = "TiShiMediator";
const std::string kLevelUp = "RoleLevelUpInfoMediator";
const std::string kQuestDone = "RenwuWanChengMediator";

using stage::AlertKind;
using stage::ShowLevel;

// A kind other than 2 or 3, 0 included, falls back to "loading", so the result is never null.
const char* overlayClassOf(int kind) {
    switch (kind) {
    case 2:
        return "zdLoading";
    case 3:
        return "JiangLingLoad";
    default:
        return "loading";
    }
}

bool isWebAddress(const std::string& target) {
    return target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0;
}

// A server's text may raise only the game's own application notifications: never
// start-up again, never a reply notification, nothing unknown.
bool linkMayRaise(const std::string& target) {
    // Refused before the lookup, so the answer holds whether or not the list contains this name.
    if (target == GameFacade::STARTUP) return false;
    const auto& names = GameFacade::applicationNames();
    return std::find(names.begin(), names.end(), target) != names.end();
}

// A reply's number or text in an alert; one the reply lacks is empty, not "null".
std::string textOf(const Json& v) {
    return v.is_null() ? std::string() : rt::toText(v);
}

void stopChild(const rt::DisplayObjectContainer& parent, const char* name) {
    if (auto clip = parent.child<rt::MovieClip>(name)) clip->stop();
}

} // namespace

// alerts_ and toast_ are built from the member root_, as the parameter has been moved from by
// then. This relies on root_ being declared before them in the class.
StageMediator::StageMediator(std::shared_ptr<rt::MovieClip> root)
    : mvc::Mediator(NAME), root_(std::move(root)), alerts_(root_), toast_(root_) {}

StageMediator::~StageMediator() = default;

const std::vector<std::pair<std::string, StageMediator::Handler>>& StageMediator::handlers() {
    // Built once, on the first call, and constant afterwards. A name should have one row, because
    // the dispatcher stops at the first match.
    static const std::vector<std::pair<std::string, Handler>> table{
        {ReceiveServerEvent::RECEIVE_UNIT_LOGIN, &StageMediator::onUnitLogin},
        {GameFacade::UPDATE_CLIP, &StageMediator::onUpdateClip},
        {GameFacade::SWITCH_WINDOW, &StageMediator::onSwitchWindow},
        {GameFacade::CAOZUO_OK, &StageMediator::onToast},
        {GameFacade::SHOW_LOADING, &StageMediator::onShowLoading},
        {GameFacade::HIDE_LOADING, &StageMediator::onHideLoading},
        {ReceiveServerEvent::RECEIVE_EXCHANGE, &StageMediator::onExchange},
        {GameFacade::STARTUP, &StageMediator::onStartup},
        {GameFacade::EXIT, &StageMediator::onExit},
        {ReceiveServerEvent::RECEIVE_ERROR_TIP, &StageMediator::onErrorTip},
        {GameFacade::ROLE_UPGRADE, &StageMediator::onRoleUpgrade},
        {GameFacade::SWITCH_TO_ROOT, &StageMediator::onSwitchToRoot},
        {GameFacade::YP_BZ, &StageMediator::onYpBz},
        {GameFacade::YB_BZ, &StageMediator::onYbBz},
        {GameFacade::TQ_BZ, &StageMediator::onTqBz},
        {GameFacade::SECOND_TIMER, &StageMediator::onSecondTimer},
        {RenwuProxy::RECEIVE_RENWU, &StageMediator::onRenwu},
        {GameFacade::ALERT_OK, &StageMediator::onAlertOk},
        {GameFacade::ALERT_CANCEL, &StageMediator::onAlertCancel},
        {GameFacade::REMOVE_ALL_TWEEN, &StageMediator::onRemoveAllTween},
        {GameFacade::GO_QV_CENTER, &StageMediator::onQvCenter},
        {GameFacade::BACK_TO_LOGIN, &StageMediator::onBackToLogin},
        {GameFacade::SDK_PAY, &StageMediator::onSdkPay},
        {GameFacade::ADD_TXT_LINK, &StageMediator::onTextLink},
    };
    return table;
}

std::vector<std::string> StageMediator::listNotificationInterests() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : handlers())
        names.push_back(name);
    return names;
}

void StageMediator::handleNotification(const mvc::Notification& n) {
    // The table does not change, so a handler that sends further notifications can re-enter this
    // loop without upsetting the outer one.
    for (const auto& [name, handler] : handlers())
        if (name == n.getName()) {
            (this->*handler)(n);
            return;
        }
}

// ---- registration ----

void StageMediator::onRegister() {
    gameProxy_ = facade().retrieve<GameProxy>(GameProxy::NAME);
    userInfo_ = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    screens_.attach(gameProxy_);
    food_.attach(userInfo_);
    // The callback captures nothing and resets a static counter, so it stays valid after this
    // mediator is gone.
    UserInfoProxy::clearFoodCount = [] { ArmyFood::timeSpace = 0; };

    // The mask is tied in twice, as a child of root_ and as the mask of the proxy's rootMC;
    // onRemove has to undo both.
    mask_ = ClipMediator::createClip("mask");
    if (mask_ && root_) {
        mask_->setName("mainMask");
        root_->addChild(mask_);
        if (gameProxy_ && gameProxy_->rootMC) gameProxy_->rootMC->setMask(mask_);
    }
    // The splash covers the start until onUpdateClip accepts a first report and removes it.
    splash_ = ClipMediator::createClip("splash");
    if (splash_ && gameProxy_ && gameProxy_->rootMC) {
        splash_->setName("splashMc");
        gameProxy_->rootMC->addChild(splash_);
    }

    auto& stage = rt::Stage::instance();
    // These handlers capture this, while the stage is a singleton that does not depend on this
    // mediator. Keeping the listeners in stageListeners_ lets onRemove cut them off in time.
    stageListeners_ +=
        stage.listen(ExternalEvent::EXT_UPDATE_SUCCEEDED, [this](rt::Event&) { onUpdateSucceeded(); });
    stageListeners_ +=
        stage.listen(ExternalEvent::EXT_UPDATE_FAILED, [this](rt::Event&) { onUpdateFailed(); });
    stageListeners_ += stage.listen(ExternalEvent::EXT_BACK_KEY_DOWN, [this](rt::Event&) { onBackKey(); });
}

void StageMediator::onRemove() {
    stageListeners_.clear();
    linkListeners_.clear();
    // The mask is cleared just when it is still this mediator's own; one set by somebody else
    // since then stays in place.
    if (gameProxy_ && gameProxy_->rootMC && gameProxy_->rootMC->mask() == mask_)
        gameProxy_->rootMC->setMask(nullptr);
    if (mask_) mask_->removeFromParent();
    // The toast's tween calls back into the toast: it must not outlive this mediator.
    toast_.drop();
}

// ---- screens ----

void StageMediator::onStartup(const mvc::Notification&) {
    // Models come before either way in, because the login branch looks its proxy up by name.
    ModelTable::registerAll(ModelTable::When::WayIn, root_);
    // With a login already at hand, the SID goes to the login hooks and no login screen is pushed
    // from here.
    if (zantor_main::haslogin) {
        if (auto hooks = std::dynamic_pointer_cast<LoginHooks>(facade().retrieveProxy(kLoginProxy)))
            hooks->sdkLogin(zantor_main::SID);
        return;
    }
    stage::switchTo(kLoginScreen, ShowLevel::Push);
}

void StageMediator::onSwitchWindow(const mvc::Notification& n) {
    screens_.switchWindow(n.json());
}

// A report whose body is not a mediator passes the leaving check and counts as coming from the
// screen shown.
void StageMediator::onUpdateClip(const mvc::Notification& n) {
    // A late report of a screen that was left: the screen shown is not ready yet.
    if (const auto* sender = n.bodyAs<const mvc::Mediator*>(); sender && screens_.isLeaving(*sender)) return;
    if (splash_) {
        splash_->removeFromParent();
        splash_.reset();
    }
    screens_.screenReady();
}

void StageMediator::onSwitchToRoot(const mvc::Notification&) {
    screens_.switchToRoot(kHomeScreen);
}

// ---- loading overlay ----

void StageMediator::onShowLoading(const mvc::Notification& n) {
    sendNotification(GameFacade::DISABLE_ALL_FOCUS);
    // Requests are not counted: a second one swaps the overlay instead of stacking another, and a
    // single HIDE_LOADING ends it however many were sent.
    if (overlay_) overlay_->removeFromParent();
    overlayKind_ = rt::toInt(n.json());
    overlay_ = ClipMediator::createClip(overlayClassOf(overlayKind_));
    if (!overlay_) return;
    overlay_->setName("loadingMc");
    overlay_->setCacheAsBitmap(true);
    if (gameProxy_ && gameProxy_->loadingMc) gameProxy_->loadingMc->addChild(overlay_);
}

void StageMediator::onHideLoading(const mvc::Notification& n) {
    // The stage and the connection forget the resend together: a later "again"
    // alert must not send the request this one was about. A silent request's end
    // forgets nothing: a failing poll never takes the player's command's place.
    const bool silent = rt::truthy(replyfields::field(n.json(), "silent"));
    // The order of the test matters: forgetWaiting acts as well as answers, so it must not run for
    // a silent request. The connection is told to forget just when the queue had something to
    // drop.
    if (!silent && alerts_.forgetWaiting())
        if (auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME))
            connection->forgetFailed();
    // Placed after the resend handling, so that a waiting "again" alert is forgotten even when no
    // overlay is up. Focus is given back just when there was an overlay to remove.
    if (!overlay_) return;
    sendNotification(GameFacade::ENABLE_ALL_FOCUS);
    // The overlay classes need not share the same children; a name that is not there is passed
    // over.
    stopChild(*overlay_, "mc");
    stopChild(*overlay_, "loading");
    overlay_->removeFromParent();
    overlay_.reset();
    overlayKind_ = 0;
}

std::string StageMediator::overlayClass() const {
    return overlay_ ? overlayClassOf(overlayKind_) : "";
}

// ---- alerts ----

void StageMediator::onErrorTip(const mvc::Notification& n) {
    alerts_.show(n.json());
}

void StageMediator::onAlertOk(const mvc::Notification& n) {
    // The literal has to stay equal to EXT_BACK_KEY_DOWN, which onBackKey sends as the tag of its
    // question; otherwise confirming would not quit.
    if (stage::tagIs(n.json(), "extBackKeyDown"))
        if (auto root = std::dynamic_pointer_cast<zantor_main>(root_)) root->extQuit();
    // Called whatever the tag is, so the queue also moves on after alerts that other features
    // raised.
    alerts_.answered();
}

void StageMediator::onAlertCancel(const mvc::Notification& n) {
    // A notice's one button answers ALERT_CANCEL, so this runs when such a notice is acknowledged,
    // and equally when a question with this tag is closed.
    if (stage::tagIs(n.json(), "extNewVersionFound"))
        if (auto root = std::dynamic_pointer_cast<zantor_main>(root_)) root->extNewVersionFound();
    alerts_.answered();
}

// ---- toasts ----

void StageMediator::onToast(const mvc::Notification& n) {
    toast_.show(n.text());
}

void StageMediator::onRemoveAllTween(const mvc::Notification&) {
    toast_.drop();
}

// ---- shortage prompts ----

void StageMediator::onYbBz(const mvc::Notification& n) {
    // Without a user record the prompt shows "0" as the amount held. The stage does not act on the
    // answer's tag itself: onAlertOk looks for the back key's tag alone.
    const std::string have = userInfo_ ? std::to_string(userInfo_->yb) : "0";
    stage::showAlert({.msg = StageMediatorLang::czts(textOf(n.json()), have),
                      .kind = AlertKind::Question,
                      .tag = "chongYuanBao"});
}

void StageMediator::onYpBz(const mvc::Notification& n) {
    // Two different prompts share this notification: with junliang() at 0 the player gets the
    // plain shortage question, otherwise one that shows the amount held and carries the "duihuan"
    // tag. A missing record takes the first way too, which also guards the access to yl below.
    if (!userInfo_ || userInfo_->junliang() == 0) {
        stage::showAlert({.msg = StageMediatorLang::ypbz, .kind = AlertKind::Question, .tag = "ypbz"});
        return;
    }
    stage::showAlert({.msg = StageMediatorLang::ypts(textOf(n.json()), std::to_string(userInfo_->yl)),
                      .kind = AlertKind::Question,
                      .tag = "duihuan"});
}

void StageMediator::onTqBz(const mvc::Notification& n) {
    const std::string have = userInfo_ ? std::to_string(userInfo_->tq) : "0";
    // A notice without a tag, unlike the other two shortage prompts, so the answer just closes it.
    stage::showAlert({.msg = StageMediatorLang::tqts(textOf(n.json()), have)});
}

// ---- the global timer: server clock and army food ----

void StageMediator::onSecondTimer(const mvc::Notification& n) {
    // The body is the number of seconds gone by, not a tick count. Clock and food advance by the
    // same number, so a body of 5 moves both by 5.
    const uint32_t seconds = rt::toUint(n.json());
    if (gameProxy_) gameProxy_->srvsj += seconds;
    food_.tick(seconds);
}

// ---- into the game ----

void StageMediator::onUnitLogin(const mvc::Notification& n) {
    // The runner lives as long as the module: a second login keeps the one there.
    if (!facade().hasMediator(kTipRunner))
        if (auto tips = ScreenRegistry::makePopUp(kTipRunner)) facade().registerMediator(tips);
    if (gameProxy_) {
        gameProxy_->startTimer();
        // The factor 60 turns jlhf into the seconds that food_ counts in: a jlhf of 5 gives a
        // period of 300.
        food_.setPeriod(static_cast<uint32_t>(gameProxy_->jlhf) * 60u);
    }
    // A body of 1 means the introduction is on top of the stack. It is replaced, so that going
    // back from the home screen does not return to it; otherwise the home screen is pushed.
    const bool afterIntroduction = rt::toNumber(n.json()) == 1;
    stage::switchTo(kHomeScreen, afterIntroduction ? ShowLevel::Replace : ShowLevel::Push);
}

void StageMediator::onRoleUpgrade(const mvc::Notification&) {
    auto city = facade().retrieve<CityInfoProxy>(CityInfoProxy::NAME);
    // The level comes from the user record and not from the notification, so the record must be up
    // to date before ROLE_UPGRADE is sent.
    const uint32_t level = userInfo_ ? userInfo_->level : 0;
    // Level 3 opens the blacksmith (building 3), level 5 the territory (building 2).
    const int building = level == 3 ? 3 : level == 5 ? 2 : -1;
    // The size is checked before indexing: building 3 needs at least four entries. The local copy
    // is set to level 1 here without asking the server.
    if (city && building >= 0 && city->binfo.is_array() &&
        city->binfo.size() > static_cast<size_t>(building) && city->binfo[building].is_object())
        city->binfo[building]["jzdj"] = 1;
    // Reset on every upgrade, not just at levels 3 and 5.
    if (city) city->getCityInfoTimeInterval = 0;

    // A pop-up left from an earlier upgrade is removed first, so the new one can register under
    // the same name.
    if (auto old = facade().retrieveMediator(kLevelUp)) facade().removeMediator(old);
    if (auto popUp = ScreenRegistry::makePopUp(kLevelUp)) facade().registerMediator(popUp);
}

void StageMediator::onRenwu(const mvc::Notification& n) {
    if (!gameProxy_ || !gameProxy_->rwMc) return;
    // The container is emptied before it is handed to the new pop-up, so a second completed quest
    // does not draw over the first.
    gameProxy_->rwMc->removeChildren();
    auto popUp =
        ScreenRegistry::makePopUp(kQuestDone, {gameProxy_->rwMc, Json{{"page", 0}, {"flag", n.json()}}});
    if (popUp) facade().registerMediator(popUp);
}

void StageMediator::onExchange(const mvc::Notification& n) {
    // Results other than 1 are passed over here without a message.
    if (rt::toNumber(n.json()) == 1) sendNotification(GameFacade::CAOZUO_OK, StageMediatorLang::dhcg);
}

// ---- the launcher ----

void StageMediator::onSdkPay(const mvc::Notification&) {
    // root_ is held as a plain MovieClip; a root that is not a zantor_main makes the launcher
    // requests do nothing.
    auto root = std::dynamic_pointer_cast<zantor_main>(root_);
    if (!root || !userInfo_) return;
    // A missing userid is passed on as the text "null", not as an empty string.
    root->sdkPay(userInfo_->userid.value_or("null"), userInfo_->playerId);
}

void StageMediator::onQvCenter(const mvc::Notification&) {
    if (!zantor_main::hascenter) return;
    if (auto root = std::dynamic_pointer_cast<zantor_main>(root_)) root->goQV();
}

void StageMediator::onBackToLogin(const mvc::Notification&) {
    if (auto root = std::dynamic_pointer_cast<zantor_main>(root_)) root->backToLogin();
}

void StageMediator::onExit(const mvc::Notification&) {
    auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    if (!connection) return;
    // The stage just sends the logout command. The reply is addressed to the "quit" handler of the
    // login proxy, so nothing is torn down here.
    connection->sendServerCommand(Json{{"option", "role"}, {"task", "logout"}},
                                  {.proxyName = kLoginProxy, .handlerName = "quit"});
}

// leaveUnbuiltPush acts when it can, so overlay_ must be tested before it. With an overlay up, the
// key goes straight to the quit question, whose OK comes back through onAlertOk.
void StageMediator::onBackKey() {
    // A pushed screen whose request is over and that never drew would leave the
    // player under it with no way back: the key leaves it instead of asking.
    if (!overlay_ && screens_.leaveUnbuiltPush()) return;
    stage::showAlert({.msg = StageMediatorLang::tcts,
                      .kind = AlertKind::Question,
                      .tag = ExternalEvent::EXT_BACK_KEY_DOWN,
                      .top = true});
}

void StageMediator::onUpdateSucceeded() {
    stage::showAlert({.msg = StageMediatorLang::gxwb});
}

void StageMediator::onUpdateFailed() {
    // No tag is set, so an OK here leads to nothing in onAlertOk beyond answered().
    stage::showAlert({.msg = StageMediatorLang::gxsb, .kind = AlertKind::Question});
}

// ---- links in texts ----

void StageMediator::onTextLink(const mvc::Notification& n) {
    const auto* body = n.bodyAs<TextLinkBody>();
    if (!body || !body->txt) return;
    // Listeners that are no longer active are dropped on each new text, or the vector would grow
    // with every announcement.
    std::erase_if(linkListeners_, [](const rt::Listener& l) { return !l.active(); });
    // The captured copy has a null txt and the field is held weakly. A shared pointer inside the
    // field's own listener could keep the field alive for as long as the listener exists.
    TextLinkBody links{nullptr, body->links};
    std::weak_ptr<rt::TextField> field = body->txt;
    linkListeners_.push_back(body->txt->listen(rt::ev::CLICK, [this, field, links](rt::Event& e) {
        if (auto txt = field.lock()) tapLink({txt, links.links}, e);
    }));
}

void StageMediator::tapLink(const TextLinkBody& body, rt::Event& e) {
    const auto* mouse = dynamic_cast<const rt::MouseEvent*>(&e);
    if (!mouse) return;
    // The hit test works in the field's own coordinates, while the event carries stage
    // coordinates.
    const rt::Point at = body.txt->globalToLocal({mouse->stageX, mouse->stageY});
    // Below the text there is no character to hit.
    if (at.y > body.txt->textHeight() + rt::TextField::kGutter) return;
    const int index = body.txt->getCharIndexAtPoint(at.x, at.y);
    if (index < 0 || !body.links.is_array()) return;
    const Json entries = body.links;
    for (const auto& entry : entries) {
        // An entry needs target, first and last; shorter ones are skipped.
        if (!entry.is_array() || entry.size() < 3) continue;
        // Both ends are inclusive: an entry [target, 5, 9] answers to characters 5 through 9, not
        // to 10. The loop does not stop at a hit, so overlapping entries each act.
        if (index < rt::toNumber(entry[1]) || index > rt::toNumber(entry[2])) continue;
        const std::string target = rt::toText(entry[0]);
        if (isWebAddress(target))
            rt::System::openURL(target);
        else if (linkMayRaise(target))
            sendNotification(target, entry);
    }
}
