// The commands the player record carries for the arena, chat, the card lottery,
// VIP, military intelligence and the market exchange: each sender builds its
// request, each handler stores what the reply carries and tells the screens.
#include <algorithm>
#include <utility>
#include <vector>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/UserInfoProxyLang.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;

namespace {

// The index of the top list's last page: twenty pages of five places.
constexpr int32_t kTop100LastPage = 19;
constexpr int32_t kTop100PageSize = 5;
// Opponents whose cool-down a purchase clears.
constexpr size_t kOpponents = 4;
// A purchase of challenges always adds this many.
constexpr int32_t kChallengesBought = 10;
// The market's exchange refused for the day.
constexpr double kExchangeRefused = 1045;
// The guide flag of the first market exchange.
constexpr int kExchangeFlag = 15;

// 32-bit whole numbers wrap as the record's fields do.
int32_t wrappingAdd(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is taken unsigned and converted back:
    // 2147483647 plus 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The chat commands pass their whole reply on under one name each.
struct ChatReply {
    const char* handler;
    // A reference, not a copy, so the string it names has to outlive the table and the handlers
    // built from it.
    const std::string& notification;
};
const std::vector<ChatReply>& chatReplies() {
    // Three send commands share SEND_MSG_SUCCESS, so its listeners cannot tell from the name alone
    // which of them was answered.
    static const std::vector<ChatReply> table{
        {"WorldMsgH", GameFacade::RECEIVE_WORLD_MSG},
        {"circleWorldMsgH", GameFacade::FERESH_WORLD_MSG},
        {"sendWorldMsgH", GameFacade::SEND_MSG_SUCCESS},
        {"sendPrivateMsgH", GameFacade::SEND_MSG_SUCCESS},
        {"sendPrivateMsgH2", GameFacade::SEND_MSG_SUCCESS},
        {"GetChatChongMingListH", GameFacade::CHAT_CHONGMING},
        {"GetChatFriendListH", GameFacade::CHAT_FRIEND},
        {"PingBiChatMsgH", GameFacade::PING_BI_CHAT},
        {"JuBaoChatMsgH", GameFacade::JUBAO_CHAT},
        {"StartVipChatMsgH", GameFacade::START_PRIVATE_CHAT},
        {"GetPingBiListH", GameFacade::CHAT_PINGBI_LIST},
        {"CancelPingBiH", GameFacade::CANCEL_PINGBI_CHAT},
    };
    return table;
}

// A request of the family: option, task, then the fields in their order.
Json request(const char* option, const char* task, const Json& fields = Json::object()) {
    Json out{{"option", option}, {"task", task}};
    // The fields go in after option and task, so a field of either name would overwrite it. For
    // example, arena("lthf", {{"msgid", 7}}) gives option "dalei", task "lthf" and msgid 7.
    for (const auto& [key, value] : fields.items())
        out[key] = value;
    return out;
}
Json arena(const char* task, const Json& fields = Json::object()) {
    return request("dalei", task, fields);
}
Json city(const char* task, const Json& fields = Json::object()) {
    return request("city", task, fields);
}

} // namespace

// Replies find their handler by these strings, so each must equal the name the matching sender
// passes to send. A renamed handler needs both places changed.
void UserInfoProxy::registerCommandHandlers() {
    auto on = [this](const char* name, void (UserInfoProxy::*handler)(const Json&)) {
        registerHandler(name, [this, handler](const Json& r) { (this->*handler)(r); });
    };
    on("getLeitaiInfoH", &UserInfoProxy::getLeitaiInfoH);
    on("getPaiHangH", &UserInfoProxy::getPaiHangH);
    on("getTop100H", &UserInfoProxy::getTop100H);
    on("upgradeJueWeiH", &UserInfoProxy::upgradeJueWeiH);
    on("zjdlcsH", &UserInfoProxy::zjdlcsH);
    on("lthfH", &UserInfoProxy::lthfH);
    on("dhclH", &UserInfoProxy::dhclH);
    on("mLeiTaiCDH", &UserInfoProxy::mLeiTaiCDH);
    on("updateLeiTaiDsHandle", &UserInfoProxy::updateLeiTaiDsHandle);
    on("getCJInfoHandler", &UserInfoProxy::getCJInfoHandler);
    on("lateCJInfoHandler", &UserInfoProxy::lateCJInfoHandler);
    on("chouJiangHandler", &UserInfoProxy::chouJiangHandler);
    on("receiveGetVipInfo", &UserInfoProxy::receiveGetVipInfo);
    on("receiveLQLB", &UserInfoProxy::receiveLQLB);
    on("JunQingHandler", &UserInfoProxy::JunQingHandler);
    on("exchange_Handler", &UserInfoProxy::exchange_Handler);
    for (const ChatReply& chat : chatReplies()) {
        const std::string& name = chat.notification;
        // The capture refers to the notification string itself, not to the loop's reference, so it
        // stays valid after the loop. The status is not tested here: refusals reach the chat
        // screens too, and they have to read it from the reply.
        registerHandler(chat.handler, [this, &name](const Json& r) { sendNotification(name, r); });
    }
}

// The channel is the connection that initServerProxy took; before that nothing
// goes out.
void UserInfoProxy::send(Json request, const std::string& handler, bool noLoading) {
    // serverProxy is held as the base type, so the cast is needed to reach sendServerCommand. A
    // proxy of another type gives null and drops the request just as a missing one does.
    auto connection = std::dynamic_pointer_cast<ServerConnectProxy>(serverProxy);
    if (!connection) return;
    connection->sendServerCommand(std::move(request),
                                  {.proxyName = NAME, .handlerName = handler, .noLoading = noLoading});
}

void UserInfoProxy::takeBag(const Json& reply) const {
    // A reply without a list says nothing about the bag, so the bag stays as it is. Handlers can
    // therefore call this without checking first.
    if (!carries(reply, "list")) return;
    if (auto bag = facade().retrieve<BackageProxy>()) bag->setList(field(reply, "list"));
}

void UserInfoProxy::notice(const std::string& text) {
    stage::showAlert({.msg = text});
}

// --- arena -----------------------------------------------------------------------

void UserInfoProxy::getLeitaiInfoS() {
    send(arena("hqltxx"), "getLeitaiInfoH");
}

void UserInfoProxy::getLeitaiInfoH(const Json& reply) {
    if (status(reply) != 0) {
        notice(UserInfoProxyLang::ltxxsb);
        // The screens are notified on failure too; the record's arena fields then still hold their
        // last values.
        sendNotification(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO);
        return;
    }
    fwqsj = asInt(reply, "fwqsj");
    fwqsjNew = true;
    ltdt = asList(reply, "dt");
    sycs = asInt(reply, "sycs");
    // Needs the sycs stored just above: with ztzcs 15 and sycs 4 the result is 11.
    ytzcs = wrappingSub(asInt(reply, "ztzcs"), sycs);
    yzjcs = asInt(reply, "yzjcs");
    zjccyb = asInt(reply, "xyyb");
    klxt = asInt(reply, "klxt");
    klsw = asInt(reply, "klsw");
    // The record keeps two more than the server sent, so 30 is stored as 32. A reply without the
    // field leaves the earlier value.
    if (carries(reply, "sxsj")) xcsxsj = wrappingAdd(asInt(reply, "sxsj"), 2);
    jwclList = field(reply, "sjlist");
    dsList = field(reply, "dslist");
    sendNotification(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO);
}

void UserInfoProxy::getPaiHangS() {
    send(arena("wdph"), "getPaiHangH");
}

void UserInfoProxy::getPaiHangH(const Json& reply) {
    paihangArr = asList(reply, "ph");
    sendNotification(ReceiveServerEvent::RECEIVE_GET_LEITAI_PAIHANG);
}

void UserInfoProxy::getTop100S() {
    // The record counts pages from 0 and the request from 1: page 0 asks for ys 1, page 19 for ys
    // 20.
    send(arena("qybm", {{"ys", wrappingAdd(paihang100Page, 1)}}), "getTop100H");
}

// The page's five places land at their positions; pages fetched before stay.
void UserInfoProxy::getTop100H(const Json& reply) {
    // The reply names no page that is read here; it is filed under paihang100Page as it stands on
    // arrival, so the page must not change while a request is in flight. The range test also keeps
    // the index below from going negative. Outside the range nothing is stored, but the
    // notification still goes out.
    if (paihang100Page >= 0 && paihang100Page <= kTop100LastPage) {
        if (!paihang100Arr.is_array()) paihang100Arr = Json::array();
        const Json& ph = asList(reply, "ph");
        const size_t first = static_cast<size_t>(paihang100Page * kTop100PageSize);
        // Page 3 starts at 15, so the array grows to 20 entries, with null in the places of pages
        // not yet fetched. If the reply then has only three entries, 18 and 19 become null, which
        // also removes older entries there.
        while (paihang100Arr.size() < first + kTop100PageSize)
            paihang100Arr.push_back(nullptr);
        for (size_t i = 0; i < kTop100PageSize; ++i)
            paihang100Arr[first + i] = i < ph.size() ? ph[i] : Json();
    }
    // Holds the last page's index, 19, not the number of pages, 20.
    paihang100PageTotal = kTop100LastPage;
    sendNotification(ReceiveServerEvent::RECEIVE_GET_LEITAI_TOP100);
}

void UserInfoProxy::upgradeJueWeiS() {
    send(arena("tsjw"), "upgradeJueWeiH");
}

void UserInfoProxy::upgradeJueWeiH(const Json& reply) {
    if (status(reply) != 0) return;
    juewei = asOptText(reply, "dqjw");
    jueweiNext = asOptText(reply, "xjjw");
    jwjc = asInt(reply, "dqjc");
    jwjcNext = asInt(reply, "xjjc");
    shengwang = asInt(reply, "swz");
    takeBag(reply);
    jwclList = field(reply, "sjlist");
    // The record, the bag and the generals are all given the reply before the two notifications,
    // so listeners to either find the new state.
    if (auto generals = facade().retrieve<JiangLingProxy>()) generals->updateGen(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_TISHENG_JUEWEI, reply);
    sendNotification(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO);
}

void UserInfoProxy::zjdlcsS() {
    send(arena("zjcs"), "zjdlcsH");
}

void UserInfoProxy::zjdlcsH(const Json& reply) {
    const double code = status(reply);
    if (code == 1002) {
        notice(UserInfoProxyLang::zjcsyw);
        return;
    }
    // Only 1002 has a text of its own; other refusals end here silently, before anything is
    // stored.
    if (code != 0) return;
    yb = asUint(reply, "yb");
    sycs = asInt(reply, "sycs");
    zjccyb = asInt(reply, "xyyb");
    // Uses the new sycs, so it has to follow that assignment. Without ztzcs in the reply, ytzcs
    // keeps its value.
    if (carries(reply, "ztzcs")) ytzcs = wrappingSub(asInt(reply, "ztzcs"), sycs);
    // Counted up locally instead of read from the reply; the next successful getLeitaiInfoH
    // replaces it with the server's number.
    yzjcs = wrappingAdd(yzjcs, 1);
    notice(Lang::sprintf(UserInfoProxyLang::zjcscg, field(reply, "xhyb"), kChallengesBought));
    sendNotification(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO);
}

void UserInfoProxy::lthfS(const Json& msgid) {
    send(arena("lthf", {{"msgid", msgid}}), "lthfH");
}

// Only a reply that carries a battle record opens the replay; a refusal carries
// none, so it shows the server's message instead.
void UserInfoProxy::lthfH(const Json& reply) {
    const double code = status(reply);
    if (code == 1001) {
        notice(UserInfoProxyLang::xxgq);
        // This refusal brings a fresh dt, which replaces the stored one before the arena screens
        // are told to redraw.
        ltdt = field(reply, "dt");
        sendNotification(ReceiveServerEvent::RECEIVE_GET_LEITAI_INFO);
        return;
    }
    if (code != 0 || !present(reply, "zdsj")) {
        if (std::string message = asText(reply, "message"); !message.empty()) notice(message);
        return;
    }
    // Mode and battle record are set before the switch, so the opening screen can already read
    // them.
    ZhanDouMediator::fightMode = 10;
    ZhanDouMediator::attackTarget = field(reply, "zdsj");
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
}

void UserInfoProxy::lqclS() {
    send(arena("dhcl"), "dhclH");
}

void UserInfoProxy::dhclH(const Json& reply) {
    if (status(reply) != 0) {
        notice(UserInfoProxyLang::bbym);
        return;
    }
    const int32_t prestige = asInt(reply, "swzj");
    klsw = 0;
    klxt = 0;
    // swzj is a gain and is added to the total: 1200 with a gain of 300 becomes 1500. In
    // upgradeJueWeiH, by contrast, swz is the new total and replaces it.
    shengwang = wrappingAdd(shengwang, prestige);
    sendNotification(ReceiveServerEvent::RECEIVE_DUIHUAN_XUANTIE);
    takeBag(reply);
    sendNotification(GameFacade::CAOZUO_OK,
                     Lang::sprintf(UserInfoProxyLang::lqcg, prestige, asInt(reply, "xtzj")));
}

void UserInfoProxy::mLeiTaiCDS(const Json& tuid) {
    // The reply handler finds the opponent by this id, not by anything in the reply. A second
    // purchase before the first is answered would overwrite it.
    cdTuid_ = tuid;
    send(arena("jscd", {{"tuid", tuid}}), "mLeiTaiCDH");
}

void UserInfoProxy::mLeiTaiCDH(const Json& reply) {
    if (status(reply) != 0) {
        cdTuid_ = nullptr;
        return;
    }
    // dsList is stored as the reply held it, so it may be null or another type; the array test and
    // the object test below guard the indexing and the write.
    if (dsList.is_array()) {
        const size_t n = std::min(dsList.size(), kOpponents);
        for (size_t i = 0; i < n; ++i) {
            Json& opponent = dsList[i];
            if (opponent.is_object() && sameId(field(opponent, "pid"), cdTuid_)) opponent["cd"] = 0;
        }
    }
    sendNotification(ReceiveServerEvent::MIAO_LEITAI_CD);
}

void UserInfoProxy::updateLeiTaiDs(int32_t type) {
    send(arena("sxds", {{"type", type}}), "updateLeiTaiDsHandle");
}

void UserInfoProxy::updateLeiTaiDsHandle(const Json& reply) {
    if (status(reply) != 0) return;
    dsList = field(reply, "dslist");
    if (carries(reply, "sxsj")) xcsxsj = wrappingAdd(asInt(reply, "sxsj"), 2);
    sendNotification(ReceiveServerEvent::SHUAXIN_LEITAI_DUISHOU);
}

void UserInfoProxy::clearLeiTai() {
    // dsList, jwclList and the challenge counters are not cleared; they last until a later reply
    // replaces them. With the page back at 0, the next getTop100S asks for ys 1.
    ltdt = Json::array();
    paihangArr = Json::array();
    paihang100Arr = Json::array();
    paihang100Page = 0;
    paihang100PageTotal = 0;
    paihangType = 0;
    inLeitai = false;
}

// --- chat --------------------------------------------------------------------------

void UserInfoProxy::getWorldMsg(int32_t page, int32_t lx) {
    // Pages below 1 are raised to 1, so 0 and -3 both ask for the first page.
    send(city("ltjl", {{"ym", std::max(1, page)}, {"lx", lx}}), "WorldMsgH");
}

void UserInfoProxy::circleWorldMsg(int32_t page, int32_t lx) {
    // The same request as getWorldMsg, but its own handler name lets the screens tell a poll from
    // a load they asked for, and the last argument sets noLoading.
    send(city("ltjl", {{"ym", std::max(1, page)}, {"lx", lx}}), "circleWorldMsgH", true);
}

// The page parameter is accepted but not sent. World and private messages share the task fsltxx,
// and lx tells them apart: 0 for the world, 2 for a player given by pid, 3 for one given by name.
void UserInfoProxy::sendWorldMsg(const std::string& text, int32_t) {
    send(city("fsltxx", {{"nr", text}, {"lx", 0}}), "sendWorldMsgH");
}

void UserInfoProxy::sendPrivateMsg(const std::string& text, const Json& pid, int32_t) {
    send(city("fsltxx", {{"nr", text}, {"lx", 2}, {"pid", pid}}), "sendPrivateMsgH");
}

void UserInfoProxy::sendPrivateMsg2(const std::string& text, const std::string& name, int32_t page) {
    send(city("fsltxx", {{"nr", text}, {"lx", 3}, {"mc", name}, {"ym", page}}), "sendPrivateMsgH2");
}

void UserInfoProxy::GetChatChongMingList(const std::string& name, int32_t page) {
    send(city("hqltcmxx", {{"page", page}, {"mc", name}}), "GetChatChongMingListH");
}

void UserInfoProxy::GetChatFriendList(int32_t page) {
    send(city("hqlthyxx", {{"page", page}}), "GetChatFriendListH");
}

void UserInfoProxy::PingBiChatMsg(const Json& tuid, int32_t page, int32_t lx) {
    send(city("pbltwj", {{"lx", lx}, {"ym", page}, {"tuid", tuid}}), "PingBiChatMsgH");
}

void UserInfoProxy::JuBaoChatMsg(const Json& pid, int32_t page, const std::string& text, int32_t lx) {
    send(city("jbltxx", {{"lx", lx}, {"pid", pid}, {"ym", page}, {"nr", text}}), "JuBaoChatMsgH");
}

void UserInfoProxy::StartVipChatMsg(const Json& pid) {
    send(city("slkqxx", {{"pid", pid}}), "StartVipChatMsgH");
}

void UserInfoProxy::GetPingBiList(int32_t page) {
    send(city("hqltpb", {{"ym", page}}), "GetPingBiListH");
}

void UserInfoProxy::CancelPingBi(int32_t lx, int32_t page, const Json& tuid) {
    send(city("qxltpb", {{"lx", lx}, {"ym", page}, {"tuid", tuid}}), "CancelPingBiH");
}

// --- card lottery ------------------------------------------------------------------

void UserInfoProxy::getCJInfo(const Json& xxid) {
    Json request{{"option", "tools"}, {"task", "hqcjxx"}};
    // An id of zero is left out of the request altogether. Any other goes out in the caller's own
    // form, not as the number used for the test.
    if (rt::toNumber(xxid) != 0) request["xxid"] = xxid;
    send(std::move(request), "getCJInfoHandler");
}

void UserInfoProxy::getCJInfoHandler(const Json& reply) {
    // Passed on whatever its status, so listeners must check it themselves; lateCJInfoHandler
    // notifies only on success.
    sendNotification(ReceiveServerEvent::CHOUJIANG_INFO, reply);
}

void UserInfoProxy::lateCJ() {
    send(Json{{"option", "tools"}, {"task", "latecj"}}, "lateCJInfoHandler");
}

void UserInfoProxy::lateCJInfoHandler(const Json& reply) {
    if (status(reply) == 0) sendNotification(ReceiveServerEvent::LATE_CHOUJIANG);
}

void UserInfoProxy::chouJiang(const Json& xxid, const std::string& qpbh) {
    Json request{{"option", "tools"}, {"task", "cqjl"}, {"xxid", xxid}};
    // With no cards chosen the key is left out, not sent as empty text.
    if (!qpbh.empty()) request["qpbh"] = qpbh;
    send(std::move(request), "chouJiangHandler");
}

void UserInfoProxy::chouJiangHandler(const Json& reply) {
    if (status(reply) != 0) return;
    if (carries(reply, "yp")) yl = asUint(reply, "yp");
    takeBag(reply);
    sendNotification(ReceiveServerEvent::CHOU_JIANG, reply);
}

// --- VIP ---------------------------------------------------------------------------

void UserInfoProxy::sendGetVipInfo() {
    send(city("vipxx"), "receiveGetVipInfo");
}

void UserInfoProxy::receiveGetVipInfo(const Json& reply) {
    // Goes through the setter so that a rise can ask for the gift boxes. That hook runs before the
    // two fields below are updated.
    setVipLevel(asInt(reply, "vip"));
    vipLeftTime = asText(reply, "yxq");
    vipNextLvYB = asInt(reply, "xjcz");
    sendNotification(ReceiveServerEvent::RECEIVE_GET_VIPINFO);
}

void UserInfoProxy::sendLQLB(int32_t lblx) {
    // Kept for receiveLQLB, which marks the claimed box by it: after a claim of 3, the entry with
    // bh 3 gets zt 1.
    lbIndex = lblx;
    send(city("kzjlb", {{"lblx", lblx}}), "receiveLQLB");
}

void UserInfoProxy::receiveLQLB(const Json& reply) {
    const double code = status(reply);
    if (code == 1001) {
        notice(asText(reply, "message"));
        return;
    }
    // Only 1001 ends the handler early. With any other nonzero code no box is marked, but a list
    // in the reply still reaches the bag and the screens are still notified.
    if (code == 0 && bxlist.is_array()) {
        for (Json& box : bxlist)
            if (box.is_object() && asInt(box, "bh") == lbIndex) box["zt"] = 1;
    }
    takeBag(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_LINGQULIBAO, reply);
}

// --- military intelligence ---------------------------------------------------------

void UserInfoProxy::getJunQing(int32_t kind) {
    send(Json{{"option", "zyd"}, {"task", kind == 0 ? "wfjq" : "dfjq"}}, "JunQingHandler");
}

void UserInfoProxy::JunQingHandler(const Json& reply) {
    // Both lists are emptied first, so a refusal leaves none of the old entries, and a reply
    // carrying one list clears the other.
    wjjqList = Json::array();
    djjqList = Json::array();
    if (status(reply) == 0) {
        if (carries(reply, "wfjqlist")) wjjqList = asList(reply, "wfjqlist");
        if (carries(reply, "dfjqlist")) djjqList = asList(reply, "dfjqlist");
    }
    sendNotification(ReceiveServerEvent::RECEIVE_JUNQING, reply);
}

// --- market exchange ---------------------------------------------------------------

void UserInfoProxy::exchange(const Json& record) {
    // Copies just the three fields the command needs; anything else in the caller's record stays
    // behind.
    send(city("exchange",
              {{"rId", field(record, "rId")}, {"tId", field(record, "tId")}, {"tAm", field(record, "tAm")}}),
         "exchange_Handler");
}

// Only status 0 is an exchange made; any other refusal than the day's limit shows
// the server's message and changes nothing.
void UserInfoProxy::exchange_Handler(const Json& reply) {
    const double code = status(reply);
    if (code == kExchangeRefused) {
        // Listeners get 0 for the day's limit and 1 for an exchange made; other refusals send them
        // nothing.
        sendNotification(ReceiveServerEvent::RECEIVE_EXCHANGE, Json(0));
        notice(asText(reply, "message"));
        return;
    }
    if (code != 0) {
        notice(asText(reply, "message"));
        return;
    }
    // The flag is set before the notification, so a listener that consults the guide already sees
    // the first exchange as done.
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(kExchangeFlag, true);
    sendNotification(ReceiveServerEvent::RECEIVE_EXCHANGE, Json(1));
}
