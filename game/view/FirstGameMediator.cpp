#include "view/FirstGameMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/FirstGameMediatorLang.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/SceneChatMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using RSE = ReceiveServerEvent;

namespace {

// The prologue's text field is as high as its text and this much more.
constexpr double kTextMargin = 8;
constexpr int32_t kLastScene = 2;

} // namespace

FirstGameMediator::FirstGameMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> FirstGameMediator::listNotificationInterests() const {
    return {RSE::SCENE_CHAT_CLOSE};
}

void FirstGameMediator::handleNotification(const mvc::Notification& n) {
    onSceneClose(rt::clampToInt(n.number()));
}

void FirstGameMediator::onShow() {
    // The screen left for this one (role creation or a battle) goes now.
    ready();
    if (step == -1) {
        showPrologue();
        return;
    }
    startScene();
}

void FirstGameMediator::onHide() {
    stopScroll();
}

// ---- the prologue ----

void FirstGameMediator::showPrologue() {
    showClip({"FirstMainMc", "FirstMainMc"});
    onTap(thisMc, [this] { txtMovieCompleteH(); });
    auto txtMc = rt::need<rt::MovieClip>(*thisMc, "txtMc");
    auto window = rt::need(*thisMc, "maskMc");
    if (!txtMc || !window) return;
    if (auto txt = rt::need<rt::TextField>(*txtMc, "txt")) {
        txt->setText(FirstGameMediatorLang::lang1);
        txt->setHeight(txt->textHeight() + kTextMargin);
    }
    // From just below the window to just above it: the whole text passes through.
    const double top = window->y() - txtMc->height();
    txtMc->setY(window->y() + window->height());
    txtMc->setMask(window);
    scroll_ = rt::Tween::to(
        txtMc, {.to = {{rt::Prop::Y, top}}, .durationMs = SCROLL_MS, .ease = "linear", .onComplete = [this] {
                    wait_ = rt::Loop::instance().setTimeout([this] { txtMovieCompleteH(); }, END_WAIT_MS);
                }});
}

void FirstGameMediator::txtMovieCompleteH() {
    if (step != -1) return;
    const auto hold = keepAlive();
    stopScroll();
    step = 0;
    dropClip();
    startScene();
}

void FirstGameMediator::stopScroll() {
    if (scroll_) scroll_->kill();
    scroll_.reset();
    wait_.reset();
}

// ---- the scenes and battles ----

void FirstGameMediator::startScene() {
    if (!facade().hasMediator(SceneChatMediator::NAME))
        if (auto player = ScreenRegistry::makePopUp(SceneChatMediator::NAME))
            facade().registerMediator(player);
    playing_ = true;
    sendNotification(RSE::SCENE_CHAT_START, Json(step));
}

void FirstGameMediator::onSceneClose(int how) {
    if (!playing_) return;
    playing_ = false;
    const auto hold = keepAlive();
    if (facade().hasMediator(SceneChatMediator::NAME)) facade().removeMediator(SceneChatMediator::NAME);
    // A skipped scene leads straight into the city; the step stays where it was.
    if (how == 1) {
        enterCity();
        return;
    }
    if (step == 0 || step == 1) {
        ZhanDouMediator::fightMode = FIGHT_MODE;
        stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
        ++step;
        return;
    }
    if (step == kLastScene) {
        enterCity();
        ++step;
    }
}

void FirstGameMediator::enterCity() {
    sendNotification(RSE::RECEIVE_UNIT_LOGIN, Json(1));
}
