/*
 * Lets the player pick two generals, preview what one gains from the other, send the inheritance
 * and raise its ratio. The chosen pair lives in the generals model as curCcGen and curJcGen, the
 * ratio and the prices in the game model, so onShow fetches both models before it draws. Taps open
 * panels, switch screens or send requests, and the two reply notifications then redraw from the
 * models. Nothing is read from the replies themselves, so the game model must already hold the new
 * ratio when onRaised runs.
 */
#include "view/JiangLingJiChengMediator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingJiChengMediatorLang.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/JiangLingPeiYangMediator.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"

using namespace replyfields;
using Lang_ = JiangLingJiChengMediatorLang;

namespace {

const ClipOf kClip{"JiChengMc", "jiChengMc"};
const ClipOf kPreview{"JiChengOvMc", "jiChengOvMc"};
const ClipOf kRaise{"JiChengTsqrMc", "jiChengTsqrMc"};
const ClipOf kRaiseAll{"JiChengYjqrMc", "jiChengYjqrMc"};
const std::string kStarMovie = "StarMovie";
// The picker's purposes: the source, the heir.
constexpr int32_t kPickSource = 3;
constexpr int32_t kPickHeir = 4;
// One raise adds this many points.
constexpr int32_t kStep = 2;
// Star k lights from FIRST_STAR + STAR_STEP * k; the effect plays over the star
// that lit, the second one standing at x STAR_X, each next one STAR_GAP further.
constexpr double kFirstStar = 40;
constexpr double kStarStep = 10;
constexpr double kStarX = 90;
constexpr double kStarGap = 28;
constexpr double kStarY = 260;

// The preview's rows: the heir's part shown and the gain shown beside it.
struct Row {
    const char* part;
    const char* text;
    const char* gain;
};
// Each part key is read from the source and the heir alike, so a new row needs a key both generals
// carry and two text fields in the preview clip.
constexpr std::array<Row, 4> kRows{{{"gjp", "txt_gj", "txt_gjp"},
                                    {"fyp", "txt_fy", "txt_fyp"},
                                    {"tlp", "txt_tl", "txt_tlp"},
                                    {"mjp", "txt_mj", "txt_mjp"}}};

// A number the server gave, as a number to compute with: no number counts as 0.
double number(double v) {
    return std::isnan(v) ? 0 : v;
}

std::string numberText(double v) {
    return rt::toText(number(v));
}

// Disables the object and, for a container, its children as well, since the children would
// otherwise still catch taps of their own. Null is ignored.
void takesNoTaps(const std::shared_ptr<rt::DisplayObject>& o) {
    if (!o) return;
    o->setMouseEnabled(false);
    if (auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(o)) box->setMouseChildren(false);
}

} // namespace

// --- rules ---------------------------------------------------------------------------

int32_t JiangLingJiChengMediator::gainOf(double heirPart, double sourcePart, double ratio) {
    // The source's share is rounded down before the comparison. With 30 for the heir, 101 for the
    // source and a ratio of 50, the share is floor(50.5) = 50 and the gain 20; with 60 for the
    // heir the gain is 0, so the result is never negative.
    const double own = number(heirPart);
    const double taken = std::floor(number(sourcePart) * number(ratio) / 100);
    return rt::clampToInt(std::max(own, taken) - own);
}

std::optional<rt::Point> JiangLingJiChengMediator::starEffectAt(double ratio) {
    // Ratios of 60, 70, 80 and 90 give a point, at x 90, 118, 146 and 174; values between the tens
    // give none. The test is written as a negated range so that a NaN ratio also ends here.
    if (!(ratio > kFirstStar + kStarStep && ratio < FULL) || std::fmod(ratio, kStarStep) != 0) return std::nullopt;
    return rt::Point{kStarX + (ratio - 60) / kStarStep * kStarGap, kStarY};
}

// --- life cycle ----------------------------------------------------------------------

JiangLingJiChengMediator::JiangLingJiChengMediator(View view) : FullScreenMediator(NAME, std::move(view), kClip) {
    // Handlers are wired once, while the models arrive in onShow, which is why the handlers test
    // their model pointers before using them.
    onPress("tab_py", [this] { toCultivation(); });
    onPress("btn_ccwj", [this] { openPicker(kPickSource); });
    onPress("btn_jcwj", [this] { openPicker(kPickHeir); });
    onPress("btn_jc", [this] { inherit(); });
    onPress("btn_fh", [this] { back(); });
    onPress("btn_ts", [this] { raise(); });
    for (const char* still : {"mc_cctx", "mc_jctx", "mc_xzcctxt", "mc_xzjctxt"})
        takesNoTaps(rt::need(*thisMc, still));
}

std::vector<std::string> JiangLingJiChengMediator::listNotificationInterests() const {
    // A name must stand both here and in handleNotification: one missing from this list is not
    // asked for, and one missing there is dropped.
    return {ReceiveServerEvent::RECEIVE_UPGRADE_JICHENG_BILI, ReceiveServerEvent::RECEIVE_JICHENG};
}

void JiangLingJiChengMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_JICHENG)
        onInherited();
    else if (n.getName() == ReceiveServerEvent::RECEIVE_UPGRADE_JICHENG_BILI)
        onRaised();
}

void JiangLingJiChengMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    generals_ = ModelTable::ensure<JiangLingProxy>();
    game_ = facade.retrieve<GameProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    ready();
    if (auto tab = rt::need<rt::DisplayObjectContainer>(*thisMc, "tab_jc"))
        if (auto mark = rt::need<rt::MovieClip>(*tab, "mc_tab")) mark->gotoAndStop(2);
    drawChoices();
    drawRatio();
    // The cost is written on showing alone; drawChoices and drawRatio, which the replies call,
    // leave this text as it is.
    setChildText("txt_tqhf", numberText(game_ ? game_->jctqhf : 0));
    sendNotification(GameFacade::RENDER_OK);
}

// --- drawing -------------------------------------------------------------------------

double JiangLingJiChengMediator::ratio() const {
    // Read from the model at each call and not cached, so a raise shows at the next draw. Without
    // the game model the ratio is 0.
    return number(game_ ? game_->jcbl : 0);
}

void JiangLingJiChengMediator::drawChoices() {
    const auto source = generals_ ? generals_->curCcGen : nullptr;
    const auto heir = generals_ ? generals_->curJcGen : nullptr;
    drawChoice("mc_cctx", "mc_xzcctxt", source);
    drawChoice("mc_jctx", "mc_xzjctxt", heir);
    // The two buttons exclude each other: btn_jc appears once both generals are chosen, and
    // btn_jc_d stands in its place until then.
    showChild("btn_jc", source && heir);
    showChild("btn_jc_d", !(source && heir));
    showChild("btn_ts", ratio() < FULL);
}

void JiangLingJiChengMediator::drawChoice(const char* portrait, const char* prompt,
                                          const JiangLingProxy::General& general) {
    if (auto widget = rt::need<WujiangTouxiang>(*thisMc, portrait)) {
        if (general)
            widget->setStyle(static_cast<const Json&>(*general));
        else
            widget->setDefault();
    }
    showChild(prompt, !general);
}

void JiangLingJiChengMediator::drawRatio() {
    const double r = ratio();
    setChildText("txt_jcbl", rt::toText(r) + "%");
    // Stars light at 50, 60, 70, 80 and 90. A ratio of 73 lights the first three, since the fourth
    // needs 80.
    for (int32_t k = 1; k <= STARS; ++k)
        if (auto star = rt::need<rt::MovieClip>(*thisMc, "star_" + std::to_string(k)))
            star->gotoAndStop(r >= kFirstStar + kStarStep * k ? 2 : 1);
    const bool full = r >= FULL;
    auto bar = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_bl");
    // The bar shows progress within the current ten: 73 fills 0.3 of it and 70 leaves it empty. At
    // 100 the remainder would be 0 too, so the full case is set to 1 separately.
    if (auto fill = bar ? rt::need(*bar, "mc_smz") : nullptr)
        fill->setScaleX(full ? 1 : std::clamp(std::fmod(r, kStarStep) / kStarStep, 0.0, 1.0));
    showChild("btn_ts", !full);
}

// --- taps ------------------------------------------------------------------------------

void JiangLingJiChengMediator::openPicker(int32_t pickerType) {
    auto keep = keepAlive();
    // The purpose is handed over through a static member, not an argument, so it has to be set
    // before the switch to the picker.
    Occupy_ChooseWuJiangMediator::type = pickerType;
    stage::switchTo(Occupy_ChooseWuJiangMediator::NAME, stage::ShowLevel::Push);
}

void JiangLingJiChengMediator::inherit() {
    if (!generals_ || !generals_->curCcGen || !generals_->curJcGen) return;
    const Json& source = *generals_->curCcGen;
    const Json& heir = *generals_->curJcGen;
    // An heir equal to the source in jb passes; a lower one is refused. This comes before the coin
    // check, so its message wins when both fail.
    if (asNumber(heir, "jb") < asNumber(source, "jb")) return stage::showAlert({.msg = Lang_::msg3});
    const double cost = game_ ? game_->jctqhf : 0;
    if (user_ && user_->tq < cost) return stage::showAlert({.msg = Lang_::msg4});
    showPreview();
}

void JiangLingJiChengMediator::showPreview() {
    // The panel is built and its buttons wired on the first call, and a repeated call just
    // refreshes the texts. The caller must have checked that both generals are set, because they
    // are dereferenced below.
    if (!preview_) {
        preview_ = addPart(kPreview);
        onTap(rt::need(*preview_, "btn_ok"), [this] {
            // Checked again at the tap, since the choice may have changed while the panel stood
            // open. The panel stays up after sending; onInherited closes it.
            if (!generals_ || !generals_->curCcGen || !generals_->curJcGen) return;
            generals_->sendJiCheng(Json{{"ccgid", field(*generals_->curCcGen, "gid")},
                                        {"jcgid", field(*generals_->curJcGen, "gid")}});
        });
        onTap(rt::need(*preview_, "btn_cancle"), [this] { closePreview(); });
    }
    const Json& source = *generals_->curCcGen;
    const Json& heir = *generals_->curJcGen;
    for (const Row& row : kRows) {
        const double own = asNumber(heir, row.part);
        if (auto text = rt::need<rt::TextField>(*preview_, row.text)) text->setText(numberText(own));
        if (auto text = rt::need<rt::TextField>(*preview_, row.gain))
            text->setText("+" + std::to_string(gainOf(own, asNumber(source, row.part), ratio())));
    }
    if (auto text = rt::need<rt::TextField>(*preview_, "txt_jcbl")) text->setText(rt::toText(ratio()) + "%");
}

void JiangLingJiChengMediator::closePreview() {
    if (preview_) dropPart(preview_);
    preview_.reset();
}

void JiangLingJiChengMediator::raise() {
    // An open panel is dropped first, so repeated taps do not stack panels and the price and ratio
    // are read afresh.
    closeRaise();
    raise_ = addPart(kRaise);
    const double price = number(game_ ? game_->jcblyb : 0);
    if (auto text = rt::need<rt::TextField>(*raise_, "txt_info")) text->setHtmlText(sprintf(Lang_::msg5, ratio()));
    if (auto text = rt::need<rt::TextField>(*raise_, "txt_infoa"))
        text->setHtmlText(sprintf(Lang_::msg1, price, kStep));
    onTap(rt::need(*raise_, "btn_ts"), [this] {
        closeRaise();
        if (generals_) generals_->sendUpgradeJiChengBili();
    });
    onTap(rt::need(*raise_, "btn_tsa"), [this] {
        closeRaise();
        offerFull();
    });
    onTap(rt::need(*raise_, "btn_qx"), [this] { closeRaise(); });
}

void JiangLingJiChengMediator::closeRaise() {
    if (raise_) dropPart(raise_);
    raise_.reset();
}

void JiangLingJiChengMediator::offerFull() {
    closeFull();
    raiseAll_ = addPart(kRaiseAll);
    // This price buys all the missing points at once: at a ratio of 64 the text names 36 points,
    // where raise() names one step.
    const double price = number(game_ ? game_->yjblyb : 0);
    if (auto text = rt::need<rt::TextField>(*raiseAll_, "txt_info"))
        text->setHtmlText(sprintf(Lang_::msg1, price, FULL - ratio()));
    onTap(rt::need(*raiseAll_, "btn_qd"), [this] {
        closeFull();
        if (generals_) generals_->sendUpgradeJiChengBiliAll();
    });
    onTap(rt::need(*raiseAll_, "btn_qx"), [this] { closeFull(); });
}

void JiangLingJiChengMediator::closeFull() {
    if (raiseAll_) dropPart(raiseAll_);
    raiseAll_.reset();
}

void JiangLingJiChengMediator::back() {
    // Holds this mediator until the function returns, as the switch may drop the other references
    // to it.
    auto keep = keepAlive();
    JiangLingPeiYangMediator::leaveTabs(generals_.get());
    stage::switchTo("", stage::ShowLevel::Back);
}

void JiangLingJiChengMediator::toCultivation() {
    auto keep = keepAlive();
    stage::switchTo(JiangLingPeiYangMediator::NAME, stage::ShowLevel::Replace);
}

// --- replies -------------------------------------------------------------------------------

void JiangLingJiChengMediator::onInherited() {
    // Clearing both generals before drawChoices empties the portraits and hides btn_jc, so the
    // next inheritance starts from a new choice.
    closePreview();
    stage::toast(Lang_::msg2);
    if (generals_) {
        generals_->curCcGen = nullptr;
        generals_->curJcGen = nullptr;
    }
    drawChoices();
    drawRatio();
}

void JiangLingJiChengMediator::onRaised() {
    // The effect is chosen by the ratio reached, not by the amount added, so a jump straight to
    // 100 lights the stars without it.
    if (auto at = starEffectAt(ratio())) TimeFormater::playTX(thisMc, kStarMovie, at->x, at->y, true);
    drawRatio();
}
