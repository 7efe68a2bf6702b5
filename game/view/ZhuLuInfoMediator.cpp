/*
 * Fills a contested site's detail screen from the shared record `data` and keeps it current on the
 * second timer. onShow first adds the time spent away, then draws the fixed texts and the holder,
 * and its tick(0) sets what depends on the clock. Each later tick compares the site's hour with
 * the server clock and sets open_, which decides the countdown, the badge and the all-armies
 * button, and which takePart relies on. The holding time and the clock of the last count go back
 * into `data`, so the record must be set before the screen opens and outlives it.
 */
#include "view/ZhuLuInfoMediator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "lang/view/ZhuLuInfoMediatorLang.h"
#include "model/GameProxy.h"
#include "model/ResProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/System.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/HeroListMediator.h"
#include "view/PopUpMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZhuLuGjdlMediator.h"

using namespace replyfields;
using Lang_ = ZhuLuInfoMediatorLang;

namespace {

const ClipOf kDetail{"ZhuLuInfoMc", ZhuLuInfoMediator::NAME};
const std::string kGeneralCard = "WuJiangInfo_messageBox_Mediator";
const std::string kOwnArmies = "ZhuLuJglbMediator";
const std::string kAllArmies = "ZhuLuGjdlMediator";
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kUtc8 = 8 * kHour;
// The badge's width for each digit of its count.
constexpr double kBadgePerDigit = 0.5;
constexpr double kSpacedLeading = 3;

// A count kept as a whole number where it is one.
Json number(double v) {
    // Below 9e15 a double holds every whole number exactly, so the cast loses nothing: 12.0
    // becomes 12, while 12.5 stays a double. NaN fails the equality and infinity the bound, so
    // neither reaches the cast.
    if (std::trunc(v) == v && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
    return v;
}

std::string duration(double seconds) {
    return TimeFormater::SecondsToSFormate(seconds);
}

} // namespace

int32_t ZhuLuInfoMediator::hourOf(uint32_t serverSeconds) {
    // The remainder is the UTC hour, 0 to 23, which the helper takes to UTC+8: 72000 seconds are
    // 20:00 UTC and so 04:00 on the site clock.
    return TimeFormater::getUTC8Hour(static_cast<int>((serverSeconds / kHour) % 24));
}

int64_t ZhuLuInfoMediator::secondsOfDay(uint32_t serverSeconds) {
    // The shift comes before the remainder, so the day turns at UTC+8 midnight: 72000 + 28800 =
    // 100800, and less one day that leaves 14400, which is 04:00. The sum is made in 64 bits and
    // cannot wrap.
    return (static_cast<int64_t>(serverSeconds) + kUtc8) % kDay;
}

bool ZhuLuInfoMediator::spacedDevice(std::string_view osName) {
    std::string name(osName);
    // The words below are in lower case, so the name has to be too. Taking each byte as unsigned
    // keeps tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"ios", "iphone", "ipod", "itouch", "ipad", "symbian"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

ZhuLuInfoMediator::ZhuLuInfoMediator(View view) : FullScreenMediator(NAME, std::move(view), kDetail) {}

std::vector<std::string> ZhuLuInfoMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER};
}

void ZhuLuInfoMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == GameFacade::SECOND_TIMER) tick(n.number());
}

void ZhuLuInfoMediator::onShow() {
    ModelTable::ensure<ResProxy>();
    auto& facade = GameFacade::getInstance();
    game_ = facade.retrieve<GameProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    // Has to run before drawHolder, which shows the holding time, and before tick(0), which
    // overwrites the `srvsj` that the time away is measured from.
    resume();
    drawTexts();
    drawBadge();
    if (auto info = rt::need<rt::TextField>(*thisMc, "txt_zyinfo");
        info && spacedDevice(rt::System::osName()))
        info->setLeading(kSpacedLeading);
    drawHolder();
    if (auto pic = rt::need<rt::MovieClip>(*thisMc, "mc_pic")) pic->gotoAndStop(asInt(data, "type"));
    wire();
    showChild("btn_gjdl", false);
    showChild("txt_dlsl", false);
    // Zero seconds sets the countdown, the button and the badge at once and adds nothing to the
    // holding time.
    tick(0);
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

// The site was held on while the player was on other screens: the seconds of the
// server clock since the last count go on the holding time first.
void ZhuLuInfoMediator::resume() {
    if (!carries(data, "srvsj") || !game_) return;
    const double since = static_cast<double>(game_->srvsj) - asNumber(data, "srvsj");
    if (!(since > 0)) return;
    // With `srvsj` at 1000, the clock at 1090 and 50 seconds held, the record goes on from 140. A
    // clock that has not moved forward has already returned above.
    data["zssj"] = number(heldSeconds() + since);
}

void ZhuLuInfoMediator::drawTexts() {
    const int64_t sj = siteHour();
    setChildText("txt_title", asText(data, "mc"));
    setChildText("txt_hdsj", std::to_string(sj) + ":00-" + std::to_string(sj + 1) + ":00");
    setChildText("txt_hdjb", sprintf(Lang_::lang1, asText(data, "jb")));
    setChildText("txt_hddd", asText(data, "dd"));
    setChildText("txt_zyinfo", asText(data, "ms"));
    setChildText("txt_hdjl", asText(data, "hdjl"));
}

// Half the badge's width per digit of the count; none for no count.
void ZhuLuInfoMediator::drawBadge() {
    auto badge = rt::need(*thisMc, "mc_dlsl");
    if (asNumber(data, "dlsl") > 0) {
        const std::string count = asText(data, "dlsl");
        setChildText("txt_dlsl", count);
        if (badge) {
            badge->setVisible(true);
            // A count of 7 gives a scale of 0.5, 12 gives 1.0 and 120 gives 1.5.
            badge->setScaleX(kBadgePerDigit * static_cast<double>(TimeFormater::characters(count).size()));
        }
        return;
    }
    setChildText("txt_dlsl", "");
    if (badge) badge->setVisible(false);
}

void ZhuLuInfoMediator::drawHolder() {
    const double holder = asNumber(data, "wjid");
    // An id that is 0 or not a finite number means that no player holds the site: the text then
    // comes from `npc`, and the general's button is hidden.
    held_ = std::isfinite(holder) && holder != 0;
    if (held_) {
        setChildText("txt_zsinfo", sprintf(Lang_::lang2, asText(data, "wjmc"), asText(data, "jlmc")));
        setChildText("txt_zssj", duration(heldSeconds()));
    } else {
        setChildText("txt_zsinfo", asText(data, "npc"));
        setChildText("txt_zssj", "");
    }
    showChild("btn_jl", held_);
}

void ZhuLuInfoMediator::wire() {
    onTap("btn_fh", [] { stage::switchTo("", stage::ShowLevel::Back); });
    onTap("btn_cy", [this] { takePart(); });
    onTap("btn_jl", [this] { showGeneral(); });
    onTap("btn_hero", [this] { openHeroes(); });
    onTap("btn_gjdl", [this] { openArmies(); });
}

void ZhuLuInfoMediator::tick(double seconds) {
    const uint32_t now = game_ ? game_->srvsj : 0;
    const int64_t hour = hourOf(now);
    const int64_t today = secondsOfDay(now);
    const int64_t sj = siteHour();
    open_ = hour == sj;
    showChild("btn_gjdl", open_);
    showChild("txt_dlsl", open_);
    // Open, the badge is the count's (none for no count); closed, it goes.
    showChild("mc_dlsl", open_ && asNumber(data, "dlsl") > 0);
    if (open_) {
        // What is left of the running hour: 900 seconds into it, 3600 - 900 = 2700.
        setChildText("txt_jssj", sprintf(Lang_::lang5, duration(static_cast<double>(kHour - now % kHour))));
    } else if (hour > sj) {
        // Today's start has passed, so the rest of today and tomorrow's hours up to the start are
        // added: for hour 12 at 14:00, 86400 - 50400 + 43200 = 79200 seconds, or 22 hours.
        setChildText("txt_jssj",
                     sprintf(Lang_::lang6, duration(static_cast<double>(kDay - today + kHour * sj))));
    } else {
        // The start is still to come today: for hour 12 at 10:30, 43200 - 37800 = 5400 seconds.
        setChildText("txt_jssj", sprintf(Lang_::lang6, duration(static_cast<double>(kHour * sj - today))));
    }
    if (!open_) {
        setChildText("txt_zssj", "");
    } else if (held_) {
        const double held = heldSeconds();
        setChildText("txt_zssj", duration(held));
        // The text above shows the time before this step; the seconds added here appear at the
        // next one.
        if (std::isfinite(seconds) && seconds > 0) data["zssj"] = number(held + seconds);
    }
    // Stamped while the site is closed too, so resume later adds only the time since the last
    // tick.
    if (game_ && data.is_object()) data["srvsj"] = now;
}

int64_t ZhuLuInfoMediator::siteHour() const {
    return asInt(data, "sj");
}

double ZhuLuInfoMediator::heldSeconds() const {
    const double held = asNumber(data, "zssj");
    return std::isnan(held) ? 0 : held;
}

// ---- taps ----

void ZhuLuInfoMediator::takePart() {
    if (!open_) {
        stage::showAlert({.msg = Lang_::lang3});
        return;
    }
    const double level = user_ ? static_cast<double>(user_->level) : 0;
    // `jb` is the highest level let in: with 30, a player of level 30 may go on and one of level
    // 31 is refused.
    if (level > asNumber(data, "jb")) {
        stage::showAlert({.msg = sprintf(Lang_::lang4, asText(data, "jb"))});
        return;
    }
    stage::switchTo(kOwnArmies, stage::ShowLevel::Push);
}

void ZhuLuInfoMediator::showGeneral() {
    auto card = ScreenRegistry::makePopUp(
        kGeneralCard,
        {PopUpMediator::popUpLayer(), Json{{"gid", field(data, "jlid")}, {"tuid", field(data, "wjid")}}});
    if (card) GameFacade::getInstance().registerMediator(card);
}

void ZhuLuInfoMediator::openHeroes() {
    HeroListMediator::zydid = asInt(data, "zydid");
    HeroListMediator::zlmc = asText(data, "mc");
    stage::switchTo(HeroListMediator::NAME, stage::ShowLevel::Push);
}

void ZhuLuInfoMediator::openArmies() {
    ZhuLuGjdlMediator::zydInfo = data;
    stage::switchTo(kAllArmies, stage::ShowLevel::Push);
}
