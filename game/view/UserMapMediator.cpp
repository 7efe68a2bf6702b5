/*
 * Waits for the city record, builds the home screen from it once, and redraws it from the shared
 * proxies as notifications come in. onShow fetches the proxies and requests the record; the reply
 * reaches onCityInfo, which calls init while there is no clip, and init finishes with freshView.
 * After that handleNotification sends each notice to a handler, and the handlers read the same
 * proxies rather than keep copies. The player's level decides which button groups and bubbles
 * show. onHide drops the timer, the menu listeners and the child mediators that the build
 * registered.
 */
#include "view/UserMapMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "rt/Tween.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/GongGaoMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserInfoTitleMediator.h"
#include "view/UserMapEffects.h"

using namespace replyfields;

// The position in this table is the building number used throughout: it indexes binfo, jzzt and
// the bubbles, and literals such as 0 for the mine and 1 for the market rely on it. Reordering the
// rows would pair buttons with other buildings' records.
const std::array<UserMapMediator::Building, UserMapMediator::kBuildings> UserMapMediator::mapData{{
    {"btnKS", "ovra_menuks"},
    {"btnZS", "ovra_menusc"},
    {"btnLD", "ovra_menuld"},
    {"btnTJP", "ovra_menutjp"},
    {"btnZM", "ovra_menujg"},
    {"btnJL", "ovra_menudjt"},
}};

// Showing is cumulative: at level 3 groups 0, 1 and 2 show together. A building button left out of
// this table would also lose its bubble, because gateBubbles looks the button up here.
const std::array<std::vector<std::string>, UserMapMediator::kGroups> UserMapMediator::allbtns{{
    {"btnRW", "btnMore", "btnZS"},
    {"btnJL"},
    {"btnBeibao", "btnRizhi", "btnZhanzheng"},
    {"btnKS", "btnTJP"},
    {"btnZM"},
    {"btnShou", "btnJunqing", "btnLY", "btnLD"},
    {"btnLT"},
}};

// hookMenu tries each of these names on whichever menu opens, and names the menu lacks are
// skipped. btnZM is also a building button on the city, but here it is looked up inside the menu
// clip, so the two do not clash.
const std::vector<std::pair<std::string, std::string>> UserMapMediator::menuData{
    {"btnQH", "TieJiangPuMediator"},       {"btnWJ", "JiangLingMediator"},
    {"btnXL", "XunLianWuJiangMediator"},   {"btnZM", "JiangLingJiuGuanMediator"},
    {"btnZL", "ResListMediator"},          {"btnTB", "TanbaoMediator"},
    {"btnPY", "JiangLingPeiYangMediator"},
};

namespace {

// The quest icon strip and the VIP daily gift belong to the quests.
const std::string kQuestIcons = "RenwuIconsMediator";
const std::string kDailyGift = "EveryDayGiftMediator";

// Children that only another player's city shows.
const std::vector<std::string> kOtherCityButtons{"btnPrevF", "btnNextF",  "btnPrevB", "btnNextB",
                                                 "btnExit",  "btnToHome", "btnJia",   "btnZhan",
                                                 "btnJie",   "btnBao",    "btnGift",  "btnDel"};

// Each player sees one of ten slices of the background art.
constexpr double kSliceStep = 35;
constexpr double kSliceTop = 50;
// The experience fill: its share of the bar less this margin, and its least width.
constexpr double kBarMargin = 35;
constexpr double kLeastFill = 6;
constexpr double kDigitWidth = 7;

} // namespace

UserMapMediator::UserMapMediator(View view) : UserMapScreen(NAME, std::move(view)) {}

UserMapMediator::~UserMapMediator() = default;

namespace {

const std::string& kCopperLanded = UserMapEffects::kCopperLanded;

} // namespace

// Each name here has its branch in handleNotification; a new one needs both.
std::vector<std::string> UserMapMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_GET_CITY_INFO,
            GameFacade::SECOND_TIMER,
            GameFacade::HIDE_LOADING,
            ReceiveServerEvent::RECEIVE_CAI_KUANG,
            ReceiveServerEvent::RECEIVE_LEVY_RESOURCE,
            ReceiveServerEvent::RECEIVE_OBJ_UPGRADE,
            kCopperLanded,
            RenwuProxy::REWU_REFRESH_USERINFO,
            ReceiveServerEvent::RECEIVE_EXCHANGE,
            ReceiveServerEvent::RECEIVE_LINGQULIBAO,
            ReceiveServerEvent::BUQI_CAILIAO,
            GameFacade::ROLE_UPGRADE,
            GameFacade::ALERT_OK,
            ReceiveServerEvent::RECEIVE_PROFIT,
            ReceiveServerEvent::SET_FANGSHOU_CELUE,
            GameFacade::FAN_JI,
            GameFacade::CHANGE_FANGHOU_WJ};
}

void UserMapMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // Comes before the built() test because this reply is what builds the clip. Testing first
    // would leave the screen empty for good.
    if (name == ReceiveServerEvent::RECEIVE_GET_CITY_INFO) {
        onCityInfo(n);
        return;
    }
    if (name == GameFacade::ALERT_OK) {
        onAlertOk(n);
        return;
    }
    // Until the clip is built there is nothing to draw on.
    if (!built()) return;
    if (name == GameFacade::SECOND_TIMER) {
        onSecondTimer(n);
    } else if (name == GameFacade::HIDE_LOADING) {
        onHideLoading();
    } else if (name == ReceiveServerEvent::RECEIVE_CAI_KUANG) {
        onMined(n);
    } else if (name == ReceiveServerEvent::RECEIVE_LEVY_RESOURCE) {
        onLevied(n);
    } else if (name == ReceiveServerEvent::RECEIVE_OBJ_UPGRADE) {
        onUpgraded(n);
    } else if (name == RenwuProxy::REWU_REFRESH_USERINFO) {
        refreshJY();
        freshHeader();
    } else if (name == kCopperLanded || name == ReceiveServerEvent::RECEIVE_EXCHANGE ||
               name == ReceiveServerEvent::RECEIVE_LINGQULIBAO || name == ReceiveServerEvent::BUQI_CAILIAO) {
        // These replies touch only the figures in the header, so the levels, bubbles and gating
        // are left as they are.
        freshHeader();
    } else if (name == GameFacade::ROLE_UPGRADE) {
        onRoleUpgrade();
    } else if (name == ReceiveServerEvent::RECEIVE_PROFIT) {
        onProfit(n);
    } else if (name == ReceiveServerEvent::SET_FANGSHOU_CELUE) {
        onStrategy(n);
    } else if (name == GameFacade::FAN_JI) {
        openPicker(2);
    } else if (name == GameFacade::CHANGE_FANGHOU_WJ) {
        openPicker(4);
    }
}

// ---- the first load ----

void UserMapMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    generals_ = facade.retrieve<JiangLingProxy>();
    city_ = facade.retrieve<CityInfoProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    game_ = facade.retrieve<GameProxy>();
    guide_ = facade.retrieve<StatusProxy>();
    quests_ = facade.retrieve<RenwuProxy>();
    if (!city_) return;
    // A missing or empty building list counts as the first visit and the request carries 1; once
    // buildings are held it carries 0. Either way nothing is drawn until the reply arrives.
    const bool firstVisit = !city_->binfo.is_array() || city_->binfo.empty();
    city_->getCityInfo(firstVisit ? 1 : 0);
}

void UserMapMediator::onCityInfo(const mvc::Notification& n) {
    // The record can be answered again while the screen is up. A second init would stack another
    // clip, header and ticker on the first.
    if (!built()) init();
    auto& facade = GameFacade::getInstance();
    if (auto gift = std::dynamic_pointer_cast<ClipMediator>(facade.retrieveMediator(kDailyGift)))
        if (gift->thisMc) gift->thisMc->setVisible(true);
    // The quest strip is handed thisMc, so it has to come after init.
    if (auto icons = ScreenRegistry::makePopUp(kQuestIcons, {thisMc, Json()})) facade.registerMediator(icons);
    applyPendingStrategy();
    // A goal reward that waits is played by the header badge; the guide keeps quiet.
    const bool rewardWaits = carries(n.json(), "rwid") && quests_ && quests_->dlqMbId > 0;
    // The early return holds back RENDER_OK as well as the guide. It needs both signs: rwid in the
    // reply with dlqMbId still 0 goes on as usual.
    if (rewardWaits) return;
    if (guide_) guide_->tryGuideOrTip();
    sendNotification(GameFacade::RENDER_OK, Json(0));
}

void UserMapMediator::init() {
    thisMc = createClip("ovra_home");
    // An empty clip stands in when createClip gives none, so the calls on thisMc below have an
    // object to work on and built() turns true.
    if (!thisMc) thisMc = std::make_shared<rt::MovieClip>();
    if (auto zs = thisMc->child<rt::DisplayObjectContainer>("mcZS")) {
        zs->setMouseEnabled(false);
        zs->setMouseChildren(false);
    }
    addBackground();
    thisMc->setName("userHome");
    if (auto panel = garrisonPanel()) panel->setVisible(false);
    if (auto portrait = garrisonPortrait())
        if (auto mark = rt::need(*portrait, "mcTK")) mark->setVisible(city_ && city_->tk);
    refreshJY();
    thisMc->addChild(bubbles_.makeLayer());

    if (view()) view()->addChild(thisMc);
    // The badges start hidden because showBadges, further down, only switches on those with a
    // count.
    for (const char* hidden : {"mcRizhi", "mcLiuyan", "mcRenwu"})
        if (auto badge = part(hidden)) badge->setVisible(false);
    for (const auto& hidden : kOtherCityButtons)
        if (auto button = part(hidden)) button->setVisible(false);
    ready();

    bubbleTimer_ = std::make_unique<rt::Timer>(kBubbleMs);
    // The callback holds a bare this, which is why onHide resets the timer.
    bubbleTimer_->onTimer = [this] { playBA(); };
    bubbleTimer_->start();
    registerHeader();
    registerTicker();
    showBadges();
    hookControls();
    // The mine's countdown starts from the seconds in the record, or from 0 without one.
    cksj_ = city_ ? city_->kscd : 0;
    showLevyAndHuntBadges();
    // Comes last: freshHeader does nothing until registerHeader has run, and the gating must
    // override the visibility that the steps above have set.
    freshView();
}

void UserMapMediator::addBackground() {
    // The last digit of the player id picks the slice: id 27 gives slice 7, cut from x 245.
    // Without a user record slice 0 is used.
    const uint32_t slice = user_ ? user_->playerId % 10 : 0;
    bg_ = TimeFormater::cutBitmap("main_bg", kSliceStep * slice, kSliceTop);
    // Index 0 keeps the art behind everything already in the clip.
    thisMc->addChildAt(bg_, 0);
}

void UserMapMediator::refreshJY() {
    auto bar = thisMc->child<rt::MovieClip>("mcJYB");
    if (!bar) return;
    const double have = user_ ? user_->jingyan : 0, need = user_ ? user_->xjjy : 0;
    if (auto fill = rt::need(*bar, "mcJY")) {
        auto full = rt::need(*bar, "mcJYBar");
        const double length = full ? full->width() - kBarMargin : 0;
        // Before the next level's need is known the bar shows its least fill.
        const double share = need > 0 ? std::trunc(have / need * length) : 0;
        // With mcJYBar 235 wide the usable length is 200: 30 of 80 fills 75, while 2 of 80 would
        // fill 5 and is raised to 6.
        fill->setWidth(std::max(kLeastFill, share));
    }
    // to_string on a double would print 30.000000, so both figures pass through uint32_t and read
    // 30 / 80.
    if (auto text = rt::need<rt::TextField>(*bar, "txtJY"))
        text->setText(std::to_string(static_cast<uint32_t>(have)) + " / " +
                      std::to_string(static_cast<uint32_t>(need)));
}

void UserMapMediator::registerHeader() {
    // Held as a member besides being registered, because freshHeader calls it directly and onHide
    // needs it for the removal.
    header_ = std::make_shared<UserInfoTitleMediator>(thisMc, true);
    GameFacade::getInstance().registerMediator(header_);
}

void UserMapMediator::registerTicker() {
    // The city lines are put together once, when the screen is built; without a city record the
    // ticker starts with an empty list.
    ticker_ = std::make_shared<GongGaoMediator>(
        thisMc, city_ ? GongGaoMediator::cityLines(city_->gbnr, city_->ltjl) : std::vector<std::string>{},
        kTickerY);
    GameFacade::getInstance().registerMediator(ticker_);
}

// New letters and new board messages, each on its badge.
void UserMapMediator::showBadges() {
    const std::pair<const char*, int64_t> counts[] = {{"mcRizhi", city_ ? city_->xrzsl : 0},
                                                      {"mcLiuyan", city_ ? city_->xlysl : 0}};
    for (const auto& [name, count] : counts) {
        auto badge = thisMc->child<rt::MovieClip>(name);
        // A badge with nothing to count stays hidden as init left it. One shown here can still be
        // hidden when freshView gates its button, so this has to run before freshView.
        if (!badge || count == 0) continue;
        badge->setVisible(true);
        TimeFormater::addNumberByMc(count, "ovra_09_bai", *badge, {.x = 12, .y = 5, .width = kDigitWidth}, 0,
                                    true);
    }
}

void UserMapMediator::hookControls() {
    for (int i = 0; i < kBuildings; ++i) {
        // The market has its own handler because a tap there may collect the tax at once instead
        // of opening the menu.
        if (i == 1)
            hook(mapData[i].button, [this] { tapMarket(); });
        else
            hook(mapData[i].button, [this, i] { clickHandle(i); });
    }
    hook(garrisonPortrait(), [this] { wujiangH(); });
    hook("btnLT", [this] { arenaH(); });
    hook("btnZhanzheng", [this] { campaignH(); });
    // These buttons share btnsH, which plays the press, runs the operation and then reports with
    // renderOk. A new bar button needs only a row here, plus a place in allbtns if a level should
    // gate it.
    const std::pair<const char*, void (UserMapMediator::*)()> bar[] = {
        {"btnRW", &UserMapMediator::btnRWH},           {"btnBeibao", &UserMapMediator::btnBeibaoH},
        {"btnJunqing", &UserMapMediator::btnJunqingH}, {"btnRizhi", &UserMapMediator::btnRizhiH},
        {"btnLY", &UserMapMediator::btnLYH},           {"btnMore", &UserMapMediator::btnMoreH},
        {"btnShou", &UserMapMediator::btnShouH},       {"btnChat", &UserMapMediator::btnChatH},
    };
    for (const auto& [name, operation] : bar) {
        auto button = part(name);
        if (!button) continue;
        // Only a starting state: showButtons soon sets the grouped ones by level. btnChat is in no
        // group and stays visible.
        button->setVisible(true);
        // The button is captured as a raw pointer, since a shared one kept in the button's own
        // listener would hold the button alive in a cycle. self() turns it back into a shared
        // pointer for the call.
        hook(button, [this, button = button.get(), op = operation] { btnsH(button->self(), op); });
    }
}

// The forced-levy count on the market, the treasure hunts on the mine.
void UserMapMediator::showLevyAndHuntBadges() {
    // The same level test appears as level() > 6 in prepareMenu and bgH, so the three must change
    // together. A negative count is treated as none.
    const int64_t levies = level() >= 7 && city_ && city_->qzcs > 0 ? city_->qzcs : 0;
    const int64_t hunts = user_ && user_->tbycs > 0 ? user_->tbycs : 0;
    const std::tuple<int, const char*, int64_t> badges[] = {{1, "mcQz", levies}, {0, "mcTb", hunts}};
    for (const auto& [building, name, count] : badges) {
        auto button = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(buildingButton(building));
        auto badge = button ? rt::need<rt::MovieClip>(*button, name) : nullptr;
        if (!badge) continue;
        badge->setVisible(count > 0);
        if (count > 0)
            TimeFormater::addNumberByMc(count, "ovra_09_bai", *badge, {.x = 10, .y = 5, .width = kDigitWidth},
                                        0, true);
    }
}

// ---- the redraw ----

void UserMapMediator::freshView() {
    // This method is public and may be called before the record has built the clip.
    if (!built()) return;
    if (auto intelligence = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(part("btnJunqing"))) {
        auto icon = rt::need<rt::MovieClip>(*intelligence, "icon");
        const bool news = city_ && city_->jq == 1;
        if (icon && news) icon->play();
        if (icon && !news) icon->gotoAndStop(1);
        // Goes out on each redraw for as long as jq stays 1, not just when the news arrives.
        if (news) sendNotification(GameFacade::CAOZUO_OK, UserMapMediatorLang::tipTxt23);
    }
    // Drops a blink still pending from the previous drawing before the panel is drawn again.
    blink_.reset();
    drawLevels();
    drawGarrisonPanel();
    if (auto chat = part("btnChat")) chat->setVisible(true);
    freshHeader();
    freshBS();
    // Runs after drawGarrisonPanel because it hides btnShou according to whether that panel is
    // visible.
    showButtons(shownGroup());
}

// From level 7 every group shows; gating at any level keeps a jump of several
// levels past 7 from leaving the last groups hidden.
int UserMapMediator::shownGroup() const {
    // Level 1 gives group 0, level 4 group 3, and level 12 is capped at 6. Level 0, meaning no
    // user record, gives -1 and shows no group. The widening to int64_t matters there: in unsigned
    // arithmetic 0 - 1 would wrap to a huge number and open every group.
    return static_cast<int>(std::min<int64_t>(int64_t{level()} - 1, kGroups - 1));
}

void UserMapMediator::freshHeader() {
    if (!header_ || !user_) return;
    header_->fresh({.sex = user_->sex,
                    .level = user_->level,
                    .name = user_->nickname,
                    .vip = user_->vip(),
                    .vipLevel = user_->vipLevel(),
                    .food = user_->junliang(),
                    .foodCap = user_->jlsx,
                    .copper = user_->tq,
                    .notes = user_->yl,
                    .ingots = user_->yb,
                    .id = 0,
                    .title = "",
                    .seat = user_->zc});
}

std::shared_ptr<rt::DisplayObject> UserMapMediator::buildingButton(int building) const {
    return part(mapData[building].button);
}

void UserMapMediator::drawLevels() {
    // Starts at 1, so the mine gets no level digits.
    for (int i = 1; i < kBuildings; ++i) {
        auto button = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(buildingButton(i));
        auto holder = button ? rt::need<rt::DisplayObjectContainer>(*button, "mcDJ") : nullptr;
        auto digits = holder ? rt::need<rt::DisplayObjectContainer>(*holder, "mcNum") : nullptr;
        if (!digits) continue;
        // The list may be shorter than the table or not an array at all. The level is then null
        // and passed on as an empty string.
        const bool known = city_ && city_->binfo.is_array() && city_->binfo.size() > static_cast<size_t>(i);
        const Json level = known ? field(city_->binfo[static_cast<size_t>(i)], "jzdj") : Json();
        TimeFormater::addNumberByMc(level.is_null() ? Json("") : level, "ovra_09", *digits,
                                    {.x = 5, .y = 0, .width = kDigitWidth}, 0, true);
    }
}

// ---- bubbles ----

const std::array<std::string, UserMapMediator::kBuildings>& UserMapMediator::buildingNames() {
    // Filled on the first call, by which time mapData has been set up, and shared afterwards.
    static const std::array<std::string, kBuildings> names = [] {
        std::array<std::string, kBuildings> out;
        for (int i = 0; i < kBuildings; ++i)
            out[static_cast<size_t>(i)] = mapData[static_cast<size_t>(i)].button;
        return out;
    }();
    return names;
}

void UserMapMediator::freshBS() {
    if (city_)
        bubbles_.fresh(
            city_->jzzt, [this](int i) { return buildingButton(i); }, buildingNames());
    // Fresh bubbles know nothing of the player's level, so they are gated again after each
    // rebuild.
    gateBubbles(shownGroup());
    // tapMarket relies on this flag. State 3 alone is not enough: with ykrl at 500, a scljtq of
    // 500 sets it and 499 does not. It is worked out only here, so a change to those fields counts
    // from the next freshBS.
    marketLevies_ = state(1) == "3" && city_ && city_->ykrl <= city_->scljtq;
}

void UserMapMediator::playBA() {
    // At most one bubble moves at a time, so the last one stops even if the draw below finds
    // nothing to play.
    if (playingBubble_) playingBubble_->stop();
    playingBubble_.reset();
    // One of six numbers is drawn, 0.5 giving building 3. If that building has no bubble, nothing
    // moves until the next tick; the range test guards the array index.
    const auto i = static_cast<int>(rt::Loop::instance().random() * kBuildings);
    if (i < 0 || i >= kBuildings || !bubbles_.at(i)) return;
    if (auto animation = bubbles_.at(i)->child<rt::MovieClip>("animation")) {
        animation->play();
        playingBubble_ = animation;
    }
}

// ---- the level gating ----

void UserMapMediator::showButtons(int group) {
    for (int g = 0; g < kGroups; ++g)
        for (const auto& button : allbtns[g])
            setShown(button, g <= group);
    gateBubbles(group);
    // An open garrison panel overrides the level: btnShou stays hidden even when its group is
    // open.
    auto panel = garrisonPanel();
    if (panel && panel->visible())
        if (auto shou = part("btnShou")) shou->setVisible(false);
}

// No bubble shows over a building the gating hides, whenever the bubble came.
void UserMapMediator::gateBubbles(int group) {
    for (int i = 0; i < kBuildings; ++i)
        if (const auto& bubble = bubbles_.at(i)) bubble->setVisible(inGroups(mapData[i].button, group));
}

void UserMapMediator::setShown(const std::string& button, bool shown) {
    if (auto control = part(button)) control->setVisible(shown);
    if (shown) return;
    // The two badges lie beside their buttons rather than inside them, so they must be hidden
    // separately. They are not switched back on here, because that depends on their counts.
    if (button == "btnRizhi")
        if (auto badge = part("mcRizhi")) badge->setVisible(false);
    if (button == "btnLY")
        if (auto badge = part("mcLiuyan")) badge->setVisible(false);
}

// With group -1 the loop does not run and no button counts as open.
bool UserMapMediator::inGroups(const std::string& button, int group) const {
    for (int g = 0; g <= group && g < kGroups; ++g)
        if (std::find(allbtns[g].begin(), allbtns[g].end(), button) != allbtns[g].end()) return true;
    return false;
}

// ---- removal ----

void UserMapMediator::onHide() {
    // When the game module goes, its layers have left the stage first and the
    // unload drops every effect, tween and timer itself: the game-wide clean-ups
    // run only while the game is shown.
    if (view() && view()->onStage()) {
        TimeFormater::removeAll();
        rt::Tween::killDomain(rt::currentDomain());
        sendNotification(GameFacade::REMOVE_ALL_TWEEN);
    }
    // The timer and the menu listeners call back into this object, so they are dropped before the
    // parts they use.
    bubbleTimer_.reset();
    blink_.reset();
    menuListeners_.clear();
    if (bg_) bg_->removeFromParent();
    bg_.reset();
    auto& facade = GameFacade::getInstance();
    if (header_) facade.removeMediator(std::static_pointer_cast<mvc::Mediator>(header_));
    if (ticker_) facade.removeMediator(std::static_pointer_cast<mvc::Mediator>(ticker_));
    // No member holds the quest strip, so it goes by name. It is registered only after the clip
    // exists, hence the test.
    if (built()) facade.removeMediator(kQuestIcons);
    header_.reset();
    ticker_.reset();
}

// ---- shortcuts ----

uint32_t UserMapMediator::level() const {
    // Without a user record the level is 0, which keeps the level gates shut.
    return user_ ? user_->level : 0;
}

// Too short a list gives an empty string, which matches no state code, so callers can compare
// without checking the size.
std::string UserMapMediator::state(size_t building) const {
    return city_ && building < city_->jzzt.size() ? city_->jzzt[building] : std::string();
}
