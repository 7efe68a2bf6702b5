/*
 * Runs the store screen: a paged grid for one of two tabs, a detail area for the chosen entry and
 * a button that opens the purchase pop-up. onShow builds at once when the list is there, otherwise
 * it requests the list and RECEIVE_ST_LIST triggers the build, which happens once. Tab and page
 * taps change cp and go through decorate and paging, which select an entry in the grid;
 * UPDATE_TOOL_INFO brings an entry to showEntry, which keeps it in cEpData for buy. The open tab
 * is held in the store proxy as cType, not in this mediator.
 */
#include "view/StoreMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/StoreMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StoreProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/ItemScreens.h"
#include "view/StageBodies.h"
#include "view/instance/GridViewMediator.h"
#include "view/instance/JiaoYiMediator.h"

using namespace replyfields;

namespace {

constexpr int32_t PER_PAGE = StoreMediator::row * StoreMediator::column;

} // namespace

StoreMediator::StoreMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> StoreMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_ST_LIST, GridViewMediator::UPDATE_TOOL_INFO,
            ReceiveServerEvent::RECEIVE_BUY_TOOL};
}

void StoreMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::RECEIVE_ST_LIST) {
        build();
    } else if (!built_) {
        // Before the build there are no children to write to, so selection and purchase notices
        // are dropped.
        return;
    } else if (name == GridViewMediator::UPDATE_TOOL_INFO) {
        showEntry(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_BUY_TOOL) {
        onBought();
    }
}

int32_t StoreMediator::wholePages(size_t n) {
    // Rounds up to full pages. Were PER_PAGE 8, 9 entries would give (9 + 7) / 8 = 2 pages, and an
    // empty list gives 0.
    return static_cast<int32_t>((n + PER_PAGE - 1) / PER_PAGE);
}

int32_t StoreMediator::tab() const {
    // Anything but 2 reads as tab 1, including an unset cType of 0 and a missing store.
    return store_ && store_->cType == 2 ? 2 : 1;
}

Json StoreMediator::entries() const {
    return store_ ? store_->getItemByType(tab()) : Json::array();
}

// --- opening -----------------------------------------------------------------------

void StoreMediator::onShow() {
    store_ = ModelTable::ensure<StoreProxy>();
    bag_ = facade().retrieve<BackageProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    if (!store_) return;
    // With nothing to show yet, the method asks for the list and returns; build then runs from
    // handleNotification.
    if (store_->list.empty()) {
        store_->getStoreList();
        if (store_->cType == 0) store_->cType = 1;
        return;
    }
    build();
}

void StoreMediator::build() {
    if (built_) return;
    // Set before the work starts, because handleNotification drops selection notices while it is
    // false, and decorate below already selects an entry. It also turns a repeated list reply into
    // a no-op.
    built_ = true;
    ready();
    cEpData = Json::object();
    showClip({"store", "store"});
    // The first badge's place is remembered because vipBadges moves the second badge there for
    // players without VIP.
    if (auto badge = thisMc->getChildByName("vip1_mc")) {
        vip1X_ = badge->x();
        vip1Y_ = badge->y();
    }
    grid_ = std::make_shared<GridViewMediator>(
        thisMc, GridViewMediator::Layout{.rows = row, .columns = column, .x = 20, .y = 62}, entries(),
        wholePages(store_->list.size()) * PER_PAGE);
    facade().registerMediator(grid_);
    wire();
    // The detail parts are hidden before decorate runs, because decorate shows again those that
    // belong to the open tab. The other order would hide them for good until the next selection.
    for (const char* hidden : {"djlabel", "buy_btn", "vip1_mc", "vip2_mc", "ybjgicon"})
        showChild(hidden, false);
    if (!user_ || user_->level < 3) showChild("goPackage_btn", false);
    decorate();
    sendNotification(GameFacade::RENDER_OK);
}

void StoreMediator::wire() {
    onTap("type1_btn", [this] { switchTab(1, "type1_btn"); });
    onTap("type2_btn", [this] { switchTab(2, "type2_btn"); });
    onTap("left_btn", [this] { turn(-1, "left_btn"); });
    onTap("right_btn", [this] { turn(1, "right_btn"); });
    onTap("buy_btn", [this] { buy(); });
    onTap("close_btn", [this] { close(); });
    onTap("goPackage_btn", [this] { toBag(); });
    onTap("chongZhi_btn", [this] {
        if (auto game = facade().retrieve<GameProxy>()) game->topUp();
    });
}

void StoreMediator::onHide() {
    itemscreens::leave(grid_);
}

// --- the tab -----------------------------------------------------------------------

// A VIP price sits in its badge.
void StoreMediator::badgeText(const char* badge, const char* child, const std::string& text) {
    auto holder = rt::need<rt::MovieClip>(*thisMc, badge);
    if (auto t = holder ? rt::need<rt::TextField>(*holder, child) : nullptr) t->setText(text);
}

void StoreMediator::frameOf(const char* child, int frame) {
    if (auto c = rt::need<rt::MovieClip>(*thisMc, child)) c->gotoAndStop(frame);
}

void StoreMediator::decorate() {
    const bool gold = tab() == 1;
    // Frame 2 marks the open tab's button, frame 1 the other.
    frameOf("type1_btn", gold ? 2 : 1);
    frameOf("type2_btn", gold ? 1 : 2);
    setChildText("hb_txt", std::to_string(user_ ? (gold ? user_->yb : user_->tq) : 0));
    showChild("ybicon", gold);
    showChild("ybjgicon", gold);
    showChild("tqicon", !gold);
    showChild("tqjgicon", !gold);
    if (gold) {
        vipBadges();
    } else {
        showChild("vip1_mc", false);
        showChild("vip2_mc", false);
    }
    paging();
}

void StoreMediator::paging() {
    const Json list = entries();
    page = wholePages(list.size());
    setChildText("_txt", std::to_string(cp) + "/" + std::to_string(page));
    // The arrows show just when there is a page to go to: on page 1 of 3 the right one alone, on
    // page 2 both.
    showChild("left_btn", page > 1 && cp > 1);
    showChild("right_btn", page > 1 && cp < page);
    // The page's first entry is chosen, so the detail always shows one.
    const size_t first = static_cast<size_t>(cp - 1) * PER_PAGE;
    // cp counts from 1, so with 8 per page, page 3 starts at index 16. The bounds test keeps an
    // empty tab from reading a first entry that is not there.
    if (grid_ && first < list.size()) grid_->setSelectStatus(field(list[first], "wid"));
}

void StoreMediator::vipBadges() {
    auto badge1 = rt::need<rt::MovieClip>(*thisMc, "vip1_mc");
    auto badge2 = rt::need<rt::MovieClip>(*thisMc, "vip2_mc");
    if (!badge1 || !badge2) return;
    const int32_t level = user_ ? user_->vipLevel() : 0;
    // The first badge stands for the current level and the second for the next: level 2 gives
    // frames 2 and 3. At level 4 there is no next one, so the second is hidden. Without VIP, the
    // second alone shows frame 1 in the first one's place.
    if (user_ && user_->vip()) {
        badge1->setVisible(true);
        badge1->gotoAndStop(level);
        badge2->setVisible(level < 4);
        if (level < 4) badge2->gotoAndStop(level + 1);
    } else {
        badge1->setVisible(false);
        badge2->setVisible(true);
        badge2->moveTo(vip1X_, vip1Y_);
        badge2->gotoAndStop(1);
    }
}

void StoreMediator::showEntry(const Json& entry) {
    // An entry without "sclx" is treated as an empty cell and clears the detail. cEpData keeps the
    // earlier entry, but with the buy button hidden there is no tap to send it.
    if (!entry.is_object() || !carries(entry, "sclx")) {
        for (const char* t : {"name_txt", "info", "jg_txt"})
            setChildText(t, "");
        badgeText("vip1_mc", "vip1_txt", "");
        badgeText("vip2_mc", "vip2_txt", "");
        for (const char* hidden : {"buy_btn", "djlabel", "vip1_mc", "vip2_mc", "ybjgicon", "tqjgicon"})
            showChild(hidden, false);
        return;
    }
    cEpData = entry;
    showChild("buy_btn", true);
    showChild("djlabel", true);
    if (auto name = rt::need<rt::TextField>(*thisMc, "name_txt"))
        name->setHtmlText(
            Lang::getColorHtml({{field(entry, "mc"), BackageProxy::nameColour(field(entry, "xyd"))}}));
    std::string info = asText(entry, "sm") + "\n";
    if (tab() == 1) {
        showChild("ybjgicon", true);
        showChild("tqjgicon", false);
        setChildText("jg_txt", asText(entry, "ybjg"));
        // Frames are chosen before the prices are written, since a frame change in a timeline clip
        // can replace the children that hold the texts.
        vipBadges();
        if (carries(entry, "vipjg1")) badgeText("vip1_mc", "vip1_txt", asText(entry, "vipjg1"));
        if (carries(entry, "vipjg2")) badgeText("vip2_mc", "vip2_txt", asText(entry, "vipjg2"));
    } else {
        showChild("tqjgicon", true);
        showChild("ybjgicon", false);
        setChildText("jg_txt", asText(entry, "tqjg"));
        info += BackageProxy::getEquipmentProperty(entry) + "\n";
        if (carries(entry, "jb")) info += StoreMediatorLang::djxq + asText(entry, "jb");
    }
    setChildText("info", info);
}

// --- taps --------------------------------------------------------------------------

void StoreMediator::switchTab(int32_t type, const char* button) {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(button));
    // A tap on the open tab changes nothing but the button press. This method does not write
    // cType, so decorate showing the new tab depends on getItemByType having recorded it.
    if (type != tab() && store_ && grid_) {
        const Json list = store_->getItemByType(type);
        grid_->refreshGridData(0, list, wholePages(list.size()) * PER_PAGE);
        // Set before decorate, because paging works out the page text, the arrows and the selected
        // entry from cp.
        cp = 1;
        decorate();
    }
    sendNotification(GameFacade::RENDER_OK);
}

void StoreMediator::turn(int32_t step, const char* button) {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(button));
    // cp stays between 1 and page, so a tap at either end leaves it as it is. The grid counts
    // pages from 0, hence cp - 1.
    if (step > 0 && cp < page) ++cp;
    if (step < 0 && cp > 1) --cp;
    if (grid_) grid_->flipPage(cp - 1);
    decorate();
    sendNotification(GameFacade::RENDER_OK);
}

void StoreMediator::buy() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("buy_btn"));
    facade().registerMediator(std::make_shared<JiaoYiMediator>(JiaoYiMediator::BUY, cEpData));
    sendNotification(GameFacade::RENDER_OK);
}

void StoreMediator::close() {
    // Going back can release the last outside owner of this mediator, and the next calls still use
    // it; self holds it until the method returns.
    auto self = keepAlive();
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("close_btn"));
    stage::switchTo("", stage::ShowLevel::Back);
    sendNotification(GameFacade::RENDER_OK);
}

void StoreMediator::toBag() {
    // Makes the bag open on its first page. Nothing of this object is touched after the switch,
    // which may release it.
    if (bag_) bag_->cp = 1;
    stage::switchTo("BackageMediator", stage::ShowLevel::Replace);
}

void StoreMediator::onBought() {
    sendNotification(GameFacade::CAOZUO_OK, StoreMediatorLang::gmcg);
    // Reads the balance from the user record, so the record must already hold the new amount when
    // the notice arrives.
    setChildText("hb_txt", std::to_string(user_ ? (tab() == 1 ? user_->yb : user_->tq) : 0));
    // The entries are fetched anew and the grid stays on the current page, given to it counted
    // from 0.
    if (grid_) grid_->refreshGridData(cp - 1, entries());
}
