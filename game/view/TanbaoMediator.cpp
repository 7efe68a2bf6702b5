/*
 * Runs the treasure hunt screen from the level in user_->gk and the counts tbycs and kgcs, which
 * the server's replies update. drawBoard puts the whole board back to its resting state. A dig
 * then passes through dig, gathered and returned, each started by the end of the animation before
 * it, until tapCard asks the server. The reply goes through onDug to showResult, which moves gk,
 * and dismissResult draws the board for the new level. A card's STATUS_OFF marks it as face down
 * between these steps.
 */
#include "view/TanbaoMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/TanbaoMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "rt/Tween.h"
#include "ui/roll/SBoxItem.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/StoreMediator.h"

using namespace replyfields;
using L = TanbaoMediatorLang;

namespace {

constexpr double kGatherX = 129;
// The three phases run one after another, so a card can be tapped 800 + 1200 + 700 = 2700 ms after
// the dig button.
constexpr double kGatherMs = 800;
constexpr double kShuffleMs = 1200;
constexpr double kReturnMs = 700;
// The dig button alone, or beside the cash-out button.
constexpr double kDigAloneX = 109.5;
constexpr double kCashOutX = 29.5;
constexpr double kDigBesideX = 188.5;
constexpr double kBagFull = 1001;

const char* const kDigitClass = "bai_number";

// Amounts in digit images, right-aligned at (x, y), 10 apart.
void putDigits(rt::DisplayObjectContainer& holder, int amount, double x, double y) {
    TimeFormater::addNumberByMc(Json(amount), kDigitClass, holder, {.x = x, .y = y, .width = 10}, 2);
}

} // namespace

TanbaoMediator::TanbaoMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> TanbaoMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_TANBAO_XINXI, ReceiveServerEvent::RECEIVE_TANBAO,
            ReceiveServerEvent::RECEIVE_JIANHAOJS, GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL};
}

// ALERT_OK counts only with the tag "qscgm", which refusedBefore puts on its question about
// missing hoes; the OK of another alert must not open the shop.
void TanbaoMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::RECEIVE_TANBAO_XINXI)
        drawBoard();
    else if (name == ReceiveServerEvent::RECEIVE_TANBAO)
        onDug(n.json());
    else if (name == ReceiveServerEvent::RECEIVE_JIANHAOJS)
        onCashedOut(n.json());
    else if (name == GameFacade::ALERT_OK && stage::tagIs(n.json(), "qscgm"))
        toShop();
}

void TanbaoMediator::onShow() {
    user_ = ModelTable::ensure<UserInfoProxy>();
    city_ = facade().retrieve<CityInfoProxy>();
    bag_ = facade().retrieve<BackageProxy>();
    // With inTanbao set, the proxies' data is drawn at once; otherwise tbxx() is called and the
    // board is drawn when RECEIVE_TANBAO_XINXI arrives.
    if (city_ && city_->inTanbao)
        drawBoard();
    else if (city_)
        city_->tbxx();
}

// The tween and timeout callbacks capture this and go on to move cards, so neither may outlive the
// screen's showing.
void TanbaoMediator::onHide() {
    for (int n = 1; n <= 2; ++n)
        if (auto c = card(n)) rt::Tween::killTweensOf(c.get());
    shuffle_.reset();
}

// Cards count from 1, while home_ counts from 0, hence home_[n - 1] throughout. Null before the
// clip is built, so callers test the result.
std::shared_ptr<SBoxItem> TanbaoMediator::card(int n) const {
    return thisMc ? rt::need<SBoxItem>(*thisMc, "pai" + std::to_string(n)) : nullptr;
}

// The clamp keeps gk within 1 to LEVELS, which drawBoard relies on when it indexes the amounts
// with gk - 1 and gk. Without a user the level is 1.
int TanbaoMediator::level() const {
    return std::clamp(user_ ? user_->gk : 1, 1, LEVELS);
}

// Full once its used cells reach its capacity.
bool TanbaoMediator::bagFull() const {
    return bag_ && bag_->yygs() >= bag_->gs;
}

// ---- the board ----

void TanbaoMediator::buildBoard() {
    showClip({"TanbaoUI", "TanbaoUI"});
    ready();
    onTap("tanbaoBtn", [this] { dig(); });
    onPress("backBtn", [this] { leave(); });
    onTap("jhjsBtn", [this] { cashOut(); });
    onPress("gmBtn", [this] {
        // Clearing the flag makes the next onShow go through tbxx() instead of drawing from the
        // data already held.
        if (city_) city_->inTanbao = false;
        stage::switchTo(StoreMediator::NAME, stage::ShowLevel::Push);
    });
    // The home places are read once, from the fresh layout, before a tween has moved a card.
    // drawCard and the return from the shuffle both depend on them.
    for (int n = 1; n <= 2; ++n) {
        auto c = card(n);
        if (!c) continue;
        home_[n - 1] = {c->x(), c->y()};
        onTap(c, [this, n] { tapCard(n); });
    }
}

// Builds the clip on first use, then resets everything an interrupted or finished dig may have
// changed: card faces, places, buttons and tip.
void TanbaoMediator::drawBoard() {
    if (!thisMc) buildBoard();
    if (!thisMc || !user_) return;
    if (auto shuffle = thisMc->child<rt::MovieClip>("donghuaMc")) {
        shuffle->gotoAndStop(1);
        shuffle->setVisible(false);
    }
    // All the optional parts are hidden first, so the branches below only need to show what
    // applies now.
    for (const char* hidden : {"ptMc", "qsMc", "gmBtn", "tanbaoBtn", "jhjsBtn", "tip1"})
        showChild(hidden, false);
    const int gk = level();
    auto digBtn = thisMc->getChildByName("tanbaoBtn");
    auto cashBtn = thisMc->getChildByName("jhjsBtn");
    if (digBtn) digBtn->setVisible(true);
    // Level 1 has nothing to cash out, so the dig button stands alone there.
    if (gk <= 1) {
        if (digBtn) digBtn->setX(kDigAloneX);
    } else {
        if (cashBtn) {
            cashBtn->setX(kCashOutX);
            cashBtn->setVisible(true);
        }
        if (digBtn) digBtn->setX(kDigBesideX);
    }
    // The same test on tbycs sets the price in refusedBefore: 1 hoe while it is above 0, otherwise
    // 2.
    if (user_->tbycs <= 0) {
        showChild("ptMc", true);
    } else {
        showChild("qsMc", true);
        if (auto counts = thisMc->child<rt::MovieClip>("qsMc"))
            if (auto text = counts->child<rt::TextField>("csTxt"))
                text->setText("(" + std::to_string(user_->tbycs) + "/5)");
    }
    if (user_->kgcs <= 0) showChild("gmBtn", true);
    setChildText("gczsTxt", std::to_string(user_->kgcs));
    for (int k = 1; k <= LEVELS; ++k)
        if (auto marker = thisMc->child<rt::MovieClip>("gun" + std::to_string(k))) marker->gotoAndStop(k == gk ? 2 : 1);

    // The table needs LEVELS + 1 entries. At level 3, card 1 shows amounts[2] and nextTxt
    // amounts[3]; at level 5, card 1 shows amounts[4], card 2 amounts[5], and nextTxt goes back to
    // amounts[0].
    const auto& amounts = CityInfoProxy::tbjgsArr;
    const auto at = [](int k) { return static_cast<size_t>(k); };
    drawCard(1, amounts[at(gk - 1)], true);
    if (auto first = card(1)) first->setIcon("Ico000", 0);
    const bool last = gk == LEVELS;
    setChildText("nextTxt", std::to_string(last ? amounts[0] : amounts[at(gk)]));
    drawCard(2, last ? amounts[at(LEVELS)] : 0, last);
    if (auto second = card(2)) second->setIcon("icon_bx_tb", 0);
    sendNotification(GameFacade::RENDER_OK);
}

void TanbaoMediator::drawCard(int n, int amount, bool digits) const {
    auto found = card(n);
    if (!found) return;
    SBoxItem& c = *found;
    c.setStatus(SBoxItem::STATUS_ON);
    c.setText(std::to_string(amount));
    // Undoes the disabling done by dig and showResult; without it the cards would stay dead after
    // the first round.
    c.setMouseEnabled(true);
    c.moveTo(home_[n - 1].x, home_[n - 1].y);
    if (auto num = c.child<rt::DisplayObjectContainer>("num")) {
        // The board is redrawn many times on the same clip, so old digit images must go or the new
        // ones would pile up on them. Without digits the holder stays empty, as on card 2 below
        // the last level.
        num->removeChildren();
        if (digits) putDigits(*num, amount, 42, 30);
    }
    if (auto name = c.getChildByName("_txt")) name->setVisible(false);
}

// ---- digging ----

// The client's checks before a dig: room in the bag, and hoes for its cost.
bool TanbaoMediator::refusedBefore(const std::string& bagFullText) {
    // The bag is checked first, so a player short of both room and hoes sees only the bag alert.
    // Callers must have checked user_ before, as the cost is read from it.
    if (bagFull()) {
        stage::showAlert({.msg = bagFullText});
        return true;
    }
    // With one hoe left, a tbycs of 3 lets the dig through, while a tbycs of 0 asks for 2 and is
    // refused.
    const int cost = user_->tbycs > 0 ? 1 : 2;
    if (user_->kgcs < cost) {
        stage::showAlert({.msg = L::lang4, .kind = stage::AlertKind::Question, .tag = "qscgm"});
        return true;
    }
    return false;
}

void TanbaoMediator::dig() {
    if (!user_ || refusedBefore(L::lang1)) return;
    // Both buttons go away so that no second dig or cash-out can start during the animation;
    // drawBoard brings them back.
    showChild("tanbaoBtn", false);
    showChild("jhjsBtn", false);
    showChild("tip1", true);
    const double gatherY = home_[0].y;
    // Counts the tweens still running: each completion takes one off, and the last one starts the
    // next phase.
    moving_ = 0;
    for (int n = 1; n <= 2; ++n) {
        auto c = card(n);
        if (!c) continue;
        c->setStatus(SBoxItem::STATUS_OFF);
        c->setMouseEnabled(false);
        ++moving_;
        rt::Tween::to(c, {.to = {{rt::Prop::X, kGatherX}, {rt::Prop::Y, gatherY}},
                          .durationMs = kGatherMs,
                          .onComplete = [this] {
                              if (--moving_ == 0) gathered();
                          }});
    }
    // With no card to move, no completion would ever come, so the next phase is started directly.
    if (moving_ == 0) gathered();
}

void TanbaoMediator::gathered() {
    auto shuffle = thisMc ? thisMc->child<rt::MovieClip>("donghuaMc") : nullptr;
    if (shuffle) {
        shuffle->setVisible(true);
        shuffle->gotoAndPlay(1);
    }
    shuffle_ = rt::Loop::instance().setTimeout(
        [this, shuffle] {
            if (shuffle) {
                shuffle->setVisible(false);
                shuffle->gotoAndStop(1);
            }
            moving_ = 0;
            for (int n = 1; n <= 2; ++n) {
                auto c = card(n);
                // A card that drawBoard has turned face up during the shuffle is already at home
                // and is left alone.
                if (!c || c->getStatus() != SBoxItem::STATUS_OFF) continue;
                ++moving_;
                const rt::Point home = home_[n - 1];
                rt::Tween::to(c, {.to = {{rt::Prop::X, home.x}, {rt::Prop::Y, home.y}},
                                  .durationMs = kReturnMs,
                                  .onComplete = [this] {
                                      if (--moving_ == 0) returned();
                                  }});
            }
            if (moving_ == 0) returned();
        },
        kShuffleMs);
}

// Only now do the cards take taps again; dig disabled them so that none could be picked while
// moving.
void TanbaoMediator::returned() {
    showChild("tip1", true);
    for (int n = 1; n <= 2; ++n)
        if (auto c = card(n)) {
            c->index = n;
            c->setMouseEnabled(true);
        }
}

// The tap handler stays attached for good, so the status test is what makes taps on face-up cards
// do nothing. The number n only finds the card: tb() does not receive it, and the reply's "jg"
// decides which card was found.
void TanbaoMediator::tapCard(int n) {
    auto c = card(n);
    if (!c || c->getStatus() != SBoxItem::STATUS_OFF || !user_ || !city_) return;
    if (refusedBefore(L::lang1)) return;
    city_->tb();
}

void TanbaoMediator::onDug(const Json& reply) {
    if (!user_) return;
    // The counts are taken over before the status is looked at, so a refused dig updates them too.
    // A field the reply lacks keeps its old value.
    if (carries(reply, "cs")) user_->tbycs = asInt(reply, "cs");
    if (carries(reply, "kgcs")) user_->kgcs = asInt(reply, "kgcs");
    const double code = replyfields::status(reply);
    if (code == 0) {
        showResult(asInt(reply, "jg"));
        return;
    }
    // A refused dig draws the board again, so no face-down card is left to dig.
    if (code == kBagFull)
        stage::showAlert({.msg = L::lang1});
    else
        stage::showRefusal(reply);
    drawBoard();
}

// ---- results ----

void TanbaoMediator::showResult(int found) {
    if (!thisMc) return;
    // Taken before gk changes below, since the clip, the frame and the buttons all belong to the
    // level just played.
    const int gk = level();
    const bool last = gk == LEVELS;
    const std::string clip = !last && found == 2 ? "TanbaoJieguoUI2" : "TanbaoJieguoUI";
    if (result_) dropPart(result_);
    result_ = addPart({clip, clip});
    // The cards are still face down under the result, and a tap would otherwise dig again;
    // drawCard enables them once the result is dismissed.
    for (int n = 1; n <= 2; ++n)
        if (auto c = card(n)) c->setMouseEnabled(false);
    auto foundCard = card(found == 2 ? 2 : 1);
    if (auto pai = result_->child<rt::MovieClip>("pai")) {
        const int amount = rt::clampToInt(rt::toNumber(std::string_view(foundCard ? foundCard->itemName() : std::string())));
        putDigits(*pai, amount, 40, 28);
        if (auto frame = pai->child<rt::DisplayObjectContainer>("frame"))
            if (auto holder = frame->child<rt::DisplayObjectContainer>("_container"))
                putCardIcon(*holder, catalogueClip("Ico000"));
    }
    auto ok = result_->getChildByName("okBtn");
    auto next = result_->getChildByName("xiaguanBtn");
    // Both buttons are hidden and wired alike, then the branch below shows the one that fits.
    for (const auto& button : {ok, next})
        if (button) {
            button->setVisible(false);
            onTap(button, [this] { dismissResult(); });
        }
    auto info = result_->child<rt::MovieClip>("infoMc");
    // At level 2, finding card 2 sets gk to 3 and shows xiaguanBtn; finding card 1 sets it back to
    // 1 and shows okBtn. At level 5 either card sets it to 1 and shows xiaguanBtn, with infoMc on
    // frame 2.
    if (!last && found == 2) {
        user_->gk = gk + 1;
        if (next) next->setVisible(true);
    } else {
        if (info) info->gotoAndStop(last ? 2 : 1);
        user_->gk = 1;
        if (last && next) next->setVisible(true);
        if (!last && ok) ok->setVisible(true);
    }
    sendNotification(GameFacade::RENDER_OK);
}

// gk was already moved by showResult, so this drawBoard shows the level to play next.
void TanbaoMediator::dismissResult() {
    if (result_) dropPart(result_);
    result_ = nullptr;
    drawBoard();
}

// ---- cashing out, buying and leaving ----

void TanbaoMediator::cashOut() {
    if (result_) dropPart(result_);
    result_ = nullptr;
    if (bagFull()) {
        stage::showAlert({.msg = L::lang3});
        return;
    }
    if (city_) city_->jhjs();
}

void TanbaoMediator::onCashedOut(const Json& reply) {
    const double code = replyfields::status(reply);
    if (code == 0) {
        stage::toast(sprintf(L::lang2, asText(reply, "hd")));
        // Set before the redraw below, so the board comes back at level 1 without the cash-out
        // button.
        if (user_) user_->gk = 1;
    } else if (code == kBagFull) {
        stage::showAlert({.msg = L::lang3});
    }
    drawBoard();
}

void TanbaoMediator::toShop() {
    if (city_) city_->inTanbao = false;
    stage::switchTo(StoreMediator::NAME, stage::ShowLevel::Push);
}

void TanbaoMediator::leave() {
    if (city_) city_->inTanbao = false;
    stage::switchTo("", stage::ShowLevel::Back);
}
