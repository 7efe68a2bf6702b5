#include "view/instance/GridViewMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "lang/view/instance/GridViewMediatorLang.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

std::shared_ptr<rt::MovieClip> clipChild(const rt::MovieClip& cell, const char* name) {
    return rt::need<rt::MovieClip>(cell, name);
}

// Where a picture of that width sits centred on the cell's quality frame.
rt::Point centredOnFrame(const rt::MovieClip& cell, const rt::DisplayObject& picture, bool roundDown) {
    auto frame = cell.getChildByName("frame");
    if (!frame) return {0, 0};
    double dx = (frame->width() - picture.width()) / 2;
    double dy = (frame->height() - picture.height()) / 2;
    if (roundDown) {
        dx = std::floor(dx);
        dy = std::floor(dy);
    }
    return {frame->x() + dx, frame->y() + dy};
}

void removeNamed(rt::MovieClip& cell, const char* name) {
    while (auto child = cell.getChildByName(name))
        cell.removeChild(child);
}

} // namespace

GridViewMediator::GridViewMediator(View parent, const Layout& layout, Json records, int32_t capacity)
    : PopUpMediator(NAME, std::move(parent)), layout_(layout), capacity_(capacity) {
    if (records.is_array()) list = std::move(records);
    layout_.rows = std::max(layout_.rows, 0);
    layout_.columns = std::max(layout_.columns, 0);
    thisMc = std::make_shared<rt::MovieClip>();
    thisMc->setName("grid");
    thisMc->moveTo(layout_.x, layout_.y);
}

void GridViewMediator::onShow() {
    buildCells();
    draw();
}

void GridViewMediator::onHide() {
    if (!layout_.clickable) return;
    for (Cell& cell : cells_) {
        selection(cell, false);
        cell.tap.reset();
    }
}

void GridViewMediator::buildCells() {
    for (int32_t r = 0; r < layout_.rows; ++r)
        for (int32_t c = 0; c < layout_.columns; ++c) {
            auto clip = createClip("Grid");
            if (!clip) clip = std::make_shared<rt::MovieClip>();
            clip->setName("grid" + std::to_string(r * layout_.columns + c));
            clip->moveTo((clip->width() + layout_.xGap) * c, (clip->height() + layout_.yGap) * r);
            thisMc->addChild(clip);
            Cell cell;
            cell.clip = clip;
            cell.index = r * layout_.columns + c;
            cells_.push_back(std::move(cell));
            selection(cells_.back(), false);
        }
}

void GridViewMediator::selection(const Cell& cell, bool on) {
    auto frame = cell.clip->getChildByName("s_frame");
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(frame);
    if (!frame) return;
    frame->setVisible(on);
    if (!clip) return;
    if (on)
        clip->play();
    else
        clip->stop();
}

void GridViewMediator::reset(Cell& cell) {
    rt::MovieClip& clip = *cell.clip;
    removeNamed(clip, "icon");
    if (auto frame = clipChild(clip, "frame")) frame->gotoAndStop(1);
    selection(cell, false);
    if (auto badge = clip.getChildByName("qhdj_mc")) badge->setVisible(false);
    if (auto text = rt::need<rt::TextField>(clip, "qhdj_txt")) text->setText("");
    removeNamed(clip, "zljb");
    cell.tap.reset();
    cell.record = nullptr;
}

void GridViewMediator::draw() {
    const int32_t n = cellsPerPage();
    for (Cell& cell : cells_)
        reset(cell);
    for (int32_t j = 0; j < n; ++j) {
        Cell& cell = cells_[static_cast<size_t>(j)];
        int64_t i = static_cast<int64_t>(page_) * n + j;
        if (i >= capacity_) {
            lock(cell);
            continue;
        }
        cell.index = j;
        if (i >= 0 && i < static_cast<int64_t>(list.size()) && list[static_cast<size_t>(i)].is_object())
            cell.record = list[static_cast<size_t>(i)];
        if (!cell.record.is_null()) drawRecord(cell);
        if (layout_.clickable)
            cell.tap = cell.clip->listen(rt::ev::CLICK,
                                         [this, j](rt::Event&) { tapCell(cells_[static_cast<size_t>(j)]); });
    }
}

void GridViewMediator::drawRecord(Cell& cell) {
    rt::MovieClip& clip = *cell.clip;
    const Json& record = cell.record;
    if (carries(record, "iconid")) {
        std::string iconid = asText(record, "iconid");
        auto icon = catalogueClip(iconid);
        if (!icon) {
            stage::showAlert({.msg = sprintf(GridViewMediatorLang::wdy, iconid)});
            return;
        }
        icon->setName("icon");
        rt::Point at = centredOnFrame(clip, *icon, false);
        icon->moveTo(at.x, at.y);
        clip.addChildAt(icon, 1);
    }
    if (asNumber(record, "num") > 1) {
        TimeFormater::addNumberByMc(field(record, "num"), "bai_number", clip, {.x = 40, .y = 28, .width = 10},
                                    2, true, "zljb");
    } else if (asNumber(record, "qhcs") > 0) {
        if (auto badge = clip.getChildByName("qhdj_mc")) badge->setVisible(true);
        if (auto text = rt::need<rt::TextField>(clip, "qhdj_txt")) text->setText(asText(record, "qhcs"));
    }
    if (auto frame = clipChild(clip, "frame"))
        frame->gotoAndStop(rt::addSat(rt::clampToInt(asNumber(record, "xyd")), 1));
}

void GridViewMediator::lock(Cell& cell) {
    auto lockClip = createClip("lock");
    if (!lockClip) return;
    lockClip->setName("icon");
    rt::Point at = centredOnFrame(*cell.clip, *lockClip, true);
    lockClip->moveTo(at.x, at.y);
    cell.clip->addChildAt(lockClip, 1);
}

void GridViewMediator::tapCell(Cell& cell) {
    curMc = cell.clip;
    if (!silent_) {
        sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(cell.clip));
        if (cell.record.is_null())
            sendNotification(UPDATE_TOOL_INFO);
        else
            sendNotification(UPDATE_TOOL_INFO, cell.record);
    }
    silent_ = false;
    if (selected_ >= 0 && selected_ < static_cast<int32_t>(cells_.size()))
        selection(cells_[static_cast<size_t>(selected_)], false);
    selection(cell, true);
    selected_ = cell.index;
    sendNotification(GameFacade::RENDER_OK);
}

void GridViewMediator::refreshGridData(int32_t page, Json records, int32_t capacity, bool notify) {
    list = records.is_array() ? std::move(records) : Json::array();
    page_ = page;
    if (capacity != 0) capacity_ = capacity;
    draw();
    if (notify) sendNotification(UPDATE_TOOL_INFO);
    sendNotification(GameFacade::RENDER_OK);
}

void GridViewMediator::flipPage(int32_t page) {
    page_ = page;
    draw();
    sendNotification(UPDATE_TOOL_INFO);
}

bool GridViewMediator::setSelectStatus(const Json& wid, bool notify) {
    for (Cell& cell : cells_) {
        if (cell.record.is_null()) return false;
        if (rt::toNumber(field(cell.record, "wid")) == rt::toNumber(wid)) {
            silent_ = !notify;
            tapCell(cell);
            return true;
        }
    }
    return false;
}

void GridViewMediator::removeSelectStatus() {
    for (const Cell& cell : cells_)
        selection(cell, false);
    sendNotification(UPDATE_TOOL_INFO);
    selected_ = -1;
}
