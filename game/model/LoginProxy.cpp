/*
 * Takes a player from account credentials to a logged-in role through a chain of requests whose
 * replies return by handler name. Account replies fill UserInfoProxy and the server list, the
 * register reply settles the role, and the login reply is spread over the other models before the
 * screens hear of it. While the connection's relogin flag is set, the same handlers go on through
 * register and role login to the saved request without switching screens. tempZh and tempMm carry
 * the account from request to reply, so only one login or registration may be in flight.
 */
#include "model/LoginProxy.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/LoginProxyLang.h"
#include "lang/model/ServerConnectProxyLang.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "model/login/LoginFanOut.h"
#include "model/login/RememberedAccount.h"
#include "model/login/ServerList.h"
#include "utils/ReplyFields.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

using namespace replyfields;

namespace {

// The fallback is static because a reference to it is handed out and must outlive the call.
const std::string& channelCode() {
    static const std::string fallback = "pellow1_1";
    return zantor_main::qd ? *zantor_main::qd : fallback;
}

} // namespace

// The names given here are the ones send() passes as handlerName, so a spelling such as
// adLoginHandel has to be changed in both places or not at all. The lambdas hold a bare this and
// must not run after the proxy is destroyed.
LoginProxy::LoginProxy(std::shared_ptr<rt::MovieClip> root) : mvc::Proxy(NAME), root_(std::move(root)) {
    registerHandler("sdkLoginHandler", [this](const Json& r) { sdkLoginHandler(r); });
    registerHandler("adLoginHandel", [this](const Json& r) { adLoginHandel(r); });
    registerHandler("adRegistHandel", [this](const Json& r) { adRegistHandel(r); });
    registerHandler("adEditPasswordHandel", [this](const Json& r) { adEditPasswordHandel(r); });
    registerHandler("adEditPhoneNoHandel", [this](const Json& r) { adEditPhoneNoHandel(r); });
    registerHandler("adGetValidateCodeHandel", [this](const Json& r) { adGetValidateCodeHandel(r); });
    registerHandler("resetPasswordHandel", [this](const Json& r) { resetPasswordHandel(r); });
    registerHandler("registerHandler", [this](const Json& r) { registerReply(r); });
    registerHandler("loginHandler", [this](const Json& r) { loginHandler(r); });
    registerHandler("createRoleHandler", [this](const Json& r) { createRoleHandler(r); });
    registerHandler("quit", [this](const Json& r) { quit(r); });
}

// --- the records this model reaches ----------------------------------------------

bool LoginProxy::inRelogin() const {
    auto conn = facade().retrieve<ServerConnectProxy>();
    return conn && conn->relogin;
}

// With no ServerConnectProxy registered the request is dropped and its handler does not run, so
// callers get neither a result nor an error.
void LoginProxy::send(Json request, const std::string& handler) {
    if (auto conn = facade().retrieve<ServerConnectProxy>())
        conn->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handler});
}

void LoginProxy::announce(const Json& reply) {
    stage::showAlert({.msg = asText(reply, "ggnr"), .tag = "gg", .links = field(reply, "links")});
}

// --- account tasks ---------------------------------------------------------------

void LoginProxy::sdkLogin(const std::optional<std::string>& SID) {
    send(Json{{"option", "user"},
              {"task", "sdkLogin"},
              {"yhly", 8},
              {"jcid", zantor_main::jcid},
              {"data", SID.value_or("")},
              {"vn", GameProxy::LOCAL_VERSION}},
         "sdkLoginHandler");
}

void LoginProxy::adLogin(const std::optional<std::string>& userName,
                         const std::optional<std::string>& passWord) {
    // Absent credentials are sent as empty texts. The false matters only outside a relogin, where
    // it makes the other overload erase the remembered account; during a relogin that overload
    // leaves the record alone whatever is passed.
    adLogin(userName.value_or(""), passWord.value_or(""), false);
}

void LoginProxy::adLogin(const std::string& zh, const std::string& mm, bool note) {
    bool relogin = inRelogin();
    // Without the tick the device forgets the account before anything is sent; a
    // relogin leaves the record alone.
    if (!relogin && !note) RememberedAccount::erase();
    // Kept for adLoginHandel, which stores the account only when this is true. Even a ticked login
    // gives false during a relogin, so the stored record is not rewritten then.
    _note = !relogin && note;
    tempZh = zh;
    tempMm = mm;
    send(Json{{"option", "user"},
              {"task", "drdyyhfuq"},
              {"zh", zh},
              {"mm", mm},
              {"jcid", zantor_main::jcid},
              {"ly", 8},
              {"vn", GameProxy::LOCAL_VERSION}},
         "adLoginHandel");
}

void LoginProxy::adRegist(const std::string& zh, const std::string& mm, const std::string& phone) {
    tempZh = zh;
    tempMm = mm;
    Json request{{"option", "user"},
                 {"task", "zcdyyhfuw"},
                 {"zh", zh},
                 {"mm", mm},
                 {"jcid", zantor_main::jcid},
                 {"ly", 8},
                 {"vn", GameProxy::LOCAL_VERSION}};
    // Only a phone text of exactly 11 UTF-16 units is sent. The default empty text, or one of 10
    // units, registers the account without a phone and without telling the caller.
    if (rt::utf16Length(phone) == 11) request["e"] = phone;
    send(std::move(request), "adRegistHandel");
}

void LoginProxy::adEditPassword(const std::string& zh, const std::string& mm, const std::string& xmm) {
    send(Json{{"option", "user"}, {"task", "xgmm"}, {"zh", zh}, {"mm", mm}, {"xmm", xmm}},
         "adEditPasswordHandel");
}

void LoginProxy::adEditPhoneNo(const std::string& zh, const std::string& mm, const std::string& sjhm) {
    send(Json{{"option", "user"}, {"task", "xgsjhm"}, {"zh", zh}, {"mm", mm}, {"sjhm", sjhm}},
         "adEditPhoneNoHandel");
}

void LoginProxy::adGetValidateCode(const std::string& zh) {
    send(Json{{"option", "user"}, {"task", "hqyzm"}, {"zh", zh}}, "adGetValidateCodeHandel");
}

void LoginProxy::resetPassword(const std::string& zh, const std::string& yzm, const std::string& xmm) {
    send(Json{{"option", "user"}, {"task", "zhmm"}, {"zh", zh}, {"yzm", yzm}, {"xmm", xmm}},
         "resetPasswordHandel");
}

// authUserid is the account's id; the role's id goes to userid in registerReply, and the two must
// not be mixed. Without a UserInfoProxy the account in the reply is dropped.
void LoginProxy::takeAccount(const Json& reply) {
    auto u = facade().retrieve<UserInfoProxy>();
    if (!u) return;
    u->authUserid = asOptText(reply, "userId");
    u->token = asText(reply, "token");
}

void LoginProxy::takeServerList(const Json& reply) {
    srvList = asList(reply, "slist");
    setupSrv();
}

void LoginProxy::sdkLoginHandler(const Json& reply) {
    double code = status(reply);
    if (code == 1030) {
        stage::showAlert({.msg = LoginProxyLang::sdkLoginFail, .tag = "sdkLoginFail"});
        return;
    }
    if (code != 0) return;
    takeAccount(reply);
    // The new id and token are stored by now, before the register request goes out. A channel
    // relogin leaves srvList and the current screen as they are.
    if (inRelogin()) {
        registerAccount();
        return;
    }
    takeServerList(reply);
    stage::switchTo("AdSrvMediator", stage::ShowLevel::Push);
}

void LoginProxy::adLoginHandel(const Json& reply) {
    double code = status(reply);
    // Both codes drop the remembered account and pass the reply on. RECEIVE_AD_LOGIN therefore
    // goes out for these refusals as well as for success, and listeners must check the status.
    if (code == 1021 || code == 1022) {
        RememberedAccount::erase();
        tempMm.clear();
        sendNotification(ReceiveServerEvent::RECEIVE_AD_LOGIN, reply);
        return;
    }
    if (code != 0) return;
    takeAccount(reply);
    takeServerList(reply);
    // Has to run before tempMm is cleared below, or an empty password would be stored here and in
    // UserInfoProxy.
    if (_note) RememberedAccount::write(tempZh, tempMm);
    if (auto u = facade().retrieve<UserInfoProxy>()) {
        u->userName = tempZh;
        u->passWord = tempMm;
    }
    tempMm.clear();
    if (inRelogin()) {
        registerAccount();
        return;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_AD_LOGIN, reply);
}

void LoginProxy::adRegistHandel(const Json& reply) {
    double code = status(reply);
    if (code == 1030) {
        sendNotification(ReceiveServerEvent::RECEIVE_AD_REGIST, reply);
        return;
    }
    if (code != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    if (auto u = facade().retrieve<UserInfoProxy>()) u->authUserid = asOptText(reply, "userId");
    takeServerList(reply);
    // The new account is entered into UserInfoProxy but not into RememberedAccount, since _note is
    // not consulted for a registration.
    if (auto u = facade().retrieve<UserInfoProxy>()) {
        u->token = asText(reply, "token");
        u->userName = tempZh;
        u->passWord = tempMm;
    }
    tempMm.clear();
    sendNotification(ReceiveServerEvent::RECEIVE_AD_REGIST, reply);
}

// This and the three handlers below forward the reply whole, whatever its status, so listeners
// have to test the status themselves.
void LoginProxy::adEditPasswordHandel(const Json& reply) {
    sendNotification(ReceiveServerEvent::RECEIVE_AD_EDIT_PASSWORD, reply);
}
void LoginProxy::adEditPhoneNoHandel(const Json& reply) {
    sendNotification(ReceiveServerEvent::RECEIVE_AD_EDIT_PHONENO, reply);
}
void LoginProxy::adGetValidateCodeHandel(const Json& reply) {
    sendNotification(ReceiveServerEvent::RECEIVE_AD_GET_VALIDATECODE, reply);
}
void LoginProxy::resetPasswordHandel(const Json& reply) {
    sendNotification(ReceiveServerEvent::RECEIVE_AD_RESET_PASSWORD, reply);
}

// --- server list -----------------------------------------------------------------

void LoginProxy::setupSrv() {
    auto arranged = ServerList::arrange(srvList);
    srvList = std::move(arranged.all);
    // A reply that recommends no server leaves the earlier recommendation in tjSrv, whereas
    // srvList and jsSrv are replaced each time.
    if (!arranged.recommended.is_null()) tjSrv = std::move(arranged.recommended);
    jsSrv = std::move(arranged.withRole);
}

// --- register, login, role creation ----------------------------------------------

void LoginProxy::registerAccount() {
    send(Json{{"option", "user"}, {"task", "register"}, {"qd", channelCode()}, {"bs", 1}, {"client", 2}},
         "registerHandler");
}

void LoginProxy::login() {
    send(Json{{"option", "role"}, {"task", "login"}, {"qd", channelCode()}, {"bs", 1}}, "loginHandler");
}

void LoginProxy::createRole(const std::string& nickname, uint32_t sex, bool changed) {
    send(Json{{"option", "role"},
              {"task", "createRole"},
              {"nickname", nickname},
              {"sex", sex},
              {"jcmgc", changed ? 1 : 0},
              {"bs", 1}},
         "createRoleHandler");
}

// Stores the roles in UserInfoProxy and the addresses and settings in GameProxy, then chooses the
// next step. With one role login() follows at once; with two, an ordinary login opens the role
// choice, while a relogin logs in with the role id held from before.
void LoginProxy::registerReply(const Json& reply) {
    if (status(reply) != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    auto u = facade().retrieve<UserInfoProxy>();
    // Only the entries that are records are roles.
    const auto roles = records(reply, "jsxx");
    const size_t roleCount = roles.size();
    if (u) {
        // Only a single role sets userid here. Several are copied into multiRoleData and userid
        // keeps its value, which the relogin test further down relies on.
        if (roleCount == 1) {
            const Json& role = *roles.begin();
            u->userid = asOptText(role, "userId");
            if (present(role, "nc")) u->nickname = asText(role, "nc");
        } else if (roleCount > 1) {
            u->multiRoleData = Json::array();
            for (const Json& role : roles)
                u->multiRoleData.push_back(role);
        }
        if (present(reply, "loginKey")) u->loginKey = asText(reply, "loginKey");
    }
    if (present(reply, "czdz")) GameProxy::topUpURL = asText(reply, "czdz");
    if (present(reply, "fkdz")) GameProxy::feedBackURL = asText(reply, "fkdz");
    if (present(reply, "helpdocumenturl")) GameProxy::helpDocumentUrl = asText(reply, "helpdocumenturl");
    if (u) {
        // Comes after the roles, so a name at the top of the reply wins over the one in a single
        // role record.
        if (present(reply, "nc")) u->nickname = asText(reply, "nc");
        if (carries(reply, "sex")) u->sex = asUint(reply, "sex");
    }
    if (present(reply, "fwqdm")) GameProxy::FWQDM = asText(reply, "fwqdm");
    if (present(reply, "zfbdz")) GameProxy::zfbdz = asText(reply, "zfbdz");
    if (asNumber(reply, "_DEBUG") == 1) debug = true;
    if (present(reply, "paycardurl")) GameProxy::payCardURL = asText(reply, "paycardurl");
    if (present(reply, "tompay")) GameProxy::TomPay = asText(reply, "tompay");
    if (present(reply, "sgpayurl")) GameProxy::sgpayurl = asText(reply, "sgpayurl");
    if (present(reply, "brzf")) GameProxy::brpayurl = asText(reply, "brzf");
    if (present(reply, "email")) GameProxy::email = asText(reply, "email");
    // Written without a presence test, unlike the addresses above: each accepted reply overwrites
    // both.
    GameProxy::vipMode = asUint(reply, "vipmode");
    GameProxy::kfcz = asUint(reply, "kfcz");

    // A role id held from before counts only in a relogin: outside one it may be a
    // role of another server.
    const bool relogin = inRelogin();
    const bool roleKnown = relogin && u && u->userid && !u->userid->empty();
    if (roleCount == 1 || roleKnown) {
        login();
        return;
    }
    if (roleCount <= 1) return;
    // A relogin switches no screen: without a role to log in it has failed.
    if (relogin) return failRelogin();
    stage::switchTo("ChooseRoleMediator", stage::ShowLevel::Replace);
}

void LoginProxy::failRelogin(const std::string& message) {
    if (auto conn = facade().retrieve<ServerConnectProxy>()) conn->relogin = false;
    stage::showAlert({.msg = message.empty() ? ServerConnectProxyLang::wlwt3 : message, .tag = "sysError"});
}

void LoginProxy::loginHandler(const Json& reply) {
    double code = status(reply);
    if (auto conn = facade().retrieve<ServerConnectProxy>(); conn && conn->relogin) {
        // Cleared first, so that the repeated request and whatever follows from it do not run as a
        // relogin.
        conn->relogin = false;
        // A refused relogin goes the way of a system error: repeating the request
        // without a session would only meet the lost login again.
        if (code != 0) return failRelogin(asText(reply, "message"));
        if (asNumber(reply, "gg") == 2) announce(reply);
        // The saved request is sent again if there is one. The relogin's own reply is not spread
        // over the models, which keep what they had.
        if (!conn->lastRequest.empty()) conn->sendSaved(conn->lastRequest, false);
        return;
    }
    if (code != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    // With scdl at 1 there is no role to enter with yet: the creation screen opens, and
    // createRoleHandler fills the models later.
    if (asNumber(reply, "scdl") == 1) {
        if (auto u = facade().retrieve<UserInfoProxy>(); u && carries(reply, "sex"))
            u->sex = asUint(reply, "sex");
        stage::switchTo("CreateRoleMediator", stage::ShowLevel::Push);
        return;
    }
    // Fills the models before RECEIVE_UNIT_LOGIN; the other way round, listeners would read the
    // state from before the login.
    LoginFanOut().spread(reply, true);
    sendNotification(ReceiveServerEvent::RECEIVE_UNIT_LOGIN);
    double gg = asNumber(reply, "gg");
    if (gg == 1) openDailyGift();
    if (gg == 2) announce(reply);
}

void LoginProxy::createRoleHandler(const Json& reply) {
    if (status(reply) != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    // An accepted creation also serves as the login: its reply goes through the same spread, and
    // no login() request is made here.
    LoginFanOut().spread(reply, false);
    sendNotification(GameFacade::CREATE_ROLE_OK);
}

void LoginProxy::quit(const Json& reply) {
    if (status(reply) != 0) return;
    if (auto g = facade().retrieve<GameProxy>()) g->openIndexURL();
}

void LoginProxy::openDailyGift() {
    static const std::string name = "EveryDayGiftMediator";
    // An unregistered pop-up, or a factory that gives nothing, only means that no gift is
    // prepared; the login stands.
    if (!ScreenRegistry::hasPopUp(name)) return;
    auto gift = ScreenRegistry::makePopUp(name);
    if (!gift) return;
    facade().registerMediator(gift);
    // The home screen shows it once the city record has arrived.
    if (auto clip = gift->getViewComponent()) clip->setVisible(false);
}

// --- the split login reply and the remembered account ---------------------------

void LoginProxy::getLoginPackageAndGenData(Json bag, Json generals) {
    LoginFanOut().pieces(std::move(bag), std::move(generals));
}

void LoginProxy::getGenZhuangBeiData(const Json& generals) {
    LoginFanOut().wornItems(generals);
}

Json LoginProxy::getSoLoginInfo() {
    return RememberedAccount::read();
}

void LoginProxy::rememberNewPassword(const std::string& zh, const std::string& newPassword) {
    RememberedAccount::changePassword(zh, newPassword);
}
