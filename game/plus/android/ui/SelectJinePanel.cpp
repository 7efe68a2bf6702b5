/*
 * Builds a column of rows from a JSON list and keeps at most one of them marked. create makes the
 * panel and sets its kind, which setItems then reads to choose between method records and plain
 * amounts, so a kind changed later leaves the rows as they are. A row's tap calls setSelected,
 * which repaints the whole column; OK only dispatches an event.
 */
#include "plus/android/ui/SelectJinePanel.h"

#include "rt/Assets.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace {
constexpr double kRowX = 10;
constexpr double kMargin = 6;
} // namespace

std::shared_ptr<SelectJinePanel> SelectJinePanel::create(int kind) {
    auto panel = rt::Assets::instance().createAs<SelectJinePanel>("JineSelectPanelUI");
    if (!panel) {
        rt::Assets::instance().reportMissing("assets", "JineSelectPanelUI");
        return nullptr;
    }
    panel->setSelectKind(kind);
    return panel;
}

void SelectJinePanel::built() {
    title_ = rt::need<rt::MovieClip>(*this, "titleMc");
    ok_ = rt::need(*this, "okBtn");
    // A title at y 10 and 30 high puts the first row at 46; without a title it starts at 6.
    firstRowY_ = title_ ? title_->y() + title_->height() + kMargin : kMargin;
    if (ok_) {
        ok_->setButtonMode(true);
        okTap_ = ok_->listen(rt::ev::CLICK, [this](rt::Event&) { dispatch(rt::Event(EVT_OK)); });
    }
}

void SelectJinePanel::setSelectKind(int kind) {
    kind_ = kind;
    if (title_) title_->gotoAndStop(kind);
}

void SelectJinePanel::clearItems() {
    itemTaps_.clear();
    for (const auto& item : items_) {
        item->removeClickHandler();
        item->removeFromParent();
    }
    items_.clear();
}

void SelectJinePanel::setItems(const rt::Json& list) {
    clearItems();
    double y = firstRowY_;
    // Anything but an array gives an empty column, and OK is still placed.
    const rt::Json& rows = list.is_array() ? list : rt::Json::array();
    for (const rt::Json& row : rows) {
        auto item = rt::Assets::instance().createAs<SelectItem>("ChongItem");
        if (!item) {
            rt::Assets::instance().reportMissing("assets", "ChongItem");
            break;
        }
        if (kind_ == FANGSHI)
            item->setTxt(asText(row, "czfsid"), asText(row, "mc"));
        else
            item->setTxt("", rt::toText(row));
        item->setName("item" + std::to_string(items_.size()));
        item->moveTo(kRowX, y);
        y += item->height() + kRowGap;
        // Taken before the row is stored, so the first row gets 0; the lambda keeps its own copy.
        const int32_t index = static_cast<int32_t>(items_.size());
        itemTaps_ += item->listen(SelectItem::EVT_CLICK, [this, index](rt::Event&) { setSelected(index); });
        addChild(item);
        items_.push_back(item);
    }
    placeOk();
    // The index outlives the old rows: 2 marks the third new row, and none if only two came.
    setSelected(selected_);
}

// OK goes under the last row, and the panel's ground grows to hold it.
void SelectJinePanel::placeOk() {
    double y = firstRowY_;
    if (!items_.empty()) y = items_.back()->y() + items_.back()->height();
    if (ok_) ok_->setY(y + kMargin);
    if (auto ground = getChildByName("bg"); ground && ok_)
        ground->setHeight(ok_->y() + ok_->height() + kMargin);
}

void SelectJinePanel::setSelected(int32_t index) {
    selected_ = index;
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->setSelect(static_cast<int32_t>(i) == index);
}
