/*
 * Keeps the player's bag in step with the server: commands go out as JSON requests naming a
 * handler, and the reply comes back to that handler, which replaces the bag and notifies the
 * screens. Records in a reply may be partial, so setList completes them from baseData, the values
 * shared by a kind, before they become list_. Enhance and forge information is cached in qhCache
 * by icon and level; tempKey names the entry an answer is filed under and sentKey_ the entry an
 * enhance or forge makes stale. Both keys must be set before their request is sent. Queries read
 * list_ and return copies.
 */
#include "model/BackageProxy.h"

#include <algorithm>
#include <limits>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/BackageProxyLang.h"
#include "model/ChuangGuanProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/ServerConnectProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// Ids and kinds compare as numbers; a missing one matches nothing.
bool isType(const Json& item, const Json& lx, const Json& st) {
    return sameId(field(item, "lx"), lx) && sameId(field(item, "st"), st);
}

// Counts add up in doubles and are held at the int range.
int32_t sumOf(double sum) {
    return rt::clampToInt(sum);
}

} // namespace

// The names registered here must match the handler names passed to send, because a reply finds its
// handler by that text. Either proxy may be absent at this point: send looks the server proxy up
// again, while the reply handlers test userProxy before each use.
BackageProxy::BackageProxy() : mvc::Proxy(NAME) {
    userProxy = facade().retrieve<UserInfoProxy>();
    serverProxy = facade().retrieve<ServerConnectProxy>();
    registerHandler("getBackageListHandler", [this](const Json& r) { getBackageListHandler(r); });
    registerHandler("kuoRongHandler", [this](const Json& r) { kuoRongHandler(r); });
    registerHandler("useToolHandler", [this](const Json& r) { useToolHandler(r); });
    registerHandler("soldToolHandler", [this](const Json& r) { soldToolHandler(r); });
    registerHandler("combineToolsHandler", [this](const Json& r) { combineToolsHandler(r); });
    registerHandler("getQHinfoHandler", [this](const Json& r) { getQHinfoHandler(r); });
    registerHandler("qingHuaZBHandler", [this](const Json& r) { qingHuaZBHandler(r); });
    registerHandler("getDZinfoHandler", [this](const Json& r) { getDZinfoHandler(r); });
    registerHandler("duanZhaoZBHandler", [this](const Json& r) { duanZhaoZBHandler(r); });
    registerHandler("buqiCailiaoHandler", [this](const Json& r) { buqiCailiaoHandler(r); });
}

// Quality 3 reads colorArr[2], 0x0286FD. The range test must come before the subtraction, since 0
// would otherwise turn into a huge index.
uint32_t BackageProxy::nameColour(const Json& xyd) {
    int32_t q = rt::clampToInt(rt::toNumber(xyd));
    if (q < 1 || q > static_cast<int32_t>(colorArr.size())) return 0x000000;
    return colorArr[static_cast<size_t>(q - 1)];
}

void BackageProxy::addBaseData(const Json& records) {
    if (!records.is_array()) return;
    for (const auto& record : records)
        addBaseRecord(record);
}

// The first record seen of a kind becomes its template; later ones do not change it. Fields set to
// null in the template are those that differ from entry to entry, and setList skips them.
void BackageProxy::addBaseRecord(const Json& record) {
    if (!record.is_object()) return;
    std::string kind = rt::toText(field(record, "djid"));
    // field yields null for a kind not cached yet, and an empty entry counts as not cached, so
    // both go on to be filled.
    const Json& cached = field(baseData, kind.c_str());
    if (!cached.is_null() && !cached.empty()) return;
    Json base = record;
    for (const char* key : {"wid", "djid", "qhcs", "num"})
        base[key] = nullptr;
    // A non-zero attribute belongs to the single piece and is blanked. A zero stays in the
    // template and is handed to the kind's other records.
    for (const char* key : {"gj", "fy", "tl", "mj"})
        if (rt::toNumber(field(base, key)) != 0) base[key] = nullptr;
    baseData[kind] = std::move(base);
}

// The records are completed where they lie and become the bag.
void BackageProxy::setList(Json records) {
    // Kinds are cached first so that a full record can complete shorter ones in the same list: if
    // the first entry of kind 7 carries a name and the second has just its own ids and count, the
    // second gets the name too. Cached values that are not null overwrite the record's own.
    if (!records.is_array()) return;
    addBaseData(records);
    for (auto& item : records) {
        // An entry that is no object is left uncompleted but stays in the bag, so it still counts
        // as a used cell.
        if (!item.is_object()) continue;
        const Json& base = field(baseData, rt::toText(field(item, "djid")).c_str());
        if (base.is_object())
            for (const auto& [key, value] : base.items())
                if (!value.is_null()) item[key] = value;
    }
    list_ = std::move(records);
}

// Equipment is kind `lx` 4, with the slot as its `st`.
Json BackageProxy::getEquipmentByType(const Json& slot) const {
    return getToolsByType(4, slot);
}

// The matches are copied, so changing the result does not change the bag.
Json BackageProxy::getToolsByType(const Json& lx, const Json& st) const {
    Json out = Json::array();
    for (const Json& item : list_)
        if (isType(item, lx, st)) out.push_back(item);
    return out;
}

Json BackageProxy::getWJKList() const {
    static const std::array<int, 8> cards{1, 16, 17, 18, 119, 120, 121, 122};
    Json out = Json::array();
    for (const Json& item : list_) {
        if (rt::toNumber(field(item, "lx")) != 1) continue;
        double st = rt::toNumber(field(item, "st"));
        // The subtype is compared as a double against whole numbers, so a fractional value such as
        // 16.5 matches no card.
        if (std::find(cards.begin(), cards.end(), st) != cards.end()) out.push_back(item);
    }
    return out;
}

// Stacks are added together: two entries with `num` 30 and 12 give 42. No match gives 0.
int32_t BackageProxy::getNumByType(double lx, double st) const {
    double sum = 0;
    for (const Json& item : list_)
        if (isType(item, lx, st)) sum += rt::toNumber(field(item, "num"));
    return sumOf(sum);
}

int32_t BackageProxy::getNumByDJID(const Json& djid) const {
    double sum = 0;
    for (const Json& item : list_)
        if (sameId(field(item, "djid"), djid)) sum += rt::toNumber(field(item, "num"));
    return sumOf(sum);
}

// The first match is returned, as a copy; modifyAmountById searches from the other end.
Json BackageProxy::getDataByGridId(const Json& wid) const {
    for (const Json& item : list_)
        if (sameId(field(item, "wid"), wid)) return item;
    return nullptr;
}

std::string BackageProxy::getEquipmentProperty(const Json& record) {
    // Attack, defence, stamina, agility: the slots 3, 2, 1 and 4.
    for (size_t slot : {3u, 2u, 1u, 4u}) {
        const auto& attribute = GameProxy::zbsx[slot];
        const Json& value = field(record, attribute.sxm);
        // The search stops at the first non-zero value, so a piece with both attack and defence
        // shows its attack.
        if (rt::toNumber(value) != 0) return attribute.sx + rt::toText(value);
    }
    return {};
}

int32_t BackageProxy::getCombineStatus(const Json& record) const {
    // Three positions held 2, 1 and 4 times make one complete set, and a position with no entry
    // makes it 0. The negated comparison below also turns away a NaN, and the bound by the bag's
    // size keeps the cast and the loop small.
    double spsl = rt::toNumber(field(record, "spsl"));
    // A set of more positions than the bag has entries cannot be complete.
    if (!(spsl >= 1) || spsl > static_cast<double>(list_.size())) return 0;
    const Json& lx = field(record, "lx");
    const Json& st = field(record, "st");
    // Infinity lets the first position set the minimum. Since `spsl` is at least 1 here, the loop
    // runs and infinity does not reach the result.
    double least = std::numeric_limits<double>::infinity();
    for (int32_t position = 1; position <= static_cast<int32_t>(spsl); ++position) {
        double sum = 0;
        for (const Json& item : list_)
            if (isType(item, lx, st) && rt::toNumber(field(item, "spbw")) == position)
                sum += rt::toNumber(field(item, "num"));
        least = std::min(least, sum);
    }
    return sumOf(least);
}

bool BackageProxy::modifyAmountById(const Json& wid, int32_t delta, const Json& record) {
    // The 64-bit count keeps delta + n from overflowing. With gs 100 and 100 entries, a delta of 1
    // gives 101 and is refused.
    auto n = static_cast<int64_t>(list_.size());
    if (delta > 0) {
        if (delta + n > gs) return false;
        double kind = rt::toNumber(field(record, "djid"));
        // The record goes before the first entry whose kind is equal or higher: kind 5 put into 3,
        // 5, 9 lands ahead of the old 5. This keeps the order provided the bag was already sorted
        // by `djid`.
        auto at = std::find_if(list_.begin(), list_.end(),
                               [&](const Json& item) { return rt::toNumber(field(item, "djid")) >= kind; });
        list_.insert(at, record);
        return true;
    }
    // Walks backwards to reach the last match. The whole entry goes, whatever its `num`, and the
    // function returns at once because erase invalidates the iterator.
    for (auto it = list_.end(); it != list_.begin();) {
        --it;
        if (sameId(field(*it, "wid"), wid)) {
            list_.erase(it);
            return true;
        }
    }
    return false;
}

// --- commands ----------------------------------------------------------------------

void BackageProxy::send(Json request, const std::string& handler) {
    // Retries the lookup in case the server proxy was not registered when this one was built. If
    // there is still none, the command is dropped and no reply handler runs.
    if (!serverProxy) serverProxy = facade().retrieve<ServerConnectProxy>();
    if (serverProxy)
        serverProxy->sendServerCommand(std::move(request), {.proxyName = NAME, .handlerName = handler});
}

void BackageProxy::alert(const std::string& msg) {
    stage::showAlert({.msg = msg});
}

void BackageProxy::getBackageList() {
    send({{"option", "tools"}, {"task", "bglb"}}, "getBackageListHandler");
}

void BackageProxy::kuoRong(int32_t type) {
    send({{"option", "tools"}, {"task", "bgkr"}, {"type", type}}, "kuoRongHandler");
}

void BackageProxy::useTool(const Json& wid, int32_t all) {
    Json request{{"option", "tools"}, {"task", "sydj"}, {"djid", wid}};
    // The `all` field is left out altogether unless the caller passes 1.
    if (all == 1) request["all"] = 1;
    send(std::move(request), "useToolHandler");
}

void BackageProxy::soldTool(const Json& wid, const Json& count) {
    send({{"option", "tools"}, {"task", "csdj"}, {"djid", wid}, {"djsl", count}}, "soldToolHandler");
}

void BackageProxy::combineTools(const Json& wid, int32_t all) {
    Json request{{"option", "tools"}, {"task", "djhc"}, {"djid", wid}};
    if (all == 1) request["all"] = 1;
    send(std::move(request), "combineToolsHandler");
}

// Icon "a12" at level 5 gives "a12_5". Pieces with the same icon and level share one cache entry.
std::string BackageProxy::infoKey(const Json& piece) {
    return asText(piece, "iconid") + "_" + asText(piece, "qhcs");
}

Json BackageProxy::stripPiece(const Json& wid) const {
    // The cast gives null both when no such mediator is registered and when it does not implement
    // EquipStripItems; either way the piece counts as not listed.
    auto strip = std::dynamic_pointer_cast<EquipStripItems>(facade().retrieveMediator("EquipListMediator"));
    if (!strip) return nullptr;
    for (const Json& piece : records(strip->backageArray()))
        if (sameId(field(piece, "wid"), wid)) return piece;
    return nullptr;
}

void BackageProxy::askInfo(const Json& wid, const char* task, const char* kind,
                           const std::string& notification, const std::string& handler) {
    Json piece = stripPiece(wid);
    // A piece the strip does not list is asked for and its answer not kept.
    tempKey.clear();
    // On a cache hit the screen gets the stored reply through the same notification a server
    // answer would use, and nothing is sent. On a miss tempKey stays set for storeInfo.
    if (!piece.is_null()) {
        tempKey = infoKey(piece);
        const Json& cached = field(field(qhCache, tempKey), kind);
        if (!cached.is_null()) {
            sendNotification(notification, cached);
            return;
        }
        // Enhance and forge information sit side by side under one key, so an existing entry must
        // not be replaced by an empty one.
        if (!qhCache.contains(tempKey)) qhCache[tempKey] = Json::object();
    }
    send({{"option", "tools"}, {"task", task}, {"djid", wid}}, handler);
}

void BackageProxy::getQHinfo(const Json& wid) {
    askInfo(wid, "qqqhxx", "qhinfo", ReceiveServerEvent::QH_INFO, "getQHinfoHandler");
}

void BackageProxy::getDZinfo(const Json& wid) {
    askInfo(wid, "qqdzxx", "dzinfo", ReceiveServerEvent::DZ_INFO, "getDZinfoHandler");
}

// The key is taken before sending because it holds the level the piece has now; after a success
// the level, and so the key, may differ. A piece the strip does not list is looked up in the bag.
void BackageProxy::qingHuaZB(const Json& wid, int32_t hyb) {
    Json piece = stripPiece(wid);
    sentKey_ = infoKey(piece.is_null() ? getDataByGridId(wid) : piece);
    send({{"option", "tools"}, {"task", "qhzb"}, {"djid", wid}, {"hyb", hyb == 1 ? 1 : 0}},
         "qingHuaZBHandler");
}

void BackageProxy::duanZhaoZB(const Json& wid, int32_t hyb) {
    Json piece = stripPiece(wid);
    sentKey_ = infoKey(piece.is_null() ? getDataByGridId(wid) : piece);
    Json request{{"option", "tools"}, {"task", "dzzb"}, {"djid", wid}};
    // Unlike qingHuaZB, which sends `hyb` as 0 or 1, this request carries the field just when it
    // is 1.
    if (hyb == 1) request["hyb"] = 1;
    send(std::move(request), "duanZhaoZBHandler");
}

void BackageProxy::sendBUQI_CAILIAO(const Json& buildId) {
    send({{"option", "city"}, {"task", "bqsjcl"}, {"buildId", buildId}}, "buqiCailiaoHandler");
}

// --- reply handlers ----------------------------------------------------------------

void BackageProxy::getBackageListHandler(const Json& reply) {
    double code = status(reply);
    if (code == 0) {
        gs = asInt(reply, "gs");
        setList(field(reply, "list"));
        sendNotification(ReceiveServerEvent::RECEIVE_BKG_LIST, reply);
    } else if (code == 1021) {
        gs = asInt(reply, "gs");
        list_ = Json::array();
        sendNotification(ReceiveServerEvent::RECEIVE_BKG_LIST);
    }
}

void BackageProxy::kuoRongHandler(const Json& reply) {
    double code = status(reply);
    if (code == 0) {
        gs = asInt(reply, "gs");
        // The reply's own `type` decides: with 2 the bag is replaced along with the capacity,
        // otherwise just the capacity changes.
        if (asNumber(reply, "type") == 2) setList(field(reply, "list"));
        sendNotification(ReceiveServerEvent::RECEIVE_BKG_KR, Json(field(reply, "type")));
    } else if (code == 1001) {
        alert(BackageProxyLang::bbym);
    } else if (code == 1002) {
        alert(BackageProxyLang::mykbdj);
    }
}

void BackageProxy::useToolHandler(const Json& reply) {
    double code = status(reply);
    if (code == 1001) alert(BackageProxyLang::bbym);
    if (code != 0) return;
    setList(field(reply, "list"));
    // The new level values are written before ROLE_UPGRADE goes out so that its listeners can read
    // them from the user proxy.
    if (asNumber(reply, "upgrade") == 1) {
        if (userProxy) {
            userProxy->xjjy = asUint(reply, "xjjy");
            userProxy->level = asUint(reply, "level");
            userProxy->jlsx = asUint(reply, "jlsx");
        }
        sendNotification(GameFacade::ROLE_UPGRADE);
    }
    if (userProxy && present(reply, "jy")) userProxy->jingyan = asUint(reply, "jy");
    if (userProxy && present(reply, "sw")) userProxy->shengwang = asInt(reply, "sw");
    if (present(reply, "gs")) gs = asInt(reply, "gs");
    if (asNumber(reply, "kqnd") == 1 && asNumber(reply, "kqdgk") == 1)
        if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(8, true);
    if (auto campaign = facade().retrieve<ChuangGuanProxy>()) {
        if (present(reply, "cgcs")) {
            // The reply's count is added to the runs already used to give the new limit: 3 used
            // and a reply of 2 make a limit of 5. A state of 3, no runs left, then moves back to 2
            // so that runs are possible again.
            campaign->cgsx = rt::addSat(campaign->cgcs, asInt(reply, "cgcs"));
            if (campaign->t == 3) campaign->t = 2;
        }
        if (present(reply, "kqnd")) campaign->kqnd = asUint(reply, "kqnd");
        if (present(reply, "kqdgk")) campaign->kqdgk = asUint(reply, "kqdgk");
    }
    sendNotification(ReceiveServerEvent::USE_TOOLS, Json(asText(reply, "message")));
}

void BackageProxy::soldToolHandler(const Json& reply) {
    // Any refusal leaves the bag untouched and sends no sold notification.
    if (status(reply) != 0) return stage::showRefusal(reply);
    setList(field(reply, "list"));
    sendNotification(ReceiveServerEvent::RECEIVE_SOLD_TOOL, reply);
}

void BackageProxy::combineToolsHandler(const Json& reply) {
    double code = status(reply);
    if (code == 1001) alert(asText(reply, "message"));
    if (code != 0) return;
    setList(field(reply, "list"));
    sendNotification(ReceiveServerEvent::COMBINE_TOOLS, Json(asText(reply, "message")));
}

void BackageProxy::storeInfo(const Json& reply, const char* kind) {
    // An empty key means the piece was not in the strip when asked for, so the answer is shown but
    // not stored.
    if (!tempKey.empty()) qhCache[tempKey][kind] = reply;
}

// A refusal reaches the screen too, which then goes back to the piece it shows.
void BackageProxy::getQHinfoHandler(const Json& reply) {
    if (status(reply) == 0)
        storeInfo(reply, "qhinfo");
    else
        stage::showRefusal(reply);
    sendNotification(ReceiveServerEvent::QH_INFO, reply);
}

// Refusals reach the forge screen but are not kept; the screen has its own texts
// for 1001 and 1002.
void BackageProxy::getDZinfoHandler(const Json& reply) {
    double code = status(reply);
    if (code == 0)
        storeInfo(reply, "dzinfo");
    else if (code != 1001 && code != 1002)
        stage::showRefusal(reply);
    sendNotification(ReceiveServerEvent::DZ_INFO, reply);
}

void BackageProxy::takeResult(const Json& reply) {
    const Json& piece = field(reply, "cdata");
    if (piece.is_object()) {
        // Information stored earlier for the piece's new icon and level is dropped as well; the
        // handlers have already dropped the entry for its old state.
        qhCache.erase(infoKey(piece));
        // The piece's kind is cached before setList runs, so that a kind new to the bag can be
        // completed in the list that follows.
        addBaseData(Json::array({piece}));
    }
    setList(field(reply, "list"));
    const Json& ginfo = asList(reply, "ginfo");
    // Just the first general of `ginfo` is updated, the one wearing the piece.
    if (!ginfo.empty() && ginfo[0].is_object())
        if (auto generals = facade().retrieve<JiangLingProxy>()) generals->updateOneGen(ginfo[0]);
}

void BackageProxy::qingHuaZBHandler(const Json& reply) {
    // The piece may have changed: what was known of it before is no longer true.
    qhCache.erase(sentKey_);
    double code = status(reply);
    // Codes 0 and 1001 both carry a result to apply. Listeners get the whole reply and can tell
    // the two apart by its code. Other codes change nothing beyond the dropped cache entry.
    if (code != 0 && code != 1001) return;
    if (userProxy && carries(reply, "yb")) userProxy->yb = asUint(reply, "yb");
    if (userProxy && carries(reply, "tq")) userProxy->tq = asUint(reply, "tq");
    takeResult(reply);
    sendNotification(ReceiveServerEvent::QIANGHUA_ZB, reply);
}

void BackageProxy::duanZhaoZBHandler(const Json& reply) {
    qhCache.erase(sentKey_);
    double code = status(reply);
    if (code != 0 && code != 1001) {
        alert(asText(reply, "message"));
        return;
    }
    takeResult(reply);
    // The guide step is marked for 1001 as well as for 0.
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(19, true);
    sendNotification(ReceiveServerEvent::DUANZHAO_ZB, reply);
}

void BackageProxy::buqiCailiaoHandler(const Json& reply) {
    if (status(reply) == 0) {
        if (userProxy && carries(reply, "yb")) userProxy->yb = asUint(reply, "yb");
        setList(field(reply, "list"));
        sendNotification(GameFacade::CAOZUO_OK, BackageProxyLang::clybq);
    } else {
        alert(asText(reply, "message"));
    }
    // Sent after success and refusal alike, so a listener learns that the request is over;
    // CAOZUO_OK is what marks success.
    sendNotification(ReceiveServerEvent::BUQI_CAILIAO);
}
