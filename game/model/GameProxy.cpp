/*
 * Sets up the game's shared state and runs its small global commands. The constructor starts the
 * clock reading, fills the layers and registers the rating reply by name, so the connection can
 * route the answer to pingFen back here. Once startTimer has run, each timer tick adds the elapsed
 * milliseconds to a remainder, and whole seconds go out as SECOND_TIMER. The page and payment
 * commands choose their target from static settings and the channel number. onRemove ends the
 * timer.
 */
#include "model/GameProxy.h"

#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/System.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

using namespace replyfields;

GameProxy::GameProxy(std::shared_ptr<rt::MovieClip> root) : mvc::Proxy(NAME), theStage(std::move(root)) {
    // startTimer does not renew this reading, so the first tick also counts the time between
    // construction and the start.
    lastRunTime = clockMs();
    makeLayers();
    registerHandler("pingFenHandler", [this](const Json& reply) { pingFenHandler(reply); });
}

GameProxy::~GameProxy() = default;

uint32_t GameProxy::clockMs() {
    // The step through int64_t makes the narrowing wrap modulo 2^32, which the subtraction in tick
    // relies on.
    return static_cast<uint32_t>(static_cast<int64_t>(rt::Loop::instance().getTimer()));
}

void GameProxy::makeLayers() {
    // Must stay in the order of mcNameArr: name i fills field i.
    std::vector<std::shared_ptr<rt::DisplayObjectContainer>*> fields{
        &rootMC, &popUpMc, &rwMc, &alertMc, &newGauidMc, &loadingMc, &errorAlertMc};
    for (size_t i = 0; i < mcNameArr.size(); ++i) {
        auto layer = theStage ? theStage->child<rt::DisplayObjectContainer>(mcNameArr[i]) : nullptr;
        if (!layer) {
            layer = std::make_shared<rt::MovieClip>();
            layer->setName(mcNameArr[i]);
            if (theStage) theStage->addChild(layer);
        }
        *fields[i] = layer;
        mcArr.push_back(layer);
    }
}

void GameProxy::inStack(StackEntry entry) {
    MODEL_STACK.push_back(std::move(entry));
}

void GameProxy::outStack() {
    if (!MODEL_STACK.empty()) MODEL_STACK.pop_back();
}

const StackEntry* GameProxy::currentSkin() const {
    return MODEL_STACK.empty() ? nullptr : &MODEL_STACK.back();
}

const GameProxy::PlunderCost& GameProxy::plunderCost(int32_t count) {
    if (count < 0) count = 0;
    // Counts 0 to 3 pick their own row and 7 is cut to row 3, {8, 80}. Negatives are raised to 0
    // first, since the unsigned cast would turn them into huge counts.
    return qlhf[std::min<size_t>(static_cast<size_t>(count), qlhf.size() - 1)];
}

void GameProxy::startTimer() {
    if (!globalTimer) {
        globalTimer = std::make_unique<rt::Timer>(500);
        globalTimer->onTimer = [this] { tick(); };
    }
    if (!globalTimer->running()) globalTimer->start();
}

void GameProxy::stopTimer() {
    if (globalTimer) globalTimer->stop();
}

bool GameProxy::timerRunning() const {
    return globalTimer && globalTimer->running();
}

void GameProxy::tick() {
    uint32_t now = clockMs();
    // Unsigned subtraction survives a wrap of the clock: from 4294967200 to 304 gives 400.
    uint32_t elapsed = now - lastRunTime;
    lastRunTime = now;
    uint32_t sum = t + elapsed;
    // With t = 700 and 500 elapsed, the sum 1200 reports 1 and keeps 200. A sum of exactly 1000
    // waits for the next tick, and a long gap such as 3500 sends one notification carrying 3.
    if (sum <= 1000) {
        t = sum;
        return;
    }
    t = sum % 1000;
    sendNotification(GameFacade::SECOND_TIMER, Json(sum / 1000));
}

void GameProxy::topUp(int showLevel) {
    if (kfcz == 0) {
        stage::showAlert({.msg = GameProxyLang::zwkf, .tag = "zwkf"});
        return;
    }
    if (zantor_main::haspay) {
        sendNotification(GameFacade::SDK_PAY);
        return;
    }
    stage::switchTo("ChongzhiMediator", static_cast<stage::ShowLevel>(showLevel));
}

void GameProxy::feedBack() {
    if (feedBackURL.empty()) {
        stage::showAlert({.msg = GameProxyLang::fkwkf});
        return;
    }
    std::string url = feedBackURL;
    // Other channels add the player's id and the server code; a missing user is sent as 0, a
    // missing code as "null".
    if (zantor_main::jcid != 1 && zantor_main::jcid != 2) {
        auto user = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
        url += "?playersid=" + std::to_string(user ? user->playerId : 0) + "&type=" + FWQDM.value_or("null");
    }
    url += "&client=1";
    rt::System::openURL(url);
}

void GameProxy::gotoHelp() {
    // Without a help address from the server there is nothing to open.
    if (!helpDocumentUrl.empty()) rt::System::openURL(helpDocumentUrl);
}

void GameProxy::openIndexURL() {
    if (zantor_main::jcid == 1) {
        if (auto root = std::dynamic_pointer_cast<zantor_main>(theStage)) root->extReloadGame();
        return;
    }
    sendNotification(GameFacade::BACK_TO_LOGIN);
}

void GameProxy::pingFen() {
    auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
    if (!connection) return;
    connection->sendServerCommand(Json{{"option", "city"}, {"task", "sdkpf"}, {"jcid", zantor_main::jcid}},
                                  {.proxyName = NAME, .handlerName = "pingFenHandler"});
}

void GameProxy::pingFenHandler(const Json& reply) {
    const double code = status(reply);
    // Codes other than 0 and 1001 pass without a message.
    if (code == 0) {
        if (auto bag = facade().retrieve<BackageProxy>(BackageProxy::NAME))
            bag->setList(field(reply, "list"));
        stage::showAlert({.msg = GameProxyLang::pfjlcg, .kind = stage::AlertKind::Question});
    } else if (code == 1001) {
        stage::showAlert({.msg = GameProxyLang::pfjlsb, .kind = stage::AlertKind::Question});
    }
}

std::string GameProxy::getPfjl() {
    std::string out;
    if (!pfjl.is_array()) return out;
    for (size_t i = 0; i < pfjl.size(); ++i) {
        if (i) out += ',';
        out += rt::toText(field(pfjl[i], "sl")) + rt::toText(field(pfjl[i], "mc"));
    }
    return out;
}

void GameProxy::onRemove() {
    // The timer's callback holds a bare pointer to this object, so the timer must not outlive it.
    stopTimer();
    globalTimer.reset();
}
