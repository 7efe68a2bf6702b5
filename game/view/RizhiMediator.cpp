/*
 * Shows letters two to a page, driven by the server's replies. Opening the screen only sends a
 * request; the first list reply builds the clip, picks the tab and fills the rows. From then on a
 * tab tap or a page turn sends another request, and its reply comes back by the same path. Replies
 * to letter commands first go through their message and then, unless that holds the page, through
 * the same redraw. The static tab and page outlive the screen, so the next opening starts where
 * this one ended.
 */
#include "view/RizhiMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/CityInfoProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/MsgItem.h"
#include "ui/Page.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kClip{"RizhiUI", "RizhiUI"};
const std::string kHelper = "FriendHelperMediator";
// The new-letter counts of the tabs 1 to 4 in the reply to the opening request.
const char* const kCounts[RizhiMediator::kTabs] = {"xzdrz", "xhyrz", "xxxrz", "xzyrz"};
// The tab that lets the server choose.
constexpr int32_t kServerChooses = 4;
constexpr int32_t kHelperTab = 2;

// A row event missing from this list gets no listener, so a new button needs an entry here as well
// as a branch in onRowEvent.
const char* const kRowEvents[] = {MsgItem::CHOU_JIANG, MsgItem::GUAN_ZHAN, MsgItem::LIANG_QU,
                                  MsgItem::HUI_KUI,    MsgItem::JIE_SHOU,  MsgItem::JU_JUE,
                                  MsgItem::ZENG_SONG,  MsgItem::QU_XIAO,   MsgItem::BANG_ZHU,
                                  MsgItem::CHENG_CI,   MsgItem::WU_JIANG};

std::string tabName(int32_t n) {
    return "typeBtn" + std::to_string(n);
}
std::string badgeName(int32_t n) {
    return "newMc" + std::to_string(n);
}

// The tab the server chose, 1 to 4; any other value gives tab 1.
int32_t chosenTab(const Json& reply) {
    const double zxlx = asNumber(reply, "zxlx");
    // The range is tested in negated form so that NaN fails it too, and before the cast. 3 gives
    // tab 4, while 4, -1 and 1.5 give tab 1.
    if (!(zxlx >= 0 && zxlx < RizhiMediator::kTabs) || std::trunc(zxlx) != zxlx) return 1;
    return static_cast<int32_t>(zxlx) + 1;
}

} // namespace

RizhiMediator::RizhiMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> RizhiMediator::listNotificationInterests() const {
    return {Event::RECEIVE_DAILY_LIST, Event::RECEIVE_AGREE_PRACTICE,
            Event::DEL_LETTERS,        Event::AGREE_GIF,
            Event::TAKE_GIF,           Event::RECEIVE_GIVE_GIFT_TO_FRIEND,
            Event::GUAN_ZHAN,          Event::AGREE_HAOYOU};
}

void RizhiMediator::onShow() {
    social_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    user_ = ModelTable::ensure<UserInfoProxy>();
    city_ = facade().retrieve<CityInfoProxy>();
    // Without the city record no request goes out, and since the clip is built by the first list
    // reply, nothing is drawn.
    if (!city_) return;
    city_->xrzsl = 0;
    // Both statics are writable from outside, so they are bounded before the cast to unsigned: a
    // page of -1 would otherwise ask for page 4294967295.
    const auto tab = static_cast<uint32_t>(std::clamp(initType, 0, kServerChooses));
    const auto page = static_cast<uint32_t>(std::max(initPage, 1));
    city_->getDailyList(tab, page);
}

void RizhiMediator::onHide() {
    CityInfoProxy::RZList.clear();
    // A screen that goes before its first reply leaves initPage as the opener set it. The bound
    // keeps a large page number from turning negative in the cast.
    if (built_ && pager_) initPage = static_cast<int32_t>(std::min<uint32_t>(pager_->page(), INT32_MAX));
}

void RizhiMediator::handleNotification(const mvc::Notification& n) {
    // Handling a reply can switch to another screen, which may release this one; the handle keeps
    // it alive until the redraw after the message is done.
    auto keep = keepAlive();
    const std::string& name = n.getName();
    const Json body = n.json();
    if (name == Event::RECEIVE_DAILY_LIST) {
        onPage(body);
        return;
    }
    // Command replies that arrive before the first list have no rows or pager to draw on.
    if (!built_) return;
    // The message comes first, and its result decides whether the reply is drawn.
    if (showOutcome(name, body)) redraw(body);
}

// --- the clip ------------------------------------------------------------------------

void RizhiMediator::build() {
    built_ = true;
    showClip(kClip);
    ready();
    onTap("helperBtn", &RizhiMediator::openHelper);
    onPress("backBtn", [this] { back(); });
    pager_ = rt::need<Page>(*thisMc, "page");
    if (pager_)
        for (const char* step : {Page::PAGE_UP, Page::PAGE_DOWN})
            listeners() += pager_->listen(step, [this](rt::Event&) { turnPage(); });
    showChild("tipMc", false);
    showChild("helperBtn", false);
    for (int32_t n = 1; n <= kTabs; ++n) {
        showChild(badgeName(n), false);
        if (auto tab = rt::need<rt::MovieClip>(*thisMc, tabName(n))) {
            // A tab takes its taps whole: its frames' parts come and go with the frame.
            tab->setMouseChildren(false);
            tab->gotoAndStop(1);
            onTap(tab, [this, n] { tapTab(n); });
        }
    }
    for (int32_t i = 0; i < 2; ++i) {
        rows_[i] = rt::need<MsgItem>(*thisMc, "item" + std::to_string(i + 1));
        if (!rows_[i]) continue;
        rows_[i]->setVisible(false);
        for (const char* event : kRowEvents) {
            const std::string type = event;
            // The listener sits on the row itself, so it takes a plain pointer; a shared one could
            // keep the row alive through its own callback.
            MsgItem* row = rows_[i].get();
            listeners() += rows_[i]->listen(type, [this, type, row](rt::Event&) { onRowEvent(type, *row); });
        }
    }
    sendNotification(GameFacade::RENDER_OK);
}

void RizhiMediator::onPage(const Json& reply) {
    if (!built_) build();
    const bool ok = replyfields::status(reply) == 0;
    // Must be tested before selectTab, which overwrites initType. Badges are therefore filled only
    // by the load that let the server choose; later replies take the branch below.
    if (initType == kServerChooses) {
        // A failed first load names no tab: the first one is current, so that the
        // tabs and the pager work.
        selectTab(ok ? chosenTab(reply) : 1);
        if (ok) showBadges(reply);
    } else {
        // initType counts from 0 and the tabs in the clip from 1: 2 selects tab 3.
        selectTab(std::clamp(initType, 0, kTabs - 1) + 1);
    }
    sendNotification(GameFacade::RENDER_OK);
    // A failed reply still marks the tab but leaves the rows and the pager as they were.
    if (ok) redraw(reply);
}

void RizhiMediator::selectTab(int32_t n) {
    // Both values are stored before the clip is checked: msgType_ goes into the letter commands,
    // and initType makes the next list reply, and the next opening, stay on this tab.
    msgType_ = static_cast<uint32_t>(n - 1);
    initType = n - 1;
    if (!thisMc) return;
    for (int32_t i = 1; i <= kTabs; ++i)
        if (auto tab = rt::need<rt::MovieClip>(*thisMc, tabName(i))) tab->gotoAndStop(i == n ? "on" : "off");
    showChild("helperBtn", n == kHelperTab);
}

void RizhiMediator::showBadges(const Json& reply) {
    for (int32_t n = 1; n <= kTabs; ++n) {
        const char* key = kCounts[n - 1];
        const bool some = asNumber(reply, key) > 0;
        showChild(badgeName(n), some);
        if (!some) continue;
        if (auto badge = rt::need<rt::MovieClip>(*thisMc, badgeName(n)))
            if (auto txt = rt::need<rt::TextField>(*badge, "txt")) txt->setText(asText(reply, key));
    }
}

void RizhiMediator::redraw(const Json& reply) {
    // A reply may carry only some of the fields. Rows, page and page count are each changed only
    // by their own field, and a page of 0 leaves the pager where it is.
    if (carries(reply, "xxlist")) showRows(field(reply, "xxlist"));
    if (!pager_) return;
    if (const uint32_t shown = asUint(reply, "page"); shown != 0) pager_->setPage(shown);
    if (carries(reply, "zys")) pager_->setPageMax(asUint(reply, "zys"));
}

void RizhiMediator::showRows(const Json& letters) {
    // Hiding both rows first keeps a page with one letter from showing the second letter of the
    // page before.
    for (auto& row : rows_)
        if (row) row->setVisible(false);
    size_t shown = 0;
    for (const Json& letter : records(letters)) {
        if (shown == 2) break;
        // The count goes up even if the clip lacks that row, so the empty-page tip depends on the
        // letters and not on the rows found.
        if (auto& row = rows_[shown++]) {
            row->setVisible(true);
            row->setInfo(letter);
        }
    }
    showChild("tipMc", shown == 0);
}

// --- taps ----------------------------------------------------------------------------

void RizhiMediator::tapTab(int32_t n) {
    sendNotification(GameFacade::ON_PRESS, thisMc ? thisMc->getChildByName(tabName(n)) : nullptr);
    // The letters of the tab left have been seen.
    showChild(badgeName(static_cast<int32_t>(msgType_) + 1), false);
    selectTab(n);
    if (city_) city_->getDailyList(static_cast<uint32_t>(n - 1), 1);
}

void RizhiMediator::turnPage() {
    sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(pager_));
    // The current tab stays; only the page is new, read from the pager.
    if (city_) city_->getDailyList(msgType_, page());
    sendNotification(GameFacade::RENDER_OK);
}

void RizhiMediator::back() {
    stage::switchTo("", stage::ShowLevel::Back);
}

void RizhiMediator::openHelper() {
    stage::switchTo(kHelper, stage::ShowLevel::Push);
}

uint32_t RizhiMediator::page() const {
    // Commands carry this page, so without a pager they name the first one.
    return pager_ ? pager_->page() : 1;
}
