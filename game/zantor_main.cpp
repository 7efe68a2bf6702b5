/*
 * Waits until the clip is on the stage, then sets up the background, listens for status events and
 * sends the first two requests. From there statusEventHandler() drives the start: passjcid leads
 * to the login request, a login record or the answer that there is no login leads to the run
 * request, and run starts the facade with this clip. Requests and answers travel as status events
 * on this same object.
 */
#include "zantor_main.h"

#include "GameFacade.h"
#include "event/ExternalEvent.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"

zantor_main::zantor_main() {
    setClassName("zantor_main");
    addedListener_ = listen(rt::ev::ADDED_TO_STAGE, [this](rt::Event&) { init(); });
}

zantor_main::~zantor_main() = default;

void zantor_main::init() {
    // Makes this run once: a second adding to the stage would otherwise build another background
    // and repeat the requests.
    addedListener_.reset();
    removedListener_ = listen(rt::ev::REMOVED_FROM_STAGE, [this](rt::Event&) { removedFromStage(); });
    bk = rt::Assets::instance().create("black");
    if (!bk) {
        rt::Assets::instance().reportMissing("zantor_main", "black");
        bk = std::make_shared<rt::MovieClip>();
        bk->setClassName("black");
    }
    addChild(bk);
    // Listening comes before the requests below, so that an answer dispatched while a request is
    // still going out is heard.
    statusListener_ = listen(rt::ev::STATUS, [this](rt::Event& e) {
        if (auto* status = dynamic_cast<rt::StatusEvent*>(&e)) statusEventHandler(*status);
    });
    askForQV();
    askForPay();
}

void zantor_main::removedFromStage() {
    stopGlobalTimer();
    removedListener_.reset();
}

// Codes match by exact case. This object's own "askForQV" passes through here as well, and only
// the lower-case "askforqv" is taken as an answer.
void zantor_main::statusEventHandler(const rt::StatusEvent& e) {
    const std::string& code = e.code;
    if (code == "askforqv") {
        hascenter = e.level == "1";
    } else if (code == "askforpay") {
        haspay = e.level == "1";
    } else if (code == "passjcid") {
        jcid = rt::toUint(rt::toNumber(std::string_view(e.level)));
        askForLogin();
    } else if (code == "askforlogin") {
        haslogin = e.level == "1";
        // With a login the run request waits for passSid; without one there is no record to wait
        // for, so it goes out now.
        if (!haslogin) askForRun();
    } else if (code == "passSid") {
        SID = e.level;
        askForRun();
    } else if (code == "run") {
        GameFacade::getInstance().startup(std::static_pointer_cast<rt::MovieClip>(self()));
    } else if (code == "passQd") {
        qd = e.level;
    }
}

void zantor_main::sendStatus(const std::string& code, const std::string& level) {
    rt::StatusEvent e(code, level);
    dispatch(e);
}

void zantor_main::askForQV() {
    sendStatus("askForQV");
}
void zantor_main::askForPay() {
    sendStatus("askForPay");
}
void zantor_main::askForLogin() {
    sendStatus("askForLogin");
}
void zantor_main::askForRun() {
    sendStatus("askForRun");
}
void zantor_main::backToLogin() {
    sendStatus("sdkBackToLogin");
}
void zantor_main::goQV() {
    sendStatus("sdkUserCenter");
}

void zantor_main::sdkPay(std::string_view userid, uint32_t playerId) {
    sendStatus("sdkPay", paymentOrder(userid, playerId));
}

std::string zantor_main::paymentOrder(std::string_view userid, uint32_t playerId) {
    // Written by a JSON writer: a setting holding a quote stays one string value.
    auto setting = [](const std::optional<std::string>& s) { return s.value_or("null"); };
    Json order = Json::object();
    // An unset setting goes out as the string "null", not as a JSON null.
    order["game_serverid"] = setting(GameProxy::FWQDM);
    order["game_userid"] = rt::toInt(rt::toNumber(userid));
    if (jcid == 7) {
        order["tompay"] = setting(GameProxy::TomPay);
    } else if (jcid == 13) {
        order["sgpayurl"] = setting(GameProxy::sgpayurl);
    } else if (jcid == 11) {
        order["game_uid"] = playerId;
        order["payurl"] = setting(GameProxy::brpayurl);
    }
    // Bytes that are not valid UTF-8 are replaced; the strict handler would throw on them.
    return order.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void zantor_main::extNewVersionFound() {
    rt::Event e(ExternalEvent::EXT_NEW_VERSION_FOUND);
    dispatch(e);
}

void zantor_main::extReloadGame() {
    stopGlobalTimer();
    rt::Event e(ExternalEvent::EXT_RELOAD_GAME);
    dispatch(e);
}

void zantor_main::extQuit() {
    stopGlobalTimer();
    rt::Event e(ExternalEvent::EXT_QUIT);
    dispatch(e);
}

void zantor_main::stopGlobalTimer() {
    if (auto game = GameFacade::getInstance().retrieve<GameProxy>(GameProxy::NAME)) game->stopTimer();
}
