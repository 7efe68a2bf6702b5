/*
 * Runs the paged list of the player's armies on their way to the site. onShow draws the list the
 * model already holds or asks for it, and the reply leads through onList to show(), which places
 * the clip the first time. From then on each second tick lowers the times in the model's own list,
 * drops the arrived armies and redraws. A tap keeps its army in dataObj_, and the later answer to
 * a question and the server's reply are both matched to that army. The site's id, hour and place
 * come from ZhuLuInfoMediator::data, which must be set before this screen opens.
 */
#include "view/ZhuLuJglbMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZhuLuJglbMediatorLang.h"
#include "model/GameProxy.h"
#include "model/ResProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/AlertWindowMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"
#include "view/ZhuLuInfoMediator.h"

using namespace replyfields;
using Lang_ = ZhuLuJglbMediatorLang;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kClip{"ZhuLuJglbMc", ZhuLuJglbMediator::NAME};
const char* const kFastBack = "gen_fastback";
const char* const kFastGo = "gen_fastgo";
// The picker's mode that sends an army to a contested site.
constexpr int32_t kToSite = 8;
constexpr uint32_t kGeneralColour = 16711680, kPlaceColour = 3381657;
constexpr double kLongReturn = 600;
constexpr int32_t kPriceHigh = 10, kPriceLow = 5;
// The buttons of a row.
constexpr int32_t kRecall = 0, kPaidRecall = 1, kSpeedUp = 2;
// A status of an empty list.
constexpr double kNone = 1021;

std::string rowName(int32_t k) {
    return "row_" + std::to_string(k);
}

std::string run(const Json& value, uint32_t colour) {
    return Lang::getColorHtml(std::vector<Lang::ColorRun>{Lang::ColorRun{value, colour}});
}

// A count kept as a whole number where it is one.
Json number(double v) {
    // NaN fails the equality and infinity the bound, so both stay doubles, as does a fraction;
    // 600.0 becomes 600.
    if (std::trunc(v) == v && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
    return v;
}

double timeOf(const Json& row) {
    // A time that is no number counts as 0, which step() takes for an army that has arrived.
    const double left = asNumber(row, "time");
    return std::isnan(left) ? 0 : left;
}

} // namespace

int32_t ZhuLuJglbMediator::fastBackPrice(double secondsLeft) {
    // The limit itself costs the higher price: 600 seconds left give 10, 599 give 5.
    return secondsLeft >= kLongReturn ? kPriceHigh : kPriceLow;
}

// With placeLater the clip waits for placeClip() in show(), so a list refused at the first request
// leaves without this screen having been placed.
ZhuLuJglbMediator::ZhuLuJglbMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip, placeLater) {}

std::vector<std::string> ZhuLuJglbMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER,       GameFacade::ALERT_OK,     Event::RECEIVE_ZHULU_JGLB,
            Event::RECEIVE_ABANDON_ZYD,     Event::RECEIVE_COST_ABANDON_ZYD, Event::JIXINGJUN};
}

void ZhuLuJglbMediator::handleNotification(const mvc::Notification& n) {
    // Held to the end of the call, because a handler may switch to another screen while this
    // object is still running.
    auto keep = keepAlive();
    const std::string& name = n.getName();
    // Taken before the shown_ test, since this reply is what gets the screen shown; the other
    // notices have nothing to act on until then.
    if (name == Event::RECEIVE_ZHULU_JGLB) return onList(n.json());
    if (!shown_) return;
    if (name == GameFacade::SECOND_TIMER) {
        if (rows().empty()) return;
        step(n.number());
        redraw();
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == Event::RECEIVE_ABANDON_ZYD) {
        onBack(Lang_::lang1);
    } else if (name == Event::RECEIVE_COST_ABANDON_ZYD) {
        onBack(Lang_::lang2);
    } else if (name == Event::JIXINGJUN) {
        onSpedUp(n.json());
    }
}

// ---- opening ----

void ZhuLuJglbMediator::onShow() {
    res_ = ModelTable::ensure<ResProxy>();
    auto& facade = GameFacade::getInstance();
    game_ = facade.retrieve<GameProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    showChild("mc_none", false);
    for (int32_t k = 0; k < ROWS; ++k)
        showChild(rowName(k), false);
    wire();
    if (!res_) return;
    // Null means the list has not been asked for. An empty array is an answer and is drawn at
    // once.
    if (res_->jglb.is_null()) {
        res_->getZhuLuJglb(field(ZhuLuInfoMediator::data, "zydid"));
        return;
    }
    show();
}

// The list goes with the screen: the next visit asks again.
void ZhuLuJglbMediator::onHide() {
    // Null rather than an empty array, because null is what makes onShow send a request.
    if (res_) res_->jglb = Json();
}

void ZhuLuJglbMediator::wire() {
    for (int32_t k = 0; k < ROWS; ++k) {
        auto row = rt::need<rt::MovieClip>(*thisMc, rowName(k));
        if (!row) continue;
        const std::pair<const char*, int32_t> buttons[] = {
            {"btn_zh", kRecall}, {"btn_ljzh", kPaidRecall}, {"btn_jxj", kSpeedUp}};
        // The tap carries the slot on the page, not an army; tapRow works out the army from the
        // page shown at that moment. The copy `button = button` is there because a structured
        // binding cannot be captured by its plain name before C++20.
        for (const auto& [child, button] : buttons)
            onTap(rt::need(*row, child), [this, k, button = button] { tapRow(k, button); });
    }
    onTap("btn_fh", [] { stage::switchTo("", stage::ShowLevel::Back); });
    onTap("btn_zl", [this] { sendGeneral(); });
    onTap("btn_pageUp", [this] { turn(-1); });
    onTap("btn_pageDown", [this] { turn(1); });
}

// A refused list shows the server's word; a screen never shown then leaves.
void ZhuLuJglbMediator::onList(const Json& reply) {
    const double code = replyfields::status(reply);
    // The empty-list status is a good answer and goes on to show(). The reply is read here for its
    // status alone; the rows come from the model.
    if (code != 0 && code != kNone) {
        // Once the screen is up, a refused list changes nothing and the rows in place stay.
        if (shown_) return;
        stage::showRefusal(reply);
        stage::switchTo("", stage::ShowLevel::Back);
        return;
    }
    show();
}

void ZhuLuJglbMediator::show() {
    if (!shown_) {
        // Opens the gate in handleNotification for ticks, alerts and replies. Later calls skip
        // this block and only redraw.
        shown_ = true;
        ready();
        placeClip();
    }
    redraw();
    sendNotification(GameFacade::RENDER_OK);
}

// ---- drawing ----

Json& ZhuLuJglbMediator::rows() {
    static Json none;
    if (!res_) return none = Json::array();
    // Callers change the returned list in place, so it has to be the model's own array; anything
    // else there is first replaced by an empty one. Without a model they get a scratch list,
    // emptied at each call.
    if (!res_->jglb.is_array()) res_->jglb = Json::array();
    return res_->jglb;
}

bool ZhuLuJglbMediator::siteOpen() const {
    const uint32_t now = game_ ? game_->srvsj : 0;
    return ZhuLuInfoMediator::hourOf(now) == asInt(ZhuLuInfoMediator::data, "sj");
}

void ZhuLuJglbMediator::redraw() {
    Json& list = rows();
    const auto count = static_cast<int64_t>(list.size());
    showChild("mc_none", count == 0);
    // Rounds up, with at least one page: 7 armies give (7 + 2) / 3 = 3 pages, and none give 1.
    totalpage_ = static_cast<int32_t>(std::max<int64_t>(1, (count + ROWS - 1) / ROWS));
    // The list shrinks as armies arrive: on page 3, a fall from 7 armies to 6 leaves two pages and
    // moves the player to page 2.
    curpage_ = std::clamp(curpage_, 1, totalpage_);
    showChild("btn_pageUp", curpage_ > 1);
    showChild("btn_pageDown", curpage_ < totalpage_);
    if (count == 0) {
        showChild("txt_pageInfo", false);
        // With no army left, a recall or speed-up question still open has nothing to act on.
        closeOwnQuestion();
    } else {
        showChild("txt_pageInfo", true);
        setChildText("txt_pageInfo", std::to_string(curpage_) + "/" + std::to_string(totalpage_));
    }
    // All slots are hidden first, so a short last page keeps no row from an earlier drawing;
    // drawRow shows the ones it fills.
    for (int32_t k = 0; k < ROWS; ++k)
        showChild(rowName(k), false);
    for (int32_t k = 0; k < ROWS; ++k) {
        // Slot 1 of page 2 is index 3 + 1 = 4, the fifth army.
        const int64_t at = static_cast<int64_t>(curpage_ - 1) * ROWS + k;
        if (at >= count) break;
        drawRow(k, list[static_cast<size_t>(at)]);
    }
}

void ZhuLuJglbMediator::drawRow(int32_t k, const Json& row) {
    auto clip = rt::need<rt::MovieClip>(*thisMc, rowName(k));
    if (!clip) return;
    if (auto info = rt::need<rt::TextField>(*clip, "txt_info"))
        info->setHtmlText(sprintf(Lang_::lang6, run(field(row, "jlmc"), kGeneralColour),
                                  run(field(ZhuLuInfoMediator::data, "dd"), kPlaceColour)));
    if (auto time = rt::need<rt::TextField>(*clip, "txt_time"))
        time->setText(TimeFormater::SecondsToSFormate(timeOf(row)));
    clip->setVisible(true);
}

// Within the site's hour the times count down and the armies that arrive drop
// out (a time at or below 0 has arrived); after it the list is over.
void ZhuLuJglbMediator::step(double seconds) {
    // Odd step lengths count as zero, and the pass below still drops the armies whose time is
    // already 0. onBack uses that with step(0).
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    Json& list = rows();
    if (!siteOpen()) {
        list = Json::array();
        showChild("btn_zl", false);
        return;
    }
    for (Json& row : list) {
        const double left = timeOf(row);
        if (left > 0) row["time"] = number(std::max(0.0, left - seconds));
    }
    // Runs after the countdown, so an army that reaches 0 goes in the same step: 1 second left
    // less 1 is 0, and the row is erased.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Json& row) { return !(timeOf(row) > 0); }),
               list.end());
}

// Only a question of this screen goes: another alert (another screen's, a
// shortage question, the connection's "again") stays.
void ZhuLuJglbMediator::closeOwnQuestion() {
    auto& facade = GameFacade::getInstance();
    auto alert = facade.retrieveMediatorAs<AlertWindowMediator>(AlertWindowMediator::NAME);
    if (!alert) return;
    const Json tag = alert->tag();
    if (!stage::tagIs(tag, kFastBack) && !stage::tagIs(tag, kFastGo)) return;
    facade.removeMediator(AlertWindowMediator::NAME);
}

// ---- taps ----

void ZhuLuJglbMediator::turn(int32_t by) {
    curpage_ = std::clamp(curpage_ + by, 1, totalpage_);
    redraw();
}

// The picker sends the general and comes back, which builds this screen anew.
void ZhuLuJglbMediator::sendGeneral() {
    Occupy_ChooseWuJiangMediator::target =
        Json{{"mode", kToSite}, {"zydid", field(ZhuLuInfoMediator::data, "zydid")}};
    stage::switchTo(Occupy_ChooseWuJiangMediator::NAME, stage::ShowLevel::Push);
}

void ZhuLuJglbMediator::tapRow(int32_t k, int32_t button) {
    Json& list = rows();
    const int64_t at = static_cast<int64_t>(curpage_ - 1) * ROWS + k;
    // The list may have shrunk since the row was drawn; a slot past its end is ignored.
    if (at >= static_cast<int64_t>(list.size())) return;
    dataObj_ = list[static_cast<size_t>(at)];
    if (button == kRecall) {
        // The free recall is sent without a question; the reply comes back to onBack.
        if (res_) res_->sendAbandonZhuLu(field(dataObj_, "gid"), field(ZhuLuInfoMediator::data, "zydid"), Json(0));
        return;
    }
    if (button == kPaidRecall) {
        const int32_t price = fastBackPrice(timeOf(dataObj_));
        // The quoted price stays with the army, so onAlertOk checks the sum the player agreed to:
        // a recall offered at 10 with 601 seconds left is still 10 when the answer comes at 595.
        dataObj_["xyyb"] = price;
        stage::showAlert({.msg = sprintf(Lang_::lang4, price, asText(dataObj_, "jlmc")),
                          .kind = stage::AlertKind::Question,
                          .tag = kFastBack});
        return;
    }
    dataObj_["xyyb"] = FASTGO_PRICE;
    stage::showAlert(
        {.msg = sprintf(Lang_::lang5, FASTGO_PRICE), .kind = stage::AlertKind::Question, .tag = kFastGo});
}

Json* ZhuLuJglbMediator::rowOfDataObj() {
    // Null until the first tap. The row is looked up again by `gid` because rows may have been
    // erased since; the pointer returned holds only until the list changes again.
    if (!dataObj_.is_object()) return nullptr;
    const Json& gid = field(dataObj_, "gid");
    for (Json& row : rows())
        if (sameId(field(row, "gid"), gid)) return &row;
    return nullptr;
}

// A question answers for the army it was asked of, only while that army is listed.
void ZhuLuJglbMediator::onAlertOk(const Json& tag) {
    const bool paidRecall = stage::tagIs(tag, kFastBack);
    // ALERT_OK also arrives for other alerts, so the tag must be one of the two that tapRow sets.
    if (!paidRecall && !stage::tagIs(tag, kFastGo)) return;
    if (!rowOfDataObj() || !res_) return;
    const double price = asNumber(dataObj_, "xyyb");
    // A missing user record counts as too little `yb`; the notice then carries the price and
    // nothing is sent.
    if (!user_ || static_cast<double>(user_->yb) < price) {
        sendNotification(GameFacade::YB_BZ, number(price));
        return;
    }
    if (paidRecall)
        res_->sendCostAbandonZyd(field(dataObj_, "gid"));
    else
        res_->sendCostGoZyd(field(dataObj_, "gid"));
}

// ---- replies ----

// The army is home, or on its way: it leaves the list at once.
void ZhuLuJglbMediator::onBack(const std::string& text) {
    if (!dataObj_.is_object()) return;
    // A time of 0 marks the army as gone, and step(0) below erases it. If it has already left the
    // list, the message still shows.
    if (Json* row = rowOfDataObj()) (*row)["time"] = 0;
    stage::toast(sprintf(text, asText(dataObj_, "jlmc")));
    if (!rows().empty()) step(0);
    redraw();
}

// The new time shows at the next tick.
void ZhuLuJglbMediator::onSpedUp(const Json& reply) {
    if (!dataObj_.is_object()) return;
    // A reply without `ddsj` leaves the countdown as it was, and the message with the price shows
    // all the same.
    if (Json* row = rowOfDataObj(); row && carries(reply, "ddsj")) (*row)["time"] = field(reply, "ddsj");
    stage::toast(sprintf(Lang_::lang3, field(dataObj_, "xyyb")));
}
