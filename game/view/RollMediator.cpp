/*
 * Runs one lottery draw as a chain of steps, set off by server replies, taps and the ends of
 * animations. Showing the screen asks for the draw's data; the reply fills costs_ and prizes_ and
 * lays the board, and the toggles then edit selects_, from which the prices are worked out. draw()
 * turns the kept cards face down and leads through gathered() to returned(), which makes them
 * tappable; tapCard() sends the discards and onResult() deals out the prizes. The later steps tell
 * kept cards from discarded ones by the status on the card. Card numbers start at 1, the arrays
 * behind them at 0.
 */
#include "view/RollMediator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/RollMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "rt/Tween.h"
#include "ui/roll/SBoxItem.h"
#include "ui/roll/SelectBtn.h"
#include "utils/ReplyFields.h"
#include "view/ChouJiangResultMediator.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = RollMediatorLang;

namespace {

// Where the face-down cards gather, and how long the moves and the cloud take.
constexpr double kGatherX = 127.1;
constexpr double kGatherY = 181.45;
constexpr double kGatherMs = 800;
constexpr double kCloudMs = 1200;
constexpr double kReturnMs = 700;

// The price panel's frames.
constexpr int kSilverFrame = 2;
constexpr int kGoldFrame = 3;

// A price as a whole number of 0 and up, held at the 32-bit end.
uint32_t priceOf(const std::string& text) {
    const double v = rt::toNumber(std::string_view(text));
    // Written as a negated comparison so that NaN, which fails v > 0, gives 0 as well; casting NaN
    // to an integer would be undefined.
    if (!(v > 0)) return 0;
    // Tested before the cast, since converting a double beyond the 32-bit range is undefined.
    // Below it the fraction is dropped: 12.9 gives 12.
    if (v >= std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(std::floor(v));
}

// Clamps a 64-bit sum, so that an oversized total reads as the largest price instead of wrapping
// round to a small one.
uint32_t held(uint64_t v) {
    return static_cast<uint32_t>(std::min<uint64_t>(v, std::numeric_limits<uint32_t>::max()));
}

// The closing of these alerts leaves the lottery as it is.
bool keepsTheLottery(const Json& tag) {
    for (const char* keep : {"qipai", "ypbz", "chongYuanBao", "zwkf", "bxsb", "again"})
        if (stage::tagIs(tag, keep)) return true;
    return false;
}

std::string underlined(uint32_t amount) {
    return "<u>" + std::to_string(amount) + "</u>";
}

} // namespace

RollMediator::RollMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> RollMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::CHOUJIANG_INFO, ReceiveServerEvent::CHOU_JIANG, ReceiveServerEvent::LATE_CHOUJIANG,
            GameFacade::ALERT_CANCEL};
}

void RollMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::CHOUJIANG_INFO)
        onInfo(n.json());
    else if (name == ReceiveServerEvent::CHOU_JIANG)
        onResult(n.json());
    else if (name == ReceiveServerEvent::LATE_CHOUJIANG)
        goBack();
    else if (name == GameFacade::ALERT_CANCEL)
        onAlertClosed(n.json());
}

// With costs {100, 5, 10, 20, 40}, three discards give silver 100, gold 5 + 10 = 15 and next 20.
// No discards give 0, 0 and next 100; five give silver 100, gold 75 and no next.
RollMediator::Prices RollMediator::pricesFor(const std::vector<uint32_t>& costs, size_t discards) {
    // A price missing from a short list counts as 0, which also keeps the index inside the vector.
    auto cost = [&costs](size_t i) -> uint32_t { return i < costs.size() ? costs[i] : 0; };
    Prices p;
    if (discards >= 1) p.silver = cost(0);
    uint64_t gold = 0;
    for (size_t i = 1; i < discards && i < MAX_DISCARDS; ++i)
        gold += cost(i);
    p.gold = held(gold);
    if (discards < MAX_DISCARDS) p.next = cost(discards);
    return p;
}

void RollMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    bag_ = facade().retrieve<BackageProxy>();
    // Nothing is laid out yet: the board waits for CHOUJIANG_INFO, which handleNotification()
    // passes to onInfo().
    if (user_) user_->getCJInfo(Json(rollId));
}

// The tweens' completions and the cloud's timer call back into this object, so both are stopped
// when the screen goes.
void RollMediator::onHide() {
    for (int n = 1; n <= CARDS; ++n)
        if (auto c = card(n)) rt::Tween::killTweensOf(c.get());
    cloud_.reset();
    // onResult() left the prize here for the result window; it does not outlast this screen.
    if (user_) user_->cjjg = nullptr;
}

// Null while there is no clip, so callers test the result; the same holds for toggle().
std::shared_ptr<SBoxItem> RollMediator::card(int n) const {
    return thisMc ? rt::need<SBoxItem>(*thisMc, "box" + std::to_string(n)) : nullptr;
}

std::shared_ptr<SelectBtn> RollMediator::toggle(int n) const {
    return thisMc ? thisMc->child<SelectBtn>("qp" + std::to_string(n)) : nullptr;
}

void RollMediator::goBack() {
    stage::switchTo("", stage::ShowLevel::Back);
}

// ---- the board ----

void RollMediator::onInfo(const Json& reply) {
    // A status other than 0 means no board: the clip is shown and made ready, then the screen goes
    // straight back.
    if (replyfields::status(reply) != 0) {
        showClip({"RollUI", "RollUI"});
        ready();
        goBack();
        return;
    }
    costs_.clear();
    // The position in the comma-separated list is the order of discarding, not a card number: the
    // first price is for the first discard, whichever card that is.
    for (const std::string& price : split(asText(reply, "qpjhl"), ','))
        costs_.push_back(priceOf(price));
    buildBoard(asList(reply, "jpxx"));
}

// costs_ must be filled before this runs, as its last step draws the prices.
void RollMediator::buildBoard(const Json& prizes) {
    showClip({"RollUI", "RollUI"});
    ready();
    sendNotification(GameFacade::RENDER_OK);
    showChild("tipMc", false);
    // Anything but an array becomes an empty one, so the size checks and indexing further on hold.
    prizes_ = prizes.is_array() ? prizes : Json::array();
    selects_.clear();
    for (int n = 1; n <= CARDS; ++n) {
        auto box = card(n);
        if (!box) continue;
        box->index = n;
        // Card n shows prizes_[n - 1]. With only four prizes, cards 5 and 6 get a null prize
        // instead of a read past the end.
        const Json& prize = static_cast<size_t>(n) <= prizes_.size() ? prizes_[n - 1] : Json();
        showPrize(*box, prize, true);
        box->setStatus(SBoxItem::STATUS_ON);
        // The press handler is attached below, but the card takes no taps until returned() enables
        // it.
        box->setMouseEnabled(false);
        // The resting place is noted before any tween moves the card; gathered() sends the card
        // back to it.
        home_[n - 1] = {box->x(), box->y()};
        onPress(box, [this, n] { tapCard(n); }, false);
        if (auto t = toggle(n)) onTap(t, [this, n] { onToggle(n); });
    }
    // The cloud is taken out of the clip but kept in yun_, because once removed it can no longer
    // be looked up by name when gathered() needs it.
    yun_ = thisMc->child<rt::MovieClip>("yunMc");
    if (yun_) {
        yun_->stop();
        yun_->removeFromParent();
    }
    onPress("rollBtn", [this] { draw(); }, false);
    // The tap only calls lateCJ(); the screen itself goes back when LATE_CHOUJIANG arrives.
    onPress("backBtn", [this] {
        if (user_) user_->lateCJ();
    });
    onPress("okBtn", [this] { onOk(); });
    showChild("okBtn", false);
    drawPrices();
}

void RollMediator::showPrize(SBoxItem& box, const Json& prize, bool withInfo) const {
    // Without withInfo the box keeps its earlier info. That does no harm for the other cards at
    // the end, since onOk() reads only the tapped card's info.
    if (withInfo) box.info = asText(prize, "sm");
    box.setText(asText(prize, "mc"));
    box.setIcon(asText(prize, "iid"), asInt(prize, "xyd"));
}

// ---- discards and prices ----

void RollMediator::onToggle(int n) {
    auto t = toggle(n);
    auto box = card(n);
    if (!t || !box) return;
    // The state read here is the one after the tap: selected means the card has just been
    // discarded.
    if (t->isSelected()) {
        // A sixth discard is undone on the toggle before selects_ or the card changes, so at least
        // one card is left to draw. The alert's tag is one that keepsTheLottery() knows, so
        // closing it does not leave the screen.
        if (selects_.size() >= MAX_DISCARDS) {
            t->setSelected(false);
            stage::showAlert({.msg = L::lang1, .tag = "qipai"});
            return;
        }
        box->setStatus(SBoxItem::STATUS_CANCEL);
        selects_.push_back(n);
    } else {
        box->setStatus(SBoxItem::STATUS_ON);
        std::erase(selects_, n);
    }
    drawPrices();
    sendNotification(GameFacade::RENDER_OK);
}

void RollMediator::drawPrices() {
    auto panel = thisMc ? thisMc->child<rt::MovieClip>("costMc") : nullptr;
    if (!panel) return;
    // Shows the amount on the given frame, or hides the whole price when there is none.
    auto price = [&panel](const char* name, std::optional<uint32_t> amount, int frame) {
        auto mc = panel->child<rt::MovieClip>(name);
        if (!mc) return;
        mc->setVisible(amount.has_value());
        if (!amount) return;
        mc->gotoAndStop(frame);
        if (auto text = mc->child<rt::TextField>("huafei_txt")) text->setHtmlText(underlined(*amount));
    };
    const Prices p = pricesFor(costs_, selects_.size());
    // Totals of 0 are hidden, whereas the next price shows even at 0 and disappears only when no
    // further discard is allowed.
    price("yp_mc", p.silver > 0 ? std::optional<uint32_t>(p.silver) : std::nullopt, kSilverFrame);
    price("yb_mc", p.gold > 0 ? std::optional<uint32_t>(p.gold) : std::nullopt, kGoldFrame);
    if (auto plus = panel->getChildByName("add_txt")) plus->setVisible(p.gold > 0);
    if (auto label = panel->getChildByName("xchf")) label->setVisible(p.next.has_value());
    // Only the first discard is paid in silver, so once one card is selected the next price is in
    // gold.
    price("next_mc", p.next, selects_.empty() ? kSilverFrame : kGoldFrame);
}

// ---- the draw ----

void RollMediator::draw() {
    if (!bag_ || !user_) return;
    if (bag_->gs - bag_->yygs() <= 0) {
        stage::showAlert({.msg = L::lang2});
        return;
    }
    // All the checks come before anything is hidden or moved, so a refused draw leaves the cards
    // and the discards as they were.
    const Prices p = pricesFor(costs_, selects_.size());
    if (user_->yl < p.silver) {
        sendNotification(GameFacade::YP_BZ, Json(p.silver));
        return;
    }
    if (user_->yb < p.gold) {
        sendNotification(GameFacade::YB_BZ, Json(p.gold));
        return;
    }
    showChild("rollBtn", false);
    showChild("backBtn", false);
    // Counts the cards under way; the completion that brings it to 0 starts the next stage, so
    // gathered() waits for the last card.
    moving_ = 0;
    for (int n = 1; n <= CARDS; ++n) {
        auto box = card(n);
        if (!box) continue;
        if (box->getStatus() == SBoxItem::STATUS_CANCEL) {
            box->setVisible(false);
        } else if (box->getStatus() == SBoxItem::STATUS_ON) {
            // STATUS_OFF marks the card as kept and face down; gathered(), returned() and
            // tapCard() pick their cards by it.
            box->setStatus(SBoxItem::STATUS_OFF);
            ++moving_;
            rt::Tween::to(box, {.to = {{rt::Prop::X, kGatherX}, {rt::Prop::Y, kGatherY}},
                                .durationMs = kGatherMs,
                                .onComplete = [this] {
                                    if (--moving_ == 0) gathered();
                                }});
        }
        // The toggles go from kept and discarded cards alike, which fixes selects_ for the request
        // in tapCard().
        if (auto t = toggle(n)) {
            t->setEnable(false);
            t->removeFromParent();
        }
    }
    showChild("costMc", false);
    // With no card to move there is no completion to wait for, so the next stage is started here.
    if (moving_ == 0) gathered();
}

void RollMediator::gathered() {
    if (!thisMc) return;
    if (yun_) {
        thisMc->addChild(yun_);
        yun_->gotoAndPlay(1);
    }
    // The handle is kept in cloud_ so that onHide() can drop the timer, whose callback uses this
    // object.
    cloud_ = rt::Loop::instance().setTimeout(
        [this] {
            if (yun_) {
                yun_->stop();
                yun_->removeFromParent();
            }
            // The same countdown as moving_, now for the way back to the places in home_; cards
            // that are not face down are passed over.
            returning_ = 0;
            for (int n = 1; n <= CARDS; ++n) {
                auto box = card(n);
                if (!box || box->getStatus() != SBoxItem::STATUS_OFF) continue;
                ++returning_;
                const rt::Point home = home_[n - 1];
                rt::Tween::to(box, {.to = {{rt::Prop::X, home.x}, {rt::Prop::Y, home.y}},
                                    .durationMs = kReturnMs,
                                    .onComplete = [this] {
                                        if (--returning_ == 0) returned();
                                    }});
            }
            if (returning_ == 0) returned();
        },
        kCloudMs);
}

void RollMediator::returned() {
    if (auto tip = thisMc ? thisMc->child<rt::MovieClip>("tipMc") : nullptr) {
        tip->setVisible(true);
        tip->gotoAndStop(1);
    }
    // The discarded cards are not STATUS_OFF, so they stay untappable.
    for (int n = 1; n <= CARDS; ++n)
        if (auto box = card(n); box && box->getStatus() == SBoxItem::STATUS_OFF) box->setMouseEnabled(true);
    sendNotification(GameFacade::RENDER_OK);
}

void RollMediator::tapCard(int n) {
    auto box = card(n);
    if (!box || box->getStatus() != SBoxItem::STATUS_OFF || !user_) return;
    // The tapped card is remembered here because the request does not name it: onResult() puts the
    // prize on rollBox_ whatever number the server gives.
    rollBox_ = box;
    // selects_ is in tapping order, so a copy is sorted: discards tapped as 5, then 2, are sent as
    // "2,5", and no discards as an empty string.
    std::vector<int> sorted = selects_;
    std::sort(sorted.begin(), sorted.end());
    std::string qpbh;
    for (int d : sorted)
        qpbh += (qpbh.empty() ? "" : ",") + std::to_string(d);
    user_->chouJiang(Json(rollId), qpbh);
}

// ---- the result ----

void RollMediator::onResult(const Json& reply) {
    if (!thisMc || !rollBox_) return;
    showChild("rollBtn", false);
    showChild("backBtn", false);
    showChild("okBtn", true);
    if (auto tip = thisMc->child<rt::MovieClip>("tipMc")) {
        tip->setVisible(true);
        tip->gotoAndStop(2);
    }
    // The number of the prize won, counted from 1 like the cards.
    const int won = asInt(reply, "bh");
    std::vector<std::shared_ptr<SBoxItem>> others;
    std::vector<int> spread;
    for (int n = 1; n <= CARDS; ++n) {
        auto box = card(n);
        if (!box || box == rollBox_ || box->getStatus() == SBoxItem::STATUS_CANCEL) continue;
        box->setStatus(SBoxItem::STATUS_ON);
        box->setMouseEnabled(false);
        others.push_back(box);
        // The tapped card takes the won prize, so the card that held it is given the tapped card's
        // prize in exchange. Tapping 3 with 5 won and 2 discarded leaves cards 1, 4, 5, 6 and the
        // prizes 1, 4, 3, 6 to spread.
        spread.push_back(n == won ? rollBox_->index : n);
    }
    // A number outside the list yields the static null value, so the returned reference stays
    // valid.
    auto prize = [this](int n) -> const Json& {
        static const Json none;
        return n >= 1 && static_cast<size_t>(n) <= prizes_.size() ? prizes_[n - 1] : none;
    };
    showPrize(*rollBox_, prize(won), true);
    rollBox_->setStatus(SBoxItem::STATUS_ON_OVER);
    rollBox_->setMouseEnabled(false);
    // Read back from the card, so this has to follow showPrize().
    if (user_)
        user_->cjjg = Json{{"icoName", rollBox_->iconName()},
                           {"icoLevel", rollBox_->iconLevel()},
                           {"itemName", rollBox_->itemName()},
                           {"info", rollBox_->info}};
    for (const auto& box : others) {
        if (spread.empty()) break;
        // Picks a random remaining prize, which is then erased so that it is not dealt twice. With
        // four left, 0.6 gives 2.4 and so index 2; the min keeps the index in range even if the
        // product reaches the size.
        const auto k = std::min(spread.size() - 1,
                                static_cast<size_t>(rt::Loop::instance().random() * static_cast<double>(spread.size())));
        showPrize(*box, prize(spread[k]), false);
        spread.erase(spread.begin() + static_cast<std::ptrdiff_t>(k));
    }
    sendNotification(GameFacade::RENDER_OK);
}

void RollMediator::onOk() {
    // A prize without info has nothing for the result window to tell, so the screen just goes
    // back.
    if (!rollBox_ || rollBox_->info.empty()) {
        goBack();
        return;
    }
    facade().registerMediator(std::make_shared<ChouJiangResultMediator>());
}

void RollMediator::onAlertClosed(const Json& tag) {
    if (keepsTheLottery(tag)) return;
    goBack();
}
