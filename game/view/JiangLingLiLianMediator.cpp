/*
 * Runs the seasoning screen as a chain of request, notification and switch. The constructor wires
 * the buttons once; onShow() then takes the model and fill() draws it, leaving in yyqhyrc_ and
 * canLl_ the counts that price() and the free button go by afterwards. The invite and seasoning
 * presses change nothing on the screen themselves: they send a request or open a question, and
 * handleNotification() carries on when the reply or the OK arrives. From there the player moves to
 * another screen or gets an alert.
 */
#include "view/JiangLingLiLianMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/GameProxy.h"
#include "model/JiangLingLiLianProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

const std::string NO_FRIEND = "您没有朋友可邀请，先去邻居加好友！";
const std::string ASK_PAID = "立即历练需要花费$<1>银票，确定历练？";
const std::string SEASONED = "恭喜您历练成功！天赋+1";
const std::string NOT_SEASONED = "历练失败，继续努力!";
// Marks this screen's own question, so that an OK given to some other alert starts no paid
// seasoning.
const std::string PAID_TAG = "ljll";
const std::string DETAIL = "JiangLingInfoMediator";
const std::string INVITATION = "JiangLingYaoQingMediator";
const std::string INVITED = "JiangLingTongYiMediator";

constexpr int32_t SEASONINGS_A_RANK = 10;
constexpr double DIGIT_STEP = 11;
constexpr double DIGITS_CENTRE = 42;
constexpr double DIGITS_TOP = 11;

} // namespace

JiangLingLiLianMediator::JiangLingLiLianMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"LiLianMc", "lilianMc"}) {
    // Both panels are wired here whatever the state of the helps; drawHelps() later shows just one
    // of them, so the buttons need no rewiring when that choice changes.
    auto panel = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_ctr");
    if (panel) {
        onPress(rt::need(*panel, "btn_yq"), [this] { invite(); });
        onPress(rt::need(*panel, "btn_ck"), [this] { lookAtInvited(); });
        onPress(rt::need(*panel, "btn_ybll"), [this] { askPaid(); });
    }
    if (auto free = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_ljll"))
        onPress(rt::need(*free, "btn_ljll"), [this] { seasonFree(); });
    onPress("btn_fh", [this] { back(); });
}

std::vector<std::string> JiangLingLiLianMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_CULTIVATE_FRIEND_LIST,
            ReceiveServerEvent::RECEIVE_START_CULTIVATE_GENERAL,
            ReceiveServerEvent::RECEIVE_START_PAY_CULTIVATE_GENERAL, GameFacade::ALERT_OK};
}

void JiangLingLiLianMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::RECEIVE_CULTIVATE_FRIEND_LIST) {
        onFriendPage();
    } else if (name == ReceiveServerEvent::RECEIVE_START_CULTIVATE_GENERAL ||
               name == ReceiveServerEvent::RECEIVE_START_PAY_CULTIVATE_GENERAL) {
        // The free and the paid seasoning end alike, since both replies are judged by their status
        // alone.
        onSeasoned(n);
    } else if (name == GameFacade::ALERT_OK && stage::tagIs(n.json(), PAID_TAG)) {
        if (model_) model_->sendStartPayCultivateGeneral();
    }
}

// --- drawing -------------------------------------------------------------------------

void JiangLingLiLianMediator::onShow() {
    model_ = ModelTable::ensure<JiangLingLiLianProxy>();
    fill();
    sendNotification(GameFacade::RENDER_OK);
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

// Does nothing without a model, which the drawing helpers below rely on: they use model_
// unchecked. The seasonings left come from rank and count, so jj 3 with llcs 4 shows 3 * 10 - 4 =
// 26.
void JiangLingLiLianMediator::fill() {
    if (!model_) return;
    const JiangLingLiLianProxy& m = *model_;
    if (auto portrait = rt::need<WujiangTouxiang>(*thisMc, "mc_tx"))
        portrait->setStyle(
            Json{{"xm", m.mc}, {"jb", m.lv}, {"tx", m.tx}, {"color", m.color}, {"star", m.star}});
    if (auto zy = rt::need<rt::MovieClip>(*thisMc, "mc_zy")) zy->gotoAndStop(m.zy);
    if (auto jj = rt::need<rt::MovieClip>(*thisMc, "mc_jj")) jj->gotoAndStop(m.jj);
    drawTalent();
    // Ten seasonings a rank, counted over all ranks.
    setChildText("txt_llcs", std::to_string(int64_t{m.jj} * SEASONINGS_A_RANK - m.llcs));
    const std::pair<const char*, int32_t> attributes[] = {
        {"txt_gj", m.gj},     {"txt_fy", m.fy},     {"txt_tl", m.tl},     {"txt_mj", m.mj},
        {"txt_gj_a", m.gj_a}, {"txt_fy_a", m.fy_a}, {"txt_tl_a", m.tl_a}, {"txt_mj_a", m.mj_a}};
    for (const auto& [child, value] : attributes)
        setChildText(child, std::to_string(value));
    drawHelps();
}

// The talent tf already contains the points won by seasoning, so these are taken out again to show
// the two parts in their own colours: tf 60 with llcs 4 reads "56+4". With no seasoning yet the
// plain number stands alone.
void JiangLingLiLianMediator::drawTalent() {
    auto talent = rt::need<rt::TextField>(*thisMc, "txt_tf");
    if (!talent) return;
    const JiangLingLiLianProxy& m = *model_;
    if (m.llcs > 0)
        TimeFormater::showCombinText(
            *talent,
            {{Json(int64_t{m.tf} - m.llcs), 0x331509}, {Json("+"), 0x666666}, {Json(m.llcs), 0x9f0e0c}});
    else
        TimeFormater::showCombinText(*talent, {{Json(m.tf), 0x331509}});
}

void JiangLingLiLianMediator::drawHelps() {
    const JiangLingLiLianProxy& m = *model_;
    // Stored before anything is drawn, because price() subtracts yyqhyrc_ and seasonFree() tests
    // canLl_. Exactly as many helps as needed is already enough.
    yyqhyrc_ = m.getYyqhyrc();
    canLl_ = yyqhyrc_ >= m.llrs;
    showChild("mc_ctr", !canLl_);
    showChild("mc_ljll", canLl_);
    if (canLl_) return;
    auto panel = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_ctr");
    if (!panel) return;
    if (auto helps = rt::need<rt::TextField>(*panel, "txt_hy"))
        TimeFormater::showCombinText(
            *helps, {{Json(std::to_string(yyqhyrc_) + "/"), 0xff0000}, {Json(m.llrs), 0x000000}});
    // The friend's level shown grows by tens from the second rank on: jj 1 gives 1, jj 2 gives 10,
    // jj 3 gives 20.
    if (auto level = rt::need<rt::TextField>(*panel, "txt_hydj"))
        level->setText(std::to_string(m.jj == 1 ? int64_t{1} : (int64_t{m.jj} - 1) * 10));
    drawPrice(price());
}

// The price as digit images, centred in the paid seasoning's button.
void JiangLingLiLianMediator::drawPrice(int64_t amount) {
    auto panel = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_ctr");
    auto button = panel ? rt::need<rt::DisplayObjectContainer>(*panel, "btn_ybll") : nullptr;
    if (!button) return;
    const std::string digits = std::to_string(amount);
    auto row = TimeFormater::addNumberByMc(Json(digits), "cheng_number", *button,
                                           {.x = DIGITS_CENTRE, .y = DIGITS_TOP, .width = DIGIT_STEP}, 0,
                                           true, PRICE_DIGITS);
    // The digits lie on top of the button; with the mouse switched off for them and their
    // children, a press there still reaches the button.
    row->setMouseEnabled(false);
    row->setMouseChildren(false);
}

// Works from the helps stored by the last fill, not from a new count: llrs 5, two helps and hydyp
// 10 cost 3 * 10 = 30. Without the game model the price is 0.
int64_t JiangLingLiLianMediator::price() const {
    if (!model_) return 0;
    auto game = facade().retrieve<GameProxy>();
    // Both below 2^32: the product fits in 64 bits.
    const int64_t missing = int64_t{model_->llrs} - yyqhyrc_;
    return missing * (game ? int64_t{game->hydyp} : 0);
}

// --- controls ------------------------------------------------------------------------

void JiangLingLiLianMediator::invite() {
    if (!model_) return;
    // Friends cached from an earlier visit are dropped before page 1 is asked for. The invitation
    // screen opens only in onFriendPage(), once the reply is in.
    model_->kyqhyCache.clear();
    model_->sendCultivateFriendList(Json{{"page", 1}});
}

void JiangLingLiLianMediator::lookAtInvited() {
    auto self = keepAlive();
    stage::switchTo(INVITED, stage::ShowLevel::Push);
}

void JiangLingLiLianMediator::askPaid() {
    sendNotification(GameFacade::DISABLE_ALL_FOCUS);
    stage::showAlert(
        {.msg = sprintf(ASK_PAID, price()), .kind = stage::AlertKind::Question, .tag = PAID_TAG});
}

void JiangLingLiLianMediator::seasonFree() {
    // canLl_ starts as false and is set by drawHelps(), so no request leaves before the helps have
    // been counted.
    if (canLl_ && model_) model_->sendStartCultivateGeneral();
}

void JiangLingLiLianMediator::back() {
    auto self = keepAlive();
    stage::switchTo(DETAIL, stage::ShowLevel::Back);
}

// --- replies -------------------------------------------------------------------------

void JiangLingLiLianMediator::onFriendPage() {
    // The reply's body is not read here; the model's list decides. A missing and an empty list
    // both keep the player on this screen with a hint.
    if (!model_ || !model_->kyqhy || model_->kyqhy->empty()) {
        stage::showAlert({.msg = NO_FRIEND});
        return;
    }
    auto self = keepAlive();
    stage::switchTo(INVITATION, stage::ShowLevel::Push);
}

void JiangLingLiLianMediator::onSeasoned(const mvc::Notification& n) {
    // Only status 0 counts as success. The alert is shown after the switch, so it belongs to the
    // detail screen the player returns to, and self keeps this object valid until the method ends.
    const bool done = replyfields::status(n.json()) == 0;
    auto self = keepAlive();
    stage::switchTo(DETAIL, stage::ShowLevel::Back);
    stage::showAlert({.msg = done ? SEASONED : NOT_SEASONED});
}
