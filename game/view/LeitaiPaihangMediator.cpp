/*
 * Draws five ranking rows from one of two lists in the player record: the player's own part, or
 * one page of the top 100. The record's paihangType and paihang100Page decide what entry returns,
 * and both drawing and tapping go through entry, so a tap acts on the same list and page that draw
 * uses. The buttons change those two values first, then draw or request a missing page; the reply
 * ends in draw. onShow has to set the record before a reply is handled.
 */
#include "view/LeitaiPaihangMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/LeitaiPaihangMediatorLang.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using L = LeitaiPaihangMediatorLang;
using RSE = ReceiveServerEvent;

namespace {

const ClipOf CLIP{"vw_Leitai_paihang", "LeitaiPaihangMediator"};
// Values of paihangType: anything other than kTopList is treated as the own list.
constexpr int32_t kOwnList = 0;
constexpr int32_t kTopList = 1;
constexpr int64_t kPageSize = 5;

struct RowColours {
    uint32_t name, level, points, place;
};
constexpr RowColours kOwnRow{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
constexpr RowColours kOtherRow{0x331509, 0x990000, 0x0099CC, 0x59A012};

std::string item(size_t row) {
    return "listItem" + std::to_string(row);
}

// The list's record at the place, or null (out of the list, empty, no record).
const Json* at(const Json& list, int64_t place) {
    // The sign is tested before the unsigned cast, which would turn a negative place into a huge
    // one.
    if (!list.is_array() || place < 0 || static_cast<uint64_t>(place) >= list.size()) return nullptr;
    const Json& e = list[static_cast<size_t>(place)];
    return e.is_object() ? &e : nullptr;
}

void setText(const rt::DisplayObjectContainer& row, const char* child, const std::string& text, uint32_t colour) {
    auto t = rt::need<rt::TextField>(row, child);
    if (!t) return;
    t->setText(text);
    t->setTextColor(colour);
}

} // namespace

// The clip is built and wired here but placed only by show, once there is a list to draw.
LeitaiPaihangMediator::LeitaiPaihangMediator(View view) : FullScreenMediator(NAME, std::move(view), CLIP, placeLater) {
    for (int tab = 0; tab < 3; ++tab)
        if (auto btn = rt::need<rt::MovieClip>(*thisMc, "topBtn" + std::to_string(tab)))
            btn->gotoAndStop(tab == 1 ? 2 : 1);
    auto press = [this](const std::string& child, std::function<void()> action) {
        onPress(child, std::move(action), false);
    };
    for (size_t i = 0; i < ROWS; ++i) {
        if (auto row = rt::need<rt::MovieClip>(*thisMc, item(i)))
            if (auto bg = rt::need<rt::MovieClip>(*row, "bg")) bg->gotoAndStop(1);
        press(item(i), [this, i] { tapRow(i); });
    }
    press("topBtn0", [] { stage::switchTo("LeitaiMainMediator", stage::ShowLevel::Replace); });
    press("topBtn1", [] {});
    press("topBtn2", [] { stage::switchTo("LeitaiGuizeMediator", stage::ShowLevel::Replace); });
    press("btnTop100", [this] { chooseTop(); });
    press("btnMy", [this] { chooseMine(); });
    press("prevBtn", [this] { previousPage(); });
    press("nextBtn", [this] { nextPage(); });
    press("closeBtn", [this] { close(); });
}

std::vector<std::string> LeitaiPaihangMediator::listNotificationInterests() const {
    return {RSE::RECEIVE_GET_LEITAI_PAIHANG, RSE::RECEIVE_GET_LEITAI_TOP100};
}

void LeitaiPaihangMediator::handleNotification(const mvc::Notification& n) {
    // The record is fetched in onShow; a reply before that has nothing to draw from.
    if (!user_) return;
    if (n.getName() == RSE::RECEIVE_GET_LEITAI_PAIHANG) onOwnList();
    // Draws whichever list is chosen by now, so a late top-100 reply does not take the player away
    // from the own list.
    if (n.getName() == RSE::RECEIVE_GET_LEITAI_TOP100) draw();
}

// The kept state draws at once; else the own list is asked for first.
void LeitaiPaihangMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    if (!user_) return;
    // A kept choice of the top list is drawn even without records; the own list needs at least
    // one, or it is requested.
    if (user_->paihangType == kTopList || !records(user_->paihangArr).empty()) {
        draw();
        show();
        return;
    }
    user_->getPaiHangS();
}

void LeitaiPaihangMediator::onOwnList() {
    show();
    draw();
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(thisMc));
}

void LeitaiPaihangMediator::show() {
    placeClip();
    ready();
}

// --- drawing ---------------------------------------------------------------------

const Json* LeitaiPaihangMediator::entry(size_t row) const {
    const auto i = static_cast<int64_t>(row);
    // Page 3, row 2 reads index 3 * 5 + 2 = 17, the eighteenth place. The own list has no pages
    // and shows its first five entries.
    if (user_->paihangType == kTopList) return at(user_->paihang100Arr, user_->paihang100Page * kPageSize + i);
    return at(user_->paihangArr, i);
}

// A page is held once its first place came with a record.
bool LeitaiPaihangMediator::pageHeld() const {
    // Page 2 is judged by index 10 alone; a gap further down the page sends no request and is
    // drawn as an empty row.
    return at(user_->paihang100Arr, user_->paihang100Page * kPageSize) != nullptr;
}

void LeitaiPaihangMediator::draw() {
    const bool top = user_->paihangType == kTopList;
    if (auto my = rt::need<rt::MovieClip>(*thisMc, "btnMy")) my->gotoAndStop(top ? 1 : 2);
    if (auto hundred = rt::need<rt::MovieClip>(*thisMc, "btnTop100")) hundred->gotoAndStop(top ? 2 : 1);
    // Shown again first, because an earlier draw may have hidden them through hideRows.
    for (size_t i = 0; i < ROWS; ++i)
        showChild(item(i), true);
    int64_t first = 0;
    if (!top) {
        setChildText("pageTxt", "");
        showChild("prevBtn", false);
        showChild("nextBtn", false);
        // With ltjf at 0 the rows are hidden even when the own list has records.
        if (user_->ltjf == 0 || records(user_->paihangArr).empty()) return hideRows();
    } else {
        // Both page numbers count from 0, and the second is the last page, not a count: page 0
        // with a last page of 19 prints 1/20.
        const int64_t page = user_->paihang100Page;
        const int64_t last = user_->paihang100PageTotal;
        setChildText("pageTxt", std::to_string(page + 1) + "/" + std::to_string(last + 1));
        showChild("prevBtn", page > 0);
        showChild("nextBtn", page < last);
        // A first page that came back empty holds no place yet.
        if (page == 0 && records(user_->paihang100Arr).empty()) return hideRows();
        first = page * kPageSize;
    }
    for (size_t i = 0; i < ROWS; ++i)
        drawRow(i, entry(i), first);
}

void LeitaiPaihangMediator::hideRows() {
    for (size_t i = 0; i < ROWS; ++i)
        showChild(item(i), false);
}

void LeitaiPaihangMediator::drawRow(size_t row, const Json* e, int64_t first) {
    auto clip = rt::need<rt::MovieClip>(*thisMc, item(row));
    if (!clip) return;
    // An empty row is not the player's own, so it takes the ordinary colours and background.
    const bool own = e && sameId(field(*e, "id"), Json(user_->playerId));
    const RowColours& c = own ? kOwnRow : kOtherRow;
    if (auto bg = rt::need<rt::MovieClip>(*clip, "bg")) bg->gotoAndStop(own ? 2 : 1);
    if (!e) {
        // A place without a record still shows its rank: on page 2 first is 10, so row 0 prints
        // 11.
        const int64_t place = first + static_cast<int64_t>(row) + 1;
        setText(*clip, "nameTxt", L::nobody, c.name);
        setText(*clip, "lvTxt", L::none, c.level);
        setText(*clip, "pointTxt", L::none, c.points);
        setText(*clip, "rangeTxt", std::to_string(place), c.place);
        return;
    }
    setText(*clip, "nameTxt", asText(*e, "mc"), c.name);
    setText(*clip, "lvTxt", asText(*e, "dj"), c.level);
    setText(*clip, "pointTxt", asText(*e, "jf"), c.points);
    setText(*clip, "rangeTxt", asText(*e, "pm"), c.place);
}

// --- taps ------------------------------------------------------------------------

void LeitaiPaihangMediator::chooseMine() {
    user_->paihangType = kOwnList;
    draw();
}

void LeitaiPaihangMediator::chooseTop() {
    // The choice is stored before the request because the reply only calls draw, which reads it.
    user_->paihangType = kTopList;
    if (!pageHeld()) return user_->getTop100S();
    draw();
}

void LeitaiPaihangMediator::previousPage() {
    // Going back sends no request: draw uses what the list holds for that page.
    if (user_->paihang100Page <= 0) return;
    user_->paihang100Page -= 1;
    draw();
}

void LeitaiPaihangMediator::nextPage() {
    if (user_->paihang100Page >= user_->paihang100PageTotal) return;
    // The page moves on before the test because pageHeld looks at the current page. If it is
    // missing, the old rows stay on screen until the reply draws.
    user_->paihang100Page += 1;
    if (!pageHeld()) return user_->getTop100S();
    draw();
}

void LeitaiPaihangMediator::tapRow(size_t row) {
    const Json* e = entry(row);
    if (!e) return;
    // Held to the end of the call, since both ways out below leave this screen.
    auto keep = keepAlive();
    if (sameId(field(*e, "id"), Json(user_->playerId))) {
        sendNotification(GameFacade::SWITCH_TO_ROOT);
        return;
    }
    UserMapOtherMediator::type = VISIT_TYPE;
    // Copied out before the switch: e points into the player record's list, and these statics hand
    // the visit's target over.
    UserMapOtherMediator::tuid = asUint(*e, "id");
    UserMapOtherMediator::tuname = asText(*e, "mc");
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}

void LeitaiPaihangMediator::close() {
    auto keep = keepAlive();
    // Closing clears the arena state, while tapRow leaves it in place for the way back.
    user_->clearLeiTai();
    stage::switchTo("", stage::ShowLevel::Back);
}
