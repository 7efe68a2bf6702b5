/*
 * Drives a two-tab, paged list whose entries stay in the player's model and are edited there in
 * place. Opening only sends a request; the first list reply builds the clip and wires its
 * controls, and later replies, page turns and clock ticks redraw through drawTab(). A tap on a row
 * copies its entry into dataObj_, and the question's answer and the server replies find their
 * entry again by that copy's `jqid`, since positions shift as marches arrive. initType_ chooses
 * the list that is counted, drawn and tapped, while loading_ holds the clock's redraws back until
 * a newly requested list is in.
 */
#include "view/JunQingMediator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JunQingMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/ResProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/Loop.h"
#include "rt/TextField.h"
#include "ui/Page.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/AlertWindowMediator.h"
#include "view/StageBodies.h"
#include "view/ZhuLuInfoMediator.h"
#include "view/ZydInfoMediator.h"

using namespace replyfields;
using Lang_ = JunQingMediatorLang;
using Event = ReceiveServerEvent;

namespace {

const ClipOf kClip{"JunQingUI", "junqing_mc"};
// The tags tapRow() puts on its questions. onAlertOk() acts on these same three and
// closeOwnQuestion() removes an alert only if it carries one of them, so a new question needs its
// tag in all three places.
const char* const kQuestions[] = {"gen_back", "gen_fastback", "gen_fastgo"};
// Kinds of the entries.
constexpr double HOLDS_POINT = 1, OCCUPY = 2, PLUNDER = 3, RETURNS = 4, HOLDS_SITE = 6;
// Kinds above this are the contested sites'.
constexpr double LAST_POINT_KIND = 4;
// The paid recall's price bounds.
constexpr double RETURN_LONG = 600, MARCH_SHORT = 1200;
constexpr int32_t PRICE_LOW = 5, PRICE_HIGH = 10;
// The dates a local time is taken of (as the date texts hold them).
constexpr double kFirstSecond = -62135510400.0; // 1-01-02 00:00:00 UTC
// Both bounds lie one day inside the years 1 to 9999, so a local offset of less than a day cannot
// push the date out of that range.
constexpr double kLastSecond = 253402214399.0;  // 9999-12-30 23:59:59 UTC

// Rows count from 1 as the clip's children do: row 2 is "item2".
std::string rowName(int32_t row) {
    return "item" + std::to_string(row);
}

// Fills "$<n>" with the n-th text in one pass, so a filled text is never searched
// again (a name holding "$<2>" stays as it is).
std::string fill(std::string_view format, const std::vector<std::string>& args) {
    // With the arguments {"a", "b"}, "$<2> of $<1>" becomes "b of a". The scan goes over the
    // format alone, and filled text goes straight to the output.
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        if (format.compare(i, 2, "$<") == 0) {
            const size_t close = format.find('>', i + 2);
            if (close != std::string_view::npos && close > i + 2) {
                const std::string_view digits = format.substr(i + 2, close - i - 2);
                // Fewer than four digits keeps stoul from overflowing, and the digit test keeps it
                // from throwing. A number outside the arguments, such as "$<0>", falls through and
                // is copied as it stands.
                if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                    digits.size() < 4) {
                    const size_t n = std::stoul(std::string(digits));
                    if (n >= 1 && n <= args.size()) {
                        out += args[n - 1];
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        out += format[i++];
    }
    return out;
}

// One coloured run, its text escaped.
std::string run(const Json& value, uint32_t colour) {
    return Lang::getColorHtml(std::vector<Lang::ColorRun>{Lang::ColorRun{value, colour}});
}

std::string duration(const Json& entry, const char* key) {
    return TimeFormater::SecondsToSFormate(asNumber(entry, key));
}

std::string kindName(const Json& entry) {
    const double kind = asNumber(entry, "zydlx");
    // The index is checked before the cast, because casting a negative or too large double to
    // size_t is undefined. NaN fails the range test as well, and a fraction such as 1.5 names no
    // kind.
    if (!(kind >= 0 && kind < static_cast<double>(Lang_::zylx.size())) || std::trunc(kind) != kind) return "";
    return Lang_::zylx[static_cast<size_t>(kind)].get<std::string>();
}

// A count kept as a whole number where it is one.
Json number(double v) {
    // Below 9e15 a double holds whole numbers exactly, so the conversion loses nothing: 45.0 is
    // stored as 45, while 4.5 stays a double.
    if (std::trunc(v) == v && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
    return v;
}

// Milliseconds since the epoch: a finite number or a text of digits.
std::optional<double> instantOf(const Json& rq) {
    if (rq.is_number()) {
        const double v = rt::toNumber(rq);
        if (std::isfinite(v)) return v;
        return std::nullopt;
    }
    if (!rq.is_string()) return std::nullopt;
    const std::string& text = rq.get_ref<const std::string&>();
    // Signs, points, blanks and exponents are refused here, so strtod reads the whole text. A text
    // too long for a double becomes infinity, which localOf() clamps to its last second.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

rt::LocalTime localOf(double seconds) {
    // Floor takes moments before 1970 to the earlier second, -0.5 to -1. The clamp must come
    // before the cast, since an out-of-range double has no defined int64_t value. It lets NaN
    // through, so callers must rule that out first.
    seconds = std::clamp(std::floor(seconds), kFirstSecond, kLastSecond);
    return rt::Loop::instance().localTime(static_cast<int64_t>(seconds));
}

// Days since 1970-01-01 of a calendar date.
int64_t daysOf(const rt::LocalTime& t) {
    // Years are counted from March, which puts the leap day at the end of the year. For
    // 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
    // gives 0.
    const int64_t m = t.month;
    const int64_t y = t.year - (m <= 2 ? 1 : 0);
    // Integer division rounds toward zero, so a negative year is lowered by 399 first: y = -1
    // belongs to era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string twoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

void setText(rt::DisplayObjectContainer& parent, const char* child, const std::string& text) {
    if (auto t = rt::need<rt::TextField>(parent, child)) t->setText(text);
}

void show(rt::DisplayObjectContainer& parent, const char* child, bool visible) {
    if (auto c = rt::need(parent, child)) c->setVisible(visible);
}

} // namespace

std::string JunQingMediator::dayText(const Json& rq, double serverSeconds) {
    const auto then = instantOf(rq);
    if (!then || !std::isfinite(serverSeconds)) return "";
    // Calendar dates are compared, not spans of 24 hours: a moment at 23:50 read at 00:10 the next
    // day is one day back. The moment is in milliseconds and the server time in seconds, hence the
    // division.
    const int64_t days = daysOf(localOf(serverSeconds)) - daysOf(localOf(*then / 1000));
    // A moment later than the server time gives a negative count and reads the same as one of the
    // same day.
    if (days <= 0) return Lang_::lang11;
    return fill(Lang_::lang12, {std::to_string(days)});
}

std::string JunQingMediator::timeText(const Json& rq) {
    const auto then = instantOf(rq);
    if (!then) return "";
    const rt::LocalTime t = localOf(*then / 1000);
    return twoDigits(t.hour) + ":" + twoDigits(t.minute);
}

int32_t JunQingMediator::fastBackPrice(const Json& entry, const Json& playerId) {
    // An entry whose `tuid` is the player's own id costs the low price whatever its kind or time
    // left.
    if (sameId(field(entry, "tuid"), playerId)) return PRICE_LOW;
    const double left = asNumber(entry, "ddsj");
    // The two limits work in opposite directions and both include their bound. A return with 600
    // seconds left costs 10 and with 599 costs 5; any other march costs 10 at 1200 seconds left
    // and 5 at 1201.
    if (asNumber(entry, "lx") == RETURNS) return left >= RETURN_LONG ? PRICE_HIGH : PRICE_LOW;
    return left <= MARCH_SHORT ? PRICE_HIGH : PRICE_LOW;
}

JunQingMediator::JunQingMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> JunQingMediator::listNotificationInterests() const {
    // Each name listed here has its branch in handleNotification(); a new one has to be added in
    // both.
    return {Event::RECEIVE_JUNQING,       GameFacade::SECOND_TIMER,    Event::RECEIVE_GET_ZYD_INFO,
            Event::RECEIVE_GET_ZHULU_INFO, GameFacade::ALERT_OK,        Event::RECEIVE_ABANDON_ZYD,
            Event::RECEIVE_COST_ABANDON_ZYD, Event::JIXINGJUN};
}

void JunQingMediator::handleNotification(const mvc::Notification& n) {
    // A handler may switch screens, as openDetail() does, so this reference keeps the object alive
    // until the call returns.
    auto keep = keepAlive();
    const std::string& name = n.getName();
    if (name == Event::RECEIVE_JUNQING) return onList(n.json());
    // Before the first list there is no clip to draw on or wired button to answer for, so only the
    // list itself gets past this point.
    if (!built_) return;
    if (name == GameFacade::SECOND_TIMER) {
        tick(n.number());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == Event::RECEIVE_ABANDON_ZYD) {
        onRecalled();
    } else if (name == Event::RECEIVE_COST_ABANDON_ZYD) {
        onPaidRecall();
    } else if (name == Event::JIXINGJUN) {
        onSpedUp(n.json());
    } else if (name == Event::RECEIVE_GET_ZYD_INFO) {
        // The flag is set by the Info tap and cleared in openDetail(), so one tap opens one detail
        // and a reply nobody asked for here is ignored.
        if (!askedDetail_) return;
        ZydInfoMediator::data = n.json();
        ZydInfoMediator::tuid = 0;
        openDetail(ZydInfoMediator::NAME);
    } else if (name == Event::RECEIVE_GET_ZHULU_INFO) {
        if (!askedDetail_) return;
        ZhuLuInfoMediator::data = n.json();
        openDetail(ZhuLuInfoMediator::NAME);
    }
}

// ---- opening ----

// The tab comes back from the stack entry after a detail; the clip waits for the
// first list.
void JunQingMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    user_ = facade.retrieve<UserInfoProxy>();
    // openDetail() leaves the tab's number in `status`; anything other than the number 1 opens the
    // own tab.
    initType_ = status.is_number() && rt::toNumber(status) == 1 ? 1 : 0;
    initPage_ = 1;
    if (user_) user_->getJunQing(initType_);
    if (auto city = facade.retrieve<CityInfoProxy>()) city->jq = 0;
    res_ = ModelTable::ensure<ResProxy>();
}

void JunQingMediator::onHide() {
    // With dataObj_ null, a recall or speed-up reply that comes late finds no object and is
    // dropped by its handler. Setting loading_ keeps tick() from drawing until the next list.
    dataObj_ = Json();
    loading_ = true;
}

void JunQingMediator::build() {
    // Runs once, from the first list, so the listeners below are attached a single time.
    // showClip() has to precede the child lookups, which go through thisMc.
    built_ = true;
    showClip(kClip);
    ready();
    onPress("backBtn", [this] { back(); });
    pager_ = rt::need<Page>(*thisMc, "page");
    if (pager_)
        for (const char* step : {Page::PAGE_UP, Page::PAGE_DOWN})
            listeners() += pager_->listen(step, [this](rt::Event&) { turnPage(); });
    onPress("typeBtn1", [this] { tapTab(1); }, false);
    onPress("typeBtn2", [this] { tapTab(2); }, false);
    // The rows are wired once for all pages: a tap passes only its row number, and tapRow() works
    // out the entry from the page shown at that moment.
    for (int32_t row = 1; row <= maxPageItems; ++row)
        wireRow(row);
    // These stay hidden until drawBadges() and drawTab() know what the list holds.
    for (const char* child : {"tipMc", "newMc1", "newMc2", "item1", "item2"})
        showChild(child, false);
    if (pager_) {
        pager_->setPageMax(1);
        pager_->setPage(1);
    }
    // A tab takes its taps whole: its frames' parts come and go with the frame.
    for (const char* tab : {"typeBtn1", "typeBtn2"})
        if (auto clip = rt::need<rt::MovieClip>(*thisMc, tab)) {
            clip->setMouseChildren(false);
            clip->gotoAndStop(1);
        }
    sendNotification(GameFacade::RENDER_OK);
}

void JunQingMediator::wireRow(int32_t row) {
    auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
    if (!item) return;
    const std::pair<const char*, Button> buttons[] = {{"_info_btn", Button::Info},
                                                      {"_back_btn", Button::Back},
                                                      {"_fastback_btn", Button::FastBack},
                                                      {"_fastgo_btn", Button::FastGo}};
    // The handlers outlive this loop, so each keeps its own copy of the row and the button.
    for (const auto& [child, button] : buttons)
        onTap(rt::need(*item, child), [this, row, button = button] { tapRow(row, button); });
}

void JunQingMediator::onList(const Json& reply) {
    if (!built_) build();
    // The server's time as of this reply. tick() does not advance it, so the day texts are
    // reckoned from the latest list.
    fwqsj_ = asNumber(reply, "fwqsj");
    // Only records are entries.
    if (user_)
        for (Json* list : {&user_->wjjqList, &user_->djjqList})
            if (list->is_array())
                list->erase(
                    std::remove_if(list->begin(), list->end(), [](const Json& e) { return !e.is_object(); }),
                    list->end());
    // Only a reply for the own tab sets the badges, and it sets both tabs' at once.
    if (initType_ == 0) drawBadges(reply);
    loading_ = false;
    drawTab();
}

void JunQingMediator::drawBadges(const Json& reply) {
    const std::pair<const char*, const char*> badges[] = {{"newMc1", "xwfjq"}, {"newMc2", "xdfjq"}};
    for (const auto& [badge, key] : badges) {
        auto clip = rt::need<rt::MovieClip>(*thisMc, badge);
        if (!clip) continue;
        const bool any = asNumber(reply, key) > 0;
        clip->setVisible(any);
        if (any) setText(*clip, "txt", asText(reply, key));
    }
}

// ---- drawing ----

rt::Json& JunQingMediator::shownList() {
    // The result refers to the model's own list, so whatever callers erase or change is changed in
    // the model. Without a player a shared empty array stands in, emptied on each call so that
    // nothing written to it stays.
    static Json none = Json::array();
    if (!user_) return none = Json::array();
    Json& list = initType_ == 0 ? user_->wjjqList : user_->djjqList;
    // Anything that is not an array is replaced in the model itself, so callers can take size,
    // index and iterate without checking.
    if (!list.is_array()) list = Json::array();
    return list;
}

void JunQingMediator::drawTabButtons() {
    const char* tabs[] = {"typeBtn1", "typeBtn2"};
    for (int32_t i = 0; i < 2; ++i)
        if (auto clip = rt::need<rt::MovieClip>(*thisMc, tabs[i])) clip->gotoAndStop(i == initType_ ? "on" : "off");
}

void JunQingMediator::drawTab() {
    if (!thisMc) return;
    drawTabButtons();
    const Json& list = shownList();
    const auto count = static_cast<int64_t>(list.size());
    // Rounds up: five entries at two a page give (5 + 1) / 2 = 3 pages. When arrivals shorten the
    // list to four, the clamp below moves a player on page 3 back to page 2.
    const auto pages = static_cast<int32_t>((count + maxPageItems - 1) / maxPageItems);
    // A page of a list that had none before starts at the first.
    initPage_ = pages == 0 ? 0 : std::clamp(initPage_, 1, pages);
    if (pager_) {
        pager_->setPageMax(static_cast<uint32_t>(pages));
        pager_->setPage(static_cast<uint32_t>(initPage_));
    }
    showChild("tipMc", false);
    bool any = false;
    for (int32_t row = 1; row <= maxPageItems; ++row) {
        // Page 2, row 1 is index (2 - 1) * 2 + 0 = 2. The last page may leave its second row
        // without an entry, and that row is hidden.
        const int64_t at = static_cast<int64_t>(initPage_ - 1) * maxPageItems + (row - 1);
        const bool has = initPage_ > 0 && at < count;
        showChild(rowName(row), has);
        if (!has) continue;
        any = true;
        drawEntry(row, list[static_cast<size_t>(at)]);
    }
    if (!any) showChild("tipMc", true);
}

void JunQingMediator::drawEntry(int32_t row, const Json& entry) {
    auto item = rt::need<rt::MovieClip>(*thisMc, rowName(row));
    if (!item) return;
    setText(*item, "_dayTxt", dayText(field(entry, "rq"), fwqsj_));
    setText(*item, "_timeTxt", timeText(field(entry, "rq")));
    // A row clip is reused for one entry after another, so buttons and position go back to their
    // defaults first. The message builders called below then hide, show or move what their kind
    // needs, so they must run after this.
    for (const char* button : {"_fastback_btn", "_back_btn", "_info_btn"})
        show(*item, button, true);
    show(*item, "_fastgo_btn", false);
    if (auto fastBack = rt::need(*item, "_fastback_btn")) fastBack->setX(FASTBACK_X);
    const std::string message = initType_ == 0 ? ownMessage(entry, *item) : enemyMessage(entry, *item);
    if (auto text = rt::need<rt::TextField>(*item, "_msgTxt")) text->setHtmlText(message);
}

std::string JunQingMediator::ownMessage(const Json& entry, rt::DisplayObjectContainer& item) {
    const double kind = asNumber(entry, "lx");
    const std::string general = run(field(entry, "jlmc2"), wjC);
    const std::string level = run(field(entry, "zydj"), zyC);
    // Sites carry their own name in `zymc`, while points are named by kind through the `zydlx`
    // table.
    const bool site = kind == 5 || kind == HOLDS_SITE;
    const std::string place = site ? run(field(entry, "zymc"), zyC) : run(kindName(entry), zyC);
    // A general already in place has nothing to recall from a march, so both recall buttons go,
    // and the time shown is `zssj`, which tick() counts up.
    if (kind == HOLDS_POINT || kind == HOLDS_SITE) {
        for (const char* button : {"_fastback_btn", "_back_btn"})
            show(item, button, false);
        return fill(Lang_::lang13, {general, level, place, run(duration(entry, "zssj"), baC)});
    }
    const std::string left = run(duration(entry, "ddsj"), baC);
    // Only outward marches offer the speed-up. Kind 5 shares the text of OCCUPY, but with the
    // site's name as its place.
    if (kind == OCCUPY || kind == PLUNDER || kind == 5) {
        show(item, "_fastgo_btn", true);
        return fill(kind == PLUNDER ? Lang_::lang15 : Lang_::lang14, {general, level, place, left});
    }
    // On the way home only the paid recall is left, moved to the place it takes when alone.
    if (kind == RETURNS) {
        for (const char* button : {"_back_btn", "_info_btn"})
            show(item, button, false);
        if (auto fastBack = rt::need(item, "_fastback_btn")) fastBack->setX(FASTBACK_ALONE_X);
        return fill(Lang_::lang16, {general, left});
    }
    // An unknown kind shows an empty message and keeps the default buttons.
    return "";
}

std::string JunQingMediator::enemyMessage(const Json& entry, rt::DisplayObjectContainer& item) {
    // Another player's march can only be looked at: drawEntry() has already hidden the speed-up,
    // so Info alone remains.
    for (const char* button : {"_fastback_btn", "_back_btn"})
        show(item, button, false);
    const auto& text = asNumber(entry, "lx") == OCCUPY ? Lang_::lang17 : Lang_::lang18;
    return fill(text, {run(field(entry, "wjmc2"), djC), run(field(entry, "jlmc2"), wjC),
                       run(field(entry, "zydj"), djC), run(kindName(entry), zyC),
                       run(duration(entry, "ddsj"), baC)});
}

// ---- the clock ----

void JunQingMediator::tick(double seconds) {
    if (!std::isfinite(seconds)) return;
    Json& list = shownList();
    for (Json& entry : list) {
        if (!entry.is_object()) continue;
        // NAN as the fallback keeps an entry without a usable `ddsj` as it is, instead of starting
        // one at a negative time.
        const double left = asNumberOr(entry, "ddsj", NAN) - seconds;
        if (std::isfinite(left)) entry["ddsj"] = number(left);
        const double held = asNumberOr(entry, "zssj", NAN);
        // The comparison is false for NaN, so an entry without `zssj` does not gain one.
        if (held >= 0 && std::isfinite(held + seconds)) entry["zssj"] = number(held + seconds);
    }
    // Goes from the end so that an erase shifts only entries already visited.
    for (size_t i = list.size(); i-- > 0;) {
        const double kind = asNumber(list[i], "lx");
        if (kind == HOLDS_POINT || kind == HOLDS_SITE) continue;
        // Written as a negation so that NaN counts as not arrived: an entry with no readable time
        // stays in the list.
        if (!(asNumberOr(list[i], "ddsj", NAN) <= 0)) continue;
        // The copy is needed because the erase destroys the entry, while its id and names are
        // still used below.
        const Json gone = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // The open question was about this march, so it is withdrawn before an answer can come for
        // an entry that no longer exists.
        if (sameId(field(gone, "jqid"), field(dataObj_, "jqid"))) closeOwnQuestion();
        announce(gone);
    }
    // After a change of tab, initType_ already points at the other list while its reply is still
    // on the way; times are counted, but drawing waits for onList().
    if (!loading_) drawTab();
}

// Each arrival has its toast; the last one sent, the one nearest the list's start,
// stays.
void JunQingMediator::announce(const Json& entry) {
    const double kind = asNumber(entry, "lx");
    const std::string general = asText(entry, "jlmc2");
    if (initType_ == 0) {
        if (kind == OCCUPY || kind == PLUNDER)
            stage::toast(fill(kind == OCCUPY ? Lang_::lang7 : Lang_::lang8,
                              {asText(entry, "wjmc1"), kindName(entry), general}));
        else if (kind == RETURNS)
            stage::toast(fill(Lang_::lang2, {general}));
        // Own marches of kind 5 get no toast here, though they leave the list like the others.
        return;
    }
    if (kind == OCCUPY || kind == PLUNDER)
        stage::toast(fill(kind == OCCUPY ? Lang_::lang9 : Lang_::lang10,
                          {asText(entry, "wjmc2"), kindName(entry), asText(entry, "zydj"), general}));
}

// Only a question of this screen goes: another alert (another screen's, a
// shortage question, the connection's "again") stays.
void JunQingMediator::closeOwnQuestion() {
    auto& facade = GameFacade::getInstance();
    auto alert = facade.retrieveMediatorAs<AlertWindowMediator>(AlertWindowMediator::NAME);
    if (!alert) return;
    const Json tag = alert->tag();
    if (std::none_of(std::begin(kQuestions), std::end(kQuestions),
                     [&](const char* own) { return stage::tagIs(tag, own); }))
        return;
    facade.removeMediator(AlertWindowMediator::NAME);
}

// ---- taps ----

void JunQingMediator::back() {
    stage::switchTo("", stage::ShowLevel::Back);
}

void JunQingMediator::tapTab(int32_t tab) {
    showChild(initType_ == 0 ? "newMc1" : "newMc2", false);
    initPage_ = 1;
    const int32_t type = tab == 2 ? 1 : 0;
    // Tapping the tab already shown sends no new request.
    if (type == initType_) return;
    initType_ = type;
    drawTabButtons();
    loading_ = true;
    if (user_) user_->getJunQing(initType_);
}

void JunQingMediator::turnPage() {
    if (!pager_) return;
    sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(pager_));
    // The pager has already moved when its event arrives, so initPage_ follows it here.
    const auto page = static_cast<int32_t>(pager_->page());
    if (page != initPage_) {
        initPage_ = page;
        drawTab();
    }
    sendNotification(GameFacade::RENDER_OK);
}

void JunQingMediator::tapRow(int32_t row, Button button) {
    Json& list = shownList();
    const int64_t at = static_cast<int64_t>(initPage_ - 1) * maxPageItems + (row - 1);
    // Page 0 stands for an empty list, and the list may have become shorter than the rows last
    // drawn.
    if (initPage_ < 1 || at >= static_cast<int64_t>(list.size())) return;
    Json& entry = list[static_cast<size_t>(at)];
    // A copy, not a reference: the list may be reloaded or lose entries before the question is
    // answered.
    dataObj_ = entry;
    const std::string general = asText(entry, "jlmc2");
    auto ask = [](const std::string& msg, const char* tag) {
        stage::showAlert({.msg = msg, .kind = stage::AlertKind::Question, .tag = tag});
    };
    switch (button) {
    case Button::Back:
        ask(fill(Lang_::lang19, {general}), "gen_back");
        break;
    case Button::FastBack: {
        const int32_t price = fastBackPrice(entry, Json(user_ ? user_->playerId : 0u));
        // The price is fixed when the question is asked. onAlertOk() checks the ingots against
        // this figure even if the time left has crossed a price limit since then.
        entry["xyyb"] = price;
        dataObj_["xyyb"] = price;
        ask(fill(Lang_::lang4, {std::to_string(price), general}), "gen_fastback");
        break;
    }
    case Button::FastGo:
        entry["xyyb"] = FASTGO_PRICE;
        // Kept in dataObj_ for the ingot check in onAlertOk() and for the toast in onSpedUp().
        dataObj_["xyyb"] = FASTGO_PRICE;
        ask(fill(Lang_::lang5, {std::to_string(FASTGO_PRICE)}), "gen_fastgo");
        break;
    case Button::Info:
        if (!res_) return;
        askedDetail_ = true;
        // Sites and points have separate requests and replies; only a point's request also takes
        // `tuid`.
        if (asNumber(entry, "lx") > LAST_POINT_KIND)
            res_->sendGetZhuLuInfo(field(entry, "zydid"));
        else
            res_->sendGetZydInfo(field(entry, "zydid"), field(entry, "tuid"));
        break;
    }
}

Json* JunQingMediator::entryOfDataObj() {
    // Searches by `jqid` because positions change with each arrival. The pointer returned is good
    // only until the list is next changed.
    const Json& id = field(dataObj_, "jqid");
    for (Json& entry : shownList())
        if (sameId(field(entry, "jqid"), id)) return &entry;
    return nullptr;
}

// A question answers for the entry it was asked of, only while that entry is shown.
void JunQingMediator::onAlertOk(const Json& tag) {
    const bool recall = stage::tagIs(tag, "gen_back");
    const bool paidRecall = stage::tagIs(tag, "gen_fastback");
    const bool speedUp = stage::tagIs(tag, "gen_fastgo");
    // Alerts of other screens end in the same ALERT_OK notice, so a foreign tag is left alone.
    if (!recall && !paidRecall && !speedUp) return;
    // Null when the march has arrived or the other tab is now shown; then nothing is sent.
    const Json* entry = entryOfDataObj();
    if (!entry || !res_) return;
    const Json& gid = field(*entry, "jlid2");
    if (recall) {
        if (asNumber(*entry, "lx") > LAST_POINT_KIND)
            res_->sendAbandonZhuLu(gid, field(*entry, "zydid"), field(*entry, "tuid"));
        else
            res_->sendAbandonZyd(gid, field(*entry, "zydid"), field(*entry, "tuid"));
        return;
    }
    const double price = asNumber(dataObj_, "xyyb");
    // Having exactly the price is enough: with a price of 10, 10 ingots pass and 9 do not. On a
    // shortage the notice carries the price and no request goes out.
    if (!user_ || static_cast<double>(user_->yb) < price) {
        sendNotification(GameFacade::YB_BZ, number(price));
        return;
    }
    if (paidRecall)
        res_->sendCostAbandonZyd(gid);
    else
        res_->sendCostGoZyd(gid);
}

// ---- replies ----

void JunQingMediator::onRecalled() {
    if (!dataObj_.is_object()) return;
    // The list is requested anew rather than edited here, unlike the paid recall, which simply
    // takes its entry out.
    if (user_) user_->getJunQing(initType_);
    stage::toast(fill(Lang_::lang1, {asText(dataObj_, "jlmc2")}));
}

void JunQingMediator::onPaidRecall() {
    if (!dataObj_.is_object()) return;
    Json& list = shownList();
    // Taken from the copy in dataObj_, since remove_if moves the list's own entries around while
    // comparing.
    const Json& id = field(dataObj_, "jqid");
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Json& entry) { return sameId(field(entry, "jqid"), id); }),
               list.end());
    stage::toast(fill(Lang_::lang2, {asText(dataObj_, "jlmc2")}));
    drawTab();
}

void JunQingMediator::onSpedUp(const Json& reply) {
    if (!dataObj_.is_object()) return;
    // A reply without `ddsj` leaves the time as counted. Otherwise both the copy and the model's
    // entry take it, if that entry is still in the list.
    if (carries(reply, "ddsj")) {
        dataObj_["ddsj"] = field(reply, "ddsj");
        if (Json* entry = entryOfDataObj()) (*entry)["ddsj"] = field(reply, "ddsj");
    }
    stage::toast(fill(Lang_::lang3, {asText(dataObj_, "xyyb")}));
    drawTab();
}

// The back from the detail makes the screen anew on this tab.
void JunQingMediator::openDetail(const std::string& screen) {
    // Cleared before the switch, so a second reply does not push another detail.
    askedDetail_ = false;
    status = initType_;
    stage::switchTo(screen, stage::ShowLevel::Push);
}
