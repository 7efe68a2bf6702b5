#pragma once
// The model of every way into the game: the account server's tasks (channel login,
// account login and registration, password and phone changes, validation code,
// password reset) with the server list they return; the game server's register,
// role login and role creation; the silent relogin after a lost login. It hands
// the ordering of the server list to ServerList, the spreading of the login reply
// over every model to LoginFanOut and the account the device remembers to
// RememberedAccount (model/login/). One instance lives per load of the module.
#include <optional>
#include <string>

#include "model/ServerConnectProxy.h"
#include "model/login/RememberedAccount.h"
#include "mvc/Mvc.h"

using rt::Json;

class UserInfoProxy;
class GameProxy;

class LoginProxy : public mvc::Proxy, public LoginHooks {
  public:
    static inline const std::string NAME = "LoginProxy";
    // Local storage of the remembered account and its keys (RememberedAccount's).
    static inline const std::string& STORE = RememberedAccount::STORE;
    static inline const std::string& KEY_ZH = RememberedAccount::KEY_ZH;
    static inline const std::string& KEY_MM = RememberedAccount::KEY_MM;

    explicit LoginProxy(std::shared_ptr<rt::MovieClip> root = nullptr);

    // The register reply's `_DEBUG`: once on, on until the module is unloaded.
    static inline bool debug = false;

    // Server list of the last channel login, account login or registration.
    Json srvList = Json::array(); // sorted by tj, js, sj, each descending
    Json tjSrv;                   // the recommended server, null until one is named
    Json jsSrv = Json::array();   // servers the account has a role on, most recent first
    // The account login or registration in flight.
    std::string tempZh;
    std::string tempMm;
    bool _note = false; // remember-me choice of the account login in flight

    // Account tasks. Texts go into the request raw: the connection encodes the query.
    void sdkLogin(const std::optional<std::string>& SID) override;
    void adLogin(const std::string& zh, const std::string& mm, bool note = false);
    void adRegist(const std::string& zh, const std::string& mm, const std::string& phone = {});
    void adEditPassword(const std::string& zh, const std::string& mm, const std::string& xmm);
    void adEditPhoneNo(const std::string& zh, const std::string& mm, const std::string& sjhm);
    void adGetValidateCode(const std::string& zh);
    void resetPassword(const std::string& zh, const std::string& yzm, const std::string& xmm);

    // Game server: announce the account, log the role in, create a role (the name
    // as typed, cleaned; `changed` false when the offered name was kept).
    void registerAccount();
    void login();
    void createRole(const std::string& nickname, uint32_t sex, bool changed);

    // Reply handlers, registered under these names ("quit" is the logout's; the
    // register reply's handler is registered as "registerHandler").
    void sdkLoginHandler(const Json& reply);
    void adLoginHandel(const Json& reply);
    void adRegistHandel(const Json& reply);
    void adEditPasswordHandel(const Json& reply);
    void adEditPhoneNoHandel(const Json& reply);
    void adGetValidateCodeHandel(const Json& reply);
    void resetPasswordHandel(const Json& reply);
    void registerReply(const Json& reply);
    void loginHandler(const Json& reply);
    void createRoleHandler(const Json& reply);
    void quit(const Json& reply);

    // The bag and generals pieces of a split login reply (also during a relogin).
    void getLoginPackageAndGenData(Json bag, Json generals) override;
    // The worn items of the generals into the bag's kind cache.
    void getGenZhuangBeiData(const Json& generals);

    // Sorts srvList and derives tjSrv and jsSrv.
    void setupSrv();

    // The remembered account {zh, mm}, each "" when absent.
    static Json getSoLoginInfo();
    // After a successful password change: when the remembered account is `zh`, its
    // password becomes `newPassword`.
    void rememberNewPassword(const std::string& zh, const std::string& newPassword);

    // The connection's relogin on a lost login.
    void adLogin(const std::optional<std::string>& userName,
                 const std::optional<std::string>& passWord) override;
    bool isDebug() const override { return debug; }

  private:
    void send(Json request, const std::string& handler);
    void announce(const Json& reply);
    void takeAccount(const Json& reply);
    void takeServerList(const Json& reply);
    bool inRelogin() const;
    // Ends a relogin that cannot go on, with the system-error alert (the message, or
    // the connection's own text).
    void failRelogin(const std::string& message = {});

    void openDailyGift();

    std::shared_ptr<rt::MovieClip> root_;
};
