/*
 * Shows the page of search results that the social lists' model holds and asks the server for
 * other pages. The first page is already in the model when the screen opens, so onShow draws
 * without a request; turn sends one, and its reply comes back as a notification that calls draw
 * again. Leaving passes data through the statics of the next screen, which are set before the
 * switch: close prepares FriendsListMediator, tapRow prepares UserMapOtherMediator.
 */
#include "view/FriendSearchResultMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/FriendAndEnemyListProxy.h"
#include "rt/Assets.h"
#include "utils/ReplyFields.h"
#include "view/FriendRowDrawing.h"
#include "view/FriendsListMediator.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using Model = FriendAndEnemyListProxy;

namespace {

const ClipOf kClip{"vw_friendSearchResultPanel", "FriendSearchResultMediator"};

std::string bar(int32_t k) {
    return "bar" + std::to_string(k);
}

} // namespace

FriendSearchResultMediator::FriendSearchResultMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip) {
    onPress("closeBtn", [this] { close(); }, false);
    onPress("prevBtn", [this] { turn(-1); }, false);
    onPress("nextBtn", [this] { turn(1); }, false);
    for (int32_t k = 0; k < ROWS; ++k) {
        if (auto row = rt::need<rt::MovieClip>(*thisMc, bar(k))) friendrow::drawEmpty(*row);
        onPress(bar(k), [this, k] { tapRow(k); }, false);
    }
}

std::vector<std::string> FriendSearchResultMediator::listNotificationInterests() const {
    return {GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL, ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST};
}

void FriendSearchResultMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST) draw();
}

void FriendSearchResultMediator::onShow() {
    social_ = ModelTable::ensure<Model>();
    if (social_) social_->xIndex = Model::kResultList;
    draw();
    // Sent after draw, so the screen being replaced goes only once the rows are filled.
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

// p counts from 0, the page numbers the player reads from 1.
void FriendSearchResultMediator::draw() {
    if (!social_ || !thisMc) return;
    const Json& list = social_->resultList;
    for (int32_t k = 0; k < ROWS; ++k) {
        auto row = rt::need<rt::MovieClip>(*thisMc, bar(k));
        if (!row) continue;
        const size_t at = static_cast<size_t>(k);
        // Rows past the end of the list are blanked, or they would keep the players of a fuller
        // page.
        if (at < list.size() && list[at].is_object()) {
            friendrow::drawPlayer(*row, list[at]);
            friendrow::showSex(*row, list[at]);
        } else {
            friendrow::drawEmpty(*row);
        }
    }
    const int32_t p = social_->pageOf(Model::kResultList);
    const int32_t n = social_->pageMaxOf(Model::kResultList);
    // With p 0 and n 3 the text is 1/3 and only next shows; at p 2 only prev does. With n 0 the
    // limit is -1, so neither button shows and the page text is hidden too.
    const bool prev = p > 0, next = p < rt::subSat(n, 1);
    setChildText("pageTxt", std::to_string(std::max(1, rt::addSat(p, 1))) + "/" + std::to_string(std::max(1, n)));
    showChild("prevBtn", prev);
    showChild("nextBtn", next);
    showChild("pageTxt", prev || next);
}

void FriendSearchResultMediator::turn(int32_t by) {
    if (!social_) return;
    // The same limits as in draw. The page is not changed here: the model's page and list are read
    // again when the reply arrives.
    const int32_t p = social_->pageOf(Model::kResultList);
    if (by < 0 && p <= 0) return;
    if (by > 0 && p >= rt::subSat(social_->pageMaxOf(Model::kResultList), 1)) return;
    // The page asked counts from 1: p is the one before, p + 2 the one after.
    social_->searchFriendS(social_->ssStr, social_->ssType, by < 0 ? p : rt::addSat(p, 2));
}

void FriendSearchResultMediator::close() {
    auto keep = keepAlive();
    // Tab 1 is the neighbours, where the search was started.
    FriendsListMediator::defTab = 1;
    // Only a list the model holds rows of is drawn without asking.
    if (social_ && !social_->friendList.empty()) FriendsListMediator::firstFriend = false;
    // A cleared flag makes switchTab skip its request and show the rows already held. An empty
    // list leaves the flag alone, so the tab can still ask.
    if (social_ && !social_->neighborList.empty()) FriendsListMediator::firstNeighbor = false;
    stage::switchTo(FriendsListMediator::NAME, stage::ShowLevel::Replace);
}

void FriendSearchResultMediator::tapRow(int32_t k) {
    if (!social_) return;
    const Json& list = social_->resultList;
    // A tap on a blank row ends here.
    if (k < 0 || static_cast<size_t>(k) >= list.size()) return;
    auto keep = keepAlive();
    const Json& player = list[static_cast<size_t>(k)];
    // The visit screen is told whom to show through these statics, so they are filled before it is
    // opened.
    UserMapOtherMediator::tuid = asUint(player, "jsid");
    UserMapOtherMediator::tuname = asText(player, "mc");
    UserMapOtherMediator::type = VISIT_TYPE;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Replace);
}
