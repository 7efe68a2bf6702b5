/*
 * Draws a page of friends from the shared social model and sends the asks for one gift kind.
 * Opening selects the friends list, goes to page 1 and requests the rows; the list notification
 * redraws them through refreshView, as it does after a page turn. tapRow asks one friend and
 * askPage the whole page, each leaving in asked_ which rows the success reply has to clear. Hiding
 * the panel resets the model's lists and empties its friend cache.
 */
#include "view/AskforGiftMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/FriendAndEnemyListProxy.h"
#include "rt/Assets.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace {

const std::string kClass = "vw_askforGiftPanel";
// The friends list of the model, and its request that carries the ask flags.
constexpr int32_t kFriends = FriendAndEnemyListProxy::kFriendList;
constexpr int32_t kWithAskFlags = 1;

std::string indexed(const char* name, int32_t k) {
    return name + std::to_string(k);
}

// Drawn over the row's tap target, they leave the tap to it.
void passTaps(const std::shared_ptr<rt::DisplayObject>& over) {
    if (!over) return;
    over->setMouseEnabled(false);
    if (auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(over)) box->setMouseChildren(false);
}

// Returns a reference into the list, or to a shared null when row k is missing or is no object, so
// drawRow can run for each of the six slots even on a short page. The reference holds only while
// the list is unchanged.
const rt::Json& rowAt(const rt::Json& list, int32_t k) {
    static const rt::Json none;
    const size_t at = static_cast<size_t>(k);
    return list.is_array() && at < list.size() && list[at].is_object() ? list[at] : none;
}

int32_t askState(const rt::Json& row) {
    return asInt(row, "is_sy");
}

} // namespace

AskforGiftMediator::AskforGiftMediator(int32_t clid, View view)
    : PopUpMediator(NAME, std::move(view), {kClass, NAME}), clid_(clid) {
    for (int32_t k = 0; k < ROWS; ++k) {
        setChildText(indexed("nameTxt", k), "");
        showChild(indexed("askBtn", k), false);
        showChild(indexed("lvIcon", k), false);
        for (const char* over : {"askBtn", "lvIcon", "vipTxt", "nameTxt", "lvTxt", "sTxt"})
            passTaps(rt::need(*thisMc, indexed(over, k)));
        if (auto badge = rt::need<rt::MovieClip>(*thisMc, indexed("vipTxt", k))) badge->gotoAndStop(1);
        // The tap sits on the bar and not on askBtn, so a tap on the texts over it asks too. k is
        // captured by value, so each bar keeps its own row number after the loop.
        onPress(indexed("bar", k), [this, k] { tapRow(k); }, false);
    }
    onPress("prevBtn", [this] { turn(-1); }, false);
    onPress("nextBtn", [this] { turn(1); }, false);
    onPress("funBtn", [this] { askPage(); }, false);
    onPress("closeBtn", [this] { close(); });
}

std::vector<std::string> AskforGiftMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST, ReceiveServerEvent::RECEIVE_ASKFOR_GIFT_OK};
}

void AskforGiftMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_ASKFOR_GIFT_OK)
        onAsked();
    else
        refreshView();
}

void AskforGiftMediator::onShow() {
    social_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    sendNotification(GameFacade::UPDATE_CLIP);
    if (social_) {
        // List and page are set before the request, which itself takes just the ask flag.
        social_->xIndex = kFriends;
        social_->setNowPage(1);
        social_->getFriendListS(kWithAskFlags);
    }
    // Draws what the model holds now; the rows requested above are drawn when
    // RECEIVE_GET_FRIEND_LIST comes.
    refreshView();
}

void AskforGiftMediator::onHide() {
    if (!social_) return;
    social_->resetLists();
    social_->friendCache = std::map<int32_t, rt::Json>{};
}

void AskforGiftMediator::refreshView() {
    const int32_t page = social_ ? social_->nowPage() : 1;
    const int32_t pages = social_ ? social_->pageMax() : 1;
    // Both numbers are raised to at least 1, so a model without pages reads 1/1 and not 0/0.
    setChildText("pageTxt", std::to_string(std::max(1, page)) + "/" + std::to_string(std::max(1, pages)));
    showChild("prevBtn", page > 1);
    showChild("nextBtn", page < pages);
    // Hidden first, because drawRow shows it again as soon as one row can be asked. A page holding
    // only friends added today therefore has no ask-all button.
    showChild("funBtn", false);
    const rt::Json none = rt::Json::array();
    const rt::Json& list = social_ ? social_->friendList : none;
    const bool asking = social_ && social_->xIndex == kFriends;
    for (int32_t k = 0; k < ROWS; ++k)
        drawRow(k, rowAt(list, k), asking);
    sendNotification(GameFacade::RENDER_OK);
}

void AskforGiftMediator::drawRow(int32_t k, const rt::Json& friendRow, bool asking) {
    const bool held = friendRow.is_object();
    const int32_t state = askState(friendRow);
    // Badge frames start at 1 for vip 0, so vip 3 stops at frame 4; an empty row stays on frame 1.
    if (auto badge = rt::need<rt::MovieClip>(*thisMc, indexed("vipTxt", k)))
        badge->gotoAndStop(held ? rt::addSat(asInt(friendRow, "vip"), 1) : 1);
    setChildText(indexed("nameTxt", k), asText(friendRow, "mc"));
    setChildText(indexed("lvTxt", k), asText(friendRow, "dj"));
    showChild(indexed("lvIcon", k), held);
    showChild(indexed("askBtn", k), held && asking && state == ASKABLE);
    showChild(indexed("sTxt", k), held && state == NEW_FRIEND);
    if (held && asking && state == ASKABLE) showChild("funBtn", true);
}

void AskforGiftMediator::tapRow(int32_t k) {
    if (!social_) return;
    const rt::Json& list = social_->friendList;
    if (!list.is_array() || static_cast<size_t>(k) >= list.size()) return;
    const rt::Json& friendRow = rowAt(list, k);
    // The bar stays tappable while the ask button is hidden, so the state is checked here as well:
    // a friend added today (2) or one already cleared (0) is not asked.
    if (askState(friendRow) != ASKABLE) return;
    // The index given to the model counts from 1: the third bar has k 2 and sets 3. asked_ keeps
    // the zero-based number, and is set before the request so that the reply finds it.
    social_->setYIndex(k + 1);
    asked_ = k;
    social_->askforGiftS(clid_, static_cast<int64_t>(asUint(friendRow, "jsid")));
}

// Friends added today are named too: the server judges them.
void AskforGiftMediator::askPage() {
    if (!social_) return;
    // Marks the coming reply as one for the whole page.
    asked_ = -1;
    std::vector<int64_t> ids;
    for (const auto& friendRow : records(social_->friendList)) {
        const int32_t state = askState(friendRow);
        if (state == ASKABLE || state == NEW_FRIEND) ids.push_back(static_cast<int64_t>(asUint(friendRow, "jsid")));
    }
    if (ids.empty()) return;
    social_->askforGiftS(clid_, ids);
}

void AskforGiftMediator::turn(int32_t by) {
    if (!social_) return;
    const int32_t page = social_->nowPage();
    // At either end the tap is dropped, so no request goes out for page 0 or for one past pageMax.
    if (by < 0 && page <= 1) return;
    if (by > 0 && page >= social_->pageMax()) return;
    social_->setNowPage(rt::addSat(page, by));
    social_->getFriendListS(kWithAskFlags);
}

void AskforGiftMediator::close() {
    // closeSelf may release the last reference while this handler is still running, so one is held
    // here.
    auto keep = keepAlive();
    if (social_) social_->friendList = rt::Json::array();
    auto held = closeSelf();
}

// The model clears the row in the cached page too, so the change holds when the
// player pages away and back.
void AskforGiftMediator::onAsked() {
    if (social_) {
        const size_t rows = social_->friendList.is_array() ? social_->friendList.size() : 0;
        // With asked_ at 2 only the third row is set to 0; with -1 the whole list is. Zero is
        // neither ASKABLE nor NEW_FRIEND, so the redraw below hides both the button and the mark.
        for (size_t at = 0; at < rows; ++at)
            if (asked_ < 0 || static_cast<size_t>(asked_) == at) social_->setFriendField(at, "is_sy", 0);
    }
    refreshView();
}
