#pragma once
// The game's one way to its servers. Every command is one HTTP GET built from a
// request record; every reply goes through a fixed order of checks (sequence,
// status, version, lost login, system error, resources, shared statuses, quest
// marker) before it reaches the handler named at the request, on the proxy
// registered under the request's proxy name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mvc/Mvc.h"
#include "rt/Display.h"
#include "rt/Http.h"
#include "rt/Loop.h"

using rt::Json;

class GameProxy;
class UserInfoProxy;

// What the connection needs of the login model: the bag and generals pieces of a
// login reply, and the relogin on a lost login. The model registered as
// "LoginProxy" implements it next to mvc::Proxy.
class LoginHooks {
  public:
    virtual ~LoginHooks() = default;
    // The parsed bag and generals pieces of a login reply (null for a piece that was
    // missing or unreadable), called before the main piece is checked. They are the
    // model's to keep.
    virtual void getLoginPackageAndGenData(Json bag, Json generals) = 0;
    // Relogin through the channel with its login record.
    virtual void sdkLogin(const std::optional<std::string>& SID) = 0;
    // Relogin with the account of the last successful account login or registration.
    virtual void adLogin(const std::optional<std::string>& userName,
                         const std::optional<std::string>& passWord) = 0;
    // The register reply's debug switch: the "again" alerts then show raw texts.
    virtual bool isDebug() const = 0;
};

// What the connection needs of the city record: the quest marker of a reply
// (`rwid` of kind 0) sets the city's `rw`. "CityInfoProxy" implements it.
class CityQuestMarker {
  public:
    virtual ~CityQuestMarker() = default;
    virtual void setRw(uint32_t id) = 0;
};

// The loading overlay a command shows while it waits: the body of SHOW_LOADING.
enum class LoadingKind { Normal = 1, Battle = 2, Generals = 3 };

// How a command is sent, given by name (most commands give only the first two):
//   connection->sendServerCommand(record, {.proxyName = NAME, .handlerName = "levyHandler"});
//   connection->sendServerCommand(record, {.proxyName = NAME, .handlerName = "cgHandler",
//                                          .type = LoadingKind::Battle, .autoHandle = false});
struct CommandOptions {
    std::string proxyName;                  // the proxy registered under this name
    std::string handlerName;                // has this handler called with the reply
    bool noLoading = false;                 // no loading overlay
    LoadingKind type = LoadingKind::Normal; // the overlay's kind
    bool autoHandle = true;                 // false: statuses 21 to 998 reach the handler
    bool resend = false;                    // the latest sequence number again
    std::string rurl{};                     // another endpoint in place of the task's
};

// A request kept for sending again, with the options it was sent with. `obj` is
// the very record that was sent, so a second send sets its fields afresh.
struct SavedRequest {
    std::shared_ptr<Json> obj;
    CommandOptions options; // its `resend` is the sender's choice each time

    bool empty() const { return !obj; }
};

class ServerConnectProxy : public mvc::Proxy {
  public:
    static inline const std::string NAME = "ServerConnectProxy";
    // The account server (scheme and host); "/authserver/index.php" is appended.
    static inline std::string accountDomain = "http://127.0.0.1:8081";
    // The largest game or account reply taken, in bytes (a setting); a larger one
    // is stopped as it arrives and ends as a transport failure.
    static inline int64_t maxReplyBytes = 16 * 1024 * 1024;
    // What debug mode shows of a reply that does not parse, in bytes.
    static constexpr size_t kDebugTextBytes = 4096;

    explicit ServerConnectProxy(std::shared_ptr<rt::MovieClip> root = nullptr);
    ~ServerConnectProxy() override;

    // Sends a command. `obj` is the request record (a JSON object of `option`,
    // `task` and the command's fields, values as raw text or numbers: the query
    // encodes them), or the text "serverList", or null (nothing is sent).
    void sendServerCommand(Json obj, const CommandOptions& options);
    // Sends a kept request again with its own arguments: `resend` true keeps its
    // number, false (the replay after a relogin) takes a new one.
    void sendSaved(const SavedRequest& saved, bool resend);
    // Closing an "again" alert: sends the request that failed again, under its
    // number while that is the newest, else under a new one. Nothing is sent when
    // none is held or its reply came meanwhile.
    void resendFailed();
    // The stage forgot the "again" alert that would have sent the failed request:
    // no later alert may send it.
    void forgetFailed();

    // Endpoints.
    std::string url;   // game server: ".../app.php"
    std::string usUrl; // account server: ".../authserver/index.php"
    std::optional<std::string> srvName;

    // Requests and their state.
    uint32_t sSequenceNumber = 0;
    SavedRequest lastRequest;   // latest one that is not a login-type task
    SavedRequest againRequest;  // latest one of any kind
    SavedRequest failedRequest; // the one the latest "again" alert is about
    bool autoHandle = true;
    std::string cProxyName;
    std::string cHandlerName;
    struct Pending {
        std::string target;
        std::string method;
    };
    std::map<uint32_t, Pending> lv;
    bool relogin = false;
    uint32_t seconds = 0;
    std::string errorTip;

    static bool isLoginTask(std::string_view task);
    static bool isAccountTask(std::string_view task);

    // The login reply split by structure: the main record up to the end of its JSON
    // object, then after each "__" the generals and the bag. One piece: no "__"
    // follows the main record; fewer than three: the rest are missing.
    // The pieces are views of the text.
    static std::vector<std::string_view> splitLoginReply(std::string_view text);

    // The watchdog is running (a request is waiting for its reply).
    bool watchdogRunning() const;

    // Called for a reply whose handler no proxy registered (a misspelt proxy or
    // handler name): the reply goes nowhere. The default writes a line to stderr;
    // the game harness fails the test. Null restores the default.
    using UnknownHandler = std::function<void(const std::string& proxyName, const std::string& handlerName)>;
    static void setUnknownHandler(UnknownHandler handler);
    static void reportUnknownHandler(const std::string& proxyName, const std::string& handlerName);

    // Called when a reply handler threw: the reply counts as failed (the system-error
    // alert) and the game goes on. The default writes a line to stderr; the game
    // harness fails the test. Null restores the default.
    using HandlerFault = std::function<void(const std::string& where, const std::string& what)>;
    static void setHandlerFault(HandlerFault handler);

    void onRegister() override;
    void onRemove() override;

  private:
    struct Flight {
        rt::HttpRequest request;
        SavedRequest saved;
    };
    // The transfer whose reply, failure or time-out is being handled.
    struct Answering {
        uint64_t flight = 0;
        SavedRequest saved;
    };

    void send(const std::shared_ptr<Json>& obj, const CommandOptions& options, bool numbered);
    std::string buildQuery(const Json& record);
    void startFlight(const std::string& address, const SavedRequest& saved);

    // Replies and failures.
    Answering takeFlight(uint64_t flightId);
    void onData(uint64_t flightId, const std::string& text);
    void onLoadError(uint64_t flightId, const rt::HttpError& error);
    void httpStatusHandler(int status);
    void countDown();
    std::optional<Json> transformJSON(std::string_view text, const Answering& about);
    void httpHandler(const Json& reply);
    void deliver(const std::string& proxyName, const std::string& handlerName, const Json& reply);
    void sharedStatus(const Json& reply, double status);
    void questMarker(const Json& reply);
    void copyResources(const Json& reply);
    void raiseAgain(const std::string& msg, const Answering& about);
    // Runs a reply's handler (or the login hooks); what it throws becomes the
    // system-error alert.
    void guarded(const std::string& where, const std::function<void()>& call);
    // Hands the bag and generals pieces over; true when either of them parsed.
    bool handOverPieces(const std::vector<std::string_view>& pieces);
    void forgetFailedFlight();
    // The request went out under the newest sequence number.
    bool isNewest(const SavedRequest& saved) const;
    void hideLoading(const Answering& about);
    void stopWatchdog();
    void startGlobalTimer();
    bool debugMode() const;

    std::shared_ptr<UserInfoProxy> userInfo() const;
    std::shared_ptr<GameProxy> gameProxy() const;
    std::shared_ptr<LoginHooks> loginHooks() const;

    std::shared_ptr<rt::MovieClip> root_;
    std::weak_ptr<UserInfoProxy> userInfo_;
    std::weak_ptr<GameProxy> gameProxy_;
    rt::Timer timer_{1000};
    std::map<uint64_t, Flight> flights_;
    uint64_t nextFlight_ = 1;
    uint64_t latestFlight_ = 0; // the request the watchdog is about
    uint64_t failedFlight_ = 0; // the transfer failedRequest came from
};
