// The campaign screen's seat-ladder tab: the 108 seats five to a page, the player's
// own seat, star title and war merit, and the ways to a seat's detail and the rules.
#include <algorithm>

#include "GameFacade.h"
#include "lang/view/ChuangGuanMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "model/ZuoCiProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "view/ChuangGuanMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZuoCiInfoMediator.h"

using L = ChuangGuanMediatorLang;

namespace {

constexpr double kPortraitBox = 40;

// Field f of the seat's row of the seat table, or null.
const Json& seatField(int32_t seat, size_t f) {
    static const Json none;
    const Json& table = ZuoCiProxy::zuociInfo;
    if (seat < 1 || !table.is_array() || static_cast<size_t>(seat) > table.size()) return none;
    const Json& row = table[static_cast<size_t>(seat) - 1];
    return row.is_array() && f < row.size() ? row[f] : none;
}

std::string seatText(int32_t seat, size_t f) {
    const Json& v = seatField(seat, f);
    return v.is_null() ? std::string() : rt::toText(v);
}

void setText(const rt::DisplayObjectContainer& parent, const char* name, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, name)) field->setText(text);
}

void setHtml(const rt::DisplayObjectContainer& parent, const char* name, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, name)) field->setHtmlText(Lang::escapeHtml(text));
}

void goTo(const rt::DisplayObjectContainer& parent, const char* name, int frame) {
    if (auto clip = rt::need<rt::MovieClip>(parent, name)) clip->gotoAndStop(frame);
}

bool isSeat(int32_t n) {
    return n >= 1 && n <= 108;
}

} // namespace

// Opening from a campaign map: the tab is drawn from the player record at once.
void ChuangGuanMediator::openLadder() {
    if (level() < LADDER_LEVEL) {
        stage::showAlert({.msg = L::lang22});
        return;
    }
    type_ = 1;
    drawLadder();
}

void ChuangGuanMediator::drawLadder() {
    if (lastpage > 0) {
        page_ = std::clamp(lastpage, 1, PAGES);
        lastpage = 0;
    } else {
        page_ = firstLadderPage();
    }
    if (!ladder_) {
        ladder_ = createClip("zuociMain");
        if (!ladder_) return;
        ladder_->setName("zuociMain");
        goTo(*ladder_, "cgBtn", 1);
        goTo(*ladder_, "zcBtn", 2);
        hook(ladderTaps_, rt::need(*ladder_, "cgBtn"), [this] { backToCampaign(); });
        hookPress(ladderTaps_, rt::need(*ladder_, "_pre"), [this] { turnPage(-1); });
        hookPress(ladderTaps_, rt::need(*ladder_, "_next"), [this] { turnPage(1); });
        hookPress(ladderTaps_, rt::need(*ladder_, "back_btn"), [this] { tapLadderBack(); });
        hookPress(ladderTaps_, rt::need(*ladder_, "curBtn"), [this] { tapNextSeat(); });
        hook(ladderTaps_, ladder_->getChildByName("btn_guize"), [this] { openRules(); });
    }
    ready();
    if (view()) view()->addChild(ladder_);
    const int32_t own = seat();
    const bool seated = isSeat(own);
    setText(*ladder_, "xzTxt", seated ? seatText(own, 3) : L::lang18);
    setText(*ladder_, "zcTxt", std::to_string(seated ? own : NO_SEAT));
    setText(*ladder_, "zgTxt", std::to_string(user_ ? user_->zg : 0));
    if (auto icon = rt::need<rt::MovieClip>(*ladder_, "icon")) {
        goTo(*icon, "icon", rt::addSat(rt::clampToInt(static_cast<double>(user_ ? user_->sex : 0)), 1));
        setText(*icon, "p", std::to_string(level()));
    }
    drawLadderPage(page_);
}

// The page of the player's own seat, so that the seat and, unless the seat heads
// its page, the one to challenge next are in view; page 1 without a seat.
int32_t ChuangGuanMediator::firstLadderPage() const {
    const int32_t own = seat();
    if (!isSeat(own)) return 1;
    // Row i of page p holds 109 - 5p + i: the seat lies on page ceil((110 - seat) / 5).
    return std::clamp((110 - own + ROWS - 1) / ROWS, 1, PAGES);
}

void ChuangGuanMediator::drawLadderPage(int32_t p) {
    if (!ladder_) return;
    page_ = p;
    if (auto pre = rt::need(*ladder_, "_pre")) pre->setVisible(p > 1);
    if (auto next = rt::need(*ladder_, "_next")) next->setVisible(p < PAGES);
    for (int32_t i = 1; i <= ROWS; ++i)
        drawLadderRow(i, NO_SEAT - ROWS * p + i);
}

void ChuangGuanMediator::drawLadderRow(int32_t row, int32_t n) {
    auto item = rt::need<rt::MovieClip>(*ladder_, "item" + std::to_string(row));
    if (!item) return;
    auto npc = rt::need<rt::MovieClip>(*item, "npcItem");
    auto holder = npc ? npc->child<rt::MovieClip>("icon") : nullptr;
    auto portraits = holder ? rt::need<rt::MovieClip>(*holder, "iconMc") : nullptr;
    item->setVisible(false);
    if (auto cover = rt::need(*item, "cover")) cover->setVisible(true);
    goTo(*item, "bbg", 1);
    if (npc) goTo(*npc, "bg", 1);
    if (portraits) portraits->removeChildren();
    rowTaps_[static_cast<size_t>(row) - 1].reset();
    if (n < 0 || n > NO_SEAT) return;

    const int32_t own = seat();
    const int32_t next = rt::subSat(own, 1);
    if (npc) goTo(*npc, "bg", n < next ? 1 : n == next ? 2 : 3);
    if (auto cover = rt::need(*item, "cover")) cover->setVisible(n == 0 && own != 1);
    if (isSeat(n)) {
        if (npc) {
            setHtml(*npc, "txt1", sprintf(L::lang19, n, seatText(n, 3)));
            setHtml(*npc, "txt2", seatText(n, 4) + " " + seatText(n, 5));
            setHtml(*npc, "txt3", n > CLOSED_SEATS ? sprintf(L::lang20, seatText(n, 1)) : L::lang23);
            npc->setVisible(true);
        }
        // A portrait the catalogue has no clip of leaves the holder empty.
        if (auto portrait = portraits ? catalogueClip(seatText(n, 2)) : nullptr) {
            portrait->moveTo((kPortraitBox - portrait->width()) / 2, (kPortraitBox - portrait->height()) / 2);
            portraits->addChild(portrait);
        }
        item->setButtonMode(true);
        rowTaps_[static_cast<size_t>(row) - 1] =
            item->listen(rt::ev::CLICK, [this, row](rt::Event&) { tapLadderRow(row); });
    } else {
        if (npc) npc->setVisible(false);
        if (n == NO_SEAT) goTo(*item, "bbg", isSeat(own) ? 2 : 1);
    }
    item->setVisible(true);
}

void ChuangGuanMediator::tapLadderRow(int32_t row) {
    auto item = ladder_ ? ladder_->getChildByName("item" + std::to_string(row)) : nullptr;
    sendNotification(GameFacade::ON_PRESS, item);
    status = 1;
    const int32_t n = NO_SEAT - ROWS * page_ + row;
    if (isSeat(n)) {
        lastpage = page_;
        openSeat(n);
    }
    mvc::Facade::instance().sendNotification(GameFacade::RENDER_OK);
}

void ChuangGuanMediator::tapNextSeat() {
    status = 1;
    const int32_t own = seat();
    if (own == 1) {
        stage::showAlert({.msg = L::lang21});
        return;
    }
    lastpage = page_;
    openSeat(isSeat(own) ? own - 1 : 108);
}

void ChuangGuanMediator::openSeat(int32_t seat) {
    ZuoCiInfoMediator::zc = std::clamp(seat, 1, 108);
    stage::switchTo(ZuoCiInfoMediator::NAME, stage::ShowLevel::Push);
}

void ChuangGuanMediator::turnPage(int32_t by) {
    const int32_t to = page_ + by;
    if (to < 1 || to > PAGES) return;
    drawLadderPage(to);
}

void ChuangGuanMediator::tapLadderBack() {
    lastpage = 0;
    stage::switchTo("", stage::ShowLevel::Back);
}

void ChuangGuanMediator::openRules() {
    if (auto rules = ScreenRegistry::makePopUp("ZuoCiGuiZeMediator")) facade().registerMediator(rules);
}

// The campaign tab as the screen opens it; when that asks the server, the ladder
// stays until the answer's drawing clears it.
void ChuangGuanMediator::backToCampaign() {
    type_ = 0;
    showCampaignTab();
}
