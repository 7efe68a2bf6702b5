// The letters screen's row events, each turned into the command or switch of the
// letter the row shows, and the messages of the replies.
#include <algorithm>
#include <cstdint>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/RizhiMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/UserInfoProxy.h"
#include "ui/MsgItem.h"
#include "utils/ReplyFields.h"
#include "view/PopUpMediator.h"
#include "view/RizhiMediator.h"
#include "view/RollMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;
using Event = ReceiveServerEvent;
using L = RizhiMediatorLang;

namespace {

// Kinds whose buttons ask for their own command.
constexpr double kSystemItem = 20;
constexpr double kFriendRequest = 2;
// A visit to another city needs this level.
constexpr uint32_t kVisitLevel = 6;
// The direct visit of another player's city.
constexpr uint32_t kDirectVisit = 6;
// The replay of a stored battle record.
constexpr int32_t kReplayMode = 3;
// The gift a friend asked for: no kind of its own, from the letter.
constexpr int32_t kAskedGift = 2;
const std::string kGeneralCard = "WuJiangInfo_messageBox_Mediator";

void notice(const std::string& text) {
    stage::showAlert({.msg = text});
}

// The status named by a table row: a toast or an alert, with the text given or the
// server's message.
struct Outcome {
    // The notification and the text are held by address, so a row reads the strings as they are
    // when it is used and copies none of them.
    const std::string* notification;
    double status;
    enum Kind { Toast, Alert, ServerMessage } kind;
    // Null for ServerMessage rows, whose text comes from the reply; showOutcome must not
    // dereference it for them.
    const std::string* text;
};

// The rows are keyed by notification and status together, since the same status means different
// things in different replies: 1001 is an alert for AGREE_GIF but the server's message for
// RECEIVE_AGREE_PRACTICE.
const std::vector<Outcome>& outcomes() {
    static const std::vector<Outcome> table{
        {&Event::RECEIVE_AGREE_PRACTICE, 0, Outcome::Toast, &L::lang1},
        {&Event::RECEIVE_AGREE_PRACTICE, 1001, Outcome::ServerMessage, nullptr},
        {&Event::DEL_LETTERS, 0, Outcome::Toast, &L::lang2},
        {&Event::AGREE_GIF, 0, Outcome::Toast, &L::lang3},
        {&Event::AGREE_GIF, 1001, Outcome::Alert, &L::lang4},
        {&Event::AGREE_GIF, 1002, Outcome::Alert, &L::lang5},
        {&Event::AGREE_GIF, 1003, Outcome::ServerMessage, nullptr},
        {&Event::AGREE_HAOYOU, 0, Outcome::Toast, &L::lang6},
        {&Event::AGREE_HAOYOU, 1001, Outcome::Alert, &L::lang7},
        {&Event::TAKE_GIF, 1001, Outcome::Alert, &L::lang9},
        {&Event::TAKE_GIF, 1002, Outcome::Alert, &L::lang5},
        {&Event::RECEIVE_GIVE_GIFT_TO_FRIEND, 0, Outcome::Toast, &L::lang10},
        {&Event::RECEIVE_GIVE_GIFT_TO_FRIEND, 1001, Outcome::Alert, &L::lang4},
        {&Event::RECEIVE_GIVE_GIFT_TO_FRIEND, 1003, Outcome::ServerMessage, nullptr},
    };
    return table;
}

// The claim's kind of gift: is_passive (absent 0) plus 1, saturated.
int32_t giftKind(const Json& letter) {
    // The sum is made in 64 bits so that adding 1 to 2147483647 can't overflow before the bound is
    // applied. An is_passive of 1 gives kind 2.
    const int64_t passive = asInt(letter, "is_passive");
    return static_cast<int32_t>(std::min<int64_t>(passive + 1, INT32_MAX));
}

} // namespace

void RizhiMediator::onRowEvent(const std::string& event, MsgItem& row) {
    auto keep = keepAlive();
    // A copy, so that the id taken from it below stays valid even if the row is given another
    // letter meanwhile.
    const Json letter = row.msgInfo();
    const Json& id = field(letter, "id");
    // Tab and page go with the command, so that it names the page the letter was on when its
    // button was tapped.
    const uint32_t tab = msgType_;
    const uint32_t shown = page();
    // Handled before the press because visitCity may refuse; it sends the press itself once the
    // level is high enough.
    if (event == MsgItem::CHENG_CI) return visitCity(row);
    press(row);
    if (event == MsgItem::CHOU_JIANG) return draw(letter);
    if (event == MsgItem::WU_JIANG) return showGeneral(row);
    if (event == MsgItem::ZENG_SONG) return giveAskedGift(letter);
    // The events above don't use the city record and work without it; those below all send their
    // command through it.
    if (!city_) return;
    if (event == MsgItem::GUAN_ZHAN) {
        city_->guanzhanFight(Json(asInt(letter, "id")));
    } else if (event == MsgItem::LIANG_QU) {
        claim(letter);
    } else if (event == MsgItem::HUI_KUI) {
        city_->agreeGift(id, tab, shown);
    } else if (event == MsgItem::JIE_SHOU) {
        // Only a letter of kind 2 is answered here; for other kinds the button gives its press and
        // sends nothing.
        if (asNumber(letter, "xllx") == kFriendRequest)
            city_->cljhysq(id, tab, shown, field(letter, "wjid1"));
    } else if (event == MsgItem::JU_JUE || event == MsgItem::QU_XIAO) {
        // Refusing and cancelling both come down to deleting the letter.
        city_->deleteLetters(id, tab, shown);
    } else if (event == MsgItem::BANG_ZHU) {
        city_->agreePractice(id, tab, shown);
    }
}

void RizhiMediator::press(const MsgItem& row) {
    sendNotification(GameFacade::ON_PRESS, row.clickBtn());
}

void RizhiMediator::claim(const Json& letter) {
    const Json& id = field(letter, "id");
    // Kind 20 has its own command, which takes no kind of gift; other letters send the one worked
    // out from is_passive.
    if (asNumber(letter, "xllx") == kSystemItem) {
        city_->lqxtriwp(id, msgType_, page());
        return;
    }
    city_->takeGift(id, msgType_, page(), giftKind(letter));
}

void RizhiMediator::giveAskedGift(const Json& letter) {
    // Goes through the friends record instead of the city record, which is why onRowEvent calls it
    // before checking the latter.
    if (!social_) return;
    social_->giveGift2friendS(asText(letter, "wjid1"), 0, kAskedGift, field(letter, "tradeid"),
                              field(letter, "id"), msgType_, page());
}

void RizhiMediator::visitCity(const MsgItem& row) {
    // A missing user record counts as too low a level. Level 5 gets the notice, level 6 goes on.
    if (!user_ || user_->level < kVisitLevel) {
        notice(L::lang11);
        return;
    }
    press(row);
    // The target is passed through the other screen's statics, so all three must be set before the
    // switch.
    UserMapOtherMediator::tuid = rt::toUint(row.wjInfo().playerId);
    UserMapOtherMediator::tuname = row.wjInfo().playerMc;
    UserMapOtherMediator::type = kDirectVisit;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}

void RizhiMediator::showGeneral(const MsgItem& row) {
    auto card = ScreenRegistry::makePopUp(
        kGeneralCard,
        {PopUpMediator::popUpLayer(), Json{{"gid", row.wjInfo().wjId}, {"tuid", row.wjInfo().playerId}}});
    // If the registry makes no such pop-up, the tap ends with the press alone.
    if (card) facade().registerMediator(card);
}

void RizhiMediator::draw(const Json& letter) {
    // Set before the switch, so that the lottery screen opens with this letter's id.
    RollMediator::rollId = asUint(letter, "id");
    stage::switchTo(RollMediator::NAME, stage::ShowLevel::Push);
}

// --- replies -------------------------------------------------------------------------

bool RizhiMediator::showOutcome(const std::string& name, const Json& reply) {
    const double code = replyfields::status(reply);
    if (name == Event::GUAN_ZHAN) {
        if (code == 0) replay(reply);
        // True for a failed replay too: the redraw changes only what the reply carries.
        return true;
    }
    // Kept out of the table because the text depends on the reply: with a vip value above 0 the
    // message includes the reply's czyb.
    if (name == Event::TAKE_GIF && code == 0) {
        if (asNumber(reply, "vip") > 0)
            stage::toast(sprintf(L::lang12, valueOr(reply, "czyb", Json(""))));
        else
            stage::toast(L::lang8);
        return true;
    }
    for (const Outcome& row : outcomes()) {
        if (*row.notification != name || row.status != code) continue;
        if (row.kind == Outcome::Toast)
            stage::toast(*row.text);
        else if (row.kind == Outcome::Alert)
            notice(*row.text);
        else
            stage::showRefusal(reply);
        // At most one row fits a notification and status, so the search can stop.
        break;
    }
    // A full bag leaves the page as it was.
    return !(name == Event::TAKE_GIF && code == 1001);
}

void RizhiMediator::replay(const Json& reply) {
    // The battle screen takes its mode and its record from these statics, so both are set before
    // the switch.
    ZhanDouMediator::fightMode = kReplayMode;
    ZhanDouMediator::attackTarget = field(reply, "request");
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
}
