/*
 * Shows the war-merit log one page at a time. Opening only asks the ZuoCiProxy for a page; the
 * clip is built when the first reply arrives, and every reply then redraws the rows, the page
 * number and the paging buttons. The entries on show are kept by row, which is how a press on a
 * row's button finds the player to visit. Before leaving for a visit the page goes into the
 * inherited status, where onShow looks for it.
 */
#include "view/ZhangGongRizhiMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "Lang.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/ui/MsgItemLang.h"
#include "lang/view/ZhangGongRizhiMediatorLang.h"
#include "model/ZuoCiProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"

using namespace replyfields;
using Lang_ = ZhangGongRizhiMediatorLang;

namespace {

const ClipOf kClip{"zgRizhi", "zgRizhi"};
constexpr int32_t kFirstKind = 1, kLastKind = 15;
// A visit from the log shows no browsing buttons.
constexpr uint32_t kDirectVisit = 6;

// Server numbers saturate at the ends of their range.
int32_t wholeOf(const Json& record, const char* key) {
    return rt::clampToInt(field(record, key));
}

std::string rowName(int32_t row) {
    return "item" + std::to_string(row);
}

void setText(rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, child)) field->setText(text);
}

} // namespace

// No clip is named to the base class here; build() shows it once there is a reply to draw.
ZhangGongRizhiMediator::ZhangGongRizhiMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> ZhangGongRizhiMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI};
}

void ZhangGongRizhiMediator::handleNotification(const mvc::Notification& n) {
    auto keep = keepAlive();
    if (n.getName() == ReceiveServerEvent::RECEIVE_ZHANGONG_RIZHI) onPageReply(n.json());
}

bool ZhangGongRizhiMediator::visitable(int32_t kind) {
    return kind != 5 && kind != 6 && kind != 12 && kind != 13;
}

// Every value is escaped, so a name never reads as a placeholder or as markup.
std::string ZhangGongRizhiMediator::messageOf(const Json& entry) {
    const int32_t kind = wholeOf(entry, "xllx");
    // The range is checked before the key is built: kind 3 looks up "lang3", while 0 or 16 gives
    // empty text at once.
    if (kind < kFirstKind || kind > kLastKind) return "";
    const auto& table = Lang_::table();
    const auto it = table.find("lang" + std::to_string(kind));
    if (it == table.end()) return "";
    const std::string merit = Lang::escapeHtml(asText(entry, "G"));
    // These two templates take the merit alone; the others take the name first and the merit
    // second, so the order of arguments must match the texts.
    if (kind == 5 || kind == 6) return sprintf(*it->second, merit);
    const std::string name =
        Lang::getColorHtml(std::vector<Lang::ColorRun>{Lang::ColorRun{Json(asText(entry, "X")), NAME_COLOUR}});
    return sprintf(*it->second, name, merit);
}

// ---- opening ----

// The page comes back from the stack entry after a visit; nothing shows before
// the reply.
void ZhangGongRizhiMediator::onShow() {
    zuoci_ = ModelTable::ensure<ZuoCiProxy>();
    // Only a positive number counts as a stored page: 4 reopens page 4, while 0 or a status of
    // another type leaves page_ as it was, which is 1 on a new screen.
    if (status.is_number() && rt::toNumber(status) > 0) page_ = rt::clampToInt(status);
    ask(page_);
}

void ZhangGongRizhiMediator::build() {
    built_ = true;
    showClip(kClip);
    for (int32_t row = 0; row < ROWS; ++row) {
        auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
        if (!item) continue;
        item->setVisible(false);
        // The handler captures the row, not the entry, so one wiring serves every page and the
        // press reads whatever entry the row holds by then.
        onPress(rt::need(*item, "btn_ck"), [this, row] { visit(row); });
    }
    // The page asked for follows the page shown, so a request that failed skips none.
    onPress("btnUp", [this] { ask(std::max(1, page_ - 1)); });
    // At the largest int32 the page stays put, since adding 1 would overflow.
    onPress("btnDown", [this] { ask(page_ == INT32_MAX ? page_ : page_ + 1); });
    onPress("btnClose", [] { stage::switchTo("", stage::ShowLevel::Back); });
    ready();
}

void ZhangGongRizhiMediator::ask(int32_t page) {
    if (zuoci_) zuoci_->getZuociRizhi(page);
}

// ---- drawing ----

void ZhangGongRizhiMediator::onPageReply(const Json& reply) {
    if (!built_) build();
    // The reply's numbers decide, not the page asked for: pressing down on page 4 asks for 5, but
    // page_ stays 4 until an answer arrives.
    page_ = wholeOf(reply, "dqys");
    totalpage_ = wholeOf(reply, "zys");
    draw(reply);
}

void ZhangGongRizhiMediator::draw(const Json& reply) {
    // Clears the previous page first. If the new one has two entries, the third row stays hidden
    // and holds no leftover player.
    entries_.fill(Json());
    for (int32_t row = 0; row < ROWS; ++row)
        showChild(rowName(row), false);
    showChild("tip", true);
    int32_t row = 0;
    for (const Json& entry : records(reply, "xxlist")) {
        // Entries beyond the three rows are ignored, which also keeps the index inside the fixed
        // array.
        if (row == ROWS) break;
        entries_[static_cast<size_t>(row)] = entry;
        fillRow(row++, entry);
        showChild("tip", false);
    }
    setChildText("pgTxt", std::to_string(page_) + "/" + std::to_string(totalpage_));
    // An empty page hides the page number and leaves "tip" showing, but the paging buttons still
    // follow the numbers in the reply.
    showChild("pgTxt", row > 0);
    showChild("btnUp", page_ > 1);
    showChild("btnDown", page_ < totalpage_);
    sendNotification(GameFacade::RENDER_OK);
}

void ZhangGongRizhiMediator::fillRow(int32_t row, const Json& entry) {
    auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
    if (!item) return;
    const int32_t days = wholeOf(entry, "rq");
    // Day 0 has a wording of its own; any other value is put into the second text as a number.
    setText(*item, "_dayTxt", days == 0 ? MsgItemLang::lang1 : sprintf(MsgItemLang::lang2, static_cast<int64_t>(days)));
    setText(*item, "_timeTxt", asText(entry, "time"));
    if (auto visitBtn = rt::need(*item, "btn_ck")) visitBtn->setVisible(visitable(wholeOf(entry, "xllx")));
    if (auto message = rt::need<rt::TextField>(*item, "_msgTxt")) message->setHtmlText(messageOf(entry));
    item->setVisible(true);
}

// ---- visiting ----

void ZhangGongRizhiMediator::visit(int32_t row) {
    const Json& entry = entries_[static_cast<size_t>(row)];
    // The visited screen takes its player from these static fields, so they are set before the
    // switch.
    UserMapOtherMediator::tuid = asUint(entry, "pid");
    UserMapOtherMediator::tuname = asText(entry, "X");
    UserMapOtherMediator::type = kDirectVisit;
    // Stored before the switch as well, so that onShow asks for this page again on the way back.
    status = page_;
    stage::switchTo(UserMapOtherMediator::NAME, stage::ShowLevel::Push);
}
