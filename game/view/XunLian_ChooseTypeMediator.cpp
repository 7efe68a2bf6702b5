/*
 * Shows a general's experience and the offers for training it, and starts the one tapped. The
 * offers and the gold bonus stay in the shared model and are read through offer and bonus at each
 * drawing and tap. useYb_ ties the parts together: toggling it redraws the offers with scaled
 * experience, and choose then also checks the gold and sends the flag along. Too little copper
 * leaves the pop-up open for another choice, while a started training or too little gold closes
 * it.
 */
#include "view/XunLian_ChooseTypeMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "lang/view/XunLian_ChooseTypeMediatorLang.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "model/WJXLProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/GlyphText.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/XunLian_ChooseHeroMediator.h"

using namespace replyfields;
using L = XunLian_ChooseTypeMediatorLang;

namespace {

// Offer k lies in the bar numbered one higher, because bar0 is the bonus line: offer 1 is drawn in
// bar2.
std::string barName(int32_t k) {
    return "bar" + std::to_string(k + 1);
}

// A number the server sent, shown as a whole number held within 32 bits.
std::string whole(const Json& v) {
    return std::to_string(rt::clampToInt(v));
}

void setText(const rt::DisplayObjectContainer& holder, const char* child, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(holder, child)) field->setText(text);
}

void glyphs(const rt::DisplayObjectContainer& holder, const char* child, const char* font, const char* align,
            const std::string& text) {
    auto row = rt::need<GlyphText>(holder, child);
    if (!row) return;
    row->setFontClass(font);
    row->setAlign(align);
    row->setText(text);
}

} // namespace

double XunLian_ChooseTypeMediator::expFill(const Json& general) {
    const double next = asNumber(general, "xjjy");
    // Written as a negation so that a need that is zero, negative or not a number fills the bar
    // instead of being divided by.
    if (!(next > 0)) return 1;
    const double share = asNumber(general, "jy") / next;
    // 250 of 1000 gives 0.25, and 1200 of 1000 is cut to 1. The NaN test has to come first, as
    // std::clamp would pass a NaN through to the bar's width.
    return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

XunLian_ChooseTypeMediator::XunLian_ChooseTypeMediator(int32_t tileId, Json gid, View view)
    : PopUpMediator(NAME, std::move(view), {"vw_Xunlian_choose_type", NAME}), _tileId(tileId),
      _wjId(std::move(gid)) {
    onPress(
        "closeBtn", [this] { close(); }, false);
    onPress(
        "bar0", [this] { toggleBonus(); }, false);
    for (int32_t k = 0; k < OFFERS; ++k)
        onPress(
            barName(k), [this, k] { choose(k); }, false);
}

void XunLian_ChooseTypeMediator::onShow() {
    model_ = ModelTable::ensure<WJXLProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    generals_ = facade().retrieve<JiangLingProxy>();
    drawGeneral();
    drawOffers();
}

const Json& XunLian_ChooseTypeMediator::offer(int32_t k) const {
    // One shared null value stands for a missing offer, so a reference can be returned in every
    // case; callers test is_object() before they read fields.
    static const Json none;
    if (!model_ || !model_->xlhf.is_array() || k < 0 || static_cast<size_t>(k) >= model_->xlhf.size())
        return none;
    // The result points into the model's list and must not be kept past a change of that list.
    const Json& o = model_->xlhf[static_cast<size_t>(k)];
    return o.is_object() ? o : none;
}

const Json& XunLian_ChooseTypeMediator::bonus() const {
    static const Json none;
    // Hands out whatever the model holds, object or not, so drawOffers tests its kind before
    // showing it.
    return model_ ? model_->ybjjy : none;
}

void XunLian_ChooseTypeMediator::drawGeneral() {
    auto general = generals_ ? generals_->getGenById(_wjId) : nullptr;
    // For an unknown general g is an empty object; binding it to a const reference keeps that
    // temporary alive to the end of the method.
    const Json& g = general ? *general : Json::object();
    if (auto portrait = rt::need<WujiangTouxiang>(*thisMc, "touxiangIcon")) {
        if (general)
            portrait->setStyle(g);
        else
            portrait->setDefault();
    }
    glyphs(*thisMc, "expNowTxt", "bai_number", "right", general ? whole(field(g, "jy")) : "");
    glyphs(*thisMc, "expMaxTxt", "cheng_number", "left", general ? whole(field(g, "xjjy")) : "");
    if (auto expBar = rt::need<rt::DisplayObjectContainer>(*thisMc, "expBar")) {
        auto bar = rt::need(*expBar, "bar");
        auto bg = rt::need(*expBar, "bg");
        // The bar is measured against its background: a share of 0.25 on a width of 200 gives 50.
        // An unknown general gets 0, not the full bar expFill returns when nothing is needed.
        if (bar && bg) bar->setWidth(bg->width() * (general ? expFill(g) : 0));
    }
    const int32_t color = rt::clampToInt(field(g, "color"));
    const Json& names = TimeFormater::colorName;
    // A color of 0 or one past the end of the table gives an empty name rather than a read outside
    // it.
    const std::string colour = color >= 1 && static_cast<size_t>(color) < names.size()
                                   ? rt::toText(names[static_cast<size_t>(color)])
                                   : "";
    setChildText("tipTxt", general ? sprintf(L::lang1, colour, XunLian_ChooseHeroMediator::topLevel(g)) : "");
}

void XunLian_ChooseTypeMediator::drawOffers() {
    if (auto bar0 = rt::need<rt::DisplayObjectContainer>(*thisMc, "bar0")) {
        const bool known = bonus().is_object();
        // The bonus jy is a percentage of the whole experience, so the text takes 100 off: 150 is
        // shown as 50 and makes the factor below 1.5.
        setText(*bar0, "txtIntro",
                known ? sprintf(L::lang2, rt::subSat(rt::clampToInt(field(bonus(), "jy")), 100)) : "");
        setText(*bar0, "txtYb", known ? whole(field(bonus(), "yb")) : "");
        if (auto mark = rt::need(*bar0, "statusMc")) mark->setVisible(useYb_);
    }
    // With the bonus off the factor is 1 and the offers show their plain experience.
    const double factor = useYb_ ? asNumber(bonus(), "jy") / 100 : 1;
    for (int32_t k = 0; k < OFFERS; ++k)
        drawOffer(k, factor);
    // The second offer is the VIP players'.
    if (auto bar2 = rt::need<rt::DisplayObjectContainer>(*thisMc, "bar2")) {
        const bool vip = user_ && user_->vipLevel() > 0;
        for (const char* part : {"vip", "bar"})
            if (auto clip = rt::need<rt::MovieClip>(*bar2, part)) clip->gotoAndStop(vip ? 1 : 2);
        // Both flags are set because the first covers the bar itself and the second the clips
        // inside it.
        bar2->setMouseEnabled(vip);
        bar2->setMouseChildren(vip);
    }
    sendNotification(GameFacade::RENDER_OK);
}

void XunLian_ChooseTypeMediator::drawOffer(int32_t k, double factor) {
    auto holder = rt::need<rt::DisplayObjectContainer>(*thisMc, barName(k));
    if (!holder) return;
    const Json& o = offer(k);
    const bool known = o.is_object();
    setText(*holder, "txtIntro", known ? sprintf(L::lang3, rt::clampToInt(field(o, "sc"))) : "");
    setText(*holder, "txtTq", known ? whole(field(o, "tq")) : "");
    // Rounded up after the scaling: 101 at a factor of 1.5 is 151.5 and shows as +152. Only the
    // product is held within 32 bits.
    setText(*holder, "txtExp", known ? "+" + whole(std::ceil(asNumber(o, "jy") * factor)) : "");
}

void XunLian_ChooseTypeMediator::toggleBonus() {
    useYb_ = !useYb_;
    drawOffers();
}

// A bar without an offer behind it starts nothing.
void XunLian_ChooseTypeMediator::choose(int32_t k) {
    const Json& o = offer(k);
    if (!o.is_object() || !user_ || !model_) return;
    // k is 1 for the second offer; the VIP rule is tested here as well as in the bar's mouse
    // flags.
    if (k == 1 && user_->vipLevel() <= 0) return;
    // Noted before the purse is looked at, so it names the last offer tapped even if no training
    // started.
    xlType_ = k;
    if (asNumber(o, "tq") > static_cast<double>(user_->tq)) return stage::showAlert({.msg = L::lang4});
    // Both ways on from here close the pop-up, and self keeps the object alive until the method
    // returns.
    auto self = keepAlive();
    // The gold matters only while the bonus is on; falling short sends YB_BZ with the bonus price
    // in place of the training.
    if (useYb_ && asNumber(bonus(), "yb") > static_cast<double>(user_->yb)) {
        sendNotification(GameFacade::YB_BZ, Json(rt::clampToInt(field(bonus(), "yb"))));
        closeSelf();
        return;
    }
    // k goes along as the offer's index in xlhf, beside the offer's own sc value.
    model_->sendXLWJ(_wjId, _tileId, field(o, "sc"), useYb_, static_cast<size_t>(k));
    closeSelf();
}

void XunLian_ChooseTypeMediator::close() {
    auto self = closeSelf();
}
