/*
 * Runs the arena's first tab from the player record: onShow either draws the state already held or
 * requests it, and the reply comes back through handleNotification to onInfo, which builds the
 * clip and draws. A redraw ends in a check that renews the opponents when their time is out. The
 * second timer counts the times in that record, which the opponents pop-up reads as well. Drawing
 * needs the clip from showArena, so showArena has to run before draw.
 */
#include "view/LeitaiMainMediator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/LeitaiMainMediatorLang.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/PopUpMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = LeitaiMainMediatorLang;
using RSE = ReceiveServerEvent;

namespace {

const ClipOf CLIP{"vw_LeiTaiMain", "LeitaiMainMediator"};
const char* const OPPONENTS = "LeitaiTiaoZhanMediator";
const char* const TITLE = "LeitaiUpgradeJueweiMediator";
// The guide's flag of a visit to the arena.
constexpr int kArenaFlag = 31;
// Purchases of matches a day.
constexpr int32_t kPurchases = 4;
// The arena's clock runs this far behind each server time received.
constexpr int32_t kClockBehind = 2;
// Matches the clip's dtTxt and dtBtn children 0 and 1, whose buttons showArena hides and wires one
// by one; a larger count needs changes there too.
constexpr size_t kLogLines = 2;

std::string decimal(int32_t n) {
    return std::to_string(n);
}

// The age of a log line: whole hours, else minutes, else seconds.
std::string age(double seconds) {
    // A line dated after the server clock counts as 0 seconds old. Only the largest unit is
    // printed: 7384 seconds gives 2 hours and drops the remaining 184, 184 seconds gives 3
    // minutes, and 45 stays in seconds.
    const double a = seconds > 0 ? seconds : 0;
    const double h = std::floor(a / 3600);
    const double rest = a - 3600 * h;
    const double m = std::floor(rest / 60);
    const double s = std::fmod(rest, 60);
    auto whole = [](double v) { return Json(rt::clampToInt(v)); };
    if (h > 0) return Lang::sprintf(L::timeTxt11, whole(h));
    if (m > 0) return Lang::sprintf(L::timeTxt12, whole(m));
    return Lang::sprintf(L::timeTxt13, whole(s));
}

// The other tabs replace this one; a tab not built yet leaves the arena as it is
// (the stage would go back to the city).
void openTab(const std::string& tab) {
    if (ScreenRegistry::hasScreen(tab)) stage::switchTo(tab, stage::ShowLevel::Replace);
}

// The lx values do not follow the numbering of the texts: 3 and 4 take the first two, 1 and 2 the
// last two. Another value gives null, and drawLog then shows only the line's age.
const std::vector<L::Run>* kindRuns(double lx) {
    if (lx == 3) return &L::dtType1;
    if (lx == 4) return &L::dtType2;
    if (lx == 1) return &L::dtType3;
    if (lx == 2) return &L::dtType4;
    return nullptr;
}

// The milestone: matches still to play, prestige and black iron, by matches used.
struct Milestone {
    int64_t toPlay;
    int32_t prestige;
    int32_t iron;
};
Milestone milestone(int32_t used) {
    const int64_t u = used;
    // Used 7 gives 13 to play with 2 iron, and used 15 gives 5 with 1. From 20 on the count runs
    // in tens: 23 gives 7, and 30 gives a full 10 again.
    if (u < 10) return {20 - u, 20, 2};
    if (u < 20) return {20 - u, 20, 1};
    if (u == 20) return {10, 50, 1};
    return {10 - u % 10, 50, 1};
}

} // namespace

LeitaiMainMediator::LeitaiMainMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> LeitaiMainMediator::listNotificationInterests() const {
    return {RSE::RECEIVE_GET_LEITAI_INFO,     RSE::RECEIVE_TISHENG_JUEWEI, GameFacade::ALERT_OK,
            RSE::RECEIVE_DUIHUAN_XUANTIE,     RSE::SHUAXIN_LEITAI_DUISHOU, GameFacade::SECOND_TIMER};
}

void LeitaiMainMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == RSE::RECEIVE_GET_LEITAI_INFO) {
        onInfo();
    } else if (name == RSE::RECEIVE_TISHENG_JUEWEI) {
        const Json reply = n.json();
        stage::showAlert({.msg = sprintf(L::tipTxt6, asText(reply, "dqjw"), asInt(reply, "dqjc"))});
        // The clip exists only after showArena has run, so a reply before that shows its alert and
        // draws nothing.
        if (thisMc) draw();
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == RSE::RECEIVE_DUIHUAN_XUANTIE) {
        if (thisMc) draw();
    } else if (name == RSE::SHUAXIN_LEITAI_DUISHOU) {
        // From here tick may send the next automatic renewal.
        isRequest_ = false;
    } else if (name == GameFacade::SECOND_TIMER) {
        tick(n.number());
    }
}

void LeitaiMainMediator::onShow() {
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(kArenaFlag, true);
    user_ = facade().retrieve<UserInfoProxy>();
    if (!user_) {
        user_ = std::make_shared<UserInfoProxy>();
        facade().registerProxy(user_);
    }
    // The opponents pop-up sets inLeitai to false when a fight starts, so coming back from one
    // asks for the arena info again. RENDER_OK and ready are then left to onInfo, when there is
    // something to show.
    if (!user_->inLeitai) {
        user_->getLeitaiInfoS();
        return;
    }
    showArena();
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(thisMc));
    draw();
    ready();
}

// Builds the clip (once) and wires its controls.
void LeitaiMainMediator::showArena() {
    // A clip built earlier is only placed again; its buttons keep the handlers from the first
    // pass.
    if (thisMc) {
        placeClip();
        return;
    }
    showClip(CLIP);
    for (int tab = 0; tab < 3; ++tab)
        if (auto btn = rt::need<rt::MovieClip>(*thisMc, "topBtn" + std::to_string(tab)))
            btn->gotoAndStop(tab == 0 ? 2 : 1);
    // Hidden until drawLog finds a line with a battle to replay.
    showChild("dtBtn0", false);
    showChild("dtBtn1", false);
    auto press = [this](const char* child, std::function<void()> action) {
        onPress(child, std::move(action), false);
    };
    press("topBtn0", [] {});
    press("topBtn1", [] { openTab("LeitaiPaihangMediator"); });
    press("topBtn2", [] { openTab("LeitaiGuizeMediator"); });
    press("tishengBtn", [this] {
        if (auto title = ScreenRegistry::makePopUp(TITLE, {PopUpMediator::popUpLayer(), nullptr}))
            facade().registerMediator(title);
    });
    press("tiaozhanBtn", [this] { challenge(); });
    press("changciBtn", [this] { buyMatches(); });
    press("closeBtn", [this] { close(); });
    press("funBtn", [this] { user_->lqclS(); });
    press("dtBtn0", [this] { replay(0); });
    press("dtBtn1", [this] { replay(1); });
}

void LeitaiMainMediator::onInfo() {
    user_->inLeitai = true;
    showArena();
    // Once per server time received: a purchase or a refusal brings none.
    if (user_->fwqsjNew) user_->fwqsj = rt::subSat(user_->fwqsj, kClockBehind);
    // Clearing the flag keeps the next answer from taking 2 off again: a received 1000 becomes 998
    // once, not 996 later.
    user_->fwqsjNew = false;
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(thisMc));
    draw();
    ready();
}

// --- drawing ---------------------------------------------------------------------

void LeitaiMainMediator::draw() {
    // What drawReward and drawDayOver may change goes back to its plain state first, since which
    // of them runs depends on the record and the last draw's look would otherwise stay.
    showChild("funBtn", false);
    if (auto bg = rt::need<rt::MovieClip>(*thisMc, "top_bg")) bg->gotoAndStop(1);
    setChildText("klTxt", "");
    setChildText("hyTxt", "");
    showChild("overmc", false);
    showChild("txtbg", true);
    showChild("tiaozhanBtn", true);
    setChildText("swTxt", decimal(user_->shengwang));
    setChildText("jifenTxt", decimal(user_->ltjf));
    setChildText("ccTxt", decimal(user_->sycs));
    // A waiting reward comes before the milestone and the day-over look, so a player with no
    // matches left can still claim it through funBtn.
    if (user_->klsw > 0 || user_->klxt > 0) {
        drawReward();
    } else {
        drawMilestone();
        // Runs after the milestone because it blanks hyTxt, which the milestone has just filled.
        // With 0 matches left and 4 bought the day is over; with 3 bought the challenge button
        // stays.
        if (user_->sycs <= 0 && user_->yzjcs >= kPurchases) drawDayOver();
    }
    const bool highest = user_->jueweiNext == L::ym;
    showChild("tishengBtn", !highest);
    showChild("jwtg", highest);
    drawLog();
    refreshCheck();
}

void LeitaiMainMediator::drawReward() {
    if (user_->klsw > 0)
        setChildText("klTxt", sprintf(L::lqtxt2, user_->klsw, user_->klxt));
    else
        setChildText("klTxt", sprintf(L::lqtxt4, user_->klxt));
    showChild("funBtn", true);
}

void LeitaiMainMediator::drawMilestone() {
    const Milestone next = milestone(user_->ytzcs);
    setChildText("hyTxt", sprintf(L::lqtxt1, next.toPlay, next.prestige, next.iron));
}

void LeitaiMainMediator::drawDayOver() {
    showChild("funBtn", false);
    showChild("txtbg", false);
    if (auto bg = rt::need<rt::MovieClip>(*thisMc, "top_bg")) bg->gotoAndStop(2);
    setChildText("klTxt", "");
    setChildText("hyTxt", "");
    showChild("overmc", true);
    showChild("tiaozhanBtn", false);
}

void LeitaiMainMediator::drawLog() {
    const Json& log = user_->ltdt;
    for (size_t i = 0; i < kLogLines; ++i) {
        const std::string index = std::to_string(i);
        auto text = rt::need<rt::TextField>(*thisMc, "dtTxt" + index);
        // A short list, or an entry that is no object, yields null, and that line's text and
        // replay button are cleared.
        const Json* line = log.is_array() && i < log.size() && log[i].is_object() ? &log[i] : nullptr;
        if (!line) {
            if (text) text->setText("");
            showChild("dtBtn" + index, false);
            continue;
        }
        const Json& id = field(*line, "id");
        showChild("dtBtn" + index, present(id) && rt::toNumber(id) != 0);
        if (!text) continue;
        // The age is measured against the ticking server time, but the text changes only when draw
        // runs, not each second.
        const double seconds = static_cast<double>(user_->fwqsj) - asNumber(*line, "sj");
        std::vector<Lang::ColorRun> runs{
            Lang::ColorRun{Lang::sprintf(L::dtTime.text, age(seconds)), L::dtTime.color}};
        if (const auto* kind = kindRuns(asNumber(*line, "lx")))
            for (const L::Run& run : *kind)
                runs.emplace_back(sprintf(run.text, asText(*line, "dsmc"), asText(*line, "hqjf")), run.color);
        TimeFormater::showCombinText(*text, runs);
    }
}

// The opponents are renewed once their time has run out.
void LeitaiMainMediator::refreshCheck() {
    if (user_->xcsxsj > 0) return;
    // Set before sending, so an answer handled within the call can still clear it. Until that
    // answer tick sends no further renewal.
    isRequest_ = true;
    user_->updateLeiTaiDs(0);
}

// --- the clocks ------------------------------------------------------------------

void LeitaiMainMediator::tick(double seconds) {
    if (!user_ || !user_->inLeitai) return;
    const int32_t s = rt::clampToInt(seconds);
    // The clocks saturate instead of wrapping, and the renewal time stops at 0, the value on which
    // refreshCheck acts.
    user_->fwqsj = rt::addSat(user_->fwqsj, s);
    user_->xcsxsj = std::max(0, rt::subSat(user_->xcsxsj, s));
    // A value that is no array becomes an empty list, so the loop below meets only list entries.
    if (!user_->dsList.is_array()) user_->dsList = Json::array();
    for (Json& opponent : user_->dsList) {
        if (!opponent.is_object() || asNumber(opponent, "cd") == 0) continue;
        // A cool-down of 3 with 5 seconds passed becomes 0, not -2. The change is made in the
        // shared list, where the pop-up reads it.
        opponent["cd"] = std::max(0, rt::subSat(asInt(opponent, "cd"), s));
    }
    if (!isRequest_) refreshCheck();
}

// --- taps ------------------------------------------------------------------------

void LeitaiMainMediator::replay(size_t line) {
    const Json& log = user_->ltdt;
    // The line is checked again at the tap, since the log can have changed after its button was
    // drawn.
    if (!log.is_array() || line >= log.size() || !log[line].is_object()) return;
    user_->lthfS(field(log[line], "id"));
}

void LeitaiMainMediator::challenge() {
    // Having no matches left is not enough to stop here: while purchases remain the pop-up opens,
    // and tapping an opponent there offers to buy more.
    if (user_->sycs <= 0 && user_->yzjcs >= kPurchases) return stage::showAlert({.msg = L::tipTxt1});
    if (records(user_->dsList).empty()) return stage::showAlert({.msg = L::tipTxt3});
    // One opponents pop-up at a time: a second tap leaves the open one alone.
    if (facade().hasMediator(OPPONENTS)) return;
    if (auto opponents = ScreenRegistry::makePopUp(OPPONENTS, {PopUpMediator::popUpLayer(), nullptr}))
        facade().registerMediator(opponents);
}

void LeitaiMainMediator::buyMatches() {
    if (user_->yzjcs >= kPurchases) return stage::showAlert({.msg = L::tipTxt4});
    stage::showAlert(
        {.msg = sprintf(L::tipTxt5, user_->zjccyb), .kind = stage::AlertKind::Question, .tag = "zjcc"});
}

// The purchase question, raised here or by the opponents pop-up over this screen.
void LeitaiMainMediator::onAlertOk(const Json& tag) {
    if (!stage::tagIs(tag, "zjcc") || !user_) return;
    // Too little yb sends YB_BZ with the price instead of the purchase request.
    if (static_cast<int64_t>(user_->yb) < user_->zjccyb) {
        sendNotification(GameFacade::YB_BZ, Json(user_->zjccyb));
        return;
    }
    user_->zjdlcsS();
}

void LeitaiMainMediator::close() {
    // Held to the end of the call, so this mediator outlives the switch that takes its screen
    // away.
    auto keep = keepAlive();
    user_->clearLeiTai();
    stage::switchTo("", stage::ShowLevel::Back);
}
