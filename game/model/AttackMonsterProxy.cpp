/*
 * Sends fight requests to the server and turns the replies into a result code, parsed units and
 * rounds, and updates to the player, general and bag models. A request carries the name of its
 * reply handler. In stage and city fights the handler sorts the status first, and a refusal ends
 * there with a prompt or notice. Otherwise updateData parses the record, the rewards are stored,
 * and the notification goes out last so that listeners find the model filled. Replays share the
 * stage handler but leave the player, bag and generals alone.
 */
#include "model/AttackMonsterProxy.h"

#include "GameFacade.h"
#include "Lang.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/AttackMonsterProxyLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/JiangLingProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "model/battle/BattleRecordReader.h"
#include "model/battle/OpeningBattles.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;
using L = AttackMonsterProxyLang;
using RSE = ReceiveServerEvent;
using stage::AlertKind;

namespace {

// The two replay modes: the record is only shown, the player's record stays.
bool replayMode() {
    // The mode is static state of the battle screen and is read at each call, so it must be set
    // before a record is handed in.
    return ZhanDouMediator::fightMode == 3 || ZhanDouMediator::fightMode == 10;
}

// A zero or missing value leaves the field alone, so a later record cannot clear a rating or
// hit-point total by sending 0.
void takeNonZero(uint32_t& into, const Json& record, const char* key) {
    if (present(record, key)) into = asUint(record, key);
}
// The signed overload; the type of the target field picks it, as for the ratings and ywm.
void takeNonZero(int32_t& into, const Json& record, const char* key) {
    if (present(record, key)) into = asInt(record, key);
}
// The text is tested before the move, so an empty name never replaces one already held.
void takeNonEmpty(std::string& into, const Json& record, const char* key) {
    std::string text = asText(record, key);
    if (!text.empty()) into = std::move(text);
}

// The target's value when it holds one, under the key the request sends it as.
void forward(Json& request, const char* as, const Json& target, const char* key) {
    // The two keys can differ: occupyCity reads "tuid" from the target and sends it as "tuId". A
    // key the target lacks stays out of the request.
    if (carries(target, key)) request[as] = field(target, key);
}
// The flag goes out only as 1; with any other value the request has no "hyp" at all.
void forwardPaid(Json& request, const Json& target) {
    if (asNumber(target, "hyp") == 1) request["hyp"] = 1;
}

} // namespace

// The other models are looked up once and kept. A lookup may give null, so the methods below test
// each pointer before using it.
AttackMonsterProxy::AttackMonsterProxy() : mvc::Proxy(NAME) {
    auto& f = facade();
    serverProxy = f.retrieve<ServerConnectProxy>();
    jiangLingProxy = f.retrieve<JiangLingProxy>();
    userProxy = f.retrieve<UserInfoProxy>();
    bagProxy = f.retrieve<BackageProxy>();

    // The name is built into the opening records here, so a nickname changed later does not reach
    // them.
    const std::string nickname = userProxy ? userProxy->nickname : std::string();
    // The order matters: pushing record 0 and then 1 makes the array index equal the record
    // number, which initFirstFight relies on.
    for (int number : {0, 1}) {
        Json record = OpeningBattles::record(number, nickname);
        kpzdBegin.push_back(record["begin"]);
        kpzdRound.push_back(record["round"]);
    }

    // These names must match the strings the request methods pass to send. attack_ZuociHandler is
    // not registered and has to be called directly.
    registerHandler("attack_MonsterHandler", [this](const Json& r) { attack_MonsterHandler(r); });
    registerHandler("occupyCityHandler", [this](const Json& r) { occupyCityHandler(r); });
    registerHandler("ziJiuHandler", [this](const Json& r) { ziJiuHandler(r); });
    registerHandler("jiuBRHandler", [this](const Json& r) { jiuBRHandler(r); });
    registerHandler("daLeiTaiHandler", [this](const Json& r) { daLeiTaiHandler(r); });
}

// ---- the record ----

void AttackMonsterProxy::updateData(const Json& record) {
    // Tested for being there, not for being non-zero, because 0 is a meaningful value here and
    // must be able to replace the starting 1.
    if (carries(record, "tg")) tg = asUint(record, "tg");
    beginArray = BattleRecordReader::units(field(record, "begin"));
    roundArray = BattleRecordReader::rounds(field(record, "round"));
    takeHeader(record);
    // A replayed record may hold old experience, level and merit, which would overwrite the
    // player's present ones.
    if (!replayMode()) takePlayer(record);
}

void AttackMonsterProxy::takeHeader(const Json& record) {
    // Levels, sexes, wjxm and lshf are assigned outright, so they follow the latest record, while
    // the fields taken through the helpers can keep an earlier value.
    attackerLevel = asUint(record, "a_level");
    defenderLevel = asUint(record, "d_level");
    aSex = asUint(record, "a_sex");
    dSex = asUint(record, "d_sex");
    wjxm = asText(record, "wjxm");
    // gwxm after fsxm: it wins when both are given.
    takeNonEmpty(gwxm, record, "fsxm");
    takeNonEmpty(gwxm, record, "gwxm");
    takeNonZero(aMaxHp, record, "wjzx");
    takeNonZero(dMaxHp, record, "gwzx");
    takeNonZero(aTotalHp, record, "wjsx");
    takeNonZero(dTotalHp, record, "gwsx");
    takeNonZero(aFullHp, record, "wjqx");
    takeNonZero(gkpf, record, "gkpf");
    takeNonZero(wjzdlpf, record, "wjzdlpf");
    takeNonZero(tgsxpf, record, "tgsxpf");
    takeNonZero(djpf, record, "djpf");
    takeNonZero(zbpf, record, "zbpf");
    takeNonZero(tfpf, record, "tfpf");
    takeNonZero(jnpf, record, "jnpf");
    takeNonZero(jwpf, record, "jwpf");
    takeNonZero(djpfzb, record, "djpfzb");
    takeNonZero(zbpfzb, record, "zbpfzb");
    takeNonZero(tfpfzb, record, "tfpfzb");
    takeNonZero(jnpfzb, record, "jnpfzb");
    takeNonZero(jwpfzb, record, "jwpfzb");
    takeNonZero(gfcl, record, "gfcl");
    takeNonZero(sfcl, record, "sfcl");
    lshf = asUint(record, "lshf");
    takeNonZero(ywm, record, "ywm");
    // Taken whenever the key is there, so a merit change of 0 is stored too.
    if (carries(record, "zgz")) zgz = asInt(record, "zgz");
}

void AttackMonsterProxy::takePlayer(const Json& record) {
    if (!userProxy) return;
    if (carries(record, "jy")) userProxy->jingyan = asUint(record, "jy");
    // The level, its experience bounds and lsdj are taken together and only on a level-up; without
    // one the player's values stay untouched.
    if (asNumber(record, "upgrade") == 1) {
        if (jiangLingProxy) jiangLingProxy->lsdj = asNumber(record, "lsdj");
        upgrade = 1;
        userProxy->tqzzl = asNumber(record, "tqzzl");
        userProxy->xjjy = asUint(record, "xjjy");
        userProxy->level = asUint(record, "level");
    }
    if (carries(record, "zg")) userProxy->zg = asInt(record, "zg");
    if (carries(record, "zc")) userProxy->zc = asInt(record, "zc");
}

// kpzd is shared by all instances, so the sequence survives a new model. The first call sees 1 and
// plays record 1 with a level 10 defender; it then sets 0, and later calls play record 0 with a
// level 5 defender.
void AttackMonsterProxy::initFirstFight() {
    wjxm = userProxy ? userProxy->nickname : std::string();
    attackerLevel = 1;
    const size_t number = kpzd == 1 ? 1 : 0;
    beginArray = BattleRecordReader::units(kpzdBegin[number]);
    roundArray = BattleRecordReader::rounds(kpzdRound[number]);
    defenderLevel = kpzd == 1 ? 10 : 5;
    // Cleared only after both the record number and the defender's level have been derived from
    // it.
    kpzd = 0;
    gwxm = L::guanbing;
    npcIcon = "YX005";
    aSex = userProxy ? userProxy->sex : 0;
    dSex = 0;
    huoQuJingYan = 0;
    result = 0;
}

// ---- requests ----

void AttackMonsterProxy::send(Json request, const std::string& handler, bool screenHandlesStatuses,
                              bool battleOverlay) {
    // Without a server connection the request is dropped silently, and no handler runs.
    if (!serverProxy) return;
    // The flag is inverted on the way: screenHandlesStatuses true becomes autoHandle false.
    // attackMonster passes true; the city fights and the arena pass false.
    serverProxy->sendServerCommand(std::move(request),
                                   {.proxyName = NAME,
                                    .handlerName = handler,
                                    .type = battleOverlay ? LoadingKind::Battle : LoadingKind::Normal,
                                    .autoHandle = !screenHandlesStatuses});
}

void AttackMonsterProxy::attackMonster(int32_t type, int32_t nd, int32_t dgbh, int32_t fast) {
    send(
        Json{{"option", "fight"}, {"task", "cg"}, {"type", type}, {"fast", fast}, {"nd", nd}, {"dgbh", dgbh}},
        "attack_MonsterHandler", true);
    // Status 9 is set when the request is made, without waiting for the reply; the arena sets its
    // status 16 when the reply arrives.
    if (auto status = facade().retrieve<StatusProxy>()) status->setStatus(9, true);
}

// Sends just the keys the target holds, so one method serves targets described in different ways.
// ziJiu and jiuBR build their requests likewise.
void AttackMonsterProxy::occupyCity(const Json& target) {
    Json request{{"option", "fight"}, {"task", "occupy"}};
    forward(request, "gid", target, "gid");
    forward(request, "tuId", target, "tuid");
    forward(request, "cr", target, "cr");
    forwardPaid(request, target);
    forward(request, "cl", target, "cl");
    send(std::move(request), "occupyCityHandler", false);
}

void AttackMonsterProxy::ziJiu(const Json& target) {
    Json request{{"option", "fight"}, {"task", "zj"}};
    forward(request, "gid", target, "gid");
    forward(request, "cl", target, "cl");
    send(std::move(request), "ziJiuHandler", false);
}

void AttackMonsterProxy::jiuBR(const Json& target) {
    Json request{{"option", "fight"}, {"task", "jbr"}};
    forward(request, "gid", target, "gid");
    forward(request, "tuId", target, "tuid");
    forward(request, "cl", target, "cl");
    forwardPaid(request, target);
    send(std::move(request), "jiuBRHandler", false);
}

// The last argument turns the battle overlay off, so the arena waits behind the normal loading
// display.
void AttackMonsterProxy::daLeiTai(const Json& tuid) {
    send(Json{{"option", "dalei"}, {"task", "dlt"}, {"tuid", tuid}}, "daLeiTaiHandler", false, false);
}

// ---- what every fight reply may carry ----

void AttackMonsterProxy::takeDrops(const Json& reply) {
    // The item name decides for the whole group: without "dlmc" the earlier drop fields and the
    // bag list stay as they are.
    if (!carries(reply, "dlmc")) return;
    dlmc = asText(reply, "dlmc");
    dlsl = asUint(reply, "dlsl");
    dliid = asText(reply, "dliid");
    // The bag is set from the list in the same reply, not by adding the dropped item here.
    if (bagProxy) bagProxy->setList(field(reply, "list"));
}

void AttackMonsterProxy::takeGenerals(const Json& reply) {
    // "ginfo" is just the test; the general model gets the whole reply and picks out its own
    // fields.
    if (carries(reply, "ginfo") && jiangLingProxy) jiangLingProxy->setGenHpJyInfo(reply);
}

void AttackMonsterProxy::healPrompt(const Json& reply, const std::string& tag,
                                    const std::string& notification) {
    // Set before the notification, so that a listener reading result finds 2 and does not start a
    // battle.
    result = 2;
    stage::showAlert(
        {.msg = Lang::sprintf(L::liaoshang, asUint(reply, "lshf")), .kind = AlertKind::Question, .tag = tag});
    sendNotification(notification);
}

void AttackMonsterProxy::failNotice(const Json& reply) {
    result = 2;
    stage::showAlert({.msg = asText(reply, "message"), .tag = "fail"});
}

// ---- stage battles and replays ----

void AttackMonsterProxy::attack_MonsterHandler(const Json& reply) {
    // Cleared on every reply, replays included, so texts of an earlier fight cannot show up again
    // when this one has none.
    dhnr1.reset();
    dhnr2.reset();
    if (!replayMode()) {
        const double s = status(reply);
        // 1002 is a win too, with bbym marking that the reward did not fit; both codes go on to
        // the record and the rewards below.
        if (s == 0 || s == 1002) {
            result = 0;
            cs = asUint(reply, "cs");
            if (s == 1002) bbym = true;
        } else if (s == 1001) {
            result = 1;
        } else if (s == 68) {
            result = 2;
            // This case sends YP_BZ with the amount from "xyxhyp" as its body, in place of the
            // attack notification.
            sendNotification(GameFacade::YP_BZ, field(reply, "xyxhyp"));
            return;
        } else if (s == 888) {
            stage::showAlert({.msg = Lang::sprintf(L::qianggong, asUint(reply, "cgxyyp")),
                              .kind = AlertKind::Question,
                              .tag = "qianggong"});
            sendNotification(RSE::RECEIVE_ATTACK_MONSTER);
            return;
        } else if (s == 1048) {
            healPrompt(reply, "sdbx", RSE::RECEIVE_ATTACK_MONSTER);
            return;
        } else if (s == 1003) {
            result = 2;
            stage::showAlert({.msg = asText(reply, "message"), .tag = "cgcscz"});
            sendNotification(RSE::RECEIVE_ATTACK_MONSTER);
            return;
        } else {
            failNotice(reply);
            return;
        }
    }
    // Replays jump straight to here, so a stored record needs no status and result keeps the value
    // it had.
    updateData(reply);
    if (!replayMode()) {
        huoQuJingYan = asUint(reply, "hqjy");
        if (asNumber(reply, "cj") == 1) cj = 1;
        takeDrops(reply);
        takeGenerals(reply);
        if (carries(reply, "dhnr1")) {
            // The first text stands for the pair: both are read when "dhnr1" is there, and both
            // stay unset otherwise.
            dhnr1 = asText(reply, "dhnr1");
            dhnr2 = asText(reply, "dhnr2");
        }
    }
    sendNotification(RSE::RECEIVE_ATTACK_MONSTER);
}

void AttackMonsterProxy::attack_ZuociHandler(const Json& reply) {
    const double s = status(reply);
    if (s == 0) {
        result = 0;
    } else if (s == 1001) {
        result = 1;
    } else if (s == 1048) {
        healPrompt(reply, "sdbx", RSE::RECEIVE_ATTACK_MONSTER);
        return;
    } else {
        failNotice(reply);
        return;
    }
    // A seat-ladder reply nests the record under "request", while the status and the healing cost
    // are read from the outer level.
    const Json& record = field(reply, "request");
    updateData(record);
    huoQuJingYan = asUint(record, "hqjy");
    sendNotification(RSE::RECEIVE_ATTACK_MONSTER);
}

// ---- city fights ----

bool AttackMonsterProxy::cityFightStatus(const Json& reply, double lost, const std::string& notification) {
    // The losing code is a parameter because it differs: occupyCityHandler passes 1002, having
    // used 1001 for a city without a garrison, while the other two pass 1001.
    const double s = status(reply);
    if (s == 0 || s == 1004) {
        result = 0;
        if (s == 1004) bbym = true;
        return true;
    }
    if (s == lost) {
        result = 1;
        return true;
    }
    if (s == 1048)
        healPrompt(reply, "zdbx", notification);
    else
        failNotice(reply);
    return false;
}

void AttackMonsterProxy::occupyCityHandler(const Json& reply) {
    gid = asUint(reply, "gid");
    const double s = status(reply);
    if (s == 1001) {
        // The city had no garrison: taken without a battle.
        result = 3;
        if (userProxy) userProxy->setJunliang(asUint(reply, "jl"));
        // No record follows in this case, so the general's new location is written here directly.
        if (jiangLingProxy) jiangLingProxy->updateGenProperty(gid, "tuid", field(reply, "tuid"));
        sendNotification(RSE::RECEIVE_OCCUPY);
        return;
    }
    if (s == 1005) {
        result = 2;
        stage::showAlert({.msg = asText(reply, "message"), .kind = AlertKind::Question, .tag = "sjwd"});
        sendNotification(RSE::RECEIVE_OCCUPY);
        return;
    }
    // The codes special to this fight must be dealt with first, since the shared check would treat
    // 1001 and 1005 as failures and show a plain notice.
    if (!cityFightStatus(reply, 1002, RSE::RECEIVE_OCCUPY)) return;
    updateData(reply);
    takeGenerals(reply);
    takeDrops(reply);
    sendNotification(RSE::RECEIVE_OCCUPY);
}

void AttackMonsterProxy::ziJiuHandler(const Json& reply) {
    gid = asUint(reply, "gid");
    if (!cityFightStatus(reply, 1001, RSE::RECEIVE_ZI_JIU)) return;
    // Won outright: the city is the player's again (a win with a full bag is not).
    auto city = facade().retrieve<CityInfoProxy>();
    if (status(reply) == 0 && city && userProxy) city->occupyUId = static_cast<int32_t>(userProxy->playerId);
    updateData(reply);
    takeDrops(reply);
    takeGenerals(reply);
    sendNotification(RSE::RECEIVE_ZI_JIU);
}

void AttackMonsterProxy::jiuBRHandler(const Json& reply) {
    gid = asUint(reply, "gid");
    // Tested before the shared check, which would turn 1021 into a plain notice instead of this
    // question about the cost.
    if (status(reply) == 1021) {
        result = 2;
        stage::showAlert({.msg = Lang::sprintf(L::jiejiu, asUint(reply, "xyxhyp")),
                          .kind = AlertKind::Question,
                          .tag = "hypjj"});
        sendNotification(RSE::RECEIVE_JIU_BR);
        return;
    }
    if (!cityFightStatus(reply, 1001, RSE::RECEIVE_JIU_BR)) return;
    updateData(reply);
    hqjl = asUint(reply, "hqjl");
    takeGenerals(reply);
    takeDrops(reply);
    sendNotification(RSE::RECEIVE_JIU_BR);
}

// ---- the arena ----

void AttackMonsterProxy::daLeiTaiHandler(const Json& reply) {
    if (auto status = facade().retrieve<StatusProxy>()) status->setStatus(16, true);
    // Runs before the status is looked at, so refusals pass through it as well and reset the
    // outright header fields.
    updateData(reply);
    takeGenerals(reply);
    jcjf = asUint(reply, "jcjf");
    ewjf = asUint(reply, "ewjf");
    // A refusal may come without the points: the player's stay as they are.
    if (userProxy && carries(reply, "ltjf")) userProxy->ltjf = asInt(reply, "ltjf");
    // Must come before the message below, which reads the streak back from the player model.
    if (userProxy && carries(reply, "lscc")) userProxy->lscc = asInt(reply, "lscc");

    const double s = status(reply);
    if (s == 0 || s == 1001) {
        result = s == 0 ? 0 : 1;
        sendNotification(RSE::DA_LEI_TAT);
        return;
    }
    if (s != 1003) {
        failNotice(reply);
        return;
    }
    // The challenge is decided without a battle to play, so the points go into an alert beside the
    // server's message.
    result = 3;
    const int32_t streak = userProxy ? userProxy->lscc : 0;
    // With streak 3, jcjf 10 and ewjf 5 the longer text gets all three numbers; with ewjf 0 the
    // shorter one gets 3 and 10.
    const std::string line =
        ewjf != 0 ? Lang::sprintf(L::leitaiEw, streak, jcjf, ewjf) : Lang::sprintf(L::leitai, streak, jcjf);
    stage::showAlert({.msg = asText(reply, "message") + "\n" + line, .tag = "leitaiFail"});
    sendNotification(RSE::DA_LEI_TAT);
}
