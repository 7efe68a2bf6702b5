/*
 * Runs an enhancement from choice to result for one equipment piece at a time. A choice announced
 * by the strip reaches onChoose, which either refuses it with a line of text or asks for its
 * figures; the reply makes it curItem, and drawPanel fills the panel from curItem and renderData.
 * A tap then sends the command, and its reply goes through onResult, which replaces both, opens
 * the result panel and draws again. The state that ties these steps together is asked_, the piece
 * still waiting for its figures, and canQh and yb, which drawPanel sets and the taps read.
 */
#include "view/TieJiangPuMediator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/TieJiangPuMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/StageBodies.h"
#include "view/instance/EquipListMediator.h"
#include "view/instance/GridViewMediator.h"

using namespace replyfields;
using Lang_ = TieJiangPuMediatorLang;

namespace {

constexpr size_t kBlacksmith = 3; // the building's id among the city's buildings
// The rate digits end this far right of the bar's start.
constexpr double kRateDigitsRight = 46;
// Where the result panel's origin lies, in the coordinates of the screen it is added to.
constexpr double kResultX = 40;
constexpr double kResultY = 150;

bool among(const std::array<std::string, 4>& set, const std::string& name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

void clearTexts(rt::MovieClip& panel, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (auto text = rt::need<rt::TextField>(panel, name)) text->setText("");
}

// Accepts a null panel and an absent field, so callers can pass info_ or ctr_ without testing them
// first.
void setText(rt::MovieClip* panel, const char* child, const std::string& text) {
    if (!panel) return;
    if (auto f = rt::need<rt::TextField>(*panel, child)) f->setText(text);
}

} // namespace

// The clips are looked up once here and kept. One that is absent stays null, which is why the
// later methods test each before using it.
TieJiangPuMediator::TieJiangPuMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"TieJiangPuMc", "tjpmc"}) {
    ctr_ = rt::need<rt::MovieClip>(*thisMc, "mc_ctr");
    if (ctr_) {
        info_ = rt::need<rt::MovieClip>(*ctr_, "mc_info");
        item_ = rt::need<BaseEquipItem>(*ctr_, "mc_item");
        material_ = rt::need<BaseEquipItem>(*ctr_, "mc_cl1");
    }
    if (info_) {
        sfyb_ = rt::need<rt::MovieClip>(*info_, "mc_sfyb");
        cgl_ = rt::need<rt::MovieClip>(*info_, "mc_cgl");
    }
    // The line takes no mouse input, so a tap on its area is not caught by the text.
    if (auto line = rt::need(*thisMc, "txt_info")) line->setMouseEnabled(false);
    // Nothing is chosen until the strip says otherwise.
    clearPanel();
}

std::vector<std::string> TieJiangPuMediator::listNotificationInterests() const {
    return {GridViewMediator::UPDATE_TOOL_INFO, ReceiveServerEvent::QH_INFO, ReceiveServerEvent::QIANGHUA_ZB};
}

void TieJiangPuMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == GridViewMediator::UPDATE_TOOL_INFO) {
        onChoose(n.json());
    } else if (name == ReceiveServerEvent::QH_INFO) {
        onInfo(n.json());
    } else if (name == ReceiveServerEvent::QIANGHUA_ZB) {
        onResult(n.json());
    }
}

// ---- shared with the forge tab ----

TieJiangPuMediator::Barred TieJiangPuMediator::barred(const Json& piece) {
    const std::string name = asText(piece, "mc");
    if (JiangLingZhuangBeiMediator::ownerOf(name)) return Barred::Exclusive;
    if (among(Lang_::sdtz, name)) return Barred::Festival;
    if (among(Lang_::hdtz, name)) return Barred::Event;
    return Barred::No;
}

// A missing city, or a building list too short to hold the blacksmith, gives 0, which makes a
// piece at level 0 already count as capped. A blacksmith of level 7 gives 14.
double TieJiangPuMediator::blacksmithCap() {
    auto city = GameFacade::getInstance().retrieve<CityInfoProxy>();
    if (!city || !city->binfo.is_array() || city->binfo.size() <= kBlacksmith) return 0;
    return 2.0 * rt::toInt(field(city->binfo[kBlacksmith], "jzdj"));
}

std::string TieJiangPuMediator::wearerOf(const Json& piece) {
    const std::string wearer = asText(piece, "gname");
    return wearer.empty() ? Lang_::wbrzb : sprintf(Lang_::zb, wearer);
}

// Slots 1 to 4 index zbsx directly, without shifting to zero. Another slot gives two empty
// strings, which blank both attribute texts.
std::pair<std::string, std::string> TieJiangPuMediator::attributeOf(const Json& piece) {
    const int32_t slot = asInt(piece, "st");
    if (slot < 1 || slot > 4) return {};
    const auto& attribute = GameProxy::zbsx[static_cast<size_t>(slot)];
    return {attribute.sx, asText(piece, attribute.sxm.c_str())};
}

// The fill is clamped but the digits are not: 75 gives a fill of 0.75 and "75%", while 120 gives a
// full bar and "120%".
void TieJiangPuMediator::showRate(rt::MovieClip& bar, double percent) {
    // The digits are a new child on each call, so those of an earlier call are found by name and
    // removed first; otherwise the numbers would pile up on one another.
    while (auto old = bar.getChildByName("rate"))
        bar.removeChild(old);
    const bool shown = percent >= 0;
    if (auto fill = rt::need<rt::MovieClip>(bar, "mc_smz"))
        fill->setScaleX(shown ? std::clamp(percent / 100, 0.0, 1.0) : 0);
    if (!shown) return;
    auto digits = TimeFormater::getNumMc(rt::toText(percent) + "%");
    digits->setName("rate");
    digits->moveTo(bar.box().width + kRateDigitsRight, 0);
    bar.addChild(digits);
}

// A registered strip is moved rather than rebuilt, so its choice survives a change of tab. It is
// moved before it announces that choice, so the announcement comes when it already lies in the new
// host.
std::shared_ptr<EquipListMediator> TieJiangPuMediator::useStrip(const std::shared_ptr<rt::MovieClip>& host) {
    auto& facade = GameFacade::getInstance();
    if (auto strip = facade.retrieveMediatorAs<EquipListMediator>(EquipListMediator::NAME)) {
        strip->changeParent(host);
        strip->reSelect();
        return strip;
    }
    auto strip = std::make_shared<EquipListMediator>(host, true);
    facade.registerMediator(strip);
    return strip;
}

// ---- opening ----

// The strip comes once the screen left for this one has gone, so that screen hears
// none of its announcements.
void TieJiangPuMediator::onShow() {
    // The proxies are fetched before the strip arrives, because a strip that is taken over
    // announces its choice again and onChoose needs bag_ to ask for the figures.
    auto& facade = GameFacade::getInstance();
    bag_ = facade.retrieve<BackageProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    generals_ = facade.retrieve<JiangLingProxy>();
    ready();
    strip_ = useStrip(thisMc);
    onPress(
        ctr_ ? rt::need(*ctr_, "btn_qh") : nullptr, [this] { tapEnhance(); }, false);
    onPress(
        "btn_fh", [this] { backH(); }, false);
    onPress(sfyb_, [this] { tapGuarantee(); });
    if (sfyb_) sfyb_->gotoAndStop(1);
    onPress(
        "tab_dz", [this] { forgeTabH(); }, false);
    // The clip whose frame is set lies inside another of the same name, hence the two lookups.
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "tab_qh"))
        if (auto inner = rt::need<rt::MovieClip>(*tab, "tab_qh")) inner->gotoAndStop(2);
    sendNotification(GameFacade::RENDER_OK);
}

// Drops an open result panel together with its tap listener, so neither is still there when the
// screen is shown again.
void TieJiangPuMediator::onHide() {
    closeResult();
}

// Leaving the blacksmith altogether also takes the strip out of the facade. Left registered, it
// would be picked up by the next useStrip with its old choice.
void TieJiangPuMediator::backH() {
    if (strip_) GameFacade::getInstance().removeMediator(std::static_pointer_cast<mvc::Mediator>(strip_));
    stage::switchTo("", stage::ShowLevel::Back);
}

// The strip stays registered here on purpose: the forge tab takes it over through useStrip.
void TieJiangPuMediator::forgeTabH() {
    stage::switchTo("DuanZhaoMediator", stage::ShowLevel::Replace);
}

// ---- choosing ----

void TieJiangPuMediator::setInfo(const std::string& text) {
    setText(thisMc.get(), "txt_info", text);
}

// Refuses a piece on the spot when no request is needed to know the answer, otherwise asks for its
// figures. A payload that is not an object counts as no choice, and a request still pending is
// forgotten in both cases.
void TieJiangPuMediator::onChoose(const Json& chosen) {
    const Json piece = chosen.is_object() ? chosen : Json();
    asked_ = nullptr;
    const double qhcs = asNumber(piece, "qhcs");
    const char* refusal = nullptr;
    if (piece.is_null()) {
        refusal = Lang_::qxz.c_str();
    } else if (Barred kind = barred(piece); kind != Barred::No) {
        refusal = kind == Barred::Exclusive  ? Lang_::zswq.c_str()
                  : kind == Barred::Festival ? Lang_::sdzb.c_str()
                                             : Lang_::hdzb.c_str();
    } else if (qhcs == TOP_LEVEL) {
        refusal = Lang_::djqh.c_str();
    } else if (qhcs >= blacksmithCap()) {
        refusal = Lang_::tjpdj.c_str();
    }
    if (refusal) {
        // The refused piece still becomes curItem, and tapEnhance does not ask barred() again.
        // Hiding the panel and its button in clearPanel is therefore what keeps the command away
        // from it.
        curItem = piece;
        setInfo(refusal);
        clearPanel();
        return;
    }
    // The item level's cap is looked at on the tap. The panel (and the command)
    // stay on the piece shown until this one's information comes.
    asked_ = piece;
    auto line = rt::need<rt::TextField>(*thisMc, "txt_info");
    // Kept so that onInfoRefused can put the text back after the line has been blanked for the
    // request.
    lineBefore_ = line ? line->text() : "";
    setInfo("");
    if (bag_) bag_->getQHinfo(field(piece, "wid"));
}

// The pending piece becomes curItem only when its figures have come, so the panel does not show
// one piece with another's numbers. With nothing pending, the reply redraws the current piece.
void TieJiangPuMediator::onInfo(const Json& reply) {
    if (replyfields::status(reply) != 0) return onInfoRefused();
    if (asked_.is_object()) curItem = std::exchange(asked_, Json());
    renderData = reply;
    drawPanel();
}

// The strip's choice goes back to the piece the panel shows.
void TieJiangPuMediator::onInfoRefused() {
    if (asked_.is_null()) return;
    asked_ = nullptr;
    setInfo(lineBefore_);
    if (strip_) strip_->showChosen(curItem);
}

// ---- the panel ----

void TieJiangPuMediator::drawPanel() {
    if (!ctr_ || !info_ || !curItem.is_object()) return;
    ctr_->setVisible(true);
    info_->setVisible(true);
    if (item_) item_->setItem(curItem);
    const double qhcs = asNumber(curItem, "qhcs");
    setText(info_.get(), "txt_mc", asText(curItem, "mc"));
    setText(info_.get(), "txt_dj", rt::toText(qhcs));
    setText(info_.get(), "txt_xjdj", rt::toText(qhcs + 1));
    const auto [attribute, value] = attributeOf(curItem);
    setText(info_.get(), "txt_sx", attribute);
    setText(info_.get(), "txt_sxz", value);
    setText(info_.get(), "txt_xjsxz", asText(renderData, "xjsx"));
    setText(info_.get(), "txt_zbz", wearerOf(curItem));
    if (cgl_) showRate(*cgl_, asNumber(renderData, "cgl"));
    setText(info_.get(), "txt_yb", asText(renderData, "xyyb"));
    // Each redraw drops the guarantee, in step with the plain rate just drawn. A player who wants
    // it for the next attempt has to choose it again.
    setGuarantee(false);

    // Recomputed on each draw, with the material check last so that it wins. With 500 of 800
    // copper and 2 of 5 materials, canQh becomes 1 and then 2, and the tap reports the material. A
    // check whose text field is absent is skipped and counts as enough.
    canQh = 0;
    if (auto copper = rt::need<rt::TextField>(*ctr_, "txt_tq"))
        if (!TimeFormater::setCompareText(*copper, user_ ? Json(user_->tq) : Json(0),
                                          field(renderData, "xytq")))
            canQh = 1;
    setText(ctr_.get(), "txt_clmc1", asText(renderData, "clmc1"));
    const int32_t have = bag_ ? bag_->getNumByType(1, asNumber(renderData, "clzlbid1")) : 0;
    if (auto count = rt::need<rt::TextField>(*ctr_, "txt_clsl1"))
        if (!TimeFormater::setCompareText(*count, have, field(renderData, "clsl1"))) canQh = 2;
    if (material_) material_->setItem(Json{{"iconid", field(renderData, "tbid1")}, {"xyd", 0}});
    if (auto button = rt::need(*ctr_, "btn_qh")) button->setVisible(true);
    sendNotification(GameFacade::RENDER_OK);
}

// Empties and hides the panel but leaves curItem and renderData alone; callers set those
// themselves. It touches no proxy, so the constructor can call it.
void TieJiangPuMediator::clearPanel() {
    if (!ctr_ || !info_) return;
    ctr_->setVisible(false);
    info_->setVisible(false);
    if (cgl_) showRate(*cgl_, -1);
    setGuarantee(false);
    if (item_) item_->clean();
    if (material_) material_->clean();
    clearTexts(*ctr_, {"txt_tq", "txt_clmc1", "txt_clsl1"});
    clearTexts(*info_,
               {"txt_mc", "txt_dj", "txt_xjdj", "txt_sx", "txt_sxz", "txt_xjsxz", "txt_zbz", "txt_yb"});
    if (auto button = rt::need(*ctr_, "btn_qh")) button->setVisible(false);
}

// Sets the flag and the checkbox frame together so they cannot drift apart. It leaves the rate bar
// to the caller.
void TieJiangPuMediator::setGuarantee(bool on) {
    yb = on;
    if (sfyb_) sfyb_->gotoAndStop(on ? 2 : 1);
}

// ---- taps ----

void TieJiangPuMediator::tapEnhance() {
    if (!curItem.is_object()) return;
    const double qhcs = asNumber(curItem, "qhcs");
    // The piece's own cap starts at 3 and rises by 3 for each full ten of jb: 9 gives 3, 10 gives
    // 6 and 25 gives 9.
    const double levelCap = 3 + 3 * std::floor(asNumber(curItem, "jb") / 10);
    const char* refusal = nullptr;
    if (qhcs == TOP_LEVEL)
        refusal = Lang_::zdjb.c_str();
    else if (qhcs == levelCap)
        refusal = Lang_::dzpj.c_str();
    else if (qhcs >= blacksmithCap())
        refusal = Lang_::tjpdj.c_str();
    else if (canQh == 1)
        refusal = Lang_::tqbz.c_str();
    else if (canQh == 2)
        refusal = Lang_::jgsbg.c_str();
    if (refusal) {
        stage::showAlert({.msg = refusal});
        return;
    }
    // Whether the gold ingots suffice is the server's to say.
    if (bag_) bag_->qingHuaZB(field(curItem, "wid"), yb ? 1 : 0);
}

// Changes only what is shown; the choice is sent with the enhance command. The bar is drawn after
// the flag has flipped, so with a rate of 60 the first tap shows 100% and the second returns to
// 60%.
void TieJiangPuMediator::tapGuarantee() {
    if (!curItem.is_object()) return;
    setGuarantee(!yb);
    if (cgl_) showRate(*cgl_, yb ? 100 : asNumber(renderData, "cgl"));
}

// ---- the enhance reply ----

void TieJiangPuMediator::onResult(const Json& reply) {
    asked_ = nullptr;
    renderData = reply;
    curItem = subRecord(reply, "cdata");
    const Json wid = field(curItem, "wid");
    // A reply without a piece id names no piece to show or relist, so no result panel opens and
    // the screen is left empty.
    if (wid.is_null()) {
        clearPanel();
        return;
    }
    // Uses curItem as the reply gave it, so it comes after the assignment above and before the
    // strip's version replaces it.
    showResult(replyfields::status(reply) == 0);
    if (carries(reply, "gid") && generals_) generals_->setZbToGen(curItem, field(reply, "gid"));
    // Sent before the strip is asked for the piece below, so that its listing can take in the new
    // level first. If it lists no such piece, the reply's record stays.
    sendNotification(EquipListMediator::ENHANCED, wid);
    // What is shown is the piece as the strip now lists it (with its wearer).
    if (Json listed = strip_ ? strip_->listed(wid) : Json(); listed.is_object()) curItem = std::move(listed);
    const double qhcs = asNumber(curItem, "qhcs");
    if (qhcs == TOP_LEVEL) {
        setInfo(Lang_::djqh);
        clearPanel();
    } else if (qhcs >= blacksmithCap()) {
        setInfo(Lang_::tjpdj);
        clearPanel();
    } else {
        drawPanel();
    }
}

// Closes an earlier panel first, so at most one is open. If the clip cannot be made, none opens
// and the rest of the result handling still goes on.
void TieJiangPuMediator::showResult(bool success) {
    closeResult();
    result_ = createClip(success ? "qhcg" : "qhsb");
    if (!result_) return;
    result_->setName(success ? "qhcg" : "qhsb");
    result_->moveTo(kResultX, kResultY);
    if (auto slot = rt::need<BaseEquipItem>(*result_, "mc_item")) slot->setItem(curItem);
    setText(result_.get(), "mc", asText(curItem, "mc"));
    if (success) {
        // The reply carries the level already raised, so the old one is one less: a level of 5 is
        // shown as 4 to 5. A failure leaves both level texts as the clip has them.
        const double qhcs = asNumber(curItem, "qhcs");
        setText(result_.get(), "qhqdj", rt::toText(qhcs - 1));
        setText(result_.get(), "qhdj", rt::toText(qhcs));
    }
    if (auto ok = rt::need(*result_, "ok_btn")) {
        ok->setButtonMode(true);
        resultTap_ = ok->listen(rt::ev::CLICK, [this](rt::Event&) { closeResult(); });
    }
    thisMc->addChild(result_);
}

// Also runs when no panel is open, where it changes nothing. Letting go of the listener ends the
// button's link to this mediator.
void TieJiangPuMediator::closeResult() {
    resultTap_.reset();
    if (result_) result_->removeFromParent();
    result_.reset();
}
