/*
 * Shows the generals for hire in a tavern, the player's own or another player's, and takes the
 * player through hiring and refreshing. onShow gathers the models and sends a fetch; the first
 * reply builds the clip, and later replies redraw it from the generals model. The second timer
 * runs the countdowns and fetches again when the list is due, with isRequesting_ holding it back
 * while a fetch is out. Hiring goes through checks and one or two questions, whose tags bring the
 * answers back to onAlertOk. The tavern's tuid, tulv and tugx must be set before the screen is
 * shown.
 */
#include "view/JiangLingJiuGuanMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingJiuGuanMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/JiangLing/ZhaoJiangEffect.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/PopUpMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/instance/UseToolMediator.h"

using namespace replyfields;
using Lang_ = JiangLingJiuGuanMediatorLang;

namespace {

constexpr int GUIDE_FLAG = 12;
constexpr int32_t OWN_LEVEL_MIN = 10; // to hire in, and to be hired from, another tavern
constexpr uint32_t PURPLE_LEVEL = 20; // another player's purple generals
constexpr uint32_t ORANGE_LEVEL = 40; // another player's orange generals
// Equals the top of the last stage in stageOf. From here on, a refresh paid with notes or ingots
// gets the plain success message.
constexpr int32_t FULL_PROSPERITY = 10000;
constexpr double DIGIT_STEP = 10.6;
constexpr double DIGIT_HEIGHT = 16;
// Each name serves both as the key that makes the pop-up and as the mediator name that tells
// whether it is already open.
const char* const REFRESH_POPUP = "RefreshWJMediator";
const char* const RULES_POPUP = "JiuGuanGuiZeMediator";

void notice(const std::string& text) {
    stage::showAlert({.msg = text});
}

// The tag is the only link between a question and its answer: onAlertOk compares it to decide what
// to run, so a tag changed here must change there too.
void question(const std::string& text, const std::string& tag) {
    stage::showAlert({.msg = text, .kind = stage::AlertKind::Question, .tag = tag});
}

std::string row(int32_t i) {
    return "row_" + std::to_string(i);
}

std::string colourName(int color) {
    // Entry 0 is not used as a colour, so 0, negative values and values past the table give an
    // empty name.
    const Json& names = TimeFormater::colorName;
    if (color < 1 || static_cast<size_t>(color) >= names.size()) return "";
    return rt::toText(names[static_cast<size_t>(color)]);
}

std::string troopName(const Json& general) {
    // Unlike the colours, index 0 is a valid entry here; anything outside the table gives an empty
    // name.
    const int32_t zy = rt::clampToInt(field(general, "zy"));
    if (zy < 0 || static_cast<size_t>(zy) >= GameProxy::zy.size()) return "";
    return GameProxy::zy[static_cast<size_t>(zy)];
}

// The digits of a number, one glyph per character, from x on.
double addDigits(rt::Sprite& box, const std::string& text, std::string_view digitClass, double x) {
    for (const auto& c : TimeFormater::characters(text)) {
        if (auto g = TimeFormater::glyph(digitClass, c)) {
            g->setX(x);
            box.addChild(g);
        }
        // The step is taken even when a character has no glyph, which leaves a gap and keeps the
        // rest in place. Starting at 0, the returned x is thus the width of the text: "850" gives
        // 31.8.
        x += DIGIT_STEP;
    }
    return x;
}

} // namespace

// --- rules ---------------------------------------------------------------------------

JiangLingJiuGuanMediator::Stage JiangLingJiuGuanMediator::stageOf(int32_t prosperity, int32_t ownerLevel) {
    // A double, so the divisions below keep their fractions: a prosperity of 600 is stage 2 with a
    // fill of 400 / 800 = 0.5. Each upper bound belongs to the lower stage, so 200 is still stage
    // 1, full.
    const double f = prosperity;
    // The level limits below replace the stage chosen by prosperity, and the stricter one is
    // tested first: 6000 at level 15 falls back to stage 2, at level 30 to stage 3. A stage held
    // back has a full bar and a hint; otherwise the hint keeps its default.
    Stage s;
    if (prosperity <= 200)
        s = {1, 200, f / 200};
    else if (prosperity <= 1000)
        s = {2, 1000, (f - 200) / 800};
    else if (prosperity <= 5000)
        s = {3, 5000, (f - 1000) / 4000};
    else
        s = {4, 10000, (f - 5000) / 5000};
    // The owner's level holds the stage back.
    if (prosperity > 1000 && ownerLevel < 20)
        s = {2, 1000, 1, &Lang_::jzj};
    else if (prosperity > 5000 && ownerLevel < 35)
        s = {3, 5000, 1, &Lang_::jcj};
    // Prosperity above 10000 would overfill the bar (12000 gives 1.4) and a negative one would
    // turn it inside out.
    s.fill = std::clamp(s.fill, 0.0, 1.0);
    return s;
}

int64_t JiangLingJiuGuanMediator::taxOf(const std::vector<std::string>& taxes, int color) {
    // A place outside the list counts as 0, so a short list or a colour below 3 gives no tax
    // instead of reading past the end.
    auto at = [&taxes](int k) -> int64_t {
        if (k < 0 || static_cast<size_t>(k) >= taxes.size()) return 0;
        return rt::toInt(rt::Json(taxes[static_cast<size_t>(k)]));
    };
    // Colours from 3 up own two neighbouring entries each: colour 3 takes 0 and 1, colour 4 takes
    // 2 and 3, colour 5 takes 4 and 5. With the list 10, 20, 30, 40, colour 4 costs 30 + 40 = 70.
    return at(2 * color - 6) + at(2 * color - 5);
}

// --- life cycle ----------------------------------------------------------------------

JiangLingJiuGuanMediator::JiangLingJiuGuanMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

JiangLingJiuGuanMediator::~JiangLingJiuGuanMediator() = default;

std::vector<std::string> JiangLingJiuGuanMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER,
            ReceiveServerEvent::RECEIVE_GET_HIRE_GENERAL_INFO,
            ReceiveServerEvent::RECEIVE_QUICK_UPDATE_HIRE_GENERAL,
            ReceiveServerEvent::RECEIVE_RECRUIT_GENERAL,
            GameFacade::ALERT_OK,
            GameFacade::ALERT_CANCEL};
}

void JiangLingJiuGuanMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // This reply is handled before the built_ test because it is what builds the clip. The others
    // would draw on children that do not exist yet, so they are ignored until then.
    if (name == ReceiveServerEvent::RECEIVE_GET_HIRE_GENERAL_INFO) {
        onFetched(n.json());
    } else if (!built_) {
        return;
    } else if (name == GameFacade::SECOND_TIMER) {
        onSecond(n.number());
    } else if (name == ReceiveServerEvent::RECEIVE_QUICK_UPDATE_HIRE_GENERAL) {
        onRefreshed(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_RECRUIT_GENERAL) {
        onHired(n.json());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json(), n.getType());
    } else if (name == GameFacade::ALERT_CANCEL && stage::tagIs(n.json(), "tcjg")) {
        back();
    }
}

void JiangLingJiuGuanMediator::onShow() {
    if (auto guide = facade().retrieve<StatusProxy>()) guide->setStatus(GUIDE_FLAG, true);
    game_ = facade().retrieve<GameProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    city_ = facade().retrieve<CityInfoProxy>();
    // Split once per showing; taxOf then finds the entries by position, so their order matters.
    if (game_) taxes_ = split(game_->tjhf, ',');
    generals_ = ModelTable::ensure<JiangLingProxy>();
    fetch(false);
}

void JiangLingJiuGuanMediator::onHide() {
    // Cleared so that the next showing does not take over the tavern visited last.
    tuid = 0;
    tulv = 0;
    tugx = 0;
    // The effect is stopped before it is removed and released, so that it does not play on after
    // the screen has gone.
    if (effect_) {
        effect_->setVisible(false);
        effect_->stop();
        effect_->removeFromParent();
        effect_.reset();
    }
    if (digits_) digits_->removeFromParent();
    digits_.reset();
}

void JiangLingJiuGuanMediator::fetch(bool automatic) {
    if (!generals_) return;
    // Both flags are set before the request goes out, so they hold whenever the reply comes.
    // isRequesting_ silences onSecond, and automatic_ tells onFetched that the timer asked.
    isRequesting_ = true;
    automatic_ = automatic;
    generals_->sendGetHireGeneralInfo(Json{{"tuid", tuid}, {"gx", tugx}});
}

// The clip is made at the first reply, so the screen left stays in view until then.
void JiangLingJiuGuanMediator::build() {
    // onHide leaves built_ alone, so the clip is made and its buttons are wired once, however
    // often the screen is shown or a fetch is answered.
    if (built_) return;
    built_ = true;
    showClip({"JiuGuanMc", "jiuGuanMc"});
    showChild("mc_noGen", false);
    // Hidden until onSecond finds a protection time to show.
    showChild("txt_time_bht", false);
    wire();
    if (!ownTavern()) showChild("btn_sx", false);
    if (auto empty = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_noGen"))
        if (auto text = rt::need<rt::TextField>(*empty, "txt_info"))
            text->setText(ownTavern() ? Lang_::xsx : Lang_::wwj);
}

void JiangLingJiuGuanMediator::wire() {
    for (int32_t i = 0; i < ROWS; ++i) {
        auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(thisMc->getChildByName(row(i)));
        if (!holder) {
            // A missing row is reported and skipped, so the remaining rows still get their
            // buttons.
            rt::Assets::instance().reportMissing("JiuGuanMc", row(i));
            continue;
        }
        // The handler keeps the row number, not the general, so it stays right when the list
        // behind the rows changes.
        onPress(rt::need(*holder, "btn_zm"), [this, i] { tapHire(i); });
    }
    onPress("btn_sx", [this] { openRefresh(); });
    onPress("btn_fh", [this] { back(); });
    onPress("btnInfo", [this] { openRules(); });
}

void JiangLingJiuGuanMediator::show() {
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

// --- drawing -------------------------------------------------------------------------

int32_t JiangLingJiuGuanMediator::prosperity() const {
    // The value from the last reply wins, 0 included. The player's own prosperity is used when
    // that reply carried none.
    if (frd_) return *frd_;
    return user_ ? user_->frd : 0;
}

void JiangLingJiuGuanMediator::redraw() {
    if (!thisMc) return;
    const size_t count = generals_ ? generals_->worklessGenerals.size() : 0;
    showChild("mc_noGen", count == 0);
    // Emptied before drawProsperity, which writes the hint only when the stage has one; otherwise
    // an old hint would stay.
    setChildText("tip", "");
    drawProsperity();
    for (int32_t i = 0; i < ROWS; ++i)
        drawRow(i);
    // Widened before the subtraction, so a count above the limit shows as a negative number
    // instead of wrapping.
    const int64_t free = city_ ? static_cast<int64_t>(city_->kzwjsx) - city_->jlsl : 0;
    setChildText("txt_sl", std::to_string(free));
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingJiuGuanMediator::drawProsperity() {
    const int32_t f = prosperity();
    const Stage s = stageOf(f, tulv);
    auto bar = rt::need<rt::MovieClip>(*thisMc, "bar_mc");
    if (!bar) return;
    bar->gotoAndStop(s.frame);
    bar->setScaleX(s.fill);
    if (s.hint) setChildText("tip", *s.hint);
    // The numbers stand over the whole bar, not over its fill.
    if (digits_) digits_->removeFromParent();
    digits_ = std::make_shared<rt::Sprite>();
    digits_->setName("mc_frd");
    digits_->setMouseEnabled(false);
    digits_->setMouseChildren(false);
    double x = addDigits(*digits_, std::to_string(f), "bai_number", 0);
    x = addDigits(*digits_, "/", "cheng_number", x);
    x = addDigits(*digits_, std::to_string(s.top), "cheng_number", x);
    // The unscaled width is used, since the bar itself has just been scaled to its fill.
    // "850/1000" is 8 characters or 84.8 wide, so on a track of 300 it starts 107.6 from the bar's
    // left edge.
    const rt::Rect track = bar->box().empty() ? bar->localBounds() : bar->box();
    digits_->moveTo(bar->x() + (track.width - x) / 2, bar->y() + (track.height - DIGIT_HEIGHT) / 2);
    // Placed directly above the bar, and so beneath whatever already lay over it.
    thisMc->addChildAt(digits_, thisMc->getChildIndex(bar.get()) + 1);
}

void JiangLingJiuGuanMediator::drawRow(int32_t i) {
    auto holder = std::dynamic_pointer_cast<rt::MovieClip>(thisMc->getChildByName(row(i)));
    if (!holder) return;
    const size_t at = static_cast<size_t>(i);
    // Rows past the end of the list and rows with an empty entry are hidden, so a shorter list
    // leaves no old general on view.
    const bool shown =
        generals_ && at < generals_->worklessGenerals.size() && generals_->worklessGenerals[at];
    holder->setVisible(shown);
    if (!shown) return;
    const Json& g = *generals_->worklessGenerals[at];
    if (auto bg = rt::need<rt::MovieClip>(*holder, "mc_bg")) bg->gotoAndStop(1);
    if (auto portrait = rt::need<WujiangTouxiang>(*holder, "mc_tx")) portrait->setStyle(g);
    if (auto zy = rt::need<rt::MovieClip>(*holder, "mc_zy")) zy->gotoAndStop(rt::clampToInt(field(g, "zy")));
    // Pairs of text field and general's key. The last one shows hf, the fee that
    // checkFeeAndConfirm compares with the player's copper.
    const std::pair<const char*, const char*> texts[] = {
        {"txt_gj", "gj"}, {"txt_mj", "mj"}, {"txt_fy", "fy"}, {"txt_tl", "tl"}, {"txt_tq", "hf"}};
    for (const auto& [child, key] : texts)
        if (auto t = rt::need<rt::TextField>(*holder, child)) t->setText(asText(g, key));
}

// --- replies -------------------------------------------------------------------------

// A reply that carries the prosperity names the tavern's own, 0 included.
void JiangLingJiuGuanMediator::takeProsperity(const Json& reply) {
    if (carries(reply, "frd"))
        frd_ = rt::clampToInt(field(reply, "frd"));
    else
        frd_.reset();
}

void JiangLingJiuGuanMediator::onFetched(const Json& reply) {
    // Taken and cleared at once, so the mark holds for this reply alone.
    const bool automatic = automatic_;
    automatic_ = false;
    build();
    takeProsperity(reply);
    // A failed fetch still draws and shows the screen, since it may be the first one and the
    // player needs to see the alert. isRequesting_ stays set here, so the timer does not ask again
    // by itself; cancelling the alert leads to back().
    if (replyfields::status(reply) != 0) {
        redraw();
        show();
        stage::Alert alert{.tag = "tcjg"};
        alert.msg = asOptText(reply, "message");
        stage::showAlert(alert);
        return;
    }
    // The wait set below follows an automatic fetch that brought no next time. Without it,
    // nextUpdate would still be 0 at the next tick and a request would go out every second.
    isRequesting_ = false;
    // The server keeps giving no time: wait before asking again.
    retryLeft_ = automatic && generals_ && generals_->nextUpdate <= 0 ? RETRY_SECONDS : 0;
    redraw();
    show();
}

void JiangLingJiuGuanMediator::onRefreshed(const Json& reply) {
    isRequesting_ = false;
    if (replyfields::status(reply) != 0) return;
    // Taken before the fullness test below, which then judges by the new prosperity.
    takeProsperity(reply);
    retryLeft_ = 0;
    // The same numbers that sendQuickUpdateHireGeneral was given: 0 for notes, 1 for ingots, 2 for
    // a card. A card gets the plain message whatever the prosperity.
    const double type = asNumber(reply, "type");
    const bool full = prosperity() >= FULL_PROSPERITY;
    if (type == 0)
        stage::toast(full ? Lang_::sxcg : Lang_::fdjy);
    else if (type == 1)
        stage::toast(full ? Lang_::sxcg : Lang_::fdjw);
    else if (type == 2)
        stage::toast(Lang_::sxcg);
    redraw();
}

void JiangLingJiuGuanMediator::onHired(const Json& reply) {
    isRequesting_ = false;
    if (replyfields::status(reply) != 0) {
        // The models stayed as they were: the server's words, and the same list.
        if (auto message = asOptText(reply, "message")) notice(*message);
        redraw();
        return;
    }
    retryLeft_ = 0;
    redraw();
    // Looked up in the generals model by the reply's id, so the hired general has to be in the
    // model by now; if it is not, neither effect nor message follows.
    auto hired = generals_ ? generals_->getGenById(field(reply, "id")) : nullptr;
    if (!hired) return;
    // Colours above 2 get the effect, 1 and 2 a short message, and any other value nothing.
    const double color = asNumber(*hired, "color");
    if (color > 2)
        showEffect(hired);
    else if (color == 1 || color == 2)
        stage::toast(Lang_::zmcg);
}

void JiangLingJiuGuanMediator::showEffect(const JiangLingProxy::General& general) {
    // An effect still running from an earlier hire is removed first, so that two never overlap.
    if (effect_) {
        effect_->stop();
        effect_->setVisible(false);
        effect_->removeFromParent();
    }
    effect_ = rt::Assets::instance().createAs<ZhaoJiangEffect>("ZhaoJiangEffect");
    if (!effect_) {
        rt::Assets::instance().reportMissing("assets", "ZhaoJiangEffect");
        return;
    }
    effect_->setName("zhaoJiangEffect");
    effect_->moveTo((GameProxy::gameWidth - effect_->width()) / 2, 150);
    effect_->start(asText(*general, "tx"), rt::clampToInt(field(*general, "star")),
                   rt::clampToInt(field(*general, "color")), asText(*general, "xm"), true);
    // Added last, which puts the effect above the rest of the screen.
    thisMc->addChild(effect_);
}

// --- countdowns ----------------------------------------------------------------------

void JiangLingJiuGuanMediator::onSecond(double seconds) {
    // While a fetch is out the countdowns stand still, as its reply is expected to bring new
    // times.
    if (isRequesting_ || !generals_) return;
    const int32_t n = rt::clampToInt(seconds);
    // Both countdowns stop at the type's lower limit instead of wrapping to a large positive time.
    generals_->nextUpdate = rt::subSat(generals_->nextUpdate, n);
    generals_->bhsj = rt::subSat(generals_->bhsj, n);
    // A time of exactly 0 is still displayed, though checkOtherHire refuses a hire only above 0.
    if (generals_->bhsj >= 0 && !generals_->worklessGenerals.empty()) {
        showChild("txt_time_bht", true);
        setChildText("txt_time_bh", TimeFormater::SecondsToSFormate(generals_->bhsj));
    } else {
        setChildText("txt_time_bh", "");
        showChild("txt_time_bht", false);
    }
    if (generals_->nextUpdate > 0) {
        setChildText("txt_time_sx", TimeFormater::SecondsToSFormate(generals_->nextUpdate));
        return;
    }
    // The list is due, but an automatic fetch has just brought no new time. The clock shows zero
    // while the wait runs, and the tick that ends it goes on to the fetch: with 2 left and one
    // second per tick, the second tick fetches.
    if (retryLeft_ > 0) {
        retryLeft_ = rt::subSat(retryLeft_, n);
        setChildText("txt_time_sx", TimeFormater::SecondsToSFormate(0));
        if (retryLeft_ > 0) return;
    }
    fetch(true);
}

// --- taps ------------------------------------------------------------------------------

void JiangLingJiuGuanMediator::tapHire(int32_t i) {
    if (!generals_ || static_cast<size_t>(i) >= generals_->worklessGenerals.size()) return;
    // The general itself is kept, not its row, so the questions that follow still concern the one
    // tapped even if the list changes meanwhile.
    curGen_ = generals_->worklessGenerals[static_cast<size_t>(i)];
    if (!curGen_) return;
    if (ownTavern())
        checkOwnHire();
    else
        checkOtherHire();
}

void JiangLingJiuGuanMediator::openRefresh() {
    // A second tap while the pop-up is registered does nothing. A name the registry cannot make is
    // passed over as well.
    if (facade().hasMediator(REFRESH_POPUP)) return;
    if (auto popUp = ScreenRegistry::makePopUp(REFRESH_POPUP, {PopUpMediator::popUpLayer(), Json()}))
        facade().registerMediator(popUp);
}

void JiangLingJiuGuanMediator::openRules() {
    if (facade().hasMediator(RULES_POPUP)) return;
    if (auto popUp = ScreenRegistry::makePopUp(RULES_POPUP, {PopUpMediator::popUpLayer(), Json()}))
        facade().registerMediator(popUp);
}

void JiangLingJiuGuanMediator::back() {
    stage::switchTo("", stage::ShowLevel::Back);
}

// --- hire checks -----------------------------------------------------------------------

uint32_t JiangLingJiuGuanMediator::playerLevel() const {
    // Without the player model the level is 0, so the level checks refuse.
    return user_ ? user_->level : 0;
}

bool JiangLingJiuGuanMediator::freePlace() const {
    return city_ && city_->jlsl < city_->kzwjsx;
}

void JiangLingJiuGuanMediator::checkOwnHire() {
    if (freePlace())
        checkFeeAndConfirm();
    else
        refusePlace();
}

void JiangLingJiuGuanMediator::checkOtherHire() {
    // The first failed check gives the message: the player's level, the tavern owner's level, a
    // free place, the protection time, then the fee. The last is shared with hiring at home.
    if (playerLevel() < static_cast<uint32_t>(OWN_LEVEL_MIN)) return notice(Lang_::zmdjxz);
    if (tulv < OWN_LEVEL_MIN) return notice(Lang_::zmjlxz);
    if (!freePlace()) return refusePlace();
    if (generals_->bhsj > 0) return notice(Lang_::bhxz);
    checkFeeAndConfirm();
}

void JiangLingJiuGuanMediator::checkFeeAndConfirm() {
    const double copper = user_ ? user_->tq : 0;
    // A fee equal to the player's copper passes. curGen_ must be set, which tapHire sees to before
    // it starts the checks.
    if (asNumber(*curGen_, "hf") > copper) return notice(Lang_::tqbg);
    question(sprintf(Lang_::qdzm, troopName(*curGen_), asText(*curGen_, "xm")), "zmjl");
}

void JiangLingJiuGuanMediator::refusePlace() {
    double platform = 0;
    // The size is tested before entry 5 is read; without it the level stays 0. The first message
    // is for a level that can still rise: 7 with a highest of 10 gives sjzm, 10 gives zmxz.
    if (city_ && city_->binfo.is_array() && city_->binfo.size() > 5)
        platform = asNumber(city_->binfo[5], "jzdj");
    const double highest = game_ ? game_->djtdjsx : 0;
    notice(platform < highest ? Lang_::sjzm : Lang_::zmxz);
}

void JiangLingJiuGuanMediator::onAlertOk(const Json& tag, const std::string& type) {
    // A hire answers zmjl first and, where a tax is asked, toujl after it. For the two refresh
    // tags the notification's type carries the choice: the kind of payment for sxjl, a number sent
    // along with the request for sywjk.
    if (stage::tagIs(tag, "zmjl")) {
        confirmedOnce();
    } else if (stage::tagIs(tag, "toujl")) {
        hire();
    } else if (stage::tagIs(tag, "sxjl") && ownTavern()) {
        refreshBy(type);
    } else if (stage::tagIs(tag, "sywjk") && ownTavern() && generals_) {
        generals_->sendQuickUpdateHireGeneral(2, rt::toInt(Json(type)));
    }
}

void JiangLingJiuGuanMediator::confirmedOnce() {
    if (!curGen_) return;
    // No tax is asked at home. Elsewhere colours 3, 4 and 5 need a second question, 4 and 5 also a
    // level of 20 and 40, and other colours are hired at once.
    if (ownTavern()) return hire();
    const int color = rt::clampToInt(field(*curGen_, "color"));
    if (color == 3) return askTax(color);
    if (color == 4) {
        if (playerLevel() < PURPLE_LEVEL) return notice(sprintf(Lang_::zmdj, colourName(color)));
        return askTax(color);
    }
    if (color == 5) {
        if (playerLevel() < ORANGE_LEVEL) return notice(sprintf(Lang_::zmdj2, colourName(color)));
        return askTax(color);
    }
    hire();
}

void JiangLingJiuGuanMediator::askTax(int color) {
    // Agreeing comes back under toujl and goes straight to hire(), so every check must have been
    // made before this question.
    question(sprintf(Lang_::zmjs, colourName(color), taxOf(taxes_, color)), "toujl");
}

// The tax is the server's to check against the player's silver notes.
void JiangLingJiuGuanMediator::hire() {
    if (!curGen_ || !generals_) return;
    // The tuid tells the server whose tavern the general is hired from.
    generals_->sendRecruitGeneral(Json{{"gid", field(*curGen_, "gid")}, {"tuid", tuid}});
}

// --- refresh -----------------------------------------------------------------------------

void JiangLingJiuGuanMediator::refreshBy(const std::string& kind) {
    if (!generals_) return;
    // Notes and ingots are checked here before the request is sent. A shortage, or a missing
    // player model, sends a notification with the amount needed instead.
    if (kind == "0") {
        if (!user_ || user_->yl < REFRESH_NOTES)
            return sendNotification(GameFacade::YP_BZ, Json(REFRESH_NOTES));
        return generals_->sendQuickUpdateHireGeneral(0);
    }
    if (kind == "1") {
        if (!user_ || user_->yb < REFRESH_INGOTS)
            return sendNotification(GameFacade::YB_BZ, Json(REFRESH_INGOTS));
        return generals_->sendQuickUpdateHireGeneral(1);
    }
    // Any other kind means a card. No refresh is sent from here: the pop-up opens, and the request
    // of type 2 goes out from onAlertOk under the tag sywjk.
    auto bag = facade().retrieve<BackageProxy>();
    if (!bag || bag->getWJKList().empty()) return notice(Lang_::mwjk);
    facade().registerMediator(std::make_shared<UseToolMediator>(UseToolMediator::GENERAL_CARDS));
}
