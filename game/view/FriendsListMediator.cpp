/*
 * Runs the three list tabs and the player search on top of the social lists' model. switchTab
 * draws what the model holds and, while that tab's first flag is set, asks the server; the reply's
 * notification reaches onList, which clears the flag and redraws. Turning a page sets the page in
 * the model and asks again. The search goes from the type panel to the input panel to a request,
 * and its reply replaces this screen with the results. The static flags and defTab outlive the
 * instance; onHide puts them back for the next opening.
 */
#include "view/FriendsListMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/FriendsListMediatorLang.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/StatusProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/FriendRowDrawing.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using Model = FriendAndEnemyListProxy;

namespace {

const ClipOf kClip{"vw_friendListpanel", "FriendsListMediator"};
const ClipOf kTypePanel{"vw_friendSearchTypePanel", "searchTypePanel"};
const ClipOf kInputPanel{"vw_friendSearchInputPanel", "searchInputPanel"};
// These numbers are also the suffixes of the tab buttons and the values kept in defTab and status.
constexpr int32_t kFriends = 0;
constexpr int32_t kNeighbours = 1;
constexpr int32_t kEnemies = 2;
// The guide's flag of the social screen's first opening.
constexpr int kOpenedFlag = 30;
// The kind is the suffix of its button in the type panel and the value stored in the model's
// ssType.
constexpr int32_t kByName = 0;
constexpr int32_t kById = 1;

std::string indexed(const char* name, int32_t k) {
    return name + std::to_string(k);
}

} // namespace

// No clip is given to the base here; onShow puts it up with showClip.
FriendsListMediator::FriendsListMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> FriendsListMediator::listNotificationInterests() const {
    return {GameFacade::ALERT_OK,
            GameFacade::ALERT_CANCEL,
            GameFacade::DISABLE_ALL_FOCUS,
            GameFacade::ENABLE_ALL_FOCUS,
            ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST,
            ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST,
            ReceiveServerEvent::RECEIVE_GET_BLACK_LIST,
            ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST};
}

void FriendsListMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // List replies are recognised by exclusion in the last branch. A newly added interest needs a
    // branch of its own before it, or onList would take it for the enemy list.
    if (name == GameFacade::DISABLE_ALL_FOCUS)
        setFocus(false);
    else if (name == GameFacade::ENABLE_ALL_FOCUS)
        setFocus(true);
    else if (name == ReceiveServerEvent::RECEIVE_GET_SEARCH_NEIBOR_LIST)
        stage::switchTo("FriendSearchResultMediator", stage::ShowLevel::Replace);
    else if (name != GameFacade::ALERT_OK && name != GameFacade::ALERT_CANCEL)
        onList(name);
}

// ---- opening and closing ----

void FriendsListMediator::onShow() {
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(kOpenedFlag, true);
    // The clip has to be up before the handlers below are bound and the rows drawn, as both work
    // on its children.
    showClip(kClip);
    social_ = ModelTable::ensure<Model>();
    onPress("prevBtn", [this] { turn(-1); });
    onPress("nextBtn", [this] { turn(1); });
    onPress("closeBtn", [this] { close(); });
    onPress("funBtn", [this] {
        if (social_) social_->getNeighborListS(1, 1);
    });
    onPress("searchBtn", [this] { openSearchType(); });
    for (int32_t t = kFriends; t <= kEnemies; ++t)
        onPress(indexed("topBtn", t), [this, t] { switchTab(t); });
    for (int32_t k = 0; k < ROWS; ++k) {
        // A null record blanks the row, so nothing of the clip's own content shows before the
        // first list.
        drawRow(k, Json());
        onPress(indexed("bar", k), [this, k] { tapRow(k); }, false);
    }
    // tapRow saves the tab in status, so coming back from a visit reopens it: a saved 2 opens the
    // enemies. On a fresh opening status is null and defTab stands.
    if (status.is_number() && rt::toNumber(status) >= 0) defTab = rt::toInt(status);
    switchTab(defTab);
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void FriendsListMediator::onHide() {
    // With the flags set again, the next opening fetches its lists anew. A screen that wants
    // otherwise has to change these statics after this has run, as the search results do when they
    // close.
    firstFriend = true;
    firstNeighbor = true;
    firstBlack = true;
    defTab = 1;
    if (!social_) return;
    social_->blacklistback.reset();
    social_->friendCache.emplace();
}

void FriendsListMediator::close() {
    // The switch can take this screen off the stack, and social_ is still read after it.
    auto keep = keepAlive();
    stage::switchTo("", stage::ShowLevel::Back);
    if (social_) social_->resetLists();
}

void FriendsListMediator::setFocus(bool on) {
    if (thisMc) thisMc->setMouseChildren(on);
}

// ---- tabs and lists ----

void FriendsListMediator::switchTab(int32_t tab) {
    // A tab saved out of range opens the neighbours, as a first opening does.
    tab_ = tab >= kFriends && tab <= kEnemies ? tab : kNeighbours;
    if (!social_ || !thisMc) return;
    // The model counts the lists from 1: friends 1, neighbours 2, enemies 3. This is set before
    // refreshView, which reads the model's current list, and tapRow passes the same number on as
    // the visit's type.
    social_->xIndex = tab_ + 1;
    showChild("funBtn", tab_ == kNeighbours);
    for (int32_t t = kFriends; t <= kEnemies; ++t)
        if (auto button = rt::need<rt::MovieClip>(*thisMc, indexed("topBtn", t)))
            button->gotoAndStop(t == tab_ ? 2 : 1);
    // Rows already in the model show at once, without waiting for the reply.
    refreshView();
    // The flag is cleared by the reply and not by asking, so leaving the tab and returning before
    // the list has come asks again.
    const bool first = tab_ == kFriends ? firstFriend : tab_ == kNeighbours ? firstNeighbor : firstBlack;
    if (first) ask();
}

void FriendsListMediator::onList(const std::string& name) {
    // The reply's name decides which flag is cleared, since the player may have changed tabs while
    // it was under way. The redraw is of the tab now open.
    if (name == ReceiveServerEvent::RECEIVE_GET_FRIEND_LIST)
        firstFriend = false;
    else if (name == ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST)
        firstNeighbor = false;
    else
        firstBlack = false;
    refreshView();
}

void FriendsListMediator::ask() {
    if (!social_) return;
    if (tab_ == kFriends)
        social_->getFriendListS();
    else if (tab_ == kNeighbours)
        social_->getNeighborListS();
    else
        social_->getBlackListS();
}

void FriendsListMediator::turn(int32_t by) {
    if (!social_) return;
    // Pages count from 1 here. On page 1 of 3 a step back does nothing, and a step forward stores
    // 2.
    const int32_t page = social_->nowPage();
    if (by < 0 && page <= 1) return;
    if (by > 0 && page >= social_->pageMax()) return;
    // The page goes into the model before ask, whose requests carry no page argument.
    social_->setNowPage(rt::addSat(page, by));
    ask();
}

void FriendsListMediator::refreshView() {
    if (!social_ || !thisMc) return;
    const Json& list = social_->nowTabList();
    const int32_t page = social_->nowPage();
    const int32_t pages = social_->pageMax();
    showChild("pageTxt", tab_ != kNeighbours && !list.empty());
    // Both numbers are raised to at least 1, so an empty list with page 0 of 0 gives 1/1.
    setChildText("pageTxt", std::to_string(std::max(1, page)) + "/" + std::to_string(std::max(1, pages)));
    showChild("prevBtn", page > 1);
    showChild("nextBtn", page < pages);
    const Json none;
    for (int32_t k = 0; k < ROWS; ++k) {
        const size_t at = static_cast<size_t>(k);
        // A list of four fills rows 0 to 3 and blanks 4 and 5.
        drawRow(k, at < list.size() ? list[at] : none);
    }
    showChild("searchBtn", tab_ == kNeighbours);
    sendNotification(GameFacade::RENDER_OK);
}

void FriendsListMediator::drawRow(int32_t k, const Json& record) {
    auto row = thisMc ? rt::need<rt::MovieClip>(*thisMc, indexed("bar", k)) : nullptr;
    if (!row) return;
    rt::DisplayObjectContainer& r = *row;
    const bool player = record.is_object();
    if (player)
        friendrow::drawPlayer(r, record);
    else
        friendrow::drawEmpty(r);
    // Both are false for a blank row. The six rows serve all three tabs, so the marks of the other
    // tabs are switched off on each draw and not just left alone.
    const bool friends = player && tab_ == kFriends, enemies = player && tab_ == kEnemies;
    friendrow::show(r, "mcJiu", friends && present(record, "jiu"));
    friendrow::show(r, "mcBox", friends && present(record, "box"));
    friendrow::show(r, "shipBG", friends);
    friendrow::setText(r, "shipTxt", friends ? asText(record, "feel") : std::string());
    friendrow::show(r, "mcDJ", enemies && present(record, "is_dj"));
    // The neighbours tab puts badge and name on one line; the other two stack them, and the name's
    // height then depends on a VIP level above 0.
    friendrow::placeBadge(r, tab_ == kNeighbours, player && asNumber(record, "vip") > 0);
}

// ---- a row ----

void FriendsListMediator::tapRow(int32_t k) {
    if (!social_) return;
    const Json& list = social_->nowTabList();
    if (k < 0 || static_cast<size_t>(k) >= list.size()) return;
    auto keep = keepAlive();
    // The model's row index counts from 1, so the top row is 1. It has to be set before nowRole is
    // asked for the selected player.
    social_->setYIndex(k + 1);
    const Json player = social_->nowRole();
    UserMapOtherMediator::tuid = asUint(player, "jsid");
    UserMapOtherMediator::tuname = asText(player, "mc");
    UserMapOtherMediator::type = static_cast<uint32_t>(social_->xIndex);
    // Set before the switch, so the stack has the tab to save and hand back to onShow.
    status = tab_;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}

// ---- the search ----

void FriendsListMediator::openSearchType() {
    // At most one of the two search panels is open, so further taps on the search button do
    // nothing until it is gone.
    if (typePanel_ || inputPanel_) return;
    typePanel_ = addPart(kTypePanel);
    if (!typePanel_) return;
    for (int32_t kind : {kByName, kById})
        if (auto button = rt::need(*typePanel_, indexed("btn", kind)))
            onTap(button, [this, kind] { chooseKind(kind); });
}

void FriendsListMediator::chooseKind(int32_t kind) {
    // Kept in the model because search reads it later, and the results screen sends it again for
    // each further page.
    if (social_) social_->ssType = kind;
    if (typePanel_) dropPart(typePanel_);
    // openSearchType tests this pointer, so a dropped panel must not stay in it.
    typePanel_.reset();
    inputPanel_ = addPart(kInputPanel);
    if (!inputPanel_) return;
    if (auto input = rt::need<rt::TextField>(*inputPanel_, "inputTxt")) {
        input->setText("");
        // This limits the number of characters, not their width, so search still has to measure
        // the text.
        input->setMaxChars(SEARCH_WIDTH);
        // An id takes digits only.
        input->setRestrict(kind == kById ? "0-9" : "");
    }
    if (auto tip = rt::need<rt::TextField>(*inputPanel_, "tipTxt"))
        tip->setText(kind == kById ? FriendsListMediatorLang::lang2 : FriendsListMediatorLang::lang1);
    if (auto hidden = rt::need(*inputPanel_, "gxcj_txt")) hidden->setVisible(false);
    if (auto ok = rt::need(*inputPanel_, "funBtn")) onTap(ok, [this] { search(); });
    if (auto shut = rt::need(*inputPanel_, "closeBtn")) onTap(shut, [this] { closeInput(); });
    sendNotification(GameFacade::RENDER_OK);
}

void FriendsListMediator::search() {
    auto input = inputPanel_ ? rt::need<rt::TextField>(*inputPanel_, "inputTxt") : nullptr;
    // Read before closeInput, which drops the panel that holds the field.
    const std::string text = input ? input->text() : std::string();
    closeInput();
    // Characters above code 255 count 2, so 13 of them make 26 and are refused although the field
    // accepts 24 characters. The width is taken before trimming, so spaces at the ends count.
    if (TimeFormater::getLength(text) > SEARCH_WIDTH) {
        stage::showAlert({.msg = FriendsListMediatorLang::lang3});
        return;
    }
    // Pages of a search count from 1. The reply opens the results screen through
    // handleNotification.
    if (social_) social_->searchFriendS(TimeFormater::trim(text), social_->ssType, 1);
}

void FriendsListMediator::closeInput() {
    if (inputPanel_) dropPart(inputPanel_);
    // Clearing the pointer lets openSearchType open a panel again.
    inputPanel_.reset();
}
