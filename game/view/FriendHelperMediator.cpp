/*
 * Turns taps on five rows of buttons into bulk commands on CityInfoProxy and shows how the server
 * answered. accept and refuse note the row in acted_; the answer comes back later as a
 * notification, for which handleNotification picks a toast before handing it to onReply. Status 0
 * leads on to markDone, which swaps the row's buttons for its mark, while other answers show a
 * message and leave the buttons in place.
 */
#include "view/FriendHelperMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/FriendHelperMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using Event = ReceiveServerEvent;
using L = FriendHelperMediatorLang;

namespace {

const ClipOf kClip{"FriendHelper", "FriendHelper"};
// The claim-all reply of a full bag.
constexpr double kBagFull = 1001;

// The reply of a row's accept command and its toast.
struct Row {
    const std::string* reply;
    const std::string* toast;
};
// Addresses are kept instead of copies, so the texts are read when a reply arrives and not while
// this table is being initialised. The order follows the row numbers that accept switches on.
const Row kRowsTable[FriendHelperMediator::kRows] = {
    {&Event::ALL_LQLW, &L::msg5}, {&Event::ALL_HZLW, &L::msg8}, {&Event::ALL_SQLW, &L::msg10},
    {&Event::ALL_LLYQ, &L::msg9}, {&Event::ALL_HYYQ, &L::msg7},
};
// The refusal toasts of the rows 1 to 4 (row 0 refuses nothing).
const std::string* const kRefusals[FriendHelperMediator::kRows] = {nullptr, &L::msg1, &L::msg2, &L::msg3,
                                                                   &L::msg4};

std::string name(const char* prefix, int32_t row) {
    return prefix + std::to_string(row);
}

} // namespace

FriendHelperMediator::FriendHelperMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip) {
    for (int32_t r = 0; r < kRows; ++r) {
        // The row number is captured by value, since r is gone by the time a tap comes.
        if (auto button = part(name("btn_", r))) onTap(button, [this, r] { accept(r); });
        // Row 0 gets no refuse handler, in line with its null entry in kRefusals.
        if (r > 0)
            if (auto button = part(name("btn_q", r))) onTap(button, [this, r] { refuse(r); });
        if (auto mark = part(name("mc_", r))) mark->setVisible(false);
    }
    onTap("btn_fh", [] { stage::switchTo("", stage::ShowLevel::Back); });
}

std::vector<std::string> FriendHelperMediator::listNotificationInterests() const {
    return {Event::ALL_LQLW, Event::ALL_HZLW, Event::ALL_SQLW,
            Event::ALL_LLYQ, Event::ALL_HYYQ, Event::ALL_JJ};
}

void FriendHelperMediator::onShow() {
    city_ = facade().retrieve<CityInfoProxy>();
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

bool FriendHelperMediator::done(int32_t row) const {
    return row >= 0 && row < kRows && done_[row];
}

// The clip's parts are each optional.
std::shared_ptr<rt::DisplayObject> FriendHelperMediator::part(const std::string& name) const {
    return thisMc ? thisMc->getChildByName(name) : nullptr;
}

void FriendHelperMediator::accept(int32_t row) {
    acted_ = row;
    if (!city_) return;
    switch (row) {
    case 0:
        city_->takeAllLQLW();
        break;
    case 1:
        city_->sendAllHZLW();
        break;
    case 2:
        city_->agreeAllSQLW();
        break;
    case 3:
        city_->agreeAllLLYQ();
        break;
    case 4:
        city_->agreeAllHYYQ();
        break;
    default:
        break;
    }
}

void FriendHelperMediator::refuse(int32_t row) {
    // handleNotification looks up the refusal's toast by this number when ALL_JJ arrives.
    acted_ = row;
    if (city_) city_->refuseAll(row);
}

void FriendHelperMediator::markDone(int32_t row) {
    // acted_ is still -1 if a reply comes before any tap; the check keeps such a row out of done_.
    if (row < 0 || row >= kRows) return;
    done_[row] = true;
    for (const char* button : {"btn_", "btn_q"})
        if (auto control = part(name(button, row))) control->setVisible(false);
    if (auto mark = part(name("mc_", row))) mark->setVisible(true);
}

void FriendHelperMediator::handleNotification(const mvc::Notification& n) {
    const std::string& notification = n.getName();
    const Json reply = n.json();
    if (notification == Event::ALL_JJ) {
        // Rows 1 to 4 have a text here. For -1 and 0 the pointer is null, and the empty string
        // passed on makes onReply show no toast.
        const std::string* toast = acted_ > 0 && acted_ < kRows ? kRefusals[acted_] : nullptr;
        onReply(acted_, reply, toast ? *toast : std::string(), false);
        return;
    }
    // The toast follows the name of the notification. Comparing addresses is enough to single out
    // the claim-all reply, because the table stores that very address.
    for (const Row& row : kRowsTable)
        if (*row.reply == notification) onReply(acted_, reply, *row.toast, row.reply == &Event::ALL_LQLW);
}

// Only a reply of status 0 settles the row; a full bag and any other refusal
// leave it offered.
void FriendHelperMediator::onReply(int32_t row, const Json& reply, const std::string& toast, bool claimAll) {
    const double code = replyfields::status(reply);
    if (code == 0) {
        if (!toast.empty()) stage::toast(toast);
        markDone(row);
        return;
    }
    // 1001 counts as a full bag for the claim-all reply alone; the same code from another command
    // falls through to the server's own message.
    if (claimAll && code == kBagFull) {
        stage::showAlert({.msg = L::msg6});
        return;
    }
    stage::showRefusal(reply);
}
