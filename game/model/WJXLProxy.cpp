/*
 * Keeps the training slots in step with the server. Each command goes out through the private
 * send, which names the handler that takes the reply; that handler updates the held state first
 * and notifies afterwards, so listeners read current values. positionList is null until
 * getWJXLInfo builds it, so access goes through slot() or checks for an array. Two fields bridge
 * request and reply: sendXLWJ stores the expected experience in yhqjy, and sendXLWJcomplete stores
 * the slot that freeSlot will empty.
 */
#include "model/WJXLProxy.h"

#include <cmath>

#include "event/ReceiveServerEvent.h"
#include "lang/model/WJXLProxyLang.h"
#include "model/ServerConnectProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using RSE = ReceiveServerEvent;

namespace {

constexpr int32_t START_REFUSED = 1021;
constexpr int32_t START_WITH_NOTICE = 1022;
constexpr int32_t NOTES_SHORT = 1001;

// The slot a value names, 1 to 9, or 0 for a value that names none.
int32_t slotNumber(const Json& v) {
    const double n = rt::toNumber(v);
    // The range test is negated so that NaN, which fails both comparisons, also gives 0. A 3 gives
    // 3; 3.5 and 10 give 0.
    if (!(n >= 1 && n <= WJXLProxy::SLOTS) || n != std::floor(n)) return 0;
    return static_cast<int32_t>(n);
}

// A number the server sent, as a whole number held within 32 bits.
Json whole(const Json& v) {
    return rt::clampToInt(v);
}

} // namespace

WJXLProxy::WJXLProxy() : mvc::Proxy(NAME) {
    serverProxy_ = facade().retrieve<ServerConnectProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    generals_ = facade().retrieve<JiangLingProxy>();
    // These names must match the handler strings the commands pass to send, since a reply is
    // routed by name.
    registerHandler("getWJXLInfo", [this](const Json& r) { getWJXLInfo(r); });
    registerHandler("receiveNowTile", [this](const Json& r) { receiveNowTile(r); });
    registerHandler("receiveXLWJ", [this](const Json& r) { receiveXLWJ(r); });
    registerHandler("receiveXLWJcomplete", [this](const Json& r) { receiveXLWJcomplete(r); });
    registerHandler("receiveKaiQi", [this](const Json& r) { receiveKaiQi(r); });
}

// --- queries -----------------------------------------------------------------------

Json* WJXLProxy::slot(int32_t bh) {
    if (bh < 1 || bh > SLOTS || !positionList.is_array()) return nullptr;
    // The pointer leads into positionList, so it must not be kept across getWJXLInfo, which
    // replaces the list.
    Json& record = positionList[static_cast<size_t>(bh)];
    return record.is_object() ? &record : nullptr;
}

JiangLingProxy::Generals WJXLProxy::restHeroList() const {
    JiangLingProxy::Generals out;
    if (!generals_) return out;
    // Before the first slot list getTileIdByGid gives -1 for any general, so the whole roster
    // counts as resting.
    for (const auto& g : generals_->workingGenerals)
        if (g && getTileIdByGid(field(*g, "gid")) < 0) out.push_back(g);
    return out;
}

int32_t WJXLProxy::getTileIdByGid(const Json& gid) const {
    if (!positionList.is_array()) return -1;
    // Entry 0 is a placeholder, so the index found is the slot number itself.
    for (size_t i = 0; i < positionList.size(); ++i)
        if (sameId(field(positionList[i], "gid"), gid)) return static_cast<int32_t>(i);
    return -1;
}

// --- commands ----------------------------------------------------------------------

void WJXLProxy::send(Json request, const std::string& handler, bool generalsOverlay) {
    // The constructor may have found no server proxy, so the lookup is repeated here. If it fails
    // again the request is dropped and no reply follows.
    if (!serverProxy_) serverProxy_ = facade().retrieve<ServerConnectProxy>();
    if (!serverProxy_) return;
    serverProxy_->sendServerCommand(std::move(request),
                                    {.proxyName = NAME,
                                     .handlerName = handler,
                                     .type = generalsOverlay ? LoadingKind::Generals : LoadingKind::Normal});
}

void WJXLProxy::sendWJXLInfo() {
    send({{"option", "city"}, {"task", "wjxlxx"}}, "getWJXLInfo");
}

void WJXLProxy::sendNowTile(const Json& gid) {
    send({{"option", "city"}, {"task", "hqwjxlxx"}, {"gid", gid}}, "receiveNowTile");
}

// The experience expected is the chosen offer's, at the bonus's rate when taken.
void WJXLProxy::sendXLWJ(const Json& gid, int32_t slot, const Json& hours, bool bonus, size_t offer) {
    // jy is a percentage of the offer: at 150 the factor is 1.5, and an offer of 1001 gives
    // 1501.5, cut to 1501.
    const double factor = bonus ? asNumber(ybjjy, "jy") / 100 : 1;
    // An index past the offers picks a null value instead of reading outside the list.
    const Json& chosen = offer < xlhf.size() ? xlhf[offer] : Json();
    yhqjy = rt::clampToInt(std::trunc(asNumber(chosen, "jy") * factor));
    send({{"option", "city"},
          {"task", "xlwj"},
          {"gid", gid},
          {"xlwbh", slot},
          {"sc", hours},
          {"yb", bonus ? 1 : 0}},
         "receiveXLWJ", true);
}

// A slot without a general has nothing to free.
void WJXLProxy::sendXLWJcomplete(int32_t slot, int32_t pay) {
    const Json* record = this->slot(slot);
    if (!record || asNumber(*record, "gid") <= 0) return;
    // The reply handler takes the slot from here and not from the reply, so it is set before the
    // request leaves.
    xlCompleteBh = slot;
    send({{"option", "city"}, {"task", "wcxl"}, {"xlwbh", slot}, {"gid", field(*record, "gid")}, {"yp", pay}},
         "receiveXLWJcomplete");
}

void WJXLProxy::sendKaiQi_XunLianWei(int32_t slot) {
    send({{"option", "city"}, {"task", "kqxlw"}, {"type", slot}}, "receiveKaiQi");
}

// --- replies -----------------------------------------------------------------------

// The list is rebuilt whole: a slot it leaves out, or a record naming no slot 1 to
// 9, leaves that slot without a record.
void WJXLProxy::getWJXLInfo(const Json& reply) {
    positionList = Json::array();
    // The filler at 0 lets a slot number serve as the index: the record with bh 4 lands in entry
    // 4.
    positionList.push_back(Json::object());
    for (int32_t i = 1; i <= SLOTS; ++i)
        positionList.push_back(nullptr);
    // Of two records with the same bh the later one stands.
    for (const Json& record : records(reply, "list"))
        if (const int32_t bh = slotNumber(field(record, "bh")))
            positionList[static_cast<size_t>(bh)] = record;
    sendNotification(RSE::RECEIVE_GET_WJXLINFO);
}

void WJXLProxy::receiveNowTile(const Json& reply) {
    xlhf = asList(reply, "xlhf");
    ybjjy = field(reply, "ybjjy");
    sendNotification(RSE::RECEIVE_NOW_XUNLIANWEI, reply);
}

// Only what the reply carries changes; the screen hears of every start applied.
void WJXLProxy::receiveXLWJ(const Json& reply) {
    const double code = status(reply);
    // Only this code stops the start. Any other is applied, and START_WITH_NOTICE adds the
    // server's words after the notification.
    if (code == START_REFUSED) return stage::showRefusal(reply);
    const Json& ginfo = asList(reply, "ginfo");
    if (!ginfo.empty() && ginfo[0].is_object() && generals_) generals_->updateOneGen(ginfo[0]);
    // A reply naming no valid slot gives slot(0), which is null, so no record changes.
    if (Json* record = slot(slotNumber(field(reply, "bh"))))
        for (const char* key : {"xlsysj", "gid", "mcdyp"})
            if (carries(reply, key)) (*record)[key] = field(reply, key);
    sendNotification(RSE::RECEIVE_WJXL, reply);
    if (code == START_WITH_NOTICE) stage::showRefusal(reply);
}

// Only a success frees the slot; any other refusal than the shortage shows the
// server's words and asks for the slots again, so the screen shows what holds.
void WJXLProxy::receiveXLWJcomplete(const Json& reply) {
    const double code = status(reply);
    if (code == NOTES_SHORT) return stage::showAlert({.msg = WJXLProxyLang::lang1});
    if (code != 0) {
        stage::showRefusal(reply);
        return sendWJXLInfo();
    }
    learnSkill(reply);
    freeSlot();
    // NaN differs from 0, so it needs its own test; without it a reply with no usable amount would
    // be announced as a payment.
    const double paid = asNumber(reply, "xhyp");
    stage::toast(paid != 0 && !std::isnan(paid)
                     ? Lang::sprintf(WJXLProxyLang::lang2, whole(field(reply, "xhyp")))
                     : WJXLProxyLang::lang3);
    sendNotification(RSE::RECEIVE_WJXL_COMPLETE, reply);
}

// The skill goes into the general's second slot when the first is taken.
void WJXLProxy::learnSkill(const Json& reply) {
    auto general = generals_ ? generals_->getGenById(field(reply, "gid")) : nullptr;
    if (!general) return;
    // The reply must carry the very key chosen here; a skill sent under the other key is not
    // stored.
    const char* key = present(*general, "jniid1") ? "jniid2" : "jniid1";
    if (carries(reply, key)) (*general)[key] = field(reply, key);
}

void WJXLProxy::freeSlot() {
    Json* record = slot(xlCompleteBh);
    if (!record) return;
    // Without its gid the slot no longer matches in getTileIdByGid, so restHeroList offers the
    // general again.
    record->erase("gid");
    (*record)["sfky"] = 0;
    (*record)["xlsysj"] = 0;
}

void WJXLProxy::receiveKaiQi(const Json& reply) {
    if (status(reply) != 0) return stage::showRefusal(reply);
    // The request names the slot as type, the reply as xlwbh. The notification goes out even when
    // no record matches.
    if (Json* record = slot(slotNumber(field(reply, "xlwbh")))) (*record)["sfky"] = 0;
    sendNotification(RSE::RECEIVE_KAIQI_XUNLIANWEI);
}
