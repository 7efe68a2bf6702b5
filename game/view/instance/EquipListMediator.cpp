#include "view/instance/EquipListMediator.h"

#include "GameFacade.h"
#include "model/JiangLingProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/instance/GridViewMediator.h"

using namespace replyfields;

namespace {

const std::array<const char*, EquipListMediator::TABS + 1> kTabs{"", "tab_helm", "tab_armor", "tab_weapon",
                                                                 "tab_boot"};

// Where the strip lies in its host, and its grid in the strip.
constexpr double kStripX = 0;
constexpr double kStripY = 380;
constexpr double kGridX = 43;
constexpr double kGridY = 28;
constexpr double kCellGap = -4;

} // namespace

EquipListMediator::EquipListMediator(View host, bool bodyMode)
    : PopUpMediator(NAME, std::move(host), {"ZhuangBeiListMc", "zhuangBeiListMc"}), body(bodyMode) {
    thisMc->moveTo(kStripX, kStripY);
}

std::vector<std::string> EquipListMediator::listNotificationInterests() const {
    return {TAKEN_OFF, PUT_ON, SLOT_TAPPED, ENHANCED, FORGED};
}

int32_t EquipListMediator::slotOf(const Json& value) {
    const int32_t slot = rt::toInt(value);
    return slot >= 1 && slot <= TABS ? slot : 0;
}

void EquipListMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    const Json body = n.json();
    if (name == TAKEN_OFF) {
        const int32_t slot = slotOf(field(body, "st"));
        if (slot == 0) return;
        switchTab(slot);
        curPage = pageCount;
        paging();
        redraw(true);
        // Found only when it lies on the last page.
        grid->setSelectStatus(field(body, "wid"));
    } else if (name == PUT_ON) {
        if (const int32_t slot = slotOf(field(body, "st"))) switchTab(slot);
    } else if (name == SLOT_TAPPED) {
        const int32_t slot = slotOf(body);
        if (slot == 0) return;
        if (slot != curTab) switchTab(slot);
        grid->removeSelectStatus();
    } else if (name == ENHANCED) {
        refresh();
        grid->setSelectStatus(body, false);
    } else if (name == FORGED) {
        refresh();
        grid->removeSelectStatus();
    }
}

void EquipListMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    bag_ = facade.retrieve<BackageProxy>();
    generals_ = facade.retrieve<JiangLingProxy>();
    backageArray_ = bag_ ? bag_->getEquipmentByType(1) : Json::array();
    grid = std::make_shared<GridViewMediator>(
        thisMc,
        GridViewMediator::Layout{.rows = 1, .columns = PER_PAGE, .x = kGridX, .y = kGridY, .xGap = kCellGap},
        Json::array(), PER_PAGE);
    facade.registerMediator(grid);
    for (int32_t tab = 1; tab <= TABS; ++tab) {
        tabArray[static_cast<size_t>(tab)] = std::dynamic_pointer_cast<rt::MovieClip>(
            onPress(kTabs[static_cast<size_t>(tab)], [this, tab] { switchTab(tab); }));
    }
    onPress("btn_pageUp", [this] { turnPage(-1); });
    onPress("btn_pageDown", [this] { turnPage(1); });
    switchTab(1);
}

void EquipListMediator::onHide() {
    if (grid) GameFacade::getInstance().removeMediator(std::static_pointer_cast<mvc::Mediator>(grid));
}

Json EquipListMediator::buildList(int32_t tab) const {
    Json list = Json::array();
    const std::string slot = "zb" + std::to_string(tab);
    if (body && generals_) {
        for (const auto& general : generals_->workingGenerals) {
            Json& record = *general;
            if (!record.is_object() || !field(record, slot).is_object()) continue;
            // The wearer is written into the worn record itself.
            record[slot]["gname"] = field(record, "xm");
            list.push_back(record[slot]);
        }
    }
    if (bag_)
        for (const Json& item : bag_->getEquipmentByType(tab))
            list.push_back(item);
    return list;
}

void EquipListMediator::switchTab(int32_t tab) {
    grid->removeSelectStatus();
    curTab = tab;
    backageArray_ = buildList(tab);
    curPage = 0;
    paging();
    redraw(true);
    for (int32_t i = 1; i <= TABS; ++i)
        if (auto& control = tabArray[static_cast<size_t>(i)]) control->gotoAndStop(i == curTab ? 2 : 1);
}

void EquipListMediator::refresh() {
    backageArray_ = buildList(curTab);
    paging();
    redraw(false);
}

void EquipListMediator::paging() {
    itemCount = static_cast<int32_t>(backageArray_.size());
    pageCount = itemCount == 0 ? 0 : (itemCount + PER_PAGE - 1) / PER_PAGE - 1;
    if (curPage > pageCount) curPage = pageCount;
    if (curPage < 0) curPage = 0;
    if (auto info = rt::need<rt::TextField>(*thisMc, "txt_pageInfo"))
        info->setText(std::to_string(curPage + 1) + "/" + std::to_string(pageCount + 1));
    if (auto up = rt::need(*thisMc, "btn_pageUp")) up->setVisible(curPage != 0);
    if (auto down = rt::need(*thisMc, "btn_pageDown")) down->setVisible(curPage != pageCount);
}

// Every page shows five open cells: the capacity is the list rounded up to whole pages.
void EquipListMediator::redraw(bool announce) {
    const int32_t capacity = itemCount == 0 ? PER_PAGE : (pageCount + 1) * PER_PAGE;
    grid->refreshGridData(curPage, backageArray_, capacity, announce);
}

void EquipListMediator::turnPage(int32_t step) {
    curPage += step;
    paging();
    redraw(true);
}

Json EquipListMediator::listed(const Json& wid) const {
    if (wid.is_null()) return nullptr;
    for (const Json& piece : records(backageArray_))
        if (rt::toNumber(field(piece, "wid")) == rt::toNumber(wid)) return piece;
    return nullptr;
}

void EquipListMediator::reSelect() {
    if (!grid) return;
    if (auto cell = grid->curMc) {
        rt::MouseEvent tap(rt::ev::CLICK, 0, 0);
        cell->dispatch(tap);
        return;
    }
    grid->removeSelectStatus();
}

void EquipListMediator::showChosen(const Json& piece) {
    if (!grid) return;
    if (piece.is_object() && grid->setSelectStatus(field(piece, "wid"), false)) return;
    grid->removeSelectStatus();
}

void EquipListMediator::changeParent(const std::shared_ptr<rt::DisplayObjectContainer>& host) {
    if (host) host->addChild(thisMc);
}
