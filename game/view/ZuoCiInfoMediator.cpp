#include "view/ZuoCiInfoMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZuoCiInfoMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "model/ZuoCiProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"
#include "view/ZuoCiHeroListMediator.h"

using namespace replyfields;
using L = ZuoCiInfoMediatorLang;
using RSE = ReceiveServerEvent;

namespace {

const ClipOf kClip{"zuociDetail", "zuociDetail"};
const char* const kInstantTag = "qiangtiao";
constexpr int32_t kChallengeFight = 9;

// Field f of the seat's row of the seat table, as text; empty outside the table.
std::string seatText(int32_t seat, size_t f) {
    const Json& table = ZuoCiProxy::zuociInfo;
    if (seat < 1 || static_cast<size_t>(seat) > table.size()) return {};
    const Json& row = table[static_cast<size_t>(seat) - 1];
    return row.is_array() && f < row.size() ? rt::toText(row[f]) : std::string();
}

} // namespace

ZuoCiInfoMediator::ZuoCiInfoMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> ZuoCiInfoMediator::listNotificationInterests() const {
    return {RSE::RECEIVE_ZUOCI_DETAIL, GameFacade::SECOND_TIMER, GameFacade::ALERT_OK, RSE::RECEIVE_ZUOCI_FIGHT,
            RSE::RECEIVE_ERROR_TIP};
}

void ZuoCiInfoMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    auto hold = keepAlive();
    if (name == RSE::RECEIVE_ZUOCI_DETAIL)
        onDetail(n.json());
    else if (name == GameFacade::SECOND_TIMER)
        tick(n.number());
    else if (name == GameFacade::ALERT_OK && stage::tagIs(n.json(), kInstantTag))
        challengeNow();
    else if (name == RSE::RECEIVE_ZUOCI_FIGHT)
        onFight(n.json());
    else if (name == RSE::RECEIVE_ERROR_TIP)
        onAlert(n.json());
}

void ZuoCiInfoMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    model_ = ModelTable::ensure<ZuoCiProxy>();
    if (model_) model_->getZCDetail(zc);
}

// ---- drawing ----

void ZuoCiInfoMediator::onDetail(const Json& reply) {
    if (!thisMc) build();
    type = rt::clampToInt(replyfields::status(reply));
    // A wait beyond the range is the longest one, never a wrapped short one.
    if (type == WAITING) times = rt::clampToInt(field(reply, "lqsj"));
    ready();
    placeClip();
    drawVerdict();
}

// The seat's row of the table, and the seat above (none above seat 1).
void ZuoCiInfoMediator::build() {
    buildClip(kClip);
    const int32_t seat = zc;
    setChildText("xzTxt", seatText(seat, 3));
    setChildText("zcTxt", sprintf(L::lang2, seat));
    setChildText("zgTxt", seatText(seat, 1));
    setChildText("mcTxt", seatText(seat, 5));
    setChildText("nextTxt", seat == 1 ? L::lang3 : seatText(seat - 1, 4) + seatText(seat - 1, 5));
    setChildText("infoTxt", seatText(seat, 7));
    auto holder = rt::need<rt::MovieClip>(*thisMc, "icon");
    auto portraits = holder ? rt::need<rt::MovieClip>(*holder, "iconMc") : nullptr;
    if (auto portrait = portraits ? catalogueClip(seatText(seat, 2)) : nullptr) portraits->addChild(portrait);
    onPress("yxBtn", [this] { openBoards(); });
    onPress("tzBtn", [this] { challenge(); });
    onPress("ljtzBtn", [this] { askInstant(); });
    onPress("back_btn", [this] { back(); });
}

void ZuoCiInfoMediator::drawVerdict() {
    if (!thisMc) return;
    const bool waiting = type == WAITING && times > 0;
    std::string tip;
    if (type == OUT_OF_REACH)
        tip = L::lang6;
    else if (type == FEW_MERIT)
        tip = L::lang7;
    else if (waiting)
        tip = sprintf(L::lang8, TimeFormater::SecondsToSFormate(times));
    else if (type == DONE)
        tip = L::lang9;
    setChildText("tip", tip);
    showChild("tzBtn", type == MAY || (type == WAITING && !waiting));
    showChild("ljtzBtn", waiting);
}

// The wait runs on under an alert: the clip stays on the display beneath it.
void ZuoCiInfoMediator::tick(double seconds) {
    if (!thisMc || !thisMc->onStage() || type != WAITING || times <= 0) return;
    const double left = static_cast<double>(times) - std::max(0.0, seconds);
    times = left > 0 ? static_cast<int32_t>(std::floor(left)) : 0;
    drawVerdict();
}

// ---- taps ----

void ZuoCiInfoMediator::openBoards() {
    ZuoCiHeroListMediator::zuoci = zc;
    stage::switchTo(ZuoCiHeroListMediator::NAME, stage::ShowLevel::Push);
}

void ZuoCiInfoMediator::challenge() {
    if (model_) model_->getZCFight(zc, 0);
}

// Paid in silver notes: the server charges it and names the amount in the reply.
void ZuoCiInfoMediator::challengeNow() {
    if (model_) model_->getZCFight(zc, 1);
}

void ZuoCiInfoMediator::askInstant() {
    stage::showAlert({.msg = L::lang5, .kind = stage::AlertKind::Question, .tag = kInstantTag});
}

void ZuoCiInfoMediator::back() {
    stage::switchTo("", stage::ShowLevel::Back);
}

// ---- the challenge and failures ----

void ZuoCiInfoMediator::onFight(const Json& reply) {
    if (asNumber(reply, "xhyp") > 0) stage::toast(sprintf(L::lang4, field(reply, "xhyp")));
    ZhanDouMediator::fightMode = kChallengeFight;
    ZhanDouMediator::attackTarget = reply;
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
}

// A failure from whatever source goes back to the ladder; a detail that never drew
// puts its clip up first, so that the ladder left for it goes.
void ZuoCiInfoMediator::onAlert(const Json& body) {
    if (!stage::tagIs(field(body, "tag"), "fail")) return;
    if (!thisMc) {
        buildClip(kClip);
        placeClip();
        ready();
    }
    back();
}
