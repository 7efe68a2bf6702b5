/*
 * Shows a goal record from the server and turns taps on it into claims, guides and page turns.
 * Opening the screen asks the quest model for the record; the clip is built when the first reply
 * arrives, and showRecord then stores the record and draws from it. The selection is an index into
 * the whole sub-goal list, while rows_ maps the four visible rows to such indices. Page changes
 * run in a fixed order: drawPage first clamps the page, then selectOnPage picks a goal from it and
 * drawSelection fills in the details. Claims send a request and change nothing in the stored goals
 * until the reply comes.
 */
#include "view/MuBiaoMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/model/RenwuProxyLang.h"
#include "model/CityInfoProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/GoalRewardStrip.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = RenwuProxyLang;

namespace {

const ClipOf kClip{"mbRW", "mubaiMaiUI"};
// States as the server sends them in "zt". They are not clip frames: frameFor maps 0, 1 and 2 to
// frames 1, 2 and 3.
constexpr int kInProgress = 0;
constexpr int kClaimable = 1;
constexpr int kClaimed = 2;

std::string indexed(const char* name, size_t row) {
    return name + std::to_string(row);
}

// A goal's state as its clip shows it: in progress, claimable, claimed.
int frameFor(int state) {
    if (state == kClaimable) return 2;
    // CLAIMED_HERE (10) shares the claimed frame, so a goal marked locally looks the same as one
    // the server reports as claimed. Any other value falls through to frame 1.
    if (state == kClaimed || state == MuBiaoMediator::CLAIMED_HERE) return 3;
    return 1;
}

// A goal id as the waiting goal: none below 1, held at the range's end above it.
uint32_t waitingId(const Json& goal) {
    const double id = asNumber(goal, "id");
    // Written as a negation so that NaN also ends here, since a comparison with NaN is false.
    if (!(id >= 1)) return 0;
    // Converting a double beyond the range of uint32_t is undefined behaviour, so the limit is
    // tested before the cast. An id of 5000000000 gives 4294967295, while 12.7 gives 12.
    return id >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(id);
}

int stateOf(const Json& goal) {
    return rt::clampToInt(asNumber(goal, "zt"));
}

} // namespace

MuBiaoMediator::MuBiaoMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> MuBiaoMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_MUBIAO_INFO, ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI,
            ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI};
}

void MuBiaoMediator::handleNotification(const mvc::Notification& n) {
    // Holds the mediator until the handler returns, whatever the reply leads to.
    auto keep = keepAlive();
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::RECEIVE_MUBIAO_INFO)
        onInfo(n.json());
    else if (name == ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI)
        onMainClaimed(n.json());
    else if (name == ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI)
        onSubClaimed(n.json());
}

void MuBiaoMediator::onShow() {
    quests_ = ModelTable::ensure<RenwuProxy>();
    guide_ = facade().retrieve<StatusProxy>();
    city_ = facade().retrieve<CityInfoProxy>();
    // Nothing is drawn yet: the clip waits for the reply, which onInfo handles.
    if (quests_) quests_->getMubiaoInfo();
}

void MuBiaoMediator::onHide() {
    // Empties the two reward strips, which showRecord and drawSelection fill again when a record
    // is drawn.
    for (const char* holder : {"jlmc", "zjlmc"})
        if (auto h = part(holder)) h->removeChildren();
}

std::shared_ptr<rt::MovieClip> MuBiaoMediator::part(std::string_view name) const {
    // Null before the clip is built, which is why callers test the result before using it.
    return thisMc ? rt::need<rt::MovieClip>(*thisMc, name) : nullptr;
}

int MuBiaoMediator::state(size_t index) const {
    // An index past the end reads as in progress, so callers need no bounds check of their own.
    return index < subs_.size() ? stateOf(subs_[index]) : kInProgress;
}

// ---- the clip ----

void MuBiaoMediator::build() {
    showClip(kClip);
    for (size_t row = 0; row < PAGE_SIZE; ++row) {
        // Rows start hidden and are shown by drawPage once they have a goal. The status and title
        // clips take no mouse input, so a tap on them is left to the row's item, which carries the
        // handler.
        showChild(indexed("item", row), false);
        for (const char* name : {"status", "bt"}) {
            showChild(indexed(name, row), false);
            if (auto child = thisMc->getChildByName(indexed(name, row))) child->setMouseEnabled(false);
        }
    }
    for (const char* hidden : {"selector", "btnUp", "btnDown", "over_mc", "zlq_btn", "lq_btn", "help_btn", "zhelp_btn"})
        showChild(hidden, false);
    // The handlers are attached to children of the clip, so this has to follow showClip.
    wire();
    ready();
}

void MuBiaoMediator::wire() {
    for (size_t row = 0; row < PAGE_SIZE; ++row)
        onPress(indexed("item", row), [this, row] { tapRow(row); });
    onPress("btnUp", [this] { turnPage(-1); });
    onPress("btnDown", [this] { turnPage(1); });
    onPress("zlq_btn", [this] { claimMain(); }, false);
    // The press is told once the waiting goal is given up.
    if (auto control = thisMc->getChildByName("lq_btn"))
        onTap(control, [this, pressed = std::weak_ptr<rt::DisplayObject>(control)] {
            // The order matters: rw is cleared before ON_PRESS goes out, so whoever reacts to the
            // press already sees 0. The captured pointer is weak, so the handler does not itself
            // keep the button alive.
            if (city_) city_->rw = 0;
            sendNotification(GameFacade::ON_PRESS, pressed.lock());
            claimSub();
        });
    onPress("zhelp_btn", [this] { help(field(data_, "id")); });
    onPress("help_btn", [this] {
        if (selected_) help(field(subs_[*selected_], "id"));
    });
    onPress("btnClose", [this] { leave(); });
}

// ---- replies ----

void MuBiaoMediator::onInfo(const Json& reply) {
    // Built even for a refused reply, so the player still gets a screen with a working close
    // button.
    if (!thisMc) build();
    if (replyfields::status(reply) != 0) return;
    showRecord(reply);
}

void MuBiaoMediator::onMainClaimed(const Json& reply) {
    if (!thisMc) build();
    if (replyfields::status(reply) != 0 || data_.is_null()) return;
    const Json& next = field(reply, "mb");
    // The toast reads the rewards of the goal just claimed, so it must be composed before
    // showRecord replaces data_ with the next goal.
    std::string text = rewardToast(field(data_, "jldj"));
    if (next.is_object()) text += "\n" + std::string(L::lang12);
    stage::toast(text);
    if (!next.is_object()) return;
    // -1 makes showRecord choose the page anew. Otherwise the new goal would open on the page left
    // over from the old one.
    page_ = -1;
    showRecord(next);
}

void MuBiaoMediator::onSubClaimed(const Json& reply) {
    if (!thisMc || replyfields::status(reply) != 0 || !selected_ || *selected_ >= subs_.size()) return;
    stage::toast(rewardToast(field(subs_[*selected_], "jldj")));
    const Json& next = field(reply, "mb");
    if (next.is_object()) {
        // A new record replaces both the main goal and the list. The main claim button is
        // refreshed too, because this claim may have finished the main goal.
        data_ = next;
        subs_.assign(records(next, "rwlist").begin(), records(next, "rwlist").end());
        showChild("zlq_btn", stateOf(data_) == kClaimable);
    } else {
        // Without a new record the goal is marked here. The mark is not the claimable state, so
        // neither choose nor setRwOnLeaving will pick this goal as claimable again.
        subs_[*selected_]["zt"] = CLAIMED_HERE;
        selected_.reset();
    }
    drawPage();
    selectOnPage();
}

// ---- drawing ----

void MuBiaoMediator::showRecord(const Json& record) {
    setChildText("bt", asText(record, "bt"));
    setChildText("mx", asText(record, "xx"));
    // Both buttons are hidden first, since an earlier record may have left them showing; the state
    // tests below bring back the one that applies.
    showChild("zlq_btn", false);
    showChild("zhelp_btn", false);
    data_ = record;
    subs_.assign(records(record, "rwlist").begin(), records(record, "rwlist").end());
    const int goalState = stateOf(record);
    if (goalState == kInProgress && guide_ && guide_->hasTishi(field(record, "id"))) showChild("zhelp_btn", true);
    if (goalState == kClaimable) showChild("zlq_btn", true);
    if (auto holder = part("jlmc")) GoalRewardStrip::draw(*holder, field(record, "jldj"), GoalRewardStrip::Kind::Main);

    selected_ = choose(0, subs_.size());
    const size_t opening = selected_.value_or(0);
    // Splits the list index into row and page: index 6 is row 2 of page 2, as 6 % 4 = 2 and 6 / 4
    // + 1 = 2. The page is taken from it just when page_ is -1, so a later record keeps the page
    // on show.
    placeSelector(opening % PAGE_SIZE);
    if (page_ == -1) page_ = static_cast<int>(opening / PAGE_SIZE) + 1;
    drawPage();
    drawSelection();
    sendNotification(GameFacade::RENDER_OK);
}

std::optional<size_t> MuBiaoMediator::choose(size_t from, size_t to) const {
    to = std::min(to, subs_.size());
    if (from >= to) return std::nullopt;
    // One full pass per wanted state, so a claimable goal wins over an earlier one in progress.
    // States 2, 0, 1 give index 2; states 2, 0, 2 give index 1; with neither state present the
    // first index is returned.
    for (int wanted : {kClaimable, kInProgress})
        for (size_t i = from; i < to; ++i)
            if (state(i) == wanted) return i;
    return from;
}

void MuBiaoMediator::drawPage() {
    const size_t count = subs_.size();
    // Rounds up: 9 goals give (9 + 3) / 4 = 3 pages. An empty list still counts as one page, which
    // keeps the clamp below valid with its lower bound of 1.
    totalPage_ = static_cast<int>(std::max<size_t>(1, (count + PAGE_SIZE - 1) / PAGE_SIZE));
    page_ = std::clamp(page_, 1, totalPage_);
    const size_t first = static_cast<size_t>(page_ - 1) * PAGE_SIZE;
    for (size_t row = 0; row < PAGE_SIZE; ++row) {
        for (const char* name : {"item", "status", "bt"})
            showChild(indexed(name, row), false);
        // Cleared before the bounds check, so a row without a goal ignores taps in tapRow.
        rows_[row].reset();
        const size_t index = first + row;
        if (index >= count) continue;
        if (auto clip = part(indexed("status", row))) clip->gotoAndStop(frameFor(state(index)));
        setChildText(indexed("bt", row), asText(subs_[index], "bt"));
        rows_[row] = index;
        for (const char* name : {"item", "status", "bt"})
            showChild(indexed(name, row), true);
    }
    showChild("btnUp", page_ > 1);
    showChild("btnDown", page_ < totalPage_);
}

void MuBiaoMediator::drawSelection() {
    for (const char* hidden : {"lq_btn", "help_btn", "over_mc"})
        showChild(hidden, false);
    setChildText("zmx", "");
    auto holder = part("zjlmc");
    if (holder) holder->removeChildren();
    // Reached with an empty list. The details were cleared above, so nothing of the previous goal
    // remains.
    if (!selected_ || *selected_ >= subs_.size()) {
        placeSelector(0);
        showChild("selector", false);
        return;
    }
    const Json& goal = subs_[*selected_];
    setChildText("zmx", asText(goal, "xx"));
    if (holder) GoalRewardStrip::draw(*holder, field(goal, "jldj"), GoalRewardStrip::Kind::Sub);
    const int goalState = stateOf(goal);
    if (auto over = part("over_mc")) {
        over->gotoAndStop(frameFor(goalState));
        over->setVisible(true);
    }
    if (goalState == kInProgress && guide_ && guide_->hasTishi(field(goal, "id"))) showChild("help_btn", true);
    if (goalState == kClaimable) showChild("lq_btn", true);
    showChild("selector", true);
}

void MuBiaoMediator::placeSelector(size_t row) {
    auto selector = thisMc ? thisMc->getChildByName("selector") : nullptr;
    auto item = part(indexed("item", row));
    if (selector && item) selector->setY(item->y());
}

// On the page shown: the first claimable, else the first in progress, else row 0.
void MuBiaoMediator::selectOnPage() {
    // Relies on drawPage having clamped page_ to at least 1; a page of -1 would wrap around in the
    // unsigned arithmetic.
    const size_t first = static_cast<size_t>(page_ - 1) * PAGE_SIZE;
    selected_ = choose(first, first + PAGE_SIZE);
    placeSelector(selected_ ? *selected_ - first : 0);
    drawSelection();
}

// ---- taps ----

void MuBiaoMediator::tapRow(size_t row) {
    if (!rows_[row]) return;
    selected_ = rows_[row];
    drawSelection();
    placeSelector(row);
    showChild("selector", true);
}

void MuBiaoMediator::turnPage(int by) {
    // Clamping makes a turn past either end redraw the same page. The selection then moves to the
    // page shown.
    page_ = std::clamp(page_ + by, 1, totalPage_);
    drawPage();
    selectOnPage();
}

void MuBiaoMediator::claimMain() {
    if (data_.is_null() || !quests_) return;
    quests_->getRenwuJL(field(data_, "id"), 1);
}

void MuBiaoMediator::claimSub() {
    if (!selected_ || *selected_ >= subs_.size() || !quests_) return;
    quests_->getRenwuJL(field(subs_[*selected_], "id"), 1);
}

void MuBiaoMediator::help(const Json& goalId) {
    if (guide_) guide_->startTishi(goalId);
    leave();
}

void MuBiaoMediator::leave() {
    auto keep = keepAlive();
    // Must come before the switch, while the record and the city model are still at hand.
    setRwOnLeaving();
    stage::switchTo("", stage::ShowLevel::Back);
}

// The goal whose reward waits: the main goal first, else the first claimable
// sub-goal; a screen that never showed a record leaves it alone.
void MuBiaoMediator::setRwOnLeaving() {
    if (data_.is_null() || !city_) return;
    // Stays 0 when nothing is claimable, which also clears a goal named earlier.
    uint32_t waiting = 0;
    if (stateOf(data_) == kClaimable) {
        waiting = waitingId(data_);
    } else {
        auto claimable = std::find_if(subs_.begin(), subs_.end(),
                                      [](const Json& goal) { return stateOf(goal) == kClaimable; });
        if (claimable != subs_.end()) waiting = waitingId(*claimable);
    }
    city_->rw = waiting;
}

std::string MuBiaoMediator::rewardToast(const Json& rewards) {
    std::string text;
    bool first = true;
    for (const Json& reward : records(rewards)) {
        // Rewards are joined by single spaces: "wood" 200 and "iron" 50 give "wood+200 iron+50".
        // The name "exp" is worded by the language table instead.
        const int32_t amount = rt::clampToInt(asNumber(reward, "sl"));
        const std::string name = asText(reward, "mc");
        if (!first) text += " ";
        first = false;
        text += name == "exp" ? sprintf(L::lang2, amount) : name + "+" + rt::toText(Json(amount));
    }
    return text;
}
