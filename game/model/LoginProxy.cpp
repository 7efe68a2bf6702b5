#include "model/LoginProxy.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/LoginProxyLang.h"
#include "lang/model/ServerConnectProxyLang.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/KeyValueStore.h"
#include "rt/SecretStore.h"
#include "utils/ReplyFields.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "zantor_main.h"

using namespace replyfields;

namespace {

// Marks in server entries: true or non-zero.
bool flag(const Json& v) {
    if (v.is_string()) {
        double n = rt::toNumber(v);
        return std::isnan(n) ? !v.get_ref<const std::string&>().empty() : n != 0;
    }
    return rt::truthy(v);
}

// One text per character (UTF-8 sequences kept whole).
Json characters(const std::string& text) {
    Json out = Json::array();
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Server list order: numbers as numbers, texts as texts, a missing value lowest,
// then numbers, then texts (a total order, so sorting mixed lists stays sound).
int compareValues(const Json& a, const Json& b) {
    auto rank = [](const Json& v) {
        if (v.is_null()) return 0;
        if (v.is_string()) return 2;
        if (v.is_number() || v.is_boolean()) return 1;
        return 0;
    };
    int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 1) {
        double x = rt::toNumber(a), y = rt::toNumber(b);
        if (std::isnan(x)) x = -INFINITY;
        if (std::isnan(y)) y = -INFINITY;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ra == 2) {
        int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return 0;
}

const std::string& channelCode() {
    static const std::string fallback = "pellow1_1";
    return zantor_main::qd ? *zantor_main::qd : fallback;
}

} // namespace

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

std::shared_ptr<ServerConnectProxy> LoginProxy::connection() const {
    return facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME);
}
std::shared_ptr<UserInfoProxy> LoginProxy::user() const {
    return facade().retrieve<UserInfoProxy>(UserInfoProxy::NAME);
}
std::shared_ptr<CityInfoProxy> LoginProxy::city() const {
    return facade().retrieve<CityInfoProxy>(CityInfoProxy::NAME);
}
std::shared_ptr<JiangLingProxy> LoginProxy::generals() const {
    return facade().retrieve<JiangLingProxy>(JiangLingProxy::NAME);
}
std::shared_ptr<BackageProxy> LoginProxy::bag() const {
    return facade().retrieve<BackageProxy>(BackageProxy::NAME);
}
std::shared_ptr<StatusProxy> LoginProxy::guide() const {
    return facade().retrieve<StatusProxy>(StatusProxy::NAME);
}
std::shared_ptr<RenwuProxy> LoginProxy::quests() const {
    return facade().retrieve<RenwuProxy>(RenwuProxy::NAME);
}
std::shared_ptr<GameProxy> LoginProxy::game() const {
    return facade().retrieve<GameProxy>(GameProxy::NAME);
}

bool LoginProxy::inRelogin() const {
    auto conn = connection();
    return conn && conn->relogin;
}

void LoginProxy::send(Json request, const std::string& handler) {
    if (auto conn = connection())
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
    adLogin(userName.value_or(""), passWord.value_or(""), false);
}

void LoginProxy::adLogin(const std::string& zh, const std::string& mm, bool note) {
    bool relogin = inRelogin();
    // Without the tick the device forgets the account before anything is sent; a
    // relogin leaves the record alone.
    if (!relogin && !note) eraseSoLoginInfo();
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

void LoginProxy::takeAccount(const Json& reply) {
    auto u = user();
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
    if (inRelogin()) {
        registerAccount();
        return;
    }
    takeServerList(reply);
    stage::switchTo("AdSrvMediator", stage::ShowLevel::Push);
}

void LoginProxy::adLoginHandel(const Json& reply) {
    double code = status(reply);
    if (code == 1021 || code == 1022) {
        eraseSoLoginInfo();
        tempMm.clear();
        sendNotification(ReceiveServerEvent::RECEIVE_AD_LOGIN, reply);
        return;
    }
    if (code != 0) return;
    takeAccount(reply);
    takeServerList(reply);
    if (_note) writeSoLoginInfo(tempZh, tempMm);
    if (auto u = user()) {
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
    if (auto u = user()) u->authUserid = asOptText(reply, "userId");
    takeServerList(reply);
    if (auto u = user()) {
        u->token = asText(reply, "token");
        u->userName = tempZh;
        u->passWord = tempMm;
    }
    tempMm.clear();
    sendNotification(ReceiveServerEvent::RECEIVE_AD_REGIST, reply);
}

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
    if (!srvList.is_array()) srvList = Json::array();
    std::vector<Json> entries(srvList.begin(), srvList.end());
    std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
        for (const char* key : {"tj", "js", "sj"}) {
            int c = compareValues(field(a, key), field(b, key));
            if (c != 0) return c > 0;
        }
        return false;
    });
    srvList = Json::array();
    jsSrv = Json::array();
    std::vector<Json> withRole;
    for (auto& entry : entries) {
        if (flag(field(entry, "tj"))) tjSrv = entry;
        if (flag(field(entry, "js"))) withRole.push_back(entry);
        srvList.push_back(std::move(entry));
    }
    std::stable_sort(withRole.begin(), withRole.end(), [](const Json& a, const Json& b) {
        return compareValues(field(a, "sj"), field(b, "sj")) > 0;
    });
    for (auto& entry : withRole)
        jsSrv.push_back(std::move(entry));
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

void LoginProxy::registerReply(const Json& reply) {
    if (status(reply) != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    auto u = user();
    const Json& roles = field(reply, "jsxx");
    size_t roleCount = roles.is_array() ? roles.size() : 0;
    if (u) {
        if (roleCount == 1) {
            u->userid = asOptText(roles[0], "userId");
            if (present(roles[0], "nc")) u->nickname = asText(roles[0], "nc");
        } else if (roleCount > 1) {
            u->multiRoleData = roles;
        }
        if (present(reply, "loginKey")) u->loginKey = asText(reply, "loginKey");
    }
    if (present(reply, "czdz")) GameProxy::topUpURL = asText(reply, "czdz");
    if (present(reply, "fkdz")) GameProxy::feedBackURL = asText(reply, "fkdz");
    if (present(reply, "helpdocumenturl")) GameProxy::helpDocumentUrl = asText(reply, "helpdocumenturl");
    if (u) {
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
    GameProxy::vipMode = asUint(reply, "vipmode");
    GameProxy::kfcz = asUint(reply, "kfcz");

    bool roleKnown = u && u->userid && !u->userid->empty();
    if (roleCount == 1 || roleKnown) {
        login();
        return;
    }
    if (roleCount > 1) stage::switchTo("ChooseRoleMediator", stage::ShowLevel::Replace);
}

void LoginProxy::loginHandler(const Json& reply) {
    double code = status(reply);
    if (auto conn = connection(); conn && conn->relogin) {
        conn->relogin = false;
        // A refused relogin goes the way of a system error: repeating the request
        // without a session would only meet the lost login again.
        if (code != 0) {
            std::string msg = asText(reply, "message");
            stage::showAlert({.msg = msg.empty() ? ServerConnectProxyLang::wlwt3 : msg, .tag = "sysError"});
            return;
        }
        if (asNumber(reply, "gg") == 2) announce(reply);
        if (!conn->lastRequest.empty()) conn->sendSaved(conn->lastRequest, false);
        return;
    }
    if (code != 0) {
        stage::showAlert({.msg = asText(reply, "message")});
        return;
    }
    if (asNumber(reply, "scdl") == 1) {
        if (auto u = user(); u && carries(reply, "sex")) u->sex = asUint(reply, "sex");
        stage::switchTo("CreateRoleMediator", stage::ShowLevel::Push);
        return;
    }
    fanOut(reply, true);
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
    fanOut(reply, false);
    sendNotification(GameFacade::CREATE_ROLE_OK);
}

void LoginProxy::quit(const Json& reply) {
    if (status(reply) != 0) return;
    if (auto g = game()) g->openIndexURL();
}

void LoginProxy::openDailyGift() {
    static const std::string name = "EveryDayGiftMediator";
    if (!ScreenRegistry::hasPopUp(name)) return;
    auto gift = ScreenRegistry::makePopUp(name);
    if (!gift) return;
    facade().registerMediator(gift);
    // The home screen shows it once the city record has arrived.
    if (auto clip = gift->getViewComponent()) clip->setVisible(false);
}

// --- the fan-out -----------------------------------------------------------------

void LoginProxy::fanOut(const Json& reply, bool isLogin) {
    fillUser(reply);
    fillCity(reply);
    if (!isLogin) fillCityMessages(reply);
    if (auto c = city()) {
        double ct = asNumber(reply, "ct");
        if (ct > 0 && ct < 6000) c->ct = rt::toUint(ct);
    }
    fillQuests(reply);
    fillGame(reply);
    if (carries(reply, "tgzd")) ChuangGuanProxy::tgzd = asInt(reply, "tgzd");
    if (auto g = generals()) {
        g->lsdj = asNumber(reply, "lsdj");
        g->updateGen(reply);
    }
    if (isLogin && field(reply, "generals").is_array()) getGenZhuangBeiData(field(reply, "generals"));
    if (auto s = guide()) s->init(field(reply, "xwzt"));
    if (isLogin) fillCityMessages(reply);
}

void LoginProxy::fillUser(const Json& reply) {
    auto u = user();
    if (!u) return;
    if (present(reply, "tqzzl")) u->tqzzl = asNumber(reply, "tqzzl");
    u->playerId = asUint(reply, "pid");
    u->nickname = asText(reply, "roleName");
    u->sex = asUint(reply, "sexId");
    u->level = asUint(reply, "level");
    u->setJunliang(asUint(reply, "jl"));
    u->jlsx = asUint(reply, "jlsx");
    u->jingyan = asUint(reply, "jy");
    u->xjjy = asUint(reply, "xjjy");
    u->yb = asUint(reply, "yb");
    u->yl = asUint(reply, "yp");
    u->tq = asUint(reply, "tq");
    u->setVipLevel(asInt(reply, "vip"));
    u->bxlist = asList(reply, "bxlist");
    u->ltjf = asInt(reply, "ltjf");
    u->lscc = asInt(reply, "lscc");
    u->qlcs = asInt(reply, "qlcs");
    u->frd = asInt(reply, "frd");
    if (carries(reply, "zc")) u->zc = asInt(reply, "zc");
    if (carries(reply, "zg")) u->zg = asInt(reply, "zg");
    if (present(reply, "tbycs")) u->tbycs = asInt(reply, "tbycs");
    u->juewei = asText(reply, "dqjw");
    u->jueweiNext = asText(reply, "xjjw");
    u->jwjc = asInt(reply, "dqjc");
    u->jwjcNext = asInt(reply, "xjjc");
    u->shengwang = asInt(reply, "swz");
    if (u->vipLevel() != 0) u->vipLeftTime = asText(reply, "vTime");
    if (auto b = bag()) {
        if (present(reply, "list")) b->setList(field(reply, "list"));
        b->gs = asInt(reply, "bbgs");
    }
}

void LoginProxy::fillCity(const Json& reply) {
    auto c = city();
    if (!c) return;
    c->qzcs = asInt(reply, "qzcs");
    c->qzyb = asUint(reply, "qzyb");
    c->qztq = asUint(reply, "qztq");
    c->jlsl = asInt(reply, "jlsl");
    c->kzwjsx = asInt(reply, "kzwjsx");
    c->ykjbrl = asUint(reply, "ykjbrl");
    c->dwsszl = asUint(reply, "dwsszl");
    c->tstj = asList(reply, "tstj");
    c->xjykjc = asUint(reply, "xjykjc");
    c->ykjc = asUint(reply, "ykjc");
    c->updateYkrl();
}

void LoginProxy::fillCityMessages(const Json& reply) {
    auto c = city();
    if (!c) return;
    c->xYMsgArr.clear();
    if (carries(reply, "msglist")) c->xYMsgArr = split(asText(reply, "msglist"), ';');
}

void LoginProxy::fillQuests(const Json& reply) {
    auto q = quests();
    if (!q) return;
    q->dqhyd = asUint(reply, "dqhyd");
    q->djhyd = asList(reply, "djhyd");
    q->mbTitle = asText(reply, "mbTitle");
    q->bxzt = characters(asText(reply, "bxzt"));
    q->mbtx = asText(reply, "mbiid");
}

void LoginProxy::fillGame(const Json& reply) {
    if (auto g = game()) {
        g->jltqhyp = asList(reply, "jltqhyp");
        g->jlhf = asInt(reply, "jlhf");
        g->sjclhl = asList(reply, "sjclhl");
        g->hydyp = asUint(reply, "hydyp");
        g->djtdjsx = asInt(reply, "djtdjsx");
        g->lddjsx = asInt(reply, "lddjsx");
        g->zljbxz = asInt(reply, "zljbxz");
        g->srvsj = asUint(reply, "srvsj");
        g->zllist = asList(reply, "zllist");
        g->tjhf = asText(reply, "tjhf");
        g->jcbl = asNumber(reply, "jcbl");
        g->jcblyb = asNumber(reply, "jcblyb");
        g->yjblyb = asNumber(reply, "yjblyb");
        g->jctqhf = asNumber(reply, "jctqhf");
        g->pyybhf = asList(reply, "pyybhf");
    }
    if (present(reply, "pfdz")) {
        GameProxy::pfdz = asText(reply, "pfdz");
        GameProxy::pfjl = asList(reply, "pfjl");
    }
}

// --- the split login reply -------------------------------------------------------

void LoginProxy::getGenZhuangBeiData(const Json& generalsList) {
    if (!generalsList.is_array()) return;
    Json worn = Json::array();
    for (const auto& general : generalsList)
        for (const char* slot : {"zb1", "zb2", "zb3", "zb4"})
            if (const Json& item = field(general, slot); item.is_object()) worn.push_back(item);
    if (auto b = bag()) b->addBaseData(worn);
}

void LoginProxy::getLoginPackageAndGenData(const Json& bagPiece, const Json& generalsPiece) {
    getGenZhuangBeiData(generalsPiece);
    // A piece that did not arrive leaves its record as it was.
    if (bagPiece.is_object() || bagPiece.is_array()) {
        Json items = Json::array();
        for (const auto& item : bagPiece)
            items.push_back(item);
        if (auto b = bag()) b->setList(items);
    }
    if (generalsPiece.is_array())
        if (auto g = generals()) g->updateGen(Json{{"generals", generalsPiece}});
}

// --- the remembered account ------------------------------------------------------

Json LoginProxy::getSoLoginInfo() {
    rt::KeyValueStore store(STORE);
    std::string zh = store.value(KEY_ZH);
    std::string stored = store.value(KEY_MM);
    std::string mm;
    if (rt::SecretStore::isProtected(stored)) {
        rt::SecretStore secrets;
        mm = secrets.open(stored).value_or("");
    } else {
        mm = stored; // an older record kept it plain; the next write protects it
    }
    return Json{{"zh", zh}, {"mm", mm}};
}

void LoginProxy::writeSoLoginInfo(const std::string& zh, const std::string& mm) {
    rt::KeyValueStore store(STORE);
    store.set(KEY_ZH, zh);
    std::string kept;
    if (!mm.empty()) {
        rt::SecretStore secrets;
        // Without a key the password is not remembered rather than kept plain.
        if (auto sealed = secrets.protect(mm)) kept = sealed.value();
    }
    store.set(KEY_MM, kept);
    (void)store.flush();
}

void LoginProxy::eraseSoLoginInfo() {
    rt::KeyValueStore store(STORE);
    store.set(KEY_ZH, "");
    store.set(KEY_MM, "");
    (void)store.flush();
}

void LoginProxy::rememberNewPassword(const std::string& zh, const std::string& newPassword) {
    rt::KeyValueStore store(STORE);
    if (store.value(KEY_ZH) != zh) return;
    writeSoLoginInfo(zh, newPassword);
}
