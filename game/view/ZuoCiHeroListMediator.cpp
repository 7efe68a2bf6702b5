/*
 * Fills five row clips from the board that zuociType selects in the static heroListArr. On show it
 * draws at once if that board is stored, or else asks the model and draws when the reply has been
 * filed; the tabs follow the same path. The statics outlive the mediator, so coming back from a
 * replay needs no new request, while close clears the boards and the selection. zuoci has to be
 * set before the screen is shown, as the requests and the heading both read it.
 */
#include "view/ZuoCiHeroListMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZuoCiHeroListMediatorLang.h"
#include "model/ZuoCiProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/StageMediator.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;
using L = ZuoCiHeroListMediatorLang;
using RSE = ReceiveServerEvent;
using Runs = std::vector<Lang::ColorRun>;

namespace {

const ClipOf kClip{"ZuociHeroListPanel", "ZuoCiHeroListMediator"};
constexpr int32_t kReplayFight = 3;
// Labels, names and values.
constexpr uint32_t kLabel = 0xC8B48C, kName = 0xFFFFFF, kValue = 0xFFD700, kPlace = 0x66CCFF;

// Seats count from 1 and table rows from 0, so seat 3 reads row 2; a seat or field outside the
// table gives empty text.
std::string seatText(int32_t seat, size_t f) {
    const Json& table = ZuoCiProxy::zuociInfo;
    if (seat < 1 || static_cast<size_t>(seat) > table.size()) return {};
    const Json& row = table[static_cast<size_t>(seat) - 1];
    return row.is_array() && f < row.size() ? rt::toText(row[f]) : std::string();
}

// Null stands for a board not fetched, an array, even an empty one, for a fetched one; fetched
// relies on that difference.
const Json& boardOf(int32_t board) {
    static const Json none;
    const Json& all = ZuoCiHeroListMediator::heroListArr;
    if (board < 0 || !all.is_array() || static_cast<size_t>(board) >= all.size()) return none;
    return all[static_cast<size_t>(board)];
}

// The row's record on the board, or null.
const Json& recordOf(int32_t board, int32_t row) {
    static const Json none;
    const Json& list = boardOf(board);
    if (!list.is_array() || row < 0 || static_cast<size_t>(row) >= list.size()) return none;
    const Json& record = list[static_cast<size_t>(row)];
    return record.is_object() ? record : none;
}

// A rating shows its whole part only.
Json wholePart(const Json& record, const char* key) {
    const double v = std::trunc(asNumber(record, key));
    // NaN is caught before the clamp, which would let it through; the clamp then keeps the value
    // within what int64_t can hold. 1234.9 becomes 1234.
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(v, -9e15, 9e15));
}

} // namespace

ZuoCiHeroListMediator::ZuoCiHeroListMediator(View view)
    : FullScreenMediator(NAME, std::move(view), kClip, placeLater) {
    onPress("btnClose", [this] { close(); }, false);
    for (int32_t b = 0; b < BOARDS; ++b)
        onPress("topBtn" + std::to_string(b), [this, b] { selectTab(b); }, false);
    for (int32_t r = 0; r < ROWS; ++r)
        if (auto bar = rt::need<rt::MovieClip>(*thisMc, "bar" + std::to_string(r)))
            onPress(rt::need(*bar, "btn"), [this, r] { replay(r); }, false);
}

std::vector<std::string> ZuoCiHeroListMediator::listNotificationInterests() const {
    return {RSE::RECEIVE_ZUOCI_HERO_LIST, RSE::RECEIVE_ZUOCI_REPLAY};
}

void ZuoCiHeroListMediator::handleNotification(const mvc::Notification& n) {
    // A reply can lead to this screen being left, so the mediator is held until its handler has
    // returned.
    auto hold = keepAlive();
    if (n.getName() == RSE::RECEIVE_ZUOCI_HERO_LIST)
        onBoard(n.json());
    else if (n.getName() == RSE::RECEIVE_ZUOCI_REPLAY)
        onReplay(n.json());
}

bool ZuoCiHeroListMediator::fetched(int32_t board) {
    return boardOf(board).is_array();
}

// A fresh model each time: it holds nothing, so the one it replaces loses nothing.
void ZuoCiHeroListMediator::onShow() {
    facade().removeProxy(ZuoCiProxy::NAME);
    model_ = ModelTable::ensure<ZuoCiProxy>();
    if (fetched(zuociType))
        show();
    else
        ask(zuociType);
}

void ZuoCiHeroListMediator::ask(int32_t board) {
    if (model_) model_->getZuociHeroListS(zuoci, board);
}

// Stored under the board selected now; a refusal keeps what is on show, and a
// refused first board leaves the seat detail on top again.
void ZuoCiHeroListMediator::onBoard(const Json& reply) {
    if (replyfields::status(reply) != 0) {
        if (!drawn_) leaveUndrawn();
        return;
    }
    if (!heroListArr.is_array()) heroListArr = Json::array();
    // Gaps are padded with null: a first reply for board 2 gives null, null, list, so boards 0 and
    // 1 still count as not fetched and are asked for when tapped.
    while (heroListArr.size() <= static_cast<size_t>(zuociType))
        heroListArr.push_back(nullptr);
    const Json& list = field(reply, "list");
    // A reply without a list is stored as an empty one, so the board counts as fetched and is not
    // asked for again.
    heroListArr[static_cast<size_t>(zuociType)] = list.is_array() ? list : Json::array();
    show();
}

// As the back key leaves a pushed screen that never drew: the screen below it,
// still in view, is the top one again.
void ZuoCiHeroListMediator::leaveUndrawn() {
    if (auto stage = facade().retrieveMediatorAs<StageMediator>(StageMediator::NAME)) stage->leaveUnbuiltPush();
}

void ZuoCiHeroListMediator::show() {
    if (!thisMc->parent()) placeClip();
    sendNotification(GameFacade::RENDER_OK);
    draw();
    drawn_ = true;
    ready();
}

void ZuoCiHeroListMediator::draw() {
    for (int32_t b = 0; b < BOARDS; ++b)
        if (auto tab = rt::need<rt::MovieClip>(*thisMc, "topBtn" + std::to_string(b)))
            tab->gotoAndStop(b == zuociType ? 2 : 1);
    if (auto heading = rt::need<rt::TextField>(*thisMc, "txtTip0"))
        TimeFormater::showCombinText(*heading, Runs{{L::heading, kLabel},
                                                    {seatText(zuoci, 3), kValue},
                                                    {seatText(zuoci, 5), kName}});
    if (auto title = rt::need<rt::TextField>(*thisMc, "txtTip1")) {
        const Json& t = L::tip1Arr;
        const size_t b = static_cast<size_t>(std::clamp(zuociType, 0, BOARDS - 1));
        TimeFormater::showCombinText(*title, Runs{Lang::ColorRun{t[b], kValue}});
    }
    // A list shorter than five gives null for the rows past its end, which hides them: three
    // records leave bar3 and bar4 hidden.
    for (int32_t r = 0; r < ROWS; ++r)
        drawRow(r, recordOf(zuociType, r));
}

void ZuoCiHeroListMediator::drawRow(int32_t row, const Json& record) {
    auto bar = rt::need<rt::MovieClip>(*thisMc, "bar" + std::to_string(row));
    if (!bar) return;
    std::vector<Runs> texts(4);
    if (record.is_object()) {
        const Runs name{Lang::ColorRun{asText(record, "mc"), kName}};
        const Runs place{Lang::ColorRun{sprintf(L::place, L::numTxtArr[static_cast<size_t>(row)]), kPlace}};
        const Runs level{{L::level, kLabel}, {asText(record, "level"), kValue}};
        const Runs id{{L::id, kLabel}, {asText(record, "id"), kValue}};
        // Board 0 has no place column and ends in jw. The other two lead with the place, row 0
        // taking the first entry of numTxtArr, and board 2 shows pf where board 1 shows the level.
        if (zuociType == 0)
            texts = {name, level, id, Runs{{L::jw, kLabel}, {asText(record, "jw"), kValue}}};
        else if (zuociType == 1)
            texts = {place, name, level, id};
        else
            texts = {place, name, Runs{{L::pf, kLabel}, {wholePart(record, "pf"), kValue}}, id};
    }
    for (size_t i = 0; i < texts.size(); ++i)
        if (auto txt = rt::need<rt::TextField>(*bar, "txt" + std::to_string(i))) {
            if (texts[i].empty())
                txt->setText("");
            else
                TimeFormater::showCombinText(*txt, texts[i]);
        }
    bar->setVisible(record.is_object());
}

// ---- taps ----

void ZuoCiHeroListMediator::close() {
    // Cleared before leaving, so the next opening starts at board 0 with a new request.
    heroListArr = Json::array();
    zuociType = 0;
    stage::switchTo("", stage::ShowLevel::Back);
}

// The board is drawn once it is there; until its reply the board before stays.
void ZuoCiHeroListMediator::selectTab(int32_t board) {
    if (board == zuociType) return;
    // Set before asking, because onBoard files the reply under zuociType.
    zuociType = board;
    if (fetched(board))
        draw();
    else
        ask(board);
}

void ZuoCiHeroListMediator::replay(int32_t row) {
    // While a newly selected board is awaited its record is null here, so a tap on the rows of the
    // board before, still on show, asks for nothing.
    const Json& record = recordOf(zuociType, row);
    if (!record.is_object() || !model_) return;
    // Rows count from 0 here and from 1 in the request: a tap on bar0 sends 1.
    model_->getZuociReplayS(zuoci, zuociType, row + 1, field(record, "tzid"));
}

void ZuoCiHeroListMediator::onReplay(const Json& reply) {
    // Mode and target are set before the push, so they are in place when the battle screen opens.
    ZhanDouMediator::fightMode = kReplayFight;
    ZhanDouMediator::attackTarget = field(reply, "request");
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
}
