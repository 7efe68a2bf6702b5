/*
 * Shows one of two player lists held by the social model and turns taps into list requests or city
 * visits. switchTab tells the model which list is meant, then either requests it, while its
 * first-fetch flag is set, or redraws from what the model holds. Answers arrive as notifications
 * and lead to the same redraw. A visit leaves its tab in status, which onShow reads to open the
 * same tab again.
 */
#include "view/GongChengMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/FriendAndEnemyListProxy.h"
#include "rt/Assets.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;

namespace {

const ClipOf kClip{"vw_occupyListPanel", "GongChengMediator"};
constexpr int32_t kNeighbours = 0;
constexpr int32_t kEnemies = 1;
// The neighbour set asked for by this screen.
constexpr int32_t kSiegeKind = 2;
// What a visit from each tab is.
constexpr uint32_t kVisitNeighbour = 5;
constexpr uint32_t kVisitEnemy = 3;

std::string indexed(const char* name, int32_t k) {
    return name + std::to_string(k);
}

} // namespace

GongChengMediator::GongChengMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip) {
    onPress("topBtn0", [this] { switchTab(kNeighbours); }, false);
    onPress("topBtn1", [this] { switchTab(kEnemies); }, false);
    onPress("prevBtn", [this] { turn(-1); }, false);
    onPress("nextBtn", [this] { turn(1); }, false);
    onPress("refreshBtn", [this] { refresh(); }, false);
    onPress("closeBtn", [this] { close(); }, false);
    for (int32_t k = 0; k < ROWS; ++k) {
        onPress(indexed("playerItem", k), [this, k] { tapRow(k); }, false);
        showChild(indexed("djIcon", k), false);
    }
    // Both arrows stay hidden until refreshView knows the page.
    showChild("prevBtn", false);
    showChild("nextBtn", false);
}

std::vector<std::string> GongChengMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GET_NEIGHBOR_LIST, ReceiveServerEvent::RECEIVE_GET_BLACK_LIST};
}

// The two answers are handled alike, and the payload is not read because the lists are taken from
// the model.
void GongChengMediator::handleNotification(const mvc::Notification&) {
    onList();
}

void GongChengMediator::onShow() {
    // Fetched before switchTab, which can neither ask nor draw without the model.
    social_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    // Back from a visit: the tab it was made from.
    const int32_t tab = status.is_number() && rt::toNumber(status) >= 0 ? rt::toInt(status) : nowTab;
    // Any value other than 1 ends on the neighbours, so a stray number cannot select a tab that
    // does not exist.
    switchTab(tab == kEnemies ? kEnemies : kNeighbours);
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void GongChengMediator::onHide() {
    // The statics outlive the mediator; putting them back makes the next showing fetch each list
    // again when its tab is opened. status is left alone, as it carries the tab of a visit.
    nowTab = 0;
    firstOccupy = true;
    firstEnemy = true;
    if (social_) social_->blacklistback.reset();
}

void GongChengMediator::switchTab(int32_t tab) {
    nowTab = tab;
    // The model numbers these lists from 2: the neighbours are 2, the enemies 3.
    if (social_) social_->xIndex = tab + 2;
    for (int32_t t : {kNeighbours, kEnemies})
        if (auto button = rt::need<rt::MovieClip>(*thisMc, indexed("topBtn", t))) button->gotoAndStop(t == tab ? 2 : 1);
    if (!social_) return;
    // While the first list is still to come, nothing is redrawn here; the answer does that through
    // onList.
    if (tab == kEnemies && firstEnemy) {
        social_->getBlackListS();
        return;
    }
    if (tab == kNeighbours && firstOccupy) {
        social_->getNeighborListS(kSiegeKind);
        return;
    }
    refreshView();
}

void GongChengMediator::onList() {
    refreshView();
    if (nowTab == kEnemies)
        firstEnemy = false;
    else
        firstOccupy = false;
}

void GongChengMediator::refreshView() {
    if (!social_) return;
    const Json& list = social_->nowTabList();
    const bool enemies = nowTab == kEnemies;
    const int32_t page = social_->nowPage();
    const int32_t pages = social_->pageMax();
    showChild("pageTxt", enemies && !list.empty());
    // Both numbers are raised to at least 1, so an empty list with page 0 of 0 reads 1/1.
    setChildText("pageTxt", std::to_string(std::max(1, page)) + "/" + std::to_string(std::max(1, pages)));
    // The neighbour request names no page: only the enemies page.
    showChild("prevBtn", enemies && page > 1);
    // On page 1 of 3 only nextBtn shows, on page 2 both arrows, on page 3 only prevBtn.
    showChild("nextBtn", enemies && page < pages);
    showChild("refreshBtn", !enemies);
    // All six rows are drawn even for a shorter list, so players of the previous page or tab do
    // not linger.
    for (int32_t k = 0; k < ROWS; ++k)
        drawRow(k, list);
}

void GongChengMediator::drawRow(int32_t k, const Json& list) {
    const size_t at = static_cast<size_t>(k);
    const Json none;
    // Past the end the row gets an empty record: with four players, rows 4 and 5 find no name and
    // fall back to the default portrait.
    const Json& player = at < list.size() ? list[at] : none;
    showChild(indexed("djIcon", k), nowTab == kEnemies && asNumber(player, "is_dj") == 1);
    auto* found = rt::findByPath(*thisMc, indexed("playerItem", k) + ".soldierMc");
    auto portrait = found ? std::dynamic_pointer_cast<WujiangTouxiang>(found->self()) : nullptr;
    if (!portrait) return;
    const std::string name = asText(player, "mc");
    if (name.empty()) {
        portrait->setDefault();
        return;
    }
    portrait->setStyle(Json{{"xm", TimeFormater::cutToWidth(name, NAME_WIDTH)},
                            {"sex", valueOr(player, "sex", 0)},
                            {"jb", valueOr(player, "dj", 0)}});
}

void GongChengMediator::ask() {
    if (!social_) return;
    if (nowTab == kEnemies)
        social_->getBlackListS();
    else
        social_->getNeighborListS(kSiegeKind);
}

void GongChengMediator::turn(int32_t by) {
    if (!social_) return;
    const int32_t page = social_->nowPage();
    if (by < 0 && page <= 1) return;
    if (by > 0 && page >= social_->pageMax()) return;
    // The enemy request takes no page argument, so the new page has to be in the model before ask
    // runs.
    social_->setNowPage(rt::addSat(page, by));
    ask();
}

void GongChengMediator::refresh() {
    // The extra argument 1 sets this request apart from the plain one that switchTab sends.
    if (social_ && nowTab == kNeighbours) social_->getNeighborListS(kSiegeKind, 1);
}

void GongChengMediator::close() {
    auto keep = keepAlive();
    // The page lives in the model and would outlast the screen, so closing puts it back to 1.
    if (social_) social_->setNowPage(1);
    stage::switchTo("", stage::ShowLevel::Back);
}

void GongChengMediator::tapRow(int32_t k) {
    if (!social_) return;
    const Json& list = social_->nowTabList();
    // Empty rows can be tapped too; they have no player to visit.
    if (static_cast<size_t>(k) >= list.size()) return;
    auto keep = keepAlive();
    // The model counts rows from 1, so row 0 is passed as 1. It has to be set before nowRole is
    // read.
    social_->setYIndex(k + 1);
    const Json player = social_->nowRole();
    UserMapOtherMediator::type = nowTab == kNeighbours ? kVisitNeighbour : kVisitEnemy;
    UserMapOtherMediator::tuid = asUint(player, "jsid");
    UserMapOtherMediator::tuname = asText(player, "mc");
    // Stored before the switch, because onHide sets nowTab back to 0.
    status = nowTab;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}
