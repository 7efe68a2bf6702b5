/*
 * Lets the player pick a second general to fuse into the one in renderData and sends the request.
 * The constructor reads renderData, so it must be set before the object is made. choose stores the
 * secondary and reveals the fusion button; fuse runs refusal and sends only when that finds
 * nothing wrong. RECEIVE_JLHC_OK replaces the controls with one of two result panels, whose OK
 * button goes back to the detail screen.
 */
#include "view/JiangLingHeChengMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/ChuZhengTouXiang.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// $<1> and $<2> are filled by position through sprintf: NEEDED takes level and colour name,
// TOP_RANK colour name and number of fusions, MAIN_LEVEL the level.
const std::string NEEDED = "$<1>级$<2>武将";
const std::string TOP_RANK = "主武将不能再合成了！$<1>武将最多只能合成$<2>次";
const std::string MAIN_LEVEL = "主武将必须大于或等于$<1>级。";
const std::string SEASONINGS = "该武将在当前军阶下未达到10次历练次数。";
const std::string NOT_FIT = "副武将不符合合成条件！";
const std::string GARRISON = "该副武将正在驻守，不能合成！";
const std::string RESOURCE = "该副武将正在进行资源战，不能合成！";
const std::string BAG_FULL = "不能合成，副武将所穿戴的装备无法返回背包！背包已满，请先整理或扩容！";
const std::string FUSED = "合成成功";
const std::string NOT_FUSED = "合成失败";
const std::string DETAIL = "JiangLingInfoMediator";
const std::string CHANCE_DIGITS = "mc_cglsz";

constexpr double CHANCE_X = 133;
constexpr double CHANCE_Y = 155;
constexpr double SEASONINGS_A_RANK = 10;

// The level a rank asks of both generals: 40 for rank 1, 50 for 2, 60 for 3.
double levelFor(double jj) {
    return 30 + jj * 10;
}

// "" for a colour outside 1 to 5.
std::string colourName(double colour) {
    const Json& names = TimeFormater::colorName;
    // Written as a negated range so that NaN is rejected too; the floor test rejects fractions
    // such as 2.5. The colour indexes the table directly, so entry 0 is not used.
    if (!(colour >= 1 && colour <= 5) || colour != std::floor(colour) || !names.is_array()) return "";
    const auto at = static_cast<size_t>(colour);
    return at < names.size() ? rt::toText(names[at]) : "";
}

int32_t frameOf(double n) {
    return rt::clampToInt(n);
}

// The equipment slots of the general that hold an item.
int64_t wornItems(const Json& general) {
    int64_t n = 0;
    // An empty slot is recognised by its field not being an object.
    for (const char* slot : {"zb1", "zb2", "zb3", "zb4"})
        if (field(general, slot).is_object()) ++n;
    return n;
}

// A null parent is accepted here and in the two helpers below, so callers can pass ctr_.get()
// without a check.
void show(rt::DisplayObjectContainer* parent, const char* child, bool visible) {
    if (!parent) return;
    if (auto c = rt::need(*parent, child)) c->setVisible(visible);
}

void setText(rt::DisplayObjectContainer* parent, const char* child, const std::string& text) {
    if (!parent) return;
    if (auto f = rt::need<rt::TextField>(*parent, child)) f->setText(text);
}

void goTo(rt::DisplayObjectContainer* parent, const char* child, double frame) {
    if (!parent) return;
    if (auto c = rt::need<rt::MovieClip>(*parent, child)) c->gotoAndStop(frameOf(frame));
}

} // namespace

// Everything is built and filled here; the base puts the clip in the screens layer
// at registration.
JiangLingHeChengMediator::JiangLingHeChengMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"HeChengMc", "hcjlmc"}) {
    auto& f = GameFacade::getInstance();
    generals_ = f.retrieve<JiangLingProxy>();
    user_ = f.retrieve<UserInfoProxy>();
    bag_ = f.retrieve<BackageProxy>();
    ctr_ = rt::need<rt::MovieClip>(*thisMc, "mc_ctr");
    // The member initialiser leaves zeros, which would mean candidate 0; -1 marks a portrait with
    // nothing to choose.
    shownAt_.fill(-1);
    // Comes before fillPage, because wire looks up the portraits that fillPage then fills.
    wire();
    showChild("mc_reslut_ok", false);
    showChild("mc_reslut_fail", false);
    // The fusion button stays hidden until choose has set a secondary.
    show(ctr_.get(), "btn_hc", false);
    if (generals_) candidates_ = generals_->getSameNameGens(field(renderData, "gid"));
    // Zero-based last page: 11 candidates give (11 - 1) / 5 = 2. Without candidates it is 0, which
    // keeps the clamp in fillPage valid.
    last_ = candidates_.empty() ? 0 : static_cast<int32_t>((candidates_.size() - 1) / PER_PAGE);
    drawMain();
    fillPage();
}

JiangLingHeChengMediator::~JiangLingHeChengMediator() = default;

std::vector<std::string> JiangLingHeChengMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_JLHC_OK};
}

void JiangLingHeChengMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_JLHC_OK) onFused(n.json());
}

void JiangLingHeChengMediator::onShow() {
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingHeChengMediator::wire() {
    if (ctr_) {
        for (size_t i = 0; i < portraits_.size(); ++i) {
            portraits_[i] = rt::need<ChuZhengTouXiang>(*ctr_, "wj_" + std::to_string(i));
            // The guide never waits on a candidate: no press is announced.
            if (portraits_[i]) onTap(portraits_[i], [this, i] { choose(i); });
        }
        onPress(rt::need(*ctr_, "btn_pageUp"), [this] { turn(-1); });
        onPress(rt::need(*ctr_, "btn_pageDown"), [this] { turn(1); });
        onPress(rt::need(*ctr_, "mc_sfyb"), [this] { toggleGold(); });
        onPress(rt::need(*ctr_, "btn_hc"), [this] { fuse(); });
    }
    for (const char* panel : {"mc_reslut_ok", "mc_reslut_fail"})
        if (auto p = rt::need<rt::DisplayObjectContainer>(*thisMc, panel))
            onPress(rt::need(*p, "btn_ok"), [this] { back(); });
    onPress("btn_fh", [this] { back(); });
}

// --- drawing -------------------------------------------------------------------------

void JiangLingHeChengMediator::drawMain() {
    if (!ctr_) return;
    const Json& d = renderData;
    const double jj = asNumber(d, "jj");
    if (auto main = rt::need<WujiangTouxiang>(*ctr_, "wj_z")) main->setStyle(static_cast<const Json&>(d));
    setText(ctr_.get(), "txt_mc", asText(d, "mc"));
    // The next rank's frame, beside the present one on the line below: a general of rank 2 shows
    // frames 3 and 2.
    goTo(ctr_.get(), "mc_xjjj", jj + 1);
    goTo(ctr_.get(), "mc_jj", jj);
    if (auto copper = rt::need<rt::TextField>(*ctr_, "txt_hf"))
        TimeFormater::setCompareText(*copper, user_ ? Json(user_->tq) : Json(0), field(d, "hctq"));
    setText(ctr_.get(), "txt_xyyb", asText(d, "xyyb"));
    // For rank 2 the text asks for level 50 and the name of colour 3, the same terms that refusal
    // checks on the secondary.
    setText(ctr_.get(), "txt_fjiang", sprintf(NEEDED, levelFor(jj), colourName(jj + 1)));
    showChance(chance());
    goTo(ctr_.get(), "mc_sfyb", 1);
    show(ctr_.get(), "mc_fjjj", false);
    if (auto secondary = rt::need<WujiangTouxiang>(*ctr_, "wj_f")) secondary->setDefault();
    setText(ctr_.get(), "txt_fjmc", "");
}

// The chosen secondary stays chosen over a page turn; only its highlight goes.
void JiangLingHeChengMediator::fillPage() {
    if (!ctr_) return;
    // turn may step past either end; the page is brought back here before anything is drawn from
    // it.
    page_ = std::clamp(page_, 0, last_);
    show(ctr_.get(), "btn_pageUp", page_ != 0);
    show(ctr_.get(), "btn_pageDown", page_ != last_);
    if (auto info = rt::need<rt::TextField>(*ctr_, "txt_pageInfo")) {
        info->setVisible(!candidates_.empty());
        info->setText(std::to_string(page_ + 1) + "/" + std::to_string(last_ + 1));
    }
    for (size_t i = 0; i < portraits_.size(); ++i) {
        const auto& portrait = portraits_[i];
        if (!portrait) continue;
        // Widened to 64 bits before multiplying, so a large page cannot overflow. Page 2, portrait
        // 3 is candidate 13.
        const int64_t at = int64_t{page_} * PER_PAGE + static_cast<int64_t>(i);
        const bool held = at < static_cast<int64_t>(candidates_.size());
        // choose trusts this entry rather than recomputing the index, so it has to be updated
        // together with the portrait.
        shownAt_[i] = held ? at : -1;
        portrait->setVisible(held);
        if (held) portrait->setStyle(static_cast<const Json&>(*candidates_[static_cast<size_t>(at)]));
        if (auto frame = portrait->getChildByName("mc_frame")) frame->setVisible(false);
    }
}

std::optional<double> JiangLingHeChengMediator::chance() const {
    // A missing cgl differs from a cgl of 0: the first shows no digits, the second shows "0%".
    // Both leave the bar empty.
    if (!carries(renderData, "cgl")) return std::nullopt;
    return asNumber(renderData, "cgl");
}

// The bar filled to the percent, with its digits (and "%") ending at their place in
// the panel; without a percent an empty bar and no digits.
void JiangLingHeChengMediator::showChance(std::optional<double> percent) {
    if (!ctr_) return;
    // Each call makes a new digits clip, so the previous one has to go first or the two would
    // overlap.
    if (chanceDigits_) chanceDigits_->removeFromParent();
    chanceDigits_.reset();
    auto bar = rt::need<rt::MovieClip>(*ctr_, "mc_cgl");
    auto fill = bar ? rt::need<rt::MovieClip>(*bar, "mc_smz") : nullptr;
    // 35 scales the fill to 0.35. Above 100 the bar stops at full width while the digits still
    // show the number given; negative values give an empty bar.
    const double scale = percent && *percent > 0 ? std::min(*percent / 100, 1.0) : 0;
    if (fill) fill->setScaleX(scale);
    if (!percent) return;
    auto digits = TimeFormater::getNumMc(rt::toText(*percent) + "%");
    digits->setName(CHANCE_DIGITS);
    digits->moveTo(CHANCE_X, CHANCE_Y);
    digits->setMouseEnabled(false);
    digits->setMouseChildren(false);
    ctr_->addChild(digits);
    chanceDigits_ = digits;
}

// --- controls ------------------------------------------------------------------------

void JiangLingHeChengMediator::turn(int32_t step) {
    page_ = rt::addSat(page_, step);
    fillPage();
}

void JiangLingHeChengMediator::choose(size_t slot) {
    if (slot >= portraits_.size() || !portraits_[slot] || shownAt_[slot] < 0) return;
    const auto at = static_cast<size_t>(shownAt_[slot]);
    if (at >= candidates_.size()) return;
    if (highlighted_)
        if (auto frame = highlighted_->getChildByName("mc_frame")) frame->setVisible(false);
    highlighted_ = portraits_[slot];
    if (auto frame = highlighted_->getChildByName("mc_frame")) frame->setVisible(true);
    // The general itself is kept, not its slot, so the choice stays correct when the portraits are
    // refilled for another page.
    secondary_ = candidates_[at];
    const Json& s = *secondary_;
    if (auto portrait = rt::need<WujiangTouxiang>(*ctr_, "wj_f")) portrait->setStyle(s);
    setText(ctr_.get(), "txt_fjmc", asText(s, "xm"));
    goTo(ctr_.get(), "mc_fjjj", asNumber(s, "jj"));
    show(ctr_.get(), "mc_fjjj", true);
    show(ctr_.get(), "btn_hc", true);
}

void JiangLingHeChengMediator::toggleGold() {
    gold_ = !gold_;
    // Paying gold shows 100 percent in place of the server's chance; switching it off brings that
    // chance back. The flag goes out with the next fusion request.
    showChance(gold_ ? std::optional<double>(100) : chance());
    goTo(ctr_.get(), "mc_sfyb", gold_ ? 2 : 1);
}

// Copper and gold ingots are the server's to check.
void JiangLingHeChengMediator::fuse() {
    if (!secondary_ || !generals_) return;
    // A refusal is shown as an alert and nothing is sent; the choice stays, so the player can pick
    // again.
    if (auto why = refusal()) {
        stage::showAlert({.msg = *why});
        return;
    }
    generals_->sendHc(
        {{"mid", field(renderData, "gid")}, {"sid", field(*secondary_, "gid")}, {"hyb", gold_ ? 1 : 0}});
}

// The first check the two generals fail, in order; nothing when both may fuse.
std::optional<std::string> JiangLingHeChengMediator::refusal() const {
    const Json& d = renderData;
    const double jj = asNumber(d, "jj");
    const double colour = asNumber(d, "color");
    // A colour 4 general can fuse at ranks 1 and 2. At rank 3 the test 3 >= 3 refuses it, and the
    // message names 3 - 1 = 2 fusions as the most.
    if (jj >= colour - 1) return sprintf(TOP_RANK, colourName(colour), jj - 1);
    if (asNumber(d, "jb") < levelFor(jj)) return sprintf(MAIN_LEVEL, levelFor(jj));
    // llcs counts over all ranks, so ten for each earlier rank are taken off. At rank 2, 17 leaves
    // 7 and is refused, while 20 leaves 10 and passes.
    if (asNumber(d, "llcs") - (jj - 1) * SEASONINGS_A_RANK < SEASONINGS_A_RANK) return SEASONINGS;
    const Json& s = *secondary_;
    // The secondary must match exactly where the main general needs only a minimum: for a main
    // general of rank 2, colour 3 and level 50, not 51.
    if (asNumber(s, "color") != jj + 1 || asNumber(s, "jb") != levelFor(jj)) return NOT_FIT;
    if (asNumber(s, "tuid") != 0) return GARRISON;
    if (asNumber(s, "czzt") > 3) return RESOURCE;
    const int64_t worn = wornItems(s);
    // Each worn item needs its own free cell: two items with one cell left are refused. A
    // secondary wearing nothing passes even with a full bag.
    if (worn > 0 && freeCells() < worn) return BAG_FULL;
    return std::nullopt;
}

int64_t JiangLingHeChengMediator::freeCells() const {
    // Without the bag model no cell counts as free, so a secondary that wears something is
    // refused.
    if (!bag_) return 0;
    return int64_t{bag_->gs} - static_cast<int64_t>(records(bag_->list()).size());
}

// --- the result ----------------------------------------------------------------------

void JiangLingHeChengMediator::onFused(const Json& reply) {
    // Hidden for success and failure alike, which leaves the result panel's OK and the back button
    // as the ways on.
    if (ctr_) ctr_->setVisible(false);
    if (replyfields::status(reply) != 0) {
        showChild("mc_reslut_fail", true);
        stage::toast(NOT_FUSED);
        return;
    }
    auto panel = rt::need<rt::DisplayObjectContainer>(*thisMc, "mc_reslut_ok");
    if (panel) panel->setVisible(true);
    // The general as the generals model now holds it, at its new rank.
    auto fused = generals_ ? generals_->getGenById(field(reply, "gid")) : nullptr;
    if (panel) {
        // If the model no longer finds the general, the portrait gets an empty record and the rank
        // is hidden, but success is still announced.
        if (auto portrait = rt::need<WujiangTouxiang>(*panel, "mc_wj"))
            portrait->setStyle(fused ? static_cast<const Json&>(*fused) : Json());
        show(panel.get(), "mc_xjj", fused != nullptr);
        if (fused) goTo(panel.get(), "mc_xjj", asNumber(*fused, "jj"));
    }
    stage::toast(FUSED);
}

void JiangLingHeChengMediator::back() {
    auto self = keepAlive();
    stage::switchTo(DETAIL, stage::ShowLevel::Back);
}
