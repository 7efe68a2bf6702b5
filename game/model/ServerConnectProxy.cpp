#include "model/ServerConnectProxy.h"

#include <cmath>
#include <iostream>

#include "GameFacade.h"
#include "lang/model/ServerConnectProxyLang.h"
#include "model/GameProxy.h"
#include "model/RenwuProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/JsonParse.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

using namespace replyfields;

namespace {

using L = ServerConnectProxyLang;

using stage::AlertKind;

Json optionalText(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The index just after the JSON value that opens at `pos` ("{" or "["), honouring
// strings and escapes; npos when the value never closes.
size_t valueEnd(std::string_view text, size_t pos) {
    int depth = 0;
    bool inString = false;
    for (size_t i = pos; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return i + 1;
    }
    return std::string::npos;
}

ServerConnectProxy::UnknownHandler& unknownHandler() {
    static ServerConnectProxy::UnknownHandler handler;
    return handler;
}

ServerConnectProxy::HandlerFault& handlerFault() {
    static ServerConnectProxy::HandlerFault handler;
    return handler;
}

// At most the first bytes of a text, cut before a UTF-8 sequence that would not fit.
std::string headOf(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

std::string httpStatusText(int status) {
    if (status == 0) return "no HTTP reply";
    return "HTTP status " + std::to_string(status);
}

} // namespace

ServerConnectProxy::ServerConnectProxy(std::shared_ptr<rt::MovieClip> root)
    : mvc::Proxy(NAME), root_(std::move(root)) {
    timer_.onTimer = [this] { countDown(); };
}

ServerConnectProxy::~ServerConnectProxy() = default;

void ServerConnectProxy::onRegister() {
    url = GameProxy::domain + "/app.php";
    usUrl = accountDomain + "/authserver/index.php";
    userInfo_ = facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
    gameProxy_ = facade().retrieve<GameProxy>(GameProxy::NAME);
}

void ServerConnectProxy::onRemove() {
    timer_.stop();
    flights_.clear();
}

bool ServerConnectProxy::isLoginTask(std::string_view task) {
    return task == "register" || task == "login" || task == "drdyyhfuq" || task == "zcdyyhfuw" ||
           task == "sdkLogin";
}

bool ServerConnectProxy::isAccountTask(std::string_view task) {
    return task == "drdyyhfuq" || task == "zcdyyhfuw" || task == "xgmm" || task == "xgsjhm" ||
           task == "hqyzm" || task == "zhmm" || task == "sdkLogin";
}

std::shared_ptr<UserInfoProxy> ServerConnectProxy::userInfo() const {
    return userInfo_.lock();
}
std::shared_ptr<GameProxy> ServerConnectProxy::gameProxy() const {
    return gameProxy_.lock();
}
std::shared_ptr<LoginHooks> ServerConnectProxy::loginHooks() const {
    return facade().retrieve<LoginHooks>("LoginProxy");
}

bool ServerConnectProxy::debugMode() const {
    auto hooks = loginHooks();
    return hooks && hooks->isDebug();
}

bool ServerConnectProxy::watchdogRunning() const {
    return timer_.running();
}

void ServerConnectProxy::setUnknownHandler(UnknownHandler handler) {
    unknownHandler() = std::move(handler);
}

void ServerConnectProxy::setHandlerFault(HandlerFault handler) {
    handlerFault() = std::move(handler);
}

void ServerConnectProxy::reportUnknownHandler(const std::string& proxyName, const std::string& handlerName) {
    if (auto handler = unknownHandler()) return handler(proxyName, handlerName);
    std::cerr << "connection: a reply for handler \"" << handlerName << "\" of proxy \"" << proxyName
              << "\", which no proxy registered\n";
}

// ---------------------------------------------------------------------------
// Requests

void ServerConnectProxy::sendServerCommand(Json obj, const CommandOptions& options) {
    // The server list asks with an empty record that takes no number.
    const bool serverList = obj.is_string() && obj.get_ref<const std::string&>() == "serverList";
    if (!serverList && !obj.is_object()) {
        cProxyName = options.proxyName;
        cHandlerName = options.handlerName;
        return;
    }
    auto record = std::make_shared<Json>(serverList ? Json::object() : std::move(obj));
    send(record, options, !serverList);
}

void ServerConnectProxy::sendSaved(const SavedRequest& saved, bool resend) {
    SavedRequest copy = saved; // the caller may hand over a field of this proxy
    if (copy.empty()) return;
    copy.options.resend = resend;
    send(copy.obj, copy.options, true);
}

void ServerConnectProxy::resendFailed() {
    if (failedRequest.empty()) return;
    const SavedRequest failed = std::move(failedRequest);
    // The transfer given up on must not answer as well.
    flights_.erase(failedFlight_);
    forgetFailedFlight();
    // Its own number only while that is still the newest: a later request under the
    // newest number (a silent poll) would have its reply handed to this handler.
    sendSaved(failed, isNewest(failed));
}

void ServerConnectProxy::forgetFailed() {
    forgetFailedFlight();
}

void ServerConnectProxy::forgetFailedFlight() {
    failedRequest = {};
    failedFlight_ = 0;
}

bool ServerConnectProxy::isNewest(const SavedRequest& saved) const {
    return sSequenceNumber > 0 && saved.obj && carries(*saved.obj, "ssn") &&
           asNumber(*saved.obj, "ssn") == sSequenceNumber - 1.0;
}

void ServerConnectProxy::send(const std::shared_ptr<Json>& obj, const CommandOptions& options,
                              bool numbered) {
    cProxyName = options.proxyName;
    cHandlerName = options.handlerName;
    if (!obj) return;
    Json& record = *obj;

    if (numbered) record["ssn"] = options.resend ? sSequenceNumber - 1 : sSequenceNumber++;

    std::string endpoint = url;
    const std::string task = asText(record, "task");
    SavedRequest saved{obj, options};
    saved.options.resend = false;
    if (!isLoginTask(task)) lastRequest = saved;
    againRequest = saved;
    if (isAccountTask(task)) endpoint = usUrl;
    autoHandle = options.autoHandle;

    auto user = userInfo();
    if (task == "register" && user && !user->token.empty()) record["token"] = user->token;
    const bool accountId = task == "drdyyhfuq" || task == "zcdyyhfuw" || task == "register";
    record["userId"] = user ? optionalText(accountId ? user->authUserid : user->userid) : Json(nullptr);
    // Raw here: the query encodes it, once.
    if (user && !user->loginKey.empty() && task != "register") record["loginKey"] = user->loginKey;

    std::string query = buildQuery(record);
    auto game = gameProxy();
    if (game && !game->tghistory.empty()) {
        std::string scenes;
        for (size_t i = 0; i < game->tghistory.size(); ++i)
            scenes += (i ? "," : "") + std::to_string(game->tghistory[i]);
        query += "jqtgtj=" + rt::encodeURIComponent(scenes) + "&";
        game->tghistory.clear();
    }
    if (game) game->stopTimer();

    if (carries(record, "ssn")) lv[asUint(record, "ssn")] = {options.proxyName, options.handlerName};

    const int r = static_cast<int>(std::floor(rt::Loop::instance().random() * 1000));
    const std::string& base = options.rurl.empty() ? endpoint : options.rurl;
    const std::string address = base + "?" + query + "r=" + std::to_string(r);
    startFlight(address, saved);

    if (!options.noLoading) sendNotification(GameFacade::SHOW_LOADING, Json(static_cast<int>(options.type)));
    seconds = 0;
    if (!timer_.running()) timer_.start();
}

// Every key and value, percent-encoded once, each followed by "&".
std::string ServerConnectProxy::buildQuery(const Json& record) {
    std::string query;
    for (const auto& [key, value] : record.items())
        query += rt::encodeURIComponent(key) + "=" + rt::encodeURIComponent(rt::toText(value)) + "&";
    return query;
}

void ServerConnectProxy::startFlight(const std::string& address, const SavedRequest& saved) {
    const uint64_t id = nextFlight_++;
    rt::HttpHandlers handlers;
    handlers.onStatus = [this](int status) { httpStatusHandler(status); };
    handlers.onComplete = [this, id](const std::string& body) { onData(id, body); };
    handlers.onError = [this, id](const rt::HttpError& error) { onLoadError(id, error); };
    rt::HttpOptions options;
    options.maxBodyBytes = maxReplyBytes;
    Flight& flight = flights_[id];
    flight.saved = saved;
    flight.request = rt::Http::get(address, std::move(handlers), options);
    latestFlight_ = id;
}

// ---------------------------------------------------------------------------
// Replies and failures

// The transfer's entry goes: it has ended, one way or the other.
ServerConnectProxy::Answering ServerConnectProxy::takeFlight(uint64_t flightId) {
    Answering about{flightId, {}};
    if (auto it = flights_.find(flightId); it != flights_.end()) {
        about.saved = std::move(it->second.saved);
        flights_.erase(it);
    }
    return about;
}

void ServerConnectProxy::onData(uint64_t flightId, const std::string& text) {
    const Answering about = takeFlight(flightId);
    // Answered after all: its "again" alert no longer stands, and closing it must
    // not send the request again.
    if (failedFlight_ == flightId) {
        forgetFailedFlight();
        stage::withdrawAgain();
    }

    stopWatchdog();
    hideLoading(about);
    startGlobalTimer();

    // The text is read in place: its pieces are views of it, parsed where they lie.
    std::string_view mainText = text;
    // Once a piece of the reply has been handed over, the reply has been acted on:
    // a piece that fails gives its alert, but nothing is sent again.
    bool handled = false;
    if (cHandlerName == "loginHandler" && text.find("__") != std::string::npos) {
        const auto pieces = splitLoginReply(text);
        if (pieces.size() > 1) {
            handled = handOverPieces(pieces);
            mainText = pieces[0];
        }
    }
    auto reply = transformJSON(mainText, handled ? Answering{} : about);
    if (!reply) return;
    guarded(cHandlerName, [&] { httpHandler(*reply); });
}

// The bag and then the generals are parsed and handed to the login model before
// the main piece is checked; a piece that is missing or does not parse is null.
bool ServerConnectProxy::handOverPieces(const std::vector<std::string_view>& pieces) {
    auto bag = transformJSON(pieces.size() > 2 ? pieces[2] : std::string_view(), Answering{});
    auto generals = transformJSON(pieces[1], Answering{});
    const bool parsed = bag.has_value() || generals.has_value();
    // Handed over, not copied: the login model keeps what it takes of them.
    if (auto hooks = loginHooks())
        guarded("LoginProxy.getLoginPackageAndGenData", [&] {
            hooks->getLoginPackageAndGenData(bag ? std::move(*bag) : Json(),
                                             generals ? std::move(*generals) : Json());
        });
    return parsed;
}

void ServerConnectProxy::guarded(const std::string& where, const std::function<void()>& call) {
    std::string what;
    try {
        call();
        return;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception of unknown type";
    }
    if (auto report = handlerFault())
        report(where, what);
    else
        std::cerr << "connection: the reply's handling (" << where << ") failed: " << what << "\n";
    stage::showAlert({.msg = L::wlwt3, .tag = "sysError", .top = true});
}

std::vector<std::string_view> ServerConnectProxy::splitLoginReply(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t pos = 0;
    for (int i = 0; i < 2; ++i) {
        size_t end = pos;
        if (pos < text.size() && (text[pos] == '{' || text[pos] == '[')) {
            end = valueEnd(text, pos);
            if (end == std::string::npos) break;
        }
        const size_t sep = text.find("__", end);
        if (sep == std::string::npos) break;
        pieces.push_back(text.substr(pos, sep - pos));
        pos = sep + 2;
    }
    pieces.push_back(text.substr(pos));
    return pieces;
}

std::optional<Json> ServerConnectProxy::transformJSON(std::string_view text, const Answering& about) {
    if (text.empty()) {
        raiseAgain(debugMode() ? errorTip : L::wlwt4, about);
        return std::nullopt;
    }
    std::string_view cut = text;
    if (cut.front() == '{')
        cut = cut.substr(0, cut.rfind('}') + 1);
    else if (cut.front() == '[')
        cut = cut.substr(0, cut.rfind(']') + 1);
    Json parsed = rt::parseJson(cut);
    if (parsed.is_discarded()) {
        raiseAgain(debugMode() ? headOf(cut, kDebugTextBytes) : L::wlwt5, about);
        return std::nullopt;
    }
    return parsed;
}

void ServerConnectProxy::httpHandler(const Json& reply) {
    // 1. The server list bypasses every check.
    if (cHandlerName == "getServerListHandler" && cProxyName == "LoginProxy") {
        deliver(cProxyName, cHandlerName, reply);
        return;
    }
    // 2. Only the newest request is answered.
    const double newest = static_cast<double>(sSequenceNumber) - 1;
    if (!carries(reply, "rsn") || asNumber(reply, "rsn") != newest) return;
    // 3. No status.
    if (!carries(reply, "status")) {
        stage::showAlert({.msg = L::wlwt3, .tag = "sysError", .top = true});
        return;
    }
    // 4. A newer game.
    if (carries(reply, "gv") &&
        asNumber(reply, "gv") > rt::toNumber(std::string_view(GameProxy::LOCAL_VERSION))) {
        stage::showAlert({.msg = L::xbb, .tag = "extNewVersionFound"});
        return;
    }
    const double status = replyfields::status(reply);
    // 5. The server lost the login.
    if (status == 999) {
        relogin = true;
        auto hooks = loginHooks();
        if (!hooks) return;
        if (zantor_main::haslogin) {
            hooks->sdkLogin(zantor_main::SID);
        } else {
            auto user = userInfo();
            hooks->adLogin(user ? user->userName : std::nullopt, user ? user->passWord : std::nullopt);
        }
        return;
    }
    // 6. System error.
    if (status >= 1 && status <= 20) {
        stage::showAlert({.msg = asOptText(reply, "message"), .tag = "sysError"});
        return;
    }
    // 7. Resources.
    copyResources(reply);
    // 8. Shared statuses.
    if (autoHandle && status >= 21 && status <= 998) {
        sharedStatus(reply, status);
        return;
    }
    // 9. Quest marker.
    questMarker(reply);
    // 10. The handler named at the request.
    const uint32_t key = sSequenceNumber - 1;
    auto entry = lv.find(key);
    if (entry == lv.end()) return;
    const Pending pending = entry->second;
    lv.erase(entry); // before the call, so that a handler sending again keeps its own entry
    deliver(pending.target, pending.method, reply);
}

// Calls the named handler of the named proxy; a name that leads nowhere is reported.
void ServerConnectProxy::deliver(const std::string& proxyName, const std::string& handlerName,
                                 const Json& reply) {
    auto proxy = facade().retrieveProxy(proxyName);
    if (!proxy || !proxy->callHandler(handlerName, reply)) reportUnknownHandler(proxyName, handlerName);
}

void ServerConnectProxy::copyResources(const Json& reply) {
    auto user = userInfo();
    if (!user) return;
    if (carries(reply, "yb")) user->yb = asUint(reply, "yb");
    if (carries(reply, "yp")) user->yl = asUint(reply, "yp");
    if (carries(reply, "tq")) user->tq = asUint(reply, "tq");
    if (carries(reply, "jl")) user->setJunliang(asUint(reply, "jl"));
    if (carries(reply, "jlsx")) user->jlsx = asUint(reply, "jlsx");
}

void ServerConnectProxy::sharedStatus(const Json& reply, double status) {
    if (status == 666) {
        stage::showAlert({.msg = asOptText(reply, "message"), .tag = "gg", .links = field(reply, "links")});
    } else if (status == 888) {
        stage::showAlert({.msg = L::jlbz, .tag = "topUp", .top = true});
    } else if (status == 88) {
        stage::showAlert({.msg = asOptText(reply, "message"),
                          .kind = AlertKind::Question,
                          .tag = "chongYuanBao",
                          .top = true});
    } else if (status == 68) {
        sendNotification(GameFacade::YP_BZ, field(reply, "xyxhyp"));
    } else if (status == 58) {
        sendNotification(GameFacade::TQ_BZ, field(reply, "xyxhtq"));
    } else {
        stage::showAlert({.msg = asOptText(reply, "message"), .tag = "fail", .top = true});
    }
}

void ServerConnectProxy::questMarker(const Json& reply) {
    const std::string marker = asText(reply, "rwid");
    if (marker.empty()) return;
    const size_t sep = marker.find('_');
    const double kind = rt::toNumber(std::string_view(marker).substr(0, sep));
    const uint32_t id =
        sep == std::string::npos ? 0 : rt::toUint(rt::toNumber(std::string_view(marker).substr(sep + 1)));
    if (kind == 0) {
        if (auto city = facade().retrieve<CityQuestMarker>("CityInfoProxy")) city->setRw(id);
    } else if (kind == 2) {
        if (auto renwu = facade().retrieve<RenwuProxy>(RenwuProxy::NAME)) renwu->dlqMbId = id;
    }
}

void ServerConnectProxy::onLoadError(uint64_t flightId, const rt::HttpError& error) {
    const Answering about = takeFlight(flightId);
    stopWatchdog();
    hideLoading(about);
    // The global timer stays stopped until a later reply.
    raiseAgain(debugMode() ? errorTip + "\n" + error.message : L::wlwt2, about);
}

void ServerConnectProxy::httpStatusHandler(int status) {
    errorTip = "httpStatusHandler: " + httpStatusText(status);
}

void ServerConnectProxy::countDown() {
    ++seconds;
    if (seconds <= 30) return;
    stopWatchdog();
    // The request stays pending with its overlay; the alert is about the latest one.
    Answering about;
    if (auto it = flights_.find(latestFlight_); it != flights_.end())
        about = {latestFlight_, it->second.saved};
    raiseAgain(L::ljcs, about);
}

// An "again" alert, about the request whose transfer is being handled. A silent
// request's failure does not take the place of a command still waiting to be sent
// again, so that a failing poll never makes the player's command be lost. A request
// already followed by a newer one was given up: its reply would be dropped, and
// sending it again would take the newer one's place.
void ServerConnectProxy::raiseAgain(const std::string& msg, const Answering& about) {
    const SavedRequest& saved = about.saved;
    const bool keepHeld = !failedRequest.empty() && failedFlight_ != about.flight && saved.options.noLoading;
    const bool givenUp = !saved.empty() && carries(*saved.obj, "ssn") && !isNewest(saved);
    if (!saved.empty() && !keepHeld && !givenUp) {
        failedRequest = saved;
        failedFlight_ = about.flight;
    }
    stage::showAlert({.msg = msg, .tag = "again", .top = true});
}

// A silent request says so: its end never makes the stage forget the command whose
// "again" alert waits.
void ServerConnectProxy::hideLoading(const Answering& about) {
    if (!about.saved.empty() && about.saved.options.noLoading)
        sendNotification(GameFacade::HIDE_LOADING, Json{{"silent", true}});
    else
        sendNotification(GameFacade::HIDE_LOADING);
}

void ServerConnectProxy::stopWatchdog() {
    timer_.stop();
}

void ServerConnectProxy::startGlobalTimer() {
    if (auto game = gameProxy()) game->startTimer();
}
