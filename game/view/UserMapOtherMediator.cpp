/*
 * Shows another player's city and turns the visitor's taps into requests or further screens.
 * onShow only asks for the city; the reply fills the record nowRole_ and the building states
 * jzzt_, builds the clip the first time and draws it. Later replies change that record or those
 * states and redraw from them, mostly through freshView, which works out the browsing buttons, the
 * action row, the tavern, the occupation box and the attack button afresh. Until the first reply,
 * and again after onHide drops the record, other notifications are ignored.
 */
#include "view/UserMapOtherMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/CityInfoProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/CelueMediator.h"
#include "view/GongGaoMediator.h"
#include "view/JiangLingAllListMediator.h"
#include "view/JiangLingJiuGuanMediator.h"
#include "view/LiuyanMediator.h"
#include "view/ResListMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserInfoTitleMediator.h"
#include "view/UserMapEffects.h"
#include "view/ZhuShouMediator.h"

using namespace replyfields;

namespace {

const std::string kQuestIcons = "RenwuIconsMediator";
const std::string kLocked = "锁";
const std::string kMasked = "**********";
constexpr double kSliceStep = 35;
constexpr double kSliceTop = 50;
constexpr double kTickerY = 442;
constexpr double kSloganHiddenMs = 5000;
constexpr double kSloganShownMs = 3000;

// The position is the building number used throughout: jzzt_[i] is the state of button i, so 0 is
// btnKS, 1 is btnZS and 4 is btnZM. Reordering this list would put bubbles on the wrong buildings.
const std::array<std::string, UserMapOtherMediator::kBuildings> kBuildingButtons{"btnKS",  "btnZS", "btnLD",
                                                                                 "btnTJP", "btnZM", "btnJL"};
// Levels of the market, territory, blacksmith, tavern and general platform.
const std::array<std::pair<const char*, const char*>, 5> kLevels{
    {{"btnZS", "scdj"}, {"btnLD", "lddj"}, {"btnTJP", "tjpdj"}, {"btnZM", "jgdj"}, {"btnJL", "djtdj"}}};
// What only the home city shows.
const std::vector<std::string> kHomeOnly{
    "mcRizhi",    "mcLiuyan",     "mcRenwu",  "mcJYB",   "btnZhanzhengbg", "btnRW",   "btnBeibao",
    "btnJunqing", "btnZhanzheng", "btnRizhi", "btnMore", "btnShou",        "btnChat", "btnLT"};
const std::vector<std::string> kBrowse{"btnPrevF", "btnNextF", "btnPrevB", "btnNextB"};
// The buttons an action row is made of.
const std::vector<std::string> kRowButtons{"btnJia", "btnGift", "btnDel",   "btnJie",
                                           "btnLY",  "btnExit", "btnToHome"};

bool inKeys(int key, std::initializer_list<int> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

UserMapOtherMediator::UserMapOtherMediator(View view) : UserMapScreen(NAME, std::move(view)) {}

UserMapOtherMediator::~UserMapOtherMediator() = default;

// Each name here has its branch in handleNotification, and a new one needs both.
std::vector<std::string> UserMapOtherMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_OCCUPY_INFO,
            GameFacade::SECOND_TIMER,
            GameFacade::HIDE_LOADING,
            UserMapEffects::kCopperLanded,
            ReceiveServerEvent::RECEIVE_CAI_KUANG,
            ReceiveServerEvent::RECEIVE_OPEN_BOX,
            ReceiveServerEvent::RECEIVE_BE_MY_FRIEND,
            ReceiveServerEvent::RECEIVE_DELETE_FRIEND,
            ReceiveServerEvent::RECEIVE_ROB,
            GameFacade::ZHAN_LING,
            GameFacade::JIE_JIE,
            GameFacade::CHE_FANG,
            GameFacade::ALERT_OK,
            ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002,
            ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING,
            ReceiveServerEvent::RECEIVE_PROFIT,
            ReceiveServerEvent::SET_FANGSHOU_CELUE};
}

void UserMapOtherMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // This reply is handled ahead of the guard below because it is what creates the record and the
    // clip.
    if (name == ReceiveServerEvent::RECEIVE_OCCUPY_INFO) {
        onOccupyInfo(n);
        return;
    }
    // Before the first reply there is nothing to act on.
    if (!built() || !nowRole_) return;
    const Json body = n.json();
    Json& role = *nowRole_;
    if (name == GameFacade::SECOND_TIMER) {
        onSecondTimer(n);
    } else if (name == GameFacade::HIDE_LOADING) {
        if (miningEffect_) miningEffect_->removeFromParent();
        // The handle is dropped as well, so that a later HIDE_LOADING finds nothing to remove.
        miningEffect_.reset();
    } else if (name == UserMapEffects::kCopperLanded) {
        freshHeader();
    } else if (name == ReceiveServerEvent::RECEIVE_CAI_KUANG) {
        onMined(body);
    } else if (name == ReceiveServerEvent::RECEIVE_OPEN_BOX) {
        // With box at 0, showRow puts the box on frame 2 where the relation has a box, and boxH
        // sends no further request.
        role["box"] = 0;
        freshView();
    } else if (name == ReceiveServerEvent::RECEIVE_BE_MY_FRIEND) {
        // With is_jhy at 0 the add button leaves the row. The renderOk below is the answer that
        // addFriendH left open.
        role["is_jhy"] = 0;
        freshView();
        renderOk();
    } else if (name == ReceiveServerEvent::RECEIVE_DELETE_FRIEND) {
        stage::switchTo("", stage::ShowLevel::Back);
        sendNotification(GameFacade::CAOZUO_OK, UserMapMediatorLang::uoTxt6);
    } else if (name == ReceiveServerEvent::RECEIVE_ROB) {
        // showRow offers btnJie only while is_dj is 1, so this takes the button away.
        role["is_dj"] = 0;
        freshView();
    } else if (name == GameFacade::ZHAN_LING) {
        attackH();
    } else if (name == GameFacade::JIE_JIE) {
        rescueH();
    } else if (name == GameFacade::CHE_FANG) {
        withdrawH();
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n);
    } else if (name == ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002) {
        // The withdrawal needs a second consent; the tag "che1" makes onAlertOk repeat the request
        // with its flag set.
        stage::showAlert({.msg = sprintf(UserMapMediatorLang::uoTxt16, body),
                          .kind = stage::AlertKind::Question,
                          .tag = "che1"});
    } else if (name == ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING) {
        onWithdrawn(body);
    } else if (name == ReceiveServerEvent::RECEIVE_PROFIT) {
        onProfit(body);
    } else if (name == ReceiveServerEvent::SET_FANGSHOU_CELUE) {
        onStrategy(body);
    }
}

// ---- registration and loads ----

void UserMapOtherMediator::onShow() {
    // showRow reads this count: at 1 the way out is btnExit, from 2 on it is btnToHome. backH
    // lowers it and homeH sets it to 0.
    ++depth;
    auto& facade = GameFacade::getInstance();
    city_ = facade.retrieve<CityInfoProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    game_ = facade.retrieve<GameProxy>();
    generals_ = facade.retrieve<JiangLingProxy>();
    social_ = ModelTable::ensure<FriendAndEnemyListProxy>();
    // Nothing is drawn yet. The clip is built when the answer reaches onOccupyInfo.
    if (city_) city_->getOccupyInfo(tuid, type);
}

void UserMapOtherMediator::onOccupyInfo(const mvc::Notification& n) {
    const Json reply = n.json();
    // The city can't be shown, so loading is ended with ready and the visitor is sent back before
    // a record is made.
    if (replyfields::status(reply) == 1021) {
        ready();
        stage::switchTo("", stage::ShowLevel::Back);
        notice(UserMapMediatorLang::uoTxt2);
        return;
    }
    // A reply that is not an object becomes an empty one, so the later writes by key still have an
    // object to work on. The record is a new one each time, so a holder of the old pointer keeps
    // the old city.
    nowRole_ = std::make_shared<Json>(reply.is_object() ? reply : Json::object());
    // A reply without a list leaves the list and the place alone, which is what lets browse move
    // through a list received earlier.
    if (carries(reply, "list")) {
        listArr_ = asList(reply, "list");
        nowIndex_ = asInt(reply, "index");
    }
    // Visits of kinds 1 to 3 take the city's id from the list. If the place lies outside it, such
    // as index 3 in a list of three, the visit turns into kind 6 and the id comes from the reply.
    // That also ends browsing, since showBrowsing has no buttons for kind 6.
    if (type >= 1 && type <= 3) {
        const bool listed = nowIndex_ >= 0 && static_cast<size_t>(nowIndex_) < listArr_.size();
        if (listed) {
            tuid = asUint(listArr_[static_cast<size_t>(nowIndex_)], "id");
        } else {
            type = 6;
            tuid = asUint(reply, "tuid");
        }
    }
    jzzt_ = split(asText(reply, "jzzt"), ',');
    // The clip is built once, while draw runs for each city, so browsing reuses the clip, its
    // hooks and the header.
    if (!built()) build();
    draw();
    if (!iconsRegistered_) {
        // Set even if no pop-up is made, so a later city doesn't try again. The icons need thisMc
        // and therefore come after build.
        iconsRegistered_ = true;
        if (auto icons = ScreenRegistry::makePopUp(kQuestIcons, {thisMc, Json()}))
            GameFacade::getInstance().registerMediator(icons);
    }
    if (isCL) {
        // The flag is used up here, so browsing on to another city doesn't run the check again.
        isCL = false;
        CelueMediator::judgeCelue(CelueMediator::FS, static_cast<int32_t>(tuid));
    }
    renderOk();
}

// The clip has to exist first, since the later steps look up their parts in it. The header and the
// ticker are given the same clip, and the hooks come last.
void UserMapOtherMediator::build() {
    buildClip({"ovra_home", "otherhome"});
    if (auto zs = thisMc->child<rt::DisplayObjectContainer>("mcZS")) {
        // Without this the container could catch taps meant for what lies beneath it.
        zs->setMouseEnabled(false);
        zs->setMouseChildren(false);
    }
    thisMc->addChild(bubbles_.makeLayer());
    for (const auto& name : kHomeOnly)
        if (auto hidden = thisMc->getChildByName(name)) hidden->setVisible(false);
    for (const char* path : {"mcHead.mcZLB", "btnZS.mcQz", "btnKS.mcTb"})
        if (auto* hidden = rt::findByPath(*thisMc, path)) hidden->setVisible(false);
    placeClip();
    ready();

    header_ = std::make_shared<UserInfoTitleMediator>(thisMc);
    GameFacade::getInstance().registerMediator(header_);
    if (auto* mark = rt::findByPath(*thisMc, "mcHead.mcZLB.mcTX.mcTK")) mark->setVisible(false);
    ticker_ = std::make_shared<GongGaoMediator>(
        thisMc, city_ ? GongGaoMediator::cityLines(city_->gbnr, city_->ltjl) : std::vector<std::string>{},
        kTickerY);
    GameFacade::getInstance().registerMediator(ticker_);
    hookControls();
}

// rowTap adds the press and the RENDER_OK around its action. The controls hooked directly handle
// both themselves, because some must not answer at once: btnJia waits for its reply, and others
// open a screen.
void UserMapOtherMediator::hookControls() {
    hook("btnKS", [this] { mineH(); });
    hook("btnZS", [this] { marketH(); });
    hook("btnLD", [this] { territoryH(); });
    hook("btnJL", [this] { generalsH(); });
    hook("btnZM", [this] { tavernH(); });
    hook("btnTJP", [this] { press(part("btnTJP")); });
    hook("btnLY", [this] { boardH(); });
    hook("btnJia", [this] { addFriendH(); });
    rowTap("btnGift", [this] { giftH(); });
    rowTap("btnDel", [this] { deleteFriendH(); });
    rowTap("btnJie", [this] { robH(); });
    rowTap("btnZhan", [this] { attackH(); });
    rowTap("btnExit", [this] { backH(); });
    rowTap("btnToHome", [this] { homeH(); });
    // The box takes taps only while it offers itself (frame 1).
    hook("btnBao", [this] {
        // The frame is read at the tap, not at hooking, because freshView and showRow move it with
        // each redraw.
        auto box = std::dynamic_pointer_cast<rt::MovieClip>(part("btnBao"));
        if (!box || box->currentFrame() != 1) return;
        press(box);
        boxH();
        renderOk();
    });
    hook("btnPrevF", [this] { browse(-1); });
    hook("btnPrevB", [this] { browse(-1); });
    hook("btnNextF", [this] { browse(1); });
    hook("btnNextB", [this] { browse(1); });
    if (auto* portrait = rt::findByPath(*thisMc, "mcHead.mcZLB.mcTX"))
        hook(portrait->self(), [this] { portraitH(); });
}

// ---- drawing ----

void UserMapOtherMediator::draw() {
    drawBackground();
    drawLevels();
    for (const auto& name : kBuildingButtons)
        if (auto button = part(name)) button->setButtonMode(false);
    for (const auto& name : kBrowse)
        if (auto button = part(name)) button->setVisible(false);
    // btnZhan is hidden here along with the row, though it is not one of kRowButtons; freshView
    // decides about it separately.
    for (const char* name : {"btnJia", "btnGift", "btnDel", "btnJie", "btnExit", "btnToHome", "btnZhan"})
        if (auto button = part(name)) button->setVisible(false);
    freshView();
}

void UserMapOtherMediator::drawBackground() {
    if (bg_) bg_->removeFromParent();
    // The last digit of the id picks one of ten slices: id 1237 gives 7 × 35 = 245, and the
    // offsets run from 0 to 315. The bitmap goes in at index 0 to stay behind the rest of the
    // clip.
    bg_ = TimeFormater::cutBitmap("main_bg", kSliceStep * (tuid % 10), kSliceTop);
    thisMc->addChildAt(bg_, 0);
}

void UserMapOtherMediator::drawLevels() {
    for (const auto& [button, key] : kLevels) {
        auto* digits = rt::findByPath(*thisMc, std::string(button) + ".mcDJ.mcNum");
        auto holder =
            digits ? std::dynamic_pointer_cast<rt::DisplayObjectContainer>(digits->self()) : nullptr;
        if (!holder) {
            // A building without its digit holder is reported and skipped, so the remaining levels
            // are still drawn.
            rt::Assets::instance().reportMissing(button, "mcDJ.mcNum");
            continue;
        }
        const Json& level = role(key);
        TimeFormater::addNumberByMc(level.is_null() ? Json("") : level, "ovra_09", *holder,
                                    {.x = 5, .y = 0, .width = 7}, 0, true);
    }
}

// Redraws what depends on the record, and is called after the record changes. The order matters at
// the end: decideHolding sets attackCandidate_ and drawOccupation shows or hides the occupation
// box, and the attack button depends on both.
void UserMapOtherMediator::freshView() {
    if (!built() || !nowRole_) return;
    if (auto box = std::dynamic_pointer_cast<rt::MovieClip>(part("btnBao"))) {
        box->setVisible(true);
        // Frame 3 is the resting frame. showRow moves the box to 1 or 2 only for relations that
        // have a box, and a tap counts only on frame 1.
        box->gotoAndStop(3);
    }
    // The old countdown and blinking go first, or they could still change the occupation box after
    // it has been redrawn for another state. drawOccupation starts them again if needed.
    readyTimer_.reset();
    blink_.reset();
    freshBS();
    freshHeader();
    showBrowsing();
    showRow();
    decideHolding();
    drawOccupation();
    auto occupation = occupationBox();
    // Attacking is offered only if the player doesn't hold the city and no general is shown in its
    // occupation box.
    if (auto attack = part("btnZhan"))
        attack->setVisible(attackCandidate_ && !(occupation && occupation->visible()));
}

// Food and copper come from the record, while notes and ingots are masked. A record without "zc"
// gives kNoSeat instead of a seat of 0. Also runs by itself when the copper effect lands.
void UserMapOtherMediator::freshHeader() {
    if (!header_) return;
    header_->fresh(
        {.sex = asUint(*nowRole_, "sex"),
         .level = asUint(*nowRole_, "level"),
         .name = asText(*nowRole_, "name"),
         .vip = asNumber(*nowRole_, "vip") > 0,
         .vipLevel = asInt(*nowRole_, "vip"),
         .food = role("ojl"),
         .foodCap = role("ojlsx"),
         .copper = role("otq"),
         .notes = kMasked,
         .ingots = kMasked,
         .id = tuid,
         .title = asText(*nowRole_, "jw"),
         .seat = carries(*nowRole_, "zc") ? asInt(*nowRole_, "zc") : UserInfoTitleMediator::kNoSeat});
}

void UserMapOtherMediator::showBrowsing() {
    for (const auto& name : kBrowse)
        if (auto button = part(name)) button->setVisible(false);
    // Kinds 1 and 2 use the F pair and kind 3 the B pair; other kinds can't be browsed and return
    // with both pairs hidden.
    const char* previous = type == 1 || type == 2 ? "btnPrevF" : type == 3 ? "btnPrevB" : nullptr;
    const char* next = type == 1 || type == 2 ? "btnNextF" : type == 3 ? "btnNextB" : nullptr;
    if (!previous) return;
    if (auto button = part(previous)) button->setVisible(nowIndex_ > 0);
    // The size is made signed before 1 is taken off, so an empty list gives -1 and no next button,
    // where an unsigned size would wrap to a huge number. In a list of three, place 2 is the last.
    if (auto button = part(next)) button->setVisible(nowIndex_ < static_cast<int32_t>(listArr_.size()) - 1);
}

// The row by the visit's kind and the relation: type × 10 + gx.
void UserMapOtherMediator::showRow() {
    for (const auto& name : kRowButtons)
        if (auto button = part(name)) button->setVisible(false);
    const int kind = static_cast<int>(type);
    // Kind 4 with gx 1 gives 41 and kind 2 with gx 4 gives 24. Without "gx" the bare kind is the
    // key; as the lists below start at 11, a kind such as 4 falls through to the plain row with
    // btnLY.
    const int key = carries(*nowRole_, "gx") ? kind * 10 + asInt(*nowRole_, "gx") : kind;
    const auto state = [this](const char* flag) { return asInt(*nowRole_, flag); };
    row_.clear();
    if (inKeys(key, {11, 13, 41, 61, 71})) {
        // Either flag at 1 or 2 shows the gift button. At 2 giftH answers with a notice instead of
        // opening the gifts.
        const int sl = state("is_sl"), sy = state("is_sy");
        if (sl == 1 || sl == 2 || sy == 1 || sy == 2) row_.push_back("btnGift");
        row_.insert(row_.end(), {"btnLY", "btnDel"});
        if (auto box = std::dynamic_pointer_cast<rt::MovieClip>(part("btnBao")))
            box->gotoAndStop(state("box") == 1 ? 1 : 2);
    } else if (inKeys(key, {22, 24, 70, 72, 74})) {
        if (state("is_jhy") == 1) row_.push_back("btnJia");
        row_.push_back("btnLY");
    } else if (inKeys(key, {32, 33, 42, 43, 62, 63})) {
        if (state("is_dj") == 1) row_.push_back("btnJie");
        row_.push_back("btnLY");
    } else {
        row_.push_back("btnLY");
    }
    row_.push_back(depth < 2 ? "btnExit" : "btnToHome");
    for (size_t i = 0; i < row_.size(); ++i) {
        auto button = part(row_[i]);
        if (!button) continue;
        // Places follow the order in row_, so a button left out closes the gap: the third one
        // stands at kRowX + 2 × kRowStep.
        button->setX(kRowX + kRowStep * static_cast<double>(i));
        button->setVisible(true);
    }
}

// Who holds the city decides the attack and the tavern, then the visit's kind and
// the tavern's own mark.
void UserMapOtherMediator::decideHolding() {
    // Later rules override earlier ones. If the player holds a city visited as kind 3, the first
    // rule opens the tavern and the third closes it again, yet a state of "4" on building 4
    // reopens it with tugx 1. The attack depends on the first rule alone.
    if (heldByPlayer()) {
        attackCandidate_ = false;
        tavernOpen_ = true;
        JiangLingJiuGuanMediator::tugx = 2;
    } else {
        attackCandidate_ = true;
        tavernOpen_ = false;
    }
    if (type == 1) {
        tavernOpen_ = true;
        JiangLingJiuGuanMediator::tugx = 1;
    } else if (type == 3) {
        tavernOpen_ = false;
    }
    if (jzzt_.size() > 4 && jzzt_[4] == "4") {
        tavernOpen_ = true;
        JiangLingJiuGuanMediator::tugx = 1;
    }
}

void UserMapOtherMediator::drawOccupation() {
    auto box = occupationBox();
    if (!box) return;
    // A "gid" in the record means a general is stationed here. Without one the whole box is
    // hidden, and freshView may offer the attack.
    const bool guarded = present(*nowRole_, "gid");
    box->setVisible(guarded);
    if (!guarded) return;
    if (auto portrait = std::dynamic_pointer_cast<WujiangTouxiang>(box->getChildByName("mcTX")))
        portrait->setStyle(Json{{"tx", role("giid")},
                                {"color", role("gxyd")},
                                {"jb", role("glevel")},
                                {"star", role("gxj")},
                                {"zy", role("gzy")}});
    auto slogan = box->child<rt::TextField>("txtZhanXY");
    auto bubble = box->getChildByName("mcZhanXY");
    const double code = replyfields::status(*nowRole_);
    // At code 0 the declaration is cleared and hidden; at 1001 its text is set and startBlink
    // takes over its visibility.
    if (code == 0) {
        if (slogan) slogan->setText("");
        if (bubble) bubble->setVisible(false);
    } else if (code == 1001) {
        if (slogan) slogan->setText(asText(*nowRole_, "zlxy"));
        startBlink();
    }
    auto* ready = rt::findByPath(*box, "mcTX.mcSY");
    if (ready) ready->setVisible(false);
    // The ready mark and its countdown concern only the player's own general; for another holder
    // the mark stays hidden.
    if (!heldByPlayer()) return;
    const int32_t left = asInt(*nowRole_, "time");
    // Time already run out shows the mark at once, without starting a timer.
    if (left <= 0) {
        if (ready) ready->setVisible(true);
        return;
    }
    startReadyCountdown(left);
}

// A copy of the time counts down each second; the mark shows when it is over.
void UserMapOtherMediator::startReadyCountdown(int32_t seconds) {
    // The copy is needed because onSecondTimer runs down the record's own "time"; counting there
    // as well would take the seconds off twice.
    readyLeft_ = seconds;
    readyTimer_ = std::make_unique<rt::Timer>(1000);
    readyTimer_->onTimer = [this] {
        // Starting from 3, the first two ticks leave 2 and 1 and return; the third reaches 0,
        // stops the timer and shows the mark.
        if (--readyLeft_ > 0) return;
        readyTimer_->stop();
        if (auto box = occupationBox())
            if (auto* ready = rt::findByPath(*box, "mcTX.mcSY")) ready->setVisible(true);
    };
    readyTimer_->start();
}

// The holder's declaration: hidden five seconds, shown three, starting hidden.
void UserMapOtherMediator::startBlink() {
    blink_.reset();
    auto box = occupationBox();
    if (!box) return;
    for (const char* name : {"mcZhanXY", "txtZhanXY"})
        if (auto part = box->getChildByName(name)) part->setVisible(false);
    // The two timeouts chain into an eight-second round: after five seconds this one shows the
    // text and the bubble, then sets a second that calls startBlink after three more. blink_ holds
    // whichever is pending, so freshView and onHide can end the round at either stage.
    blink_ = rt::Loop::instance().setTimeout(
        [this] {
            auto box = occupationBox();
            if (!box) return;
            for (const char* name : {"mcZhanXY", "txtZhanXY"})
                if (auto part = box->getChildByName(name)) part->setVisible(true);
            blink_ = rt::Loop::instance().setTimeout([this] { startBlink(); }, kSloganShownMs);
        },
        kSloganHiddenMs);
}

void UserMapOtherMediator::freshBS() {
    bubbles_.fresh(
        jzzt_, [this](int i) { return buildingButton(i); }, kBuildingButtons);
}

// ---- browsing, taps and the ways out ----

void UserMapOtherMediator::browse(int step) {
    // A step past either end is ignored.
    const int32_t place = nowIndex_ + step;
    if (place < 0 || static_cast<size_t>(place) >= listArr_.size()) return;
    // The place moves before the reply arrives, because onOccupyInfo looks up the new tuid at
    // nowIndex_ when the reply brings no list of its own. Until then tuid still names the old
    // city.
    nowIndex_ = place;
    const Json& entry = listArr_[static_cast<size_t>(place)];
    tuname = asText(entry, "mc");
    if (city_) city_->getOccupyInfo(asNumber(entry, "id"), 0);
}

void UserMapOtherMediator::territoryH() {
    press(part("btnLD"));
    const Json& level = role("lddj");
    // The level may be a number or the locked sign, and get_ref throws on a value that is not a
    // string, so the type is tested first. A locked territory opens no screen and has to answer
    // RENDER_OK itself.
    if (level.is_string() && level.get_ref<const std::string&>() == kLocked) {
        renderOk();
        return;
    }
    // The target is passed through statics, which have to be set before the push.
    ResListMediator::tab = 1;
    ResListMediator::tuid = static_cast<int32_t>(tuid);
    ResListMediator::userInfo =
        Json{{"name", role("name")}, {"level", role("level")}, {"sex", role("sex")}, {"lddj", level}};
    push("ResListMediator");
}

void UserMapOtherMediator::generalsH() {
    press(part("btnJL"));
    JiangLingAllListMediator::tuid = tuid;
    push("JiangLingAllListMediator");
}

void UserMapOtherMediator::tavernH() {
    press(part("btnZM"));
    // decideHolding has already settled whether the tavern is open and which tugx it gets, so only
    // the city's id and level are filled in here.
    if (!tavernOpen_) return;
    JiangLingJiuGuanMediator::tuid = static_cast<int32_t>(tuid);
    JiangLingJiuGuanMediator::tulv = asInt(*nowRole_, "level");
    push("JiangLingJiuGuanMediator");
}

void UserMapOtherMediator::boardH() {
    press(part("btnLY"));
    // The board is closed only by an "isly" that is present and 0; a record without the flag
    // leaves it open.
    if (carries(*nowRole_, "isly") && asInt(*nowRole_, "isly") == 0) {
        notice(UserMapMediatorLang::uoTxt3);
        return;
    }
    LiuyanMediator::tuid = tuid;
    push("LiuyanMediator");
}

// Lowers the count that onShow raised, so the city returned to chooses the right way out.
void UserMapOtherMediator::backH() {
    --depth;
    stage::switchTo("", stage::ShowLevel::Back);
}

void UserMapOtherMediator::homeH() {
    depth = 0;
    sendNotification(GameFacade::SWITCH_TO_ROOT);
}

void UserMapOtherMediator::portraitH() {
    auto box = occupationBox();
    press(box ? box->getChildByName("mcTX") : nullptr);
    auto* ready = box ? rt::findByPath(*box, "mcTX.mcSY") : nullptr;
    // One tap has two meanings: with the ready mark showing it collects the profit, otherwise it
    // opens the general's panel. The panel receives the shared record itself, not a copy of its
    // values.
    if (ready && ready->visible()) {
        if (generals_) generals_->getProfit(role("gid"), tuid);
    } else {
        GameFacade::getInstance().registerMediator(std::make_shared<ZhuShouMediator>(1, nowRole_));
    }
    renderOk();
}

// Brings the record forward by the seconds given, without redrawing. Profit grows only for time
// that was left: with time 10, tqzzl 2 and a step of 60, counted becomes 10, time 0, and dzljtq
// rises by 20, not 120.
void UserMapOtherMediator::onSecondTimer(const mvc::Notification& n) {
    const int32_t seconds = rt::toInt(n.json());
    Json& record = *nowRole_;
    const int32_t left = asInt(record, "time");
    if (left <= 0) return;
    int32_t counted = seconds;
    int32_t now = rt::subSat(left, seconds);
    if (now <= 0) {
        counted = left;
        now = 0;
    }
    record["time"] = now;
    record["dzljtq"] = asNumber(record, "dzljtq") + asNumber(record, "tqzzl") * counted;
}

// ---- removal ----

void UserMapOtherMediator::onHide() {
    // At the module's unload the unload itself drops the effects.
    if (view() && view()->onStage()) TimeFormater::removeAll();
    // Timer and blinking end first, since their callbacks look into this screen's clip. Dropping
    // the record then makes handleNotification ignore later notifications other than a new
    // occupation reply.
    readyTimer_.reset();
    blink_.reset();
    nowRole_.reset();
    if (bg_) bg_->removeFromParent();
    bg_.reset();
    auto& facade = GameFacade::getInstance();
    if (header_) facade.removeMediator(std::static_pointer_cast<mvc::Mediator>(header_));
    if (ticker_) facade.removeMediator(std::static_pointer_cast<mvc::Mediator>(ticker_));
    // No pointer to the icons was kept, so they are removed by name, and only if the registration
    // step was reached.
    if (iconsRegistered_) facade.removeMediator(kQuestIcons);
    header_.reset();
    ticker_.reset();
}

// ---- taps and shortcuts ----

void UserMapOtherMediator::rowTap(const char* name, std::function<void()> action) {
    // The closure keeps the bare name pointer, so a caller must pass text that outlives the hook,
    // as the string literals in hookControls do.
    hook(name, [this, name, action = std::move(action)] {
        press(part(name));
        action();
        renderOk();
    });
}

// The number is not checked and must lie within kBuildingButtons, that is from 0 to kBuildings -
// 1.
std::shared_ptr<rt::DisplayObject> UserMapOtherMediator::buildingButton(int building) const {
    return part(kBuildingButtons[static_cast<size_t>(building)]);
}

// Gives null before the clip exists or if the part is missing, so callers test it. It is looked up
// anew each time, also by the timer callbacks.
std::shared_ptr<rt::MovieClip> UserMapOtherMediator::occupationBox() const {
    auto* box = thisMc ? rt::findByPath(*thisMc, "mcHead.mcZLB") : nullptr;
    return box ? std::dynamic_pointer_cast<rt::MovieClip>(box->self()) : nullptr;
}

const Json& UserMapOtherMediator::role(const char* key) const {
    // A static null lets the method return a reference even without a record. Otherwise the
    // reference may point into the record, so it shouldn't be kept beyond a change or replacement
    // of that record.
    static const Json none;
    return nowRole_ ? field(*nowRole_, key) : none;
}

// The player's own general holds this city.
bool UserMapOtherMediator::heldByPlayer() const {
    // Id 0 stands for no user proxy. Without the first test, a "uid" that reads as 0 would then
    // count as the player's own.
    return playerId() != 0 && rt::toNumber(role("uid")) == static_cast<double>(playerId());
}

uint32_t UserMapOtherMediator::playerId() const {
    return user_ ? user_->playerId : 0;
}

void UserMapOtherMediator::setState(size_t building, const std::string& code) {
    // A short list grows to reach the building: setting building 4 in a list of one makes it five
    // long, with the entries between left empty.
    if (jzzt_.size() <= building) jzzt_.resize(building + 1);
    jzzt_[building] = code;
}
