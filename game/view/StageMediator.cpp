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
#include "rt/Assets.h"
#include "rt/System.h"
#include "utils/ReplyFields.h"
#include "view/AlertWindowMediator.h"
#include "view/FullScreenMediator.h"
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

// The status a screen saved; null when it is no full screen or never set one.
Json statusOf(const std::shared_ptr<mvc::Mediator>& screen) {
    auto full = std::dynamic_pointer_cast<FullScreenMediator>(screen);
    return full ? full->status : Json();
}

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

void stopChild(const rt::DisplayObjectContainer& parent, const char* name) {
    if (auto clip = parent.child<rt::MovieClip>(name)) clip->stop();
}

} // namespace

StageMediator::StageMediator(std::shared_ptr<rt::MovieClip> root)
    : mvc::Mediator(NAME), root_(std::move(root)) {}

StageMediator::~StageMediator() = default;

const std::vector<std::pair<std::string, StageMediator::Handler>>& StageMediator::handlers() {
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
    UserInfoProxy::clearFoodCount = [] { StageMediator::timeSpace = 0; };

    mask_ = ClipMediator::createClip("mask");
    if (mask_ && root_) {
        mask_->setName("mainMask");
        root_->addChild(mask_);
        if (gameProxy_ && gameProxy_->rootMC) gameProxy_->rootMC->setMask(mask_);
    }
    splash_ = ClipMediator::createClip("splash");
    if (splash_ && gameProxy_ && gameProxy_->rootMC) {
        splash_->setName("splashMc");
        gameProxy_->rootMC->addChild(splash_);
    }

    auto& stage = rt::Stage::instance();
    stageListeners_ +=
        stage.listen(ExternalEvent::EXT_UPDATE_SUCCEEDED, [this](rt::Event&) { onUpdateSucceeded(); });
    stageListeners_ +=
        stage.listen(ExternalEvent::EXT_UPDATE_FAILED, [this](rt::Event&) { onUpdateFailed(); });
    stageListeners_ += stage.listen(ExternalEvent::EXT_BACK_KEY_DOWN, [this](rt::Event&) { onBackKey(); });
}

void StageMediator::onRemove() {
    stageListeners_.clear();
    linkListeners_.clear();
    if (gameProxy_ && gameProxy_->rootMC && gameProxy_->rootMC->mask() == mask_)
        gameProxy_->rootMC->setMask(nullptr);
    if (mask_) mask_->removeFromParent();
    // The toast's tween calls back into this mediator: it must not outlive it.
    dropToast();
}

// ---- screens ----

void StageMediator::onStartup(const mvc::Notification&) {
    ModelTable::registerAll(ModelTable::When::WayIn, root_);
    if (zantor_main::haslogin) {
        if (auto hooks = std::dynamic_pointer_cast<LoginHooks>(facade().retrieveProxy(kLoginProxy)))
            hooks->sdkLogin(zantor_main::SID);
        return;
    }
    stage::switchTo(kLoginScreen, ShowLevel::Push);
}

void StageMediator::onSwitchWindow(const mvc::Notification& n) {
    if (!gameProxy_) return;
    const Json request = n.json();
    auto& stack = gameProxy_->MODEL_STACK;
    const int level = replyfields::asInt(request, "showLevel");
    const Json& target = replyfields::field(request, "targetMediator");

    // A switch that cannot show its screen changes nothing: no note, no stack change.
    if (level == 0) {
        if (stack.size() < 2 || !ScreenRegistry::hasScreen(stack[stack.size() - 2].mediator)) return;
    } else if (level == 1 || level == 2) {
        if (!target.is_string() || !ScreenRegistry::hasScreen(target.get<std::string>())) return;
    } else {
        return;
    }

    std::shared_ptr<mvc::Mediator> leavingScreen;
    if (!stack.empty()) {
        leavingScreen = facade().retrieveMediator(stack.back().mediator);
        noteLeaving();
        sendNotification(GameFacade::DISABLE_ALL_FOCUS);
    }
    const Json leavingStatus = statusOf(leavingScreen);

    if (level == 0) {
        gameProxy_->outStack();
    } else if (level == 1) {
        gameProxy_->outStack();
        gameProxy_->inStack({target.get<std::string>(), leavingStatus});
    } else {
        if (!leavingStatus.is_null() && !stack.empty()) stack.back().status = leavingStatus;
        gameProxy_->inStack({target.get<std::string>(), Json()});
    }
    showScreen(stack.back().mediator);
}

// Notes the top entry's screen, by instance, for removal once the next screen is ready.
void StageMediator::noteLeaving() {
    const auto* top = gameProxy_ ? gameProxy_->currentSkin() : nullptr;
    if (!top) return;
    auto screen = facade().retrieveMediator(top->mediator);
    if (!screen) return;
    if (std::find(leaving_.begin(), leaving_.end(), screen) == leaving_.end()) leaving_.push_back(screen);
}

// Constructs the top entry's screen, gives it the entry's status and registers it.
// A screen of a name that is still registered replaces that one (its removal runs).
void StageMediator::showScreen(const std::string& name) {
    auto screen = ScreenRegistry::makeScreen(name, gameProxy_->rootMC);
    if (!screen) return;
    const auto* top = gameProxy_->currentSkin();
    if (top && !top->status.is_null()) screen->status = top->status;
    facade().registerMediator(screen);
}

void StageMediator::onUpdateClip(const mvc::Notification&) {
    if (splash_) {
        splash_->removeFromParent();
        splash_.reset();
    }
    // Every screen that was left goes now that a screen replacing it is ready; one
    // that was already replaced under its name is no longer registered and stays gone.
    auto leaving = std::move(leaving_);
    leaving_.clear();
    for (const auto& screen : leaving)
        facade().removeMediator(screen);
}

void StageMediator::onSwitchToRoot(const mvc::Notification&) {
    if (!gameProxy_ || !ScreenRegistry::hasScreen(kHomeScreen)) return;
    noteLeaving();
    gameProxy_->MODEL_STACK.clear();
    gameProxy_->inStack({kHomeScreen, Json()});
    showScreen(kHomeScreen);
}

std::vector<std::string> StageMediator::stackNames() const {
    std::vector<std::string> names;
    if (!gameProxy_) return names;
    for (const auto& entry : gameProxy_->MODEL_STACK)
        names.push_back(entry.mediator);
    return names;
}

// ---- loading overlay ----

void StageMediator::onShowLoading(const mvc::Notification& n) {
    sendNotification(GameFacade::DISABLE_ALL_FOCUS);
    if (overlay_) overlay_->removeFromParent();
    overlayKind_ = rt::toInt(n.json());
    overlay_ = ClipMediator::createClip(overlayClassOf(overlayKind_));
    if (!overlay_) return;
    overlay_->setName("loadingMc");
    overlay_->setCacheAsBitmap(true);
    if (gameProxy_ && gameProxy_->loadingMc) gameProxy_->loadingMc->addChild(overlay_);
}

void StageMediator::onHideLoading(const mvc::Notification&) {
    // A reply came (or the transport gave up and says so itself): a waiting
    // "again" alert has nothing left to wait for.
    waitingAgain_ = Json();
    if (!overlay_) return;
    sendNotification(GameFacade::ENABLE_ALL_FOCUS);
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

std::shared_ptr<AlertWindowMediator> StageMediator::currentAlert() const {
    return facade().retrieveMediatorAs<AlertWindowMediator>(AlertWindowMediator::NAME);
}

void StageMediator::onErrorTip(const mvc::Notification& n) {
    showAlert(n.json());
}

// One alert at a time: the newest replaces the shown one, which answers nothing.
// An "again" alert never replaces one; it waits instead, as does an "again" alert
// that is replaced, so that a failed request can still be sent again (and its
// overlay taken away) once the alert in its place is answered. Over an "again"
// alert it has nothing to wait for: closing the shown one already sends again.
void StageMediator::showAlert(const Json& body) {
    if (auto shown = currentAlert()) {
        if (AlertWindowMediator::isAgain(body)) {
            if (!shown->isAgain()) waitingAgain_ = body;
            return;
        }
        if (shown->isAgain()) waitingAgain_ = shown->body();
        facade().removeMediator(std::static_pointer_cast<mvc::Mediator>(shown));
    } else if (AlertWindowMediator::isAgain(body)) {
        waitingAgain_ = Json();
    }
    facade().registerMediator(std::make_shared<AlertWindowMediator>(root_, body));
}

void StageMediator::bringBackAgain() {
    if (waitingAgain_.is_null() || currentAlert()) return;
    Json body = std::move(waitingAgain_);
    waitingAgain_ = Json();
    showAlert(body);
}

void StageMediator::onAlertOk(const mvc::Notification& n) {
    if (stage::tagIs(n.json(), "extBackKeyDown"))
        if (auto root = std::dynamic_pointer_cast<zantor_main>(root_)) root->extQuit();
    bringBackAgain();
}

void StageMediator::onAlertCancel(const mvc::Notification& n) {
    if (stage::tagIs(n.json(), "extNewVersionFound"))
        if (auto root = std::dynamic_pointer_cast<zantor_main>(root_)) root->extNewVersionFound();
    bringBackAgain();
}

// ---- toasts ----

void StageMediator::onToast(const mvc::Notification& n) {
    dropToast();
    toast_ = ClipMediator::createClip("small_czcg");
    if (!toast_ || !root_) return;
    toast_->setName("czcgMc");
    toast_->setMouseEnabled(false);
    toast_->setMouseChildren(false);
    for (const auto& child : toast_->children())
        child->setMouseEnabled(false);
    root_->addChild(toast_);
    const std::string text = n.text();
    if (auto txt = rt::need<rt::TextField>(*toast_, "txt")) txt->setText(text);
    if (auto shadow = rt::need<rt::TextField>(*toast_, "txt_shadow")) shadow->setText(text);
    toast_->setY(230);
    toast_->setAlpha(0.7);
    rt::TweenSpec spec;
    spec.to = {{rt::Prop::Y, 180}, {rt::Prop::Alpha, 1}};
    spec.durationMs = 1200;
    spec.ease = "easeInSine";
    spec.onComplete = [this, shown = toast_.get()] {
        if (toast_.get() != shown) return;
        toast_->removeFromParent();
        toast_.reset();
    };
    toastTween_ = rt::Tween::to(toast_, std::move(spec));
}

void StageMediator::onRemoveAllTween(const mvc::Notification&) {
    dropToast();
}

void StageMediator::dropToast() {
    if (toastTween_) toastTween_->kill();
    toastTween_.reset();
    if (toast_) toast_->removeFromParent();
    toast_.reset();
}

std::string StageMediator::toastText() const {
    if (!toast_) return {};
    auto txt = toast_->child<rt::TextField>("txt");
    return txt ? txt->text() : std::string();
}

// ---- shortage prompts ----

void StageMediator::onYbBz(const mvc::Notification& n) {
    const std::string have = userInfo_ ? std::to_string(userInfo_->yb) : "0";
    stage::showAlert({.msg = StageMediatorLang::czts(rt::toText(n.json()), have),
                      .kind = AlertKind::Question,
                      .tag = "chongYuanBao"});
}

void StageMediator::onYpBz(const mvc::Notification& n) {
    if (!userInfo_ || userInfo_->junliang() == 0) {
        stage::showAlert({.msg = StageMediatorLang::ypbz, .kind = AlertKind::Question, .tag = "ypbz"});
        return;
    }
    stage::showAlert({.msg = StageMediatorLang::ypts(rt::toText(n.json()), std::to_string(userInfo_->yl)),
                      .kind = AlertKind::Question,
                      .tag = "duihuan"});
}

void StageMediator::onTqBz(const mvc::Notification& n) {
    const std::string have = userInfo_ ? std::to_string(userInfo_->tq) : "0";
    stage::showAlert({.msg = StageMediatorLang::tqts(rt::toText(n.json()), have)});
}

// ---- the global timer: server clock and army food ----

void StageMediator::onSecondTimer(const mvc::Notification& n) {
    const uint32_t seconds = rt::toUint(n.json());
    if (gameProxy_) gameProxy_->srvsj += seconds;
    // Without a period (before the login is handed over, or a period of 0 minutes)
    // there is nothing to regenerate.
    if (foodPeriod_ == 0 || !userInfo_) return;
    timeSpace += seconds;
    UserInfoProxy& user = *userInfo_;
    if (timeSpace >= foodPeriod_ && user.junliang() < user.jlsx) {
        uint32_t amount = timeSpace / foodPeriod_;
        if (static_cast<uint64_t>(user.junliang()) + amount > user.jlsx) amount = user.jlsx - user.junliang();
        user.setJunliang(user.junliang() + amount);
        timeSpace = 0;
        sendNotification(ADD_RESOURCE);
        sendNotification(GameFacade::CAOZUO_OK, StageMediatorLang::jl + "+" + std::to_string(amount));
        return;
    }
    if (user.junliang() >= user.jlsx) timeSpace = 0;
}

// ---- into the game ----

void StageMediator::onUnitLogin(const mvc::Notification& n) {
    if (auto tips = ScreenRegistry::makePopUp(kTipRunner)) facade().registerMediator(tips);
    if (gameProxy_) {
        gameProxy_->startTimer();
        foodPeriod_ = static_cast<uint32_t>(gameProxy_->jlhf) * 60u;
    }
    const bool afterIntroduction = rt::toNumber(n.json()) == 1;
    stage::switchTo(kHomeScreen, afterIntroduction ? ShowLevel::Replace : ShowLevel::Push);
}

void StageMediator::onRoleUpgrade(const mvc::Notification&) {
    auto city = facade().retrieve<CityInfoProxy>(CityInfoProxy::NAME);
    const uint32_t level = userInfo_ ? userInfo_->level : 0;
    // Level 3 opens the blacksmith (building 3), level 5 the territory (building 2).
    const int building = level == 3 ? 3 : level == 5 ? 2 : -1;
    if (city && building >= 0 && city->binfo.is_array() &&
        city->binfo.size() > static_cast<size_t>(building) && city->binfo[building].is_object())
        city->binfo[building]["jzdj"] = 1;
    if (city) city->getCityInfoTimeInterval = 0;

    if (auto old = facade().retrieveMediator(kLevelUp)) facade().removeMediator(old);
    if (auto popUp = ScreenRegistry::makePopUp(kLevelUp)) facade().registerMediator(popUp);
}

void StageMediator::onRenwu(const mvc::Notification& n) {
    if (!gameProxy_ || !gameProxy_->rwMc) return;
    gameProxy_->rwMc->removeChildren();
    auto popUp =
        ScreenRegistry::makePopUp(kQuestDone, {gameProxy_->rwMc, Json{{"page", 0}, {"flag", n.json()}}});
    if (popUp) facade().registerMediator(popUp);
}

void StageMediator::onExchange(const mvc::Notification& n) {
    if (rt::toNumber(n.json()) == 1) sendNotification(GameFacade::CAOZUO_OK, StageMediatorLang::dhcg);
}

// ---- the launcher ----

void StageMediator::onSdkPay(const mvc::Notification&) {
    auto root = std::dynamic_pointer_cast<zantor_main>(root_);
    if (!root || !userInfo_) return;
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
    connection->sendServerCommand(Json{{"option", "role"}, {"task", "logout"}},
                                  {.proxyName = kLoginProxy, .handlerName = "quit"});
}

void StageMediator::onBackKey() {
    stage::showAlert({.msg = StageMediatorLang::tcts,
                      .kind = AlertKind::Question,
                      .tag = ExternalEvent::EXT_BACK_KEY_DOWN,
                      .top = true});
}

void StageMediator::onUpdateSucceeded() {
    stage::showAlert({.msg = StageMediatorLang::gxwb});
}

void StageMediator::onUpdateFailed() {
    stage::showAlert({.msg = StageMediatorLang::gxsb, .kind = AlertKind::Question});
}

// ---- links in texts ----

void StageMediator::onTextLink(const mvc::Notification& n) {
    const auto* body = n.bodyAs<TextLinkBody>();
    if (!body || !body->txt) return;
    std::erase_if(linkListeners_, [](const rt::Listener& l) { return !l.active(); });
    TextLinkBody links{nullptr, body->links};
    std::weak_ptr<rt::TextField> field = body->txt;
    linkListeners_.push_back(body->txt->listen(rt::ev::CLICK, [this, field, links](rt::Event& e) {
        if (auto txt = field.lock()) tapLink({txt, links.links}, e);
    }));
}

void StageMediator::tapLink(const TextLinkBody& body, rt::Event& e) {
    const auto* mouse = dynamic_cast<const rt::MouseEvent*>(&e);
    if (!mouse) return;
    const rt::Point at = body.txt->globalToLocal({mouse->stageX, mouse->stageY});
    // Below the text there is no character to hit.
    if (at.y > body.txt->textHeight() + rt::TextField::kGutter) return;
    const int index = body.txt->getCharIndexAtPoint(at.x, at.y);
    if (index < 0 || !body.links.is_array()) return;
    const Json entries = body.links;
    for (const auto& entry : entries) {
        if (!entry.is_array() || entry.size() < 3) continue;
        if (index < rt::toNumber(entry[1]) || index > rt::toNumber(entry[2])) continue;
        const std::string target = rt::toText(entry[0]);
        if (target.rfind("http://", 0) == 0)
            rt::System::openURL(target);
        else
            sendNotification(target, entry);
    }
}
