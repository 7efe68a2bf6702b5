// What the visitor does in another player's city: mining and levying as its
// holder, the gift box, gifts, friend requests and removal, robbing, attacking,
// rescuing and withdrawing, the holder's profit and the city's defence strategy.
#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/GiftOperationMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"
#include "view/UserMapEffects.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using stage::AlertKind;

namespace {

const std::string kPicker = "Occupy_ChooseWuJiangMediator";
const std::string kDeleteFriendTag = UserMapOtherMediator::NAME + "deleteFriend";
// The coins of another city land on their frame 42.
constexpr int kCoinsLand = 42;

} // namespace

// ---- the buildings ----

void UserMapOtherMediator::mineH() {
    // Mining is open only while the state of building 0 is "2". In another state the tap still
    // presses the button and answers RENDER_OK, but sends no request.
    press(part("btnKS"));
    if (jzzt_.size() > 0 && jzzt_[0] == "2") {
        // The old clip leaves the stage before its handle is overwritten, because HIDE_LOADING can
        // only remove the clip that miningEffect_ points to.
        if (miningEffect_) miningEffect_->removeFromParent();
        miningEffect_ = TimeFormater::playTX(thisMc, "ovra_tx_ck", 21, 158);
        if (city_) city_->zLCaiKuang(static_cast<int32_t>(tuid));
    }
    renderOk();
}

void UserMapOtherMediator::marketH() {
    press(part("btnZS"));
    if (jzzt_.size() > 1 && jzzt_[1] == "3" && city_) city_->levyOTax(static_cast<int32_t>(tuid));
    renderOk();
}

void UserMapOtherMediator::onMined(const Json& reply) {
    // The state is cleared before the code is read, so a refused reply ends mining here too, and
    // freshBS redraws the bubbles from the changed list.
    setState(0, "0");
    freshBS();
    const double code = replyfields::status(reply);
    if (code == 0)
        UserMapEffects::playMined(thisMc, reply, false, kCoinsLand);
    else if (code == 1001)
        notice(UserMapMediatorLang::tipTxt18);
    else if (code == 1003)
        notice(UserMapMediatorLang::uoTxt12);
    // Whatever came of it, the home city loads afresh next time.
    if (city_) city_->getCityInfoTimeInterval = 0;
}

// ---- the row ----

void UserMapOtherMediator::boxH() {
    if (social_ && asInt(*nowRole_, "box") == 1) social_->openBoxS(tuid);
}

void UserMapOtherMediator::giftH() {
    // showRow offers the gift button at 1 as well as at 2, so a 2 has to be answered here: is_sl 1
    // with is_sy 2 gives the notice and opens nothing.
    const int sl = asInt(*nowRole_, "is_sl"), sy = asInt(*nowRole_, "is_sy");
    if (sl == 2 || sy == 2) {
        notice(UserMapMediatorLang::uoTxt4);
        return;
    }
    GiftOperationMediator::role = Json{{"tuid", tuid}, {"is_sl", sl}, {"is_sy", sy}};
    push("GiftOperationMediator");
}

// Its RENDER_OK waits for the reply.
void UserMapOtherMediator::addFriendH() {
    press(part("btnJia"));
    if (social_) social_->addFriendByJsidS(tuid);
}

// Only asks the question. onAlertOk sends the removal once ALERT_OK comes back with this tag.
void UserMapOtherMediator::deleteFriendH() {
    stage::showAlert({.msg = sprintf(UserMapMediatorLang::uoTxt5, asText(*nowRole_, "name")),
                      .kind = AlertKind::Question,
                      .tag = kDeleteFriendTag});
}

void UserMapOtherMediator::robH() {
    if (social_) social_->robS(tuid);
}

// ---- attacking, rescuing, withdrawing ----

void UserMapOtherMediator::attackH() {
    // The city has to reach the limit, while the player has to be above it. With zljbxz at 10, a
    // city of level 10 passes, but a player of level 10 is turned away with a notice naming 11.
    // Without the game proxy the limit is 0.
    const int32_t limit = game_ ? game_->zljbxz : 0;
    if (asInt(*nowRole_, "level") < limit) {
        notice(sprintf(UserMapMediatorLang::uoTxt13, limit));
        return;
    }
    if (user_ && static_cast<int64_t>(user_->level) <= limit) {
        notice(sprintf(UserMapMediatorLang::uoTxt14, rt::addSat(limit, 1)));
        return;
    }
    openPicker(Json{{"mode", 1}, {"tuid", tuid}, {"cr", 1}});
}

// A rescue checks only the player's level, not the city's, and passes mode 3 where an attack
// passes mode 1.
void UserMapOtherMediator::rescueH() {
    const int32_t limit = game_ ? game_->zljbxz : 0;
    if (user_ && static_cast<int64_t>(user_->level) <= limit) {
        notice(sprintf(UserMapMediatorLang::uoTxt14, rt::addSat(limit, 1)));
        return;
    }
    openPicker(Json{{"mode", 3}, {"tuid", tuid}});
}

void UserMapOtherMediator::openPicker(const Json& target) {
    Occupy_ChooseWuJiangMediator::target = target;
    push(kPicker);
}

void UserMapOtherMediator::withdrawH() {
    stage::showAlert({.msg = UserMapMediatorLang::uoTxt15, .kind = AlertKind::Question, .tag = "che"});
}

void UserMapOtherMediator::onAlertOk(const mvc::Notification& n) {
    const Json tag = n.json();
    // Withdrawing can take two consents. The first, tagged "che", sends the request with false. If
    // RECEIVE_CANCEL_ZHANLING_1002 answers, handleNotification asks again under "che1", and that
    // consent repeats the request with true.
    if (stage::tagIs(tag, "che") || stage::tagIs(tag, "che1")) {
        if (generals_) generals_->cancelZhanling(role("gid"), tuid, stage::tagIs(tag, "che1"));
    } else if (stage::tagIs(tag, kDeleteFriendTag)) {
        if (social_) social_->delFriendS(tuid);
    }
}

void UserMapOtherMediator::onWithdrawn(const Json& reply) {
    // The record has to change before freshView reads it. occupationUpdate leaves "name" alone, so
    // the notice below still names this city's player.
    occupationUpdate(reply, true);
    freshView();
    const std::string owner = asText(*nowRole_, "name");
    if (carries(reply, "hqtq"))
        notice(sprintf(UserMapMediatorLang::uoTxt17, owner, field(reply, "hqtq")));
    else
        notice(sprintf(UserMapMediatorLang::uoTxt18, owner));
}

// ---- the holder's profit and the defence strategy ----

void UserMapOtherMediator::onProfit(const Json& reply) {
    const double code = replyfields::status(reply);
    Json& record = *nowRole_;
    // Code 1002 corrects only the remaining time, taken from "ltt". Code 0 restarts both time and
    // profit and plays the effect. Other codes bring a new occupation, which replaces the old one.
    // The freshView below then restarts the countdown from the new "time".
    if (code == 1002) {
        record["time"] = field(reply, "ltt");
    } else if (code == 0) {
        record["time"] = field(reply, "time");
        record["dzljtq"] = field(reply, "dzljtq");
        showProfit(reply, true);
    } else {
        occupationUpdate(reply, false);
        notice(UserMapMediatorLang::uoTxt19);
    }
    freshView();
}

void UserMapOtherMediator::onStrategy(const Json& reply) {
    if (replyfields::status(reply) != 1021) return;
    notice(UserMapMediatorLang::uoTxt20);
    occupationUpdate(reply, true);
    freshView();
}

// The city's occupation as a reply gives it: the levy and the tavern mark end, the
// holder and the general come from the reply, and the state follows who holds it.
void UserMapOtherMediator::occupationUpdate(const Json& reply, bool withStrategy) {
    setState(1, "0");
    setState(4, "0");
    Json& record = *nowRole_;
    for (const char* key : {"glevel", "gxyd", "dzljtq", "gname", "uid", "pid", "un", "ul"})
        record[key] = field(reply, key);
    record["zlxy"] = asText(reply, "zlxy").empty() ? Json("...") : field(reply, "zlxy");
    record["gid"] = field(reply, "gid");
    record["giid"] = field(reply, "giid");
    // The strategy is replaced only when the caller wants it and the reply carries it; otherwise
    // the record keeps its old one.
    if (withStrategy && carries(reply, "zscl")) record["zscl"] = field(reply, "zscl");
    // drawOccupation reads this status. No holder gives 1002; uid 7 with pid 7 gives 0, which
    // hides the declaration; uid 7 with pid 9 gives 1001, which makes it blink. Ids are compared
    // as numbers, so their JSON types need not match.
    const Json& holder = field(reply, "uid");
    if (!present(holder))
        record["status"] = 1002;
    else if (rt::toNumber(holder) == rt::toNumber(field(reply, "pid")))
        record["status"] = 0;
    else
        record["status"] = 1001;
}
