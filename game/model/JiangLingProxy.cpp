/*
 * Keeps the player's roster of generals and turns server replies into changes of it. Commands
 * build a request and name a handler; the handler updates the records, then notifies the screens.
 * The records are shared pointers: workingGenerals holds the full roster, team members first,
 * while fightGenerals and restGenerals point to the same records split by czzt2. A full list goes
 * through rebuild, which reuses known records; smaller replies change single keys. Whatever
 * changes team membership or order must end in updateCzGenerals, or the three lists disagree.
 */
#include "model/JiangLingProxy.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// The server's order; an unreadable `px` sorts last.
double order(const Json& entry) {
    // NaN has to be replaced, since comparing with it would break the ordering std::stable_sort
    // requires.
    double px = rt::toNumber(field(entry, "px"));
    return std::isnan(px) ? std::numeric_limits<double>::infinity() : px;
}

void copyKeys(Json& onto, const Json& from) {
    // An overlay: keys missing from the source keep their old values in the target.
    for (const auto& [key, value] : from.items())
        onto[key] = value;
}

int32_t czzt(const Json& record) {
    return rt::toInt(field(record, "czzt"));
}

bool hasItem(const Json& record, const char* slot) {
    // A filled slot holds the item's record; any other value, such as an empty text or a number,
    // counts as no item.
    return field(record, slot).is_object();
}

// A request record with the caller's values of the keys named.
Json command(const char* option, const char* task, const Json& args,
             std::initializer_list<const char*> keys) {
    // Each named key is put in the request even if the caller left it out. Keys that must be
    // absent when not given are added by the commands themselves.
    Json request{{"option", option}, {"task", task}};
    for (const char* key : keys)
        request[key] = field(args, key);
    return request;
}

// The `wid` of the item given for a slot, 0 for none.
Json widOf(const Json& item) {
    if (!item.is_object()) return 0;
    return valueOr(item, "wid", 0);
}

} // namespace

JiangLingProxy::JiangLingProxy() : mvc::Proxy(NAME) {
    // A look-up may give null. send and takeBag try theirs again later, while the uses of the city
    // and user models here test for null.
    serverProxy = facade().retrieve<ServerConnectProxy>();
    cityProxy = facade().retrieve<CityInfoProxy>();
    userProxy = facade().retrieve<UserInfoProxy>();
    gameProxy = facade().retrieve<GameProxy>();
    bagProxy = facade().retrieve<BackageProxy>();
    registerHandler("receiveSetGeneralNumber", [this](const Json& r) { receiveSetGeneralNumber(r); });
    registerHandler("receiveQuickAddTroops", [this](const Json& r) { receiveQuickAddTroops(r); });
    registerHandler("receiveFireGeneral", [this](const Json& r) { receiveFireGeneral(r); });
    registerHandler("setCZHandler", [this](const Json& r) { setCZHandler(r); });
    registerHandler("cancelCZHandler", [this](const Json& r) { cancelCZHandler(r); });
    registerHandler("setZBHandler", [this](const Json& r) { setZBHandler(r); });
    registerHandler("getUpgradeSkillInfoHandler", [this](const Json& r) { getUpgradeSkillInfoHandler(r); });
    registerHandler("getSkillInfoHandler", [this](const Json& r) { getSkillInfoHandler(r); });
    registerHandler("sendForgetSkillHandler", [this](const Json& r) { sendForgetSkillHandler(r); });
    registerHandler("getUpgradeSkillHandler", [this](const Json& r) { getUpgradeSkillHandler(r); });
    registerHandler("getOneGeneralDataHandler", [this](const Json& r) { getOneGeneralDataHandler(r); });
    registerGarrisonHandlers();
    registerGrowthHandlers();
}

Json JiangLingProxy::cityGarrisonGid() const {
    return cityProxy ? Json(cityProxy->occupyGId) : Json();
}

Json JiangLingProxy::ownId() const {
    return userProxy ? Json(userProxy->playerId) : Json();
}

bool JiangLingProxy::inTeam(const Json& record) {
    // czzt2 alone decides between team and rest. czzt is a separate state, which may be 3 for a
    // general in either group.
    return rt::toNumber(field(record, "czzt2")) == 1;
}

// --- records ---------------------------------------------------------------------

void JiangLingProxy::deriveColorAndStar(Json& record, bool tavern) {
    // Whole numbers in 64 bits: no talent from outside can overflow the difference.
    int64_t n = rt::toInt(field(record, "tf"));
    if (!tavern) n -= rt::toInt(field(record, "llcs"));
    // Every five points make one colour, with stars 1 to 5 inside it. A tf of 13 with llcs 2
    // leaves 11: star 1, colour 1. With 10 left the remainder 0 becomes star 5 and the colour is
    // 0; without that step, 10 would fall into the next colour with no star.
    int64_t star = n % 5;
    if (star == 0) star = 5;
    record["star"] = star;
    record["color"] = (n - star) / 5 - 1;
}

void JiangLingProxy::updateGen(const Json& reply) {
    const Json& generals = field(reply, "generals");
    if (!generals.is_array()) return;
    // rebuild moves the values out of the list it is given, so a const reply has to be copied
    // first.
    Json list = generals; // the roster keeps records of its own
    rebuild(list);
}

// Spares the copy of the other overload. The reply's generals are emptied by it, so the caller
// must not read them afterwards. A reply without a list of generals leaves the roster alone.
void JiangLingProxy::updateGen(Json&& reply) {
    if (!reply.is_object()) return;
    auto generals = reply.find("generals");
    if (generals == reply.end() || !generals->is_array()) return;
    rebuild(*generals);
}

// The roster by id, the first record of an id winning, as getGenById finds it.
std::unordered_map<double, JiangLingProxy::General> JiangLingProxy::indexById() const {
    std::unordered_map<double, General> index;
    for (const auto& g : workingGenerals) {
        const Json& gid = field(*g, "gid");
        // emplace leaves an existing key alone, which keeps the first record. A general without an
        // id is not indexed, so rebuild makes a new record for it.
        if (!gid.is_null()) index.emplace(rt::toNumber(gid), g);
    }
    return index;
}

// Takes the records of the list (moved out of it) as the new roster, in `px` order.
void JiangLingProxy::rebuild(Json& generals) {
    // workingGenerals must not be cleared here: indexById still reads the old roster from it
    // further down.
    fightGenerals.clear();
    restGenerals.clear();
    std::vector<std::pair<double, Json*>> entries;
    entries.reserve(generals.size());
    // Pointers are sorted instead of whole records. They point into the list, which must therefore
    // not grow or be reordered until the loop below is done. Entries that are not objects are left
    // out, also from the count given to the city.
    for (auto& entry : generals)
        if (entry.is_object()) entries.emplace_back(order(entry), &entry);
    // Stability keeps the reply's order among equal px values and among those without a readable
    // one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (cityProxy) cityProxy->jlsl = rt::clampToInt(static_cast<double>(entries.size()));
    Json garrison = cityGarrisonGid();
    Json own = ownId();
    // One look-up per general: the roster would otherwise be searched for each.
    const auto known = indexById();
    for (auto& [px, at] : entries) {
        Json& entry = *at;
        // This refers into the entry, whose contents are moved away below, so later lines read the
        // id from the record instead.
        const Json& gid = field(entry, "gid");
        General record;
        if (!gid.is_null())
            if (auto it = known.find(rt::toNumber(gid)); it != known.end()) record = it->second;
        // A known general keeps its record object, so pointers held elsewhere, such as curCcGen,
        // stay in the roster and see the new values. Keys the reply lacks survive from before.
        // Generals no longer in the list drop out of the roster.
        if (record) {
            for (auto& [key, value] : entry.items())
                (*record)[key] = std::move(value);
        } else {
            record = std::make_shared<Json>(std::move(entry));
        }
        // Comes after the merge, so that a reply with just one of tf and llcs is combined with the
        // other value already kept.
        deriveColorAndStar(*record);
        // The player's own id in tuid is valid only for the general the city names as its
        // garrison; on others it is reset to 0.
        if (sameId(field(*record, "tuid"), own) && !sameId(garrison, field(*record, "gid")))
            (*record)["tuid"] = 0;
        (inTeam(*record) ? fightGenerals : restGenerals).push_back(record);
    }
    // The team comes first, and each group keeps the px order.
    workingGenerals = fightGenerals;
    workingGenerals.insert(workingGenerals.end(), restGenerals.begin(), restGenerals.end());
}

void JiangLingProxy::updateOneGen(Json record) {
    // The city keeps its own copy of its garrison's level, which has to follow here; this happens
    // even if the roster lacks the general.
    if (cityProxy && sameId(field(record, "gid"), cityGarrisonGid()))
        cityProxy->glevel = asText(record, "jb");
    // Works on the incoming record alone, before the merge, and the result overwrites the roster's
    // star and colour. The record must therefore carry tf and, where it applies, llcs itself.
    deriveColorAndStar(record);
    // A general not in the roster is ignored, not added.
    if (General target = getGenById(field(record, "gid"))) copyKeys(*target, record);
}

void JiangLingProxy::updateGenProperty(const Json& gid, const std::string& key, const Json& value) {
    // An unknown id changes nothing, and the caller is not told.
    if (General g = getGenById(gid)) (*g)[key] = value;
}

void JiangLingProxy::updateGenPropertys(const Json& gid, const std::vector<std::string>& keys,
                                        const Json& values) {
    General g = getGenById(gid);
    if (!g || !values.is_array()) return;
    // Keys and values are paired by position up to the shorter list: three keys with two values
    // set the first two.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        (*g)[keys[i]] = values[i];
}

void JiangLingProxy::setGenHpJyInfo(const Json& reply) {
    for (const Json& entry : records(reply, "ginfo")) {
        General g = getGenById(field(entry, "gid"));
        if (!g) continue;
        // Just these two keys are taken over, each only when it came; the rest of the entry is
        // ignored.
        if (carries(entry, "smz")) (*g)["smz"] = field(entry, "smz");
        if (carries(entry, "tuid")) (*g)["tuid"] = field(entry, "tuid");
    }
}

void JiangLingProxy::setZbToGen(const Json& item, const Json& gid) {
    // The item's st picks the slot: an st of 3 is stored as "zb3".
    if (General g = getGenById(gid)) (*g)["zb" + asText(item, "st")] = item;
}

// --- lookups ---------------------------------------------------------------------

JiangLingProxy::General JiangLingProxy::getGenById(const Json& gid) const {
    for (const auto& g : workingGenerals)
        if (sameId(field(*g, "gid"), gid)) return g;
    return nullptr;
}

int32_t JiangLingProxy::getGenIndexById(const Json& gid) const {
    // The index holds only until the roster is next reordered; -1 means no such general.
    for (size_t i = 0; i < workingGenerals.size(); ++i)
        if (sameId(field(*workingGenerals[i], "gid"), gid)) return static_cast<int32_t>(i);
    return -1;
}

JiangLingProxy::Generals JiangLingProxy::getSameNameGens(const Json& gid) const {
    Generals out;
    // Names are not compared: this returns everyone except the general with that id, and the whole
    // roster if the id is unknown.
    for (const auto& g : workingGenerals)
        if (!sameId(field(*g, "gid"), gid)) out.push_back(g);
    return out;
}

JiangLingProxy::Generals JiangLingProxy::occupyList() const {
    Generals out;
    for (const auto& g : workingGenerals)
        if (czzt(*g) < 3) out.push_back(g);
    return out;
}

JiangLingProxy::Generals JiangLingProxy::occupyZydList() const {
    Generals out;
    // A general has to be free in both states, and a scg of 1 rules it out as well.
    for (const auto& g : workingGenerals)
        if (czzt(*g) == 0 && rt::toNumber(field(*g, "czzt2")) == 0 && rt::toNumber(field(*g, "scg")) != 1)
            out.push_back(g);
    return out;
}

JiangLingProxy::Generals JiangLingProxy::getJcGens() const {
    Generals out;
    // Compares record pointers, not ids. This works across updates because rebuild keeps the
    // record object of a known general.
    for (const auto& g : workingGenerals)
        if (g != curCcGen && g != curJcGen) out.push_back(g);
    return out;
}

JiangLingProxy::Generals JiangLingProxy::getCcGens() const {
    Generals out;
    // One non-zero value among the four is enough; the break keeps a general with several from
    // being listed twice.
    for (const auto& g : getJcGens())
        for (const char* part : {"gjp", "fyp", "mjp", "tlp"})
            if (rt::toNumber(field(*g, part)) != 0) {
                out.push_back(g);
                break;
            }
    return out;
}

JiangLingProxy::Generals JiangLingProxy::getOccupyGenList() {
    Generals out;
    Json own = ownId();
    Json garrison = cityGarrisonGid();
    for (const auto& g : workingGenerals) {
        const Json& tuid = field(*g, "tuid");
        if (!rt::truthy(tuid) || rt::toNumber(tuid) == 0) continue;
        // The same correction as in rebuild, repeated because the city's garrison may have changed
        // since. It writes to the roster, so this look-up is not free of side effects.
        if (sameId(tuid, own) && !sameId(field(*g, "gid"), garrison)) {
            (*g)["tuid"] = 0;
            continue;
        }
        out.push_back(g);
    }
    return out;
}

// --- team order ------------------------------------------------------------------

void JiangLingProxy::changeIndex(const Json& gidA, const Json& gidB) {
    int32_t a = getGenIndexById(gidA);
    int32_t b = getGenIndexById(gidB);
    if (a < 0 || b < 0) return;
    // The swap does not change team membership, and regrouping restores the split. With A, B in
    // the team and C resting, swapping A and C gives C, B, A and then B, A, C.
    std::swap(workingGenerals[static_cast<size_t>(a)], workingGenerals[static_cast<size_t>(b)]);
    updateCzGenerals();
}

void JiangLingProxy::putToEnd(const Json& gid) {
    int32_t at = getGenIndexById(gid);
    if (at < 0) return;
    // Trades places with the last general instead of shifting the rest: moving B in A, B, C, D
    // gives A, D, C, B. The team and rest lists are not touched, so the caller regroups
    // afterwards.
    std::swap(workingGenerals[static_cast<size_t>(at)], workingGenerals.back());
}

void JiangLingProxy::updateCzGenerals() {
    // Splits by czzt2 without changing the order inside each group. Needed after a change of czzt2
    // or of the order, since teamOrder and the team size sent by setZB read fightGenerals.
    fightGenerals.clear();
    restGenerals.clear();
    for (const auto& g : workingGenerals)
        (inTeam(*g) ? fightGenerals : restGenerals).push_back(g);
    workingGenerals = fightGenerals;
    workingGenerals.insert(workingGenerals.end(), restGenerals.begin(), restGenerals.end());
}

std::string JiangLingProxy::teamOrder() const {
    std::string out;
    // Ids 12, 7 and 30 give "12,7,30"; an empty team gives an empty text.
    for (const auto& g : fightGenerals) {
        if (!out.empty()) out += ",";
        out += asText(*g, "gid");
    }
    return out;
}

// --- commands --------------------------------------------------------------------

void JiangLingProxy::send(Json request, const std::string& handler, bool generalsOverlay) {
    // The connection may not have existed at construction, so it is looked up again. If it is
    // still missing, the request is dropped and no reply follows.
    if (!serverProxy) serverProxy = facade().retrieve<ServerConnectProxy>();
    if (!serverProxy) return;
    serverProxy->sendServerCommand(std::move(request),
                                   {.proxyName = NAME,
                                    .handlerName = handler,
                                    .type = generalsOverlay ? LoadingKind::Generals : LoadingKind::Normal});
}

void JiangLingProxy::takeBag(const Json& reply) {
    // The list replaces the bag's contents, so a reply without one must not reach setList.
    if (!carries(reply, "list")) return;
    if (!bagProxy) bagProxy = facade().retrieve<BackageProxy>();
    if (bagProxy) bagProxy->setList(field(reply, "list"));
}

void JiangLingProxy::setGuideFlag(int flag) {
    if (auto status = facade().retrieve<StatusProxy>()) status->setStatus(flag, true);
}

void JiangLingProxy::sendSetGeneralNumber(const Json& args) {
    send({{"option", "city"}, {"task", "setGeneralOrder"}, {"generalId", valueOr(args, "generalId", "")}},
         "receiveSetGeneralNumber");
}

void JiangLingProxy::sendQuickAddTroops(const Json& args) {
    Json request{{"option", "city"}, {"task", "quickAddTroops"}};
    // With an id the request is for one general; without it the key is left out altogether.
    // receiveQuickAddTroops handles both shapes of reply.
    if (carries(args, "gid")) request["gid"] = field(args, "gid");
    send(std::move(request), "receiveQuickAddTroops");
}

void JiangLingProxy::sendFireGeneral(const Json& args) {
    send({{"option", "city"}, {"task", "fireGerneral"}, {"generalId", field(args, "gid")}},
         "receiveFireGeneral");
}

void JiangLingProxy::setCZ(const Json& gid) {
    send({{"option", "city"}, {"task", "szcz"}, {"gid", gid}}, "setCZHandler");
}

void JiangLingProxy::cancelCZ(const Json& gid) {
    send({{"option", "city"}, {"task", "qxszcz"}, {"gid", gid}}, "cancelCZHandler");
}

void JiangLingProxy::setZB(const Json& args) {
    // Kept because setZBHandler takes the general from here, not from the reply.
    cgid = field(args, "gid");
    // Counts the generals with all four slots filled, as the roster stands before this change is
    // answered.
    int32_t mz = 0;
    for (const auto& g : workingGenerals)
        if (hasItem(*g, "zb1") && hasItem(*g, "zb2") && hasItem(*g, "zb3") && hasItem(*g, "zb4")) ++mz;
    send({{"option", "city"},
          {"task", "wjzb"},
          {"gid", cgid},
          {"zb1", widOf(field(args, "zb1"))},
          {"zb2", widOf(field(args, "zb2"))},
          {"zb3", widOf(field(args, "zb3"))},
          {"zb4", widOf(field(args, "zb4"))},
          {"cz", fightGenerals.size()},
          {"mz", mz}},
         "setZBHandler");
}

void JiangLingProxy::getUpgradeSkillInfo(const Json& args) {
    send(command("city", "hqjnsjxx", args, {"gid", "jnid"}), "getUpgradeSkillInfoHandler");
}

void JiangLingProxy::getSkillInfo(const Json& args) {
    send(command("city", "ckjnxx", args, {"jndj", "jnid"}), "getSkillInfoHandler");
}

void JiangLingProxy::sendForgetSkill(const Json& args) {
    send(command("tools", "dkj", args, {"gid", "jnbh"}), "sendForgetSkillHandler");
}

void JiangLingProxy::getUpgradeSkill(const Json& args) {
    Json request = command("tools", "jns", args, {"gid"});
    if (carries(args, "djid")) request["djid"] = field(args, "djid");
    // An amount of 0 is treated like a missing one and not sent.
    if (carries(args, "hyb") && rt::toNumber(field(args, "hyb")) != 0) request["hyb"] = field(args, "hyb");
    if (carries(args, "jnid")) request["jnid"] = field(args, "jnid");
    send(std::move(request), "getUpgradeSkillHandler", true);
}

void JiangLingProxy::getOneGeneralData(const Json& args) {
    Json request{{"option", "city"}, {"task", "hqdgwj"}};
    // A gid of 0 counts as not given and is left out, while tuid is sent in either case.
    if (carries(args, "gid") && rt::toNumber(field(args, "gid")) != 0) request["gid"] = field(args, "gid");
    request["tuid"] = field(args, "tuid");
    send(std::move(request), "getOneGeneralDataHandler");
}

// --- reply handlers --------------------------------------------------------------

void JiangLingProxy::receiveSetGeneralNumber(const Json& reply) {
    // The status is not checked here. Values that did not come stay as they are, and the guide
    // flag and the notification follow in any case.
    if (userProxy && carries(reply, "yb")) userProxy->yb = asUint(reply, "yb");
    updateGen(reply);
    setGuideFlag(13);
    sendNotification(ReceiveServerEvent::RECEIVE_SET_GENERAL_NUMBER);
}

void JiangLingProxy::receiveQuickAddTroops(const Json& reply) {
    // A reply with a gid is about that one general; otherwise its ginfo list covers several.
    if (carries(reply, "gid")) {
        if (General g = getGenById(field(reply, "gid")); g && carries(reply, "smz"))
            (*g)["smz"] = field(reply, "smz");
    } else {
        setGenHpJyInfo(reply);
    }
    sendNotification(ReceiveServerEvent::RECEIVE_QUICK_ADD_TROOPS, Json(field(reply, "status")));
}

void JiangLingProxy::receiveFireGeneral(const Json& reply) {
    // A refusal stops here, so bag, roster and screens stay as they were.
    if (status(reply) != 0) return stage::showRefusal(reply);
    takeBag(reply);
    updateGen(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_FIRE_GENERAL,
                     Json{{"haveZb", field(reply, "haveZb")}, {"msg", field(reply, "message")}});
}

void JiangLingProxy::setCZHandler(const Json& reply) {
    double code = status(reply);
    if (code == 0) {
        if (General g = getGenById(field(reply, "gid"))) {
            // A czzt of 3 is kept, and joining the team then shows in czzt2 alone. Other values
            // become 1.
            if (czzt(*g) != 3) (*g)["czzt"] = 1;
            (*g)["czzt2"] = 1;
        }
        updateCzGenerals();
    } else if (code == 1021) {
        // With this code the server sends the current czzt of the generals listed. czzt2 does not
        // change, so the lists need no regrouping.
        for (const Json& entry : records(reply, "czzt"))
            if (General g = getGenById(field(entry, "gid"))) (*g)["czzt"] = field(entry, "zt");
    }
    sendNotification(ReceiveServerEvent::RECEIVE_JLCZ, reply);
}

void JiangLingProxy::cancelCZHandler(const Json& reply) {
    if (status(reply) != 0) return;
    const Json& gid = field(reply, "gid");
    // Has to come before the regrouping, which then leaves the general last among those resting.
    // With A, B, C in the team and D resting, cancelling A gives D, B, C, A, and then team B, C
    // and rest D, A.
    putToEnd(gid);
    if (General g = getGenById(gid)) {
        if (czzt(*g) != 3) (*g)["czzt"] = 0;
        (*g)["czzt2"] = 0;
    }
    updateCzGenerals();
    sendNotification(ReceiveServerEvent::RECEIVE_QX_JLCZ, reply);
}

void JiangLingProxy::setZBHandler(const Json& reply) {
    // Taken before the status is tested, so a refusal that carries a list still refreshes the bag.
    takeBag(reply);
    if (status(reply) != 0) {
        sendNotification(ReceiveServerEvent::RECEIVE_JL_ZB_REFUSED, reply);
        return;
    }
    // A life the reply does not carry stays as it was.
    if (General g = getGenById(cgid)) {
        if (carries(reply, "hp")) (*g)["smz"] = field(reply, "hp");
        if (carries(reply, "hpmax")) (*g)["smsx"] = field(reply, "hpmax");
    }
    sendNotification(ReceiveServerEvent::RECEIVE_JL_ZB, reply);
    setGuideFlag(10);
}

void JiangLingProxy::getUpgradeSkillInfoHandler(const Json& reply) {
    if (status(reply) == 0) sendNotification(ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL_INFO, reply);
}

void JiangLingProxy::getSkillInfoHandler(const Json& reply) {
    if (status(reply) == 0) sendNotification(ReceiveServerEvent::RECEIVE_GET_SKILL_INFO, reply);
}

void JiangLingProxy::setSkillSlots(Json& record, const Json& reply, const char* nameKey) {
    for (const char* k : {"1", "2"}) {
        std::string slot(k);
        // An empty or missing jniid blanks the slot. The reply must therefore describe both slots,
        // or the one left out is wiped from the record.
        if (!asText(reply, ("jniid" + slot).c_str()).empty()) {
            for (const char* key : {"jniid", "jnid", "jndj"})
                record[key + slot] = field(reply, key + slot);
            // Replies name the skill under different keys, "jnmc" when forgetting and "mc" when
            // upgrading; the record stores it as "jnmc" either way.
            record["jnmc" + slot] = field(reply, nameKey + slot);
        } else {
            for (const char* key : {"jniid", "jnid", "jndj", "jnmc"})
                record[key + slot] = "";
        }
    }
}

void JiangLingProxy::sendForgetSkillHandler(const Json& reply) {
    if (status(reply) != 0)
        stage::showRefusal(reply);
    else if (General g = getGenById(field(reply, "gid")))
        setSkillSlots(*g, reply, "jnmc");
    // Runs after a refusal too, and the screen gets the full reply in both cases.
    takeBag(reply);
    sendNotification(ReceiveServerEvent::RECEIVE_SEND_FORGET_SKILL, reply);
}

void JiangLingProxy::getUpgradeSkillHandler(const Json& reply) {
    // Balances and bag are taken whatever the status; only the skill slots wait for a success.
    if (userProxy && carries(reply, "yb")) userProxy->yb = asUint(reply, "yb");
    if (userProxy && carries(reply, "tq")) userProxy->tq = asUint(reply, "tq");
    takeBag(reply);
    if (status(reply) == 0)
        if (General g = getGenById(field(reply, "gid"))) setSkillSlots(*g, reply, "mc");
    sendNotification(ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL, reply);
}

Json JiangLingProxy::withColours(const Json& reply) {
    // The reply is const, so star and colour are written into a copy. After a refusal the copy
    // goes out unchanged.
    Json out = reply;
    if (status(reply) == 0 && field(reply, "generals").is_array())
        for (Json& entry : out["generals"])
            if (entry.is_object()) deriveColorAndStar(entry);
    return out;
}

void JiangLingProxy::getOneGeneralDataHandler(const Json& reply) {
    // The general goes to the listeners only; nothing is merged into the roster.
    sendNotification(ReceiveServerEvent::GET_ONE_GENERAL_DATA, withColours(reply));
}
