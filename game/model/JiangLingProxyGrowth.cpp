// The generals model's growth commands: the tavern (own or a friend's), cultivation
// and its saved roll, the inheritance ratio and inheritance, and fusion. They keep
// the generals, the player record, the bag and the inheritance settings in step
// with the replies.
#include <algorithm>
#include <cmath>

#include "event/ReceiveServerEvent.h"
#include "lang/model/JiangLingProxyLang.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/JiangLingPeiYangMediator.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// Each attribute with the key of its cultivated part.
struct Part {
    // The attribute's value already includes its cultivated part, so the value without cultivation
    // is attribute minus part. Code that changes one of the two must change the other.
    const char* attribute;
    const char* part;
};
// Both tables hold the same four pairs. Each pair is worked out on its own, so the differing order
// does not affect the numbers.
constexpr Part SAVE_ORDER[] = {{"gj", "gjp"}, {"fy", "fyp"}, {"tl", "tlp"}, {"mj", "mjp"}};
constexpr Part INHERIT_ORDER[] = {{"gj", "gjp"}, {"tl", "tlp"}, {"mj", "mjp"}, {"fy", "fyp"}};

// A missing `tuid` and a `tuid` of 0 both mean the player's own tavern.
bool friendsTavern(const Json& args) {
    return carries(args, "tuid") && rt::toNumber(field(args, "tuid")) != 0;
}

// The source's whole part goes; the heir keeps the larger of its own part and the
// source's part at the ratio.
void inherit(Json& source, Json& heir, double ratio) {
    // A NaN ratio would pass through floor and max and be written into the heir's attributes. As 0
    // it lets the heir keep its own part, though the source still loses its part.
    if (std::isnan(ratio)) ratio = 0;
    for (const auto& [a, ap] : INHERIT_ORDER) {
        double heirPart = asNumber(heir, ap);
        // Rounded down to a whole number. Source `gj` 300 with part 50 at ratio 70 offers 35. An
        // heir with `gj` 200 and part 20 ends at 200 - 20 + 35 = 215 with part 35, and the source
        // ends at 250 with part 0.
        double taken = std::floor(asNumber(source, ap) * ratio / 100);
        double kept = std::max(taken, heirPart);
        // The heir's old part comes off before the kept one goes on; otherwise cultivation would
        // be counted twice.
        heir[a] = asNumber(heir, a) - heirPart + kept;
        heir[ap] = kept;
        // The part has to be subtracted before the next line sets it to 0.
        source[a] = asNumber(source, a) - asNumber(source, ap);
        source[ap] = 0;
    }
}

} // namespace

// As with the garrison handlers, these names must equal those given to send(). Both ratio upgrades
// share receiveUpgradeJiChengBili.
void JiangLingProxy::registerGrowthHandlers() {
    registerHandler("receiveGetHireGeneralInfo", [this](const Json& r) { receiveGetHireGeneralInfo(r); });
    registerHandler("receiveRecruitGeneral", [this](const Json& r) { receiveRecruitGeneral(r); });
    registerHandler("receiveQuickUpdateHireGeneral",
                    [this](const Json& r) { receiveQuickUpdateHireGeneral(r); });
    registerHandler("receivePeiYang", [this](const Json& r) { receivePeiYang(r); });
    registerHandler("receiveSavePeiYang", [this](const Json& r) { receiveSavePeiYang(r); });
    registerHandler("receiveUpgradeJiChengBili", [this](const Json& r) { receiveUpgradeJiChengBili(r); });
    registerHandler("receiveJiCheng", [this](const Json& r) { receiveJiCheng(r); });
    registerHandler("getHcInfoHandler", [this](const Json& r) { getHcInfoHandler(r); });
    registerHandler("sendHcHandler", [this](const Json& r) { sendHcHandler(r); });
}

// --- senders ---------------------------------------------------------------------

void JiangLingProxy::sendGetHireGeneralInfo(const Json& args) {
    Json request{{"option", "city"}, {"task", "getHireGeneralInfo"}};
    // Only a friend's tavern adds `tuid` and `gx`; the request for the own tavern carries neither.
    if (friendsTavern(args)) {
        request["tuid"] = field(args, "tuid");
        request["gx"] = field(args, "gx");
    }
    send(std::move(request), "receiveGetHireGeneralInfo");
}

void JiangLingProxy::sendRecruitGeneral(const Json& args) {
    // Kept for receiveRecruitGeneral, which uses it to find the hired general in the tavern list.
    recGid = field(args, "gid");
    // The two routes differ in option and task and also in the id's key: `gid` at a friend's
    // tavern, `generalId` at the own one. The same handler serves both.
    if (friendsTavern(args))
        send({{"option", "social"}, {"task", "jgtj"}, {"tuid", field(args, "tuid")}, {"gid", recGid}},
             "receiveRecruitGeneral");
    else
        send({{"option", "city"}, {"task", "hireGeneral"}, {"generalId", recGid}}, "receiveRecruitGeneral");
}

void JiangLingProxy::sendQuickUpdateHireGeneral(int32_t type, const Json& djid) {
    Json request{{"option", "city"}, {"task", "quickUpdateHireGeneral"}, {"type", type}};
    // Type 0 sends no `djid`. For other types a caller that gives none sends the default -1.
    if (type != 0) request["djid"] = djid;
    send(std::move(request), "receiveQuickUpdateHireGeneral");
}

// Asks for a roll only. The general's attributes stay unchanged until sendSavePeiYang succeeds.
void JiangLingProxy::sendPeiYang(const Json& args) {
    send({{"option", "city"}, {"task", "pywj"}, {"gid", field(args, "gid")}, {"type", field(args, "type")}},
         "receivePeiYang");
}

// Sends just the general's id; the values to store come back in the reply.
void JiangLingProxy::sendSavePeiYang(const Json& args) {
    send({{"option", "city"}, {"task", "bcpy"}, {"gid", field(args, "gid")}}, "receiveSavePeiYang");
}

// Differs from sendUpgradeJiChengBiliAll only in `yjjc`, 0 here and 1 there.
void JiangLingProxy::sendUpgradeJiChengBili() {
    send({{"option", "city"}, {"task", "tsjcbl"}, {"yjjc", 0}}, "receiveUpgradeJiChengBili");
}

void JiangLingProxy::sendUpgradeJiChengBiliAll() {
    send({{"option", "city"}, {"task", "tsjcbl"}, {"yjjc", 1}}, "receiveUpgradeJiChengBili");
}

// `ccgid` is the source, which loses its cultivated parts, and `jcgid` the heir. The reply handler
// works on curCcGen and curJcGen, so these must be the same two generals as in the arguments.
void JiangLingProxy::sendJiCheng(const Json& args) {
    send({{"option", "city"},
          {"task", "wjjc"},
          {"ccgid", field(args, "ccgid")},
          {"jcgid", field(args, "jcgid")}},
         "receiveJiCheng");
}

void JiangLingProxy::getHcInfo(const Json& args) {
    send({{"option", "city"}, {"task", "wjhcxx"}, {"gid", field(args, "gid")}}, "getHcInfoHandler");
}

// `hyb` is reduced to exactly 1 or 0, so a missing or different value is sent as 0. The final true
// asks for the generals' overlay.
void JiangLingProxy::sendHc(const Json& args) {
    send({{"option", "city"},
          {"task", "wjhc"},
          {"mid", field(args, "mid")},
          {"sid", field(args, "sid")},
          {"hyb", rt::toNumber(field(args, "hyb")) == 1 ? 1 : 0}},
         "sendHcHandler", true);
}

// --- shared steps ----------------------------------------------------------------

void JiangLingProxy::takeHirable(const Json& reply) {
    // The list is rebuilt with new records each time, so a pointer kept from an earlier list no
    // longer belongs to the tavern on view.
    worklessGenerals.clear();
    for (const Json& entry : records(reply, "hirableGeneral")) {
        auto record = std::make_shared<Json>(entry);
        deriveColorAndStar(*record, true);
        worklessGenerals.push_back(std::move(record));
    }
    nextUpdate = asInt(reply, "nextUpdate");
    bhsj = asInt(reply, "tjbhsj");
}

// A prosperity of 0 says nothing about the tavern on view.
void JiangLingProxy::takeProsperity(const Json& reply) {
    if (userProxy && carries(reply, "frd") && asNumber(reply, "frd") != 0)
        userProxy->frd = asInt(reply, "frd");
}

void JiangLingProxy::takeRatio(const Json& reply) {
    // Fetched on first use and then kept. Without a GameProxy the ratio in the reply is dropped.
    if (!gameProxy) gameProxy = facade().retrieve<GameProxy>();
    if (!gameProxy) return;
    gameProxy->jcbl = asNumber(reply, "jcbl");
    gameProxy->jcblyb = asNumber(reply, "xcyb");
    gameProxy->yjblyb = asNumber(reply, "yjyb");
}

// --- handlers --------------------------------------------------------------------

void JiangLingProxy::receiveGetHireGeneralInfo(const Json& reply) {
    if (status(reply) == 0) {
        takeProsperity(reply);
        takeHirable(reply);
    } else {
        // A failed request empties the list and zeroes both timers, so the generals of a tavern
        // viewed before do not linger. The notification follows in either case.
        worklessGenerals.clear();
        nextUpdate = 0;
        bhsj = 0;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_GET_HIRE_GENERAL_INFO, reply);
}

void JiangLingProxy::receiveRecruitGeneral(const Json& reply) {
    // A refused hire leaves the tavern and the roster as they were: the tavern only
    // shows the server's words.
    if (status(reply) != 0) {
        sendNotification(ReceiveServerEvent::RECEIVE_RECRUIT_GENERAL, reply);
        return;
    }
    // A reply without `tq` leaves the player's amount as it was.
    if (userProxy && carries(reply, "tq")) userProxy->tq = asUint(reply, "tq");
    // The reply is const here, so updateGen copies the records and the listeners still get the
    // reply whole at the end.
    updateGen(reply);
    // Ids are compared as numbers, and a null recGid matches nothing.
    auto hired = std::find_if(worklessGenerals.begin(), worklessGenerals.end(), [this](const General& g) {
        return !recGid.is_null() && rt::toNumber(field(*g, "gid")) == rt::toNumber(recGid);
    });
    // The hired general may already be gone from the list, for instance after a refresh; erasing
    // end() would be undefined behaviour.
    if (hired != worklessGenerals.end()) worklessGenerals.erase(hired);
    nextUpdate = asInt(reply, "nextUpdate");
    bhsj = asInt(reply, "tjbhsj");
    setGuideFlag(12);
    sendNotification(ReceiveServerEvent::RECEIVE_RECRUIT_GENERAL, reply);
}

void JiangLingProxy::receiveQuickUpdateHireGeneral(const Json& reply) {
    double code = status(reply);
    // Code 1021 goes to the listeners with the tavern list unchanged. Other failures end here
    // without a notification.
    if (code == 1021) {
        sendNotification(ReceiveServerEvent::RECEIVE_QUICK_UPDATE_HIRE_GENERAL, reply);
        return;
    }
    if (code != 0) return;
    double type = asNumber(reply, "type");
    // The bag is read only for refresh types 1 and 2, going by the type in the reply rather than
    // the one requested.
    if (type == 1 || type == 2) takeBag(reply);
    takeProsperity(reply);
    takeHirable(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_QUICK_UPDATE_HIRE_GENERAL, reply);
    setGuideFlag(11);
}

void JiangLingProxy::receivePeiYang(const Json& reply) {
    if (status(reply) != 0) return;
    takeBag(reply);
    // The whole reply is kept as the pending roll. It stays until it is saved or an inheritance
    // touches the same general.
    pydata = reply;
    sendNotification(ReceiveServerEvent::RECEIVE_PEIYANG, reply);
}

void JiangLingProxy::receiveSavePeiYang(const Json& reply) {
    if (status(reply) != 0) return;
    // The pending roll is used up by the save, even when no general is selected below.
    pydata = Json::object();
    // The record is shared, so a change made here is seen wherever the same general is held, the
    // roster included.
    if (curPeiYangGen) {
        Json& g = *curPeiYangGen;
        for (const auto& [a, ap] : SAVE_ORDER) {
            double rolled = asNumber(reply, a);
            // The new roll replaces the old part instead of adding to it: `gj` 120 with part 20
            // and a roll of 35 becomes 120 - 20 + 35 = 135. The old part must be read before the
            // next line overwrites it.
            g[a] = asNumber(g, a) - asNumber(g, ap) + rolled;
            g[ap] = rolled;
        }
    }
    sendNotification(ReceiveServerEvent::RECEIVE_SAVE_PEIYANG, reply);
}

void JiangLingProxy::receiveUpgradeJiChengBili(const Json& reply) {
    if (status(reply) != 0) return;
    takeRatio(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_UPGRADE_JICHENG_BILI, reply);
}

void JiangLingProxy::receiveJiCheng(const Json& reply) {
    if (status(reply) != 0) return;
    takeBag(reply);
    // Fetched before takeRatio because the old ratio is needed first; without a GameProxy the
    // ratio counts as 0. The parts move only between two different records, since inheriting from
    // itself would leave a general's part at 0.
    if (!gameProxy) gameProxy = facade().retrieve<GameProxy>();
    // The parts move at the ratio that stood before this reply.
    if (curCcGen && curJcGen && curCcGen != curJcGen)
        inherit(*curCcGen, *curJcGen, gameProxy ? gameProxy->jcbl : 0);
    takeRatio(reply);
    // If the general under cultivation was source or heir, its parts have just changed, so the
    // pending roll is dropped.
    if (curPeiYangGen && (curPeiYangGen == curCcGen || curPeiYangGen == curJcGen)) {
        pydata = Json::object();
        JiangLingPeiYangMediator::st = 2;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_JICHENG, reply);
}

void JiangLingProxy::getHcInfoHandler(const Json& reply) {
    if (status(reply) == 0) sendNotification(ReceiveServerEvent::RECEIVE_GET_JLHC_INFO, reply);
}

void JiangLingProxy::sendHcHandler(const Json& reply) {
    // Balances and bag are taken before the status is looked at, so a refused fusion also brings
    // them up to date.
    if (userProxy && carries(reply, "yb")) userProxy->yb = asUint(reply, "yb");
    if (userProxy && carries(reply, "tq")) userProxy->tq = asUint(reply, "tq");
    takeBag(reply);
    double code = status(reply);
    // Code 2200 is handled exactly like success: both rebuild the roster from the reply.
    if (code == 0 || code == 2200) {
        // Must come before the lookup below, because curIndex is a position in the rebuilt roster.
        updateGen(reply);
        // The main general stays selected; one missing from the roster moves nothing.
        if (int32_t at = getGenIndexById(field(reply, "gid")); at >= 0) curIndex = at;
        setGuideFlag(18);
        sendNotification(ReceiveServerEvent::RECEIVE_JLHC_OK, reply);
    } else if (code == 1030) {
        // Code 1030 shows the client's own text, not the server's message. Other failures show
        // nothing here.
        stage::showAlert({.msg = JiangLingProxyLang::hcbbym});
    }
}
