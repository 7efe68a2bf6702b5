#include "view/JiangLingZhuangBeiMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingZhuangBeiMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/StoreProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/instance/EquipListMediator.h"
#include "view/instance/GridViewMediator.h"

using namespace replyfields;
using Strip = EquipListMediator;

namespace {

constexpr double kStarsX = 20;
constexpr double kStarsY = 58;
constexpr double kStarGap = 8;

std::string slotKey(int32_t slot) {
    return "zb" + std::to_string(slot);
}

// The slot number of a piece (its `st`), 0 when it names none.
int32_t slotOf(const Json& item) {
    const int32_t slot = asInt(item, "st");
    return slot >= 1 && slot <= JiangLingZhuangBeiMediator::SLOTS ? slot : 0;
}

const std::string& attributeOf(int32_t slot) {
    return GameProxy::zbsx[static_cast<size_t>(slot)].sxm;
}

// A value that reads as no number counts as none.
double valueOf(const Json& record, const std::string& key) {
    const double v = rt::toNumber(field(record, key));
    return std::isnan(v) ? 0 : v;
}

// What the piece worn in that slot adds to its attribute.
double shareOf(const Json& item, int32_t slot) {
    return valueOf(item, attributeOf(slot));
}

Json number(double v) {
    if (std::trunc(v) == v && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
    return v;
}

void addTo(Json& record, const std::string& key, double delta) {
    record[key] = number(valueOf(record, key) + delta);
}

} // namespace

JiangLingZhuangBeiMediator::JiangLingZhuangBeiMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"ZhuangBeiMc", "zhuangBeiMc"}) {
    onPress(
        "btn_fh", [this] { leave(Leaving::Back); }, false);
    onPress(
        "btn_shop", [this] { leave(Leaving::Shop); }, false);
    for (int32_t slot = 1; slot <= SLOTS; ++slot) {
        auto control = onPress(
            "mc_zb" + std::to_string(slot), [this, slot] { selectSlot(slot); }, false);
        slots_[static_cast<size_t>(slot)] = std::dynamic_pointer_cast<BaseEquipItem>(control);
    }
    info_ = rt::need<rt::MovieClip>(*thisMc, "mc_info");
    if (info_) {
        onPress(rt::need(*info_, "btn_zb"), [this] { putOn(); });
        onPress(rt::need(*info_, "btn_xx"), [this] { takeOff(); });
    }
}

std::vector<std::string> JiangLingZhuangBeiMediator::listNotificationInterests() const {
    return {GridViewMediator::UPDATE_TOOL_INFO, ReceiveServerEvent::RECEIVE_JL_ZB,
            ReceiveServerEvent::RECEIVE_JL_ZB_REFUSED};
}

void JiangLingZhuangBeiMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == GridViewMediator::UPDATE_TOOL_INFO)
        onToolInfo(n.json());
    else if (name == ReceiveServerEvent::RECEIVE_JL_ZB)
        onSaved();
    else if (name == ReceiveServerEvent::RECEIVE_JL_ZB_REFUSED)
        onSaveRefused(n.json());
}

std::optional<std::string> JiangLingZhuangBeiMediator::ownerOf(const std::string& name) {
    for (const auto& [piece, owner] : JiangLingZhuangBeiMediatorLang::zswq)
        if (piece == name) return owner;
    return std::nullopt;
}

// ---- opening ----

void JiangLingZhuangBeiMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    ModelTable::ensure<StoreProxy>();
    bag_ = facade.retrieve<BackageProxy>();
    auto generals = facade.retrieve<JiangLingProxy>();
    auto user = facade.retrieve<UserInfoProxy>();
    if (generals && generals->curIndex >= 0 &&
        static_cast<size_t>(generals->curIndex) < generals->workingGenerals.size())
        general_ = generals->workingGenerals[static_cast<size_t>(generals->curIndex)];
    // An opener that changed the slots without keeping them as they were: what is
    // known now is kept.
    if (!needSave) {
        savedGeneral = nullptr;
        savedBag = nullptr;
    } else if (savedGeneral.is_null() && general_) {
        savedGeneral = *general_;
        savedBag = bag_ ? bag_->list() : Json::array();
    }

    hideInfo();
    if (auto shop = rt::need(*thisMc, "btn_shop")) shop->setVisible(user && user->level >= SHOP_LEVEL);
    drawBody();
    ready();
    strip_ = std::make_shared<EquipListMediator>(thisMc);
    facade.registerMediator(strip_);
    const int32_t preselected = needSelect;
    needSelect = 0;
    if (preselected >= 1 && preselected <= SLOTS) selectSlot(preselected);
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingZhuangBeiMediator::onHide() {
    if (strip_) GameFacade::getInstance().removeMediator(std::static_pointer_cast<mvc::Mediator>(strip_));
    for (const auto& slot : slots_)
        if (slot) slot->unSelect();
}

std::shared_ptr<BaseEquipItem> JiangLingZhuangBeiMediator::slotWidget(int32_t slot) const {
    return slot >= 1 && slot <= SLOTS ? slots_[static_cast<size_t>(slot)] : nullptr;
}

void JiangLingZhuangBeiMediator::setText(const std::string& child, const std::string& text) const {
    if (auto f = rt::need<rt::TextField>(*thisMc, child)) f->setText(text);
}

// ---- the body ----

void JiangLingZhuangBeiMediator::drawBody() {
    if (!general_) return;
    const Json& record = *general_;
    for (int32_t slot = 1; slot <= SLOTS; ++slot) {
        auto widget = slotWidget(slot);
        const Json& worn = field(record, slotKey(slot));
        const double share = worn.is_object() ? shareOf(worn, slot) : 0;
        if (widget) {
            widget->background("Zbbg" + std::to_string(slot));
            widget->setItem(worn.is_object() ? worn : Json());
        }
        setText("txt_" + attributeOf(slot), rt::toText(valueOf(record, attributeOf(slot)) - share));
        drawShare(slot);
    }
    if (auto zy = rt::need<rt::MovieClip>(*thisMc, "mc_zy")) zy->gotoAndStop(asInt(record, "zy"));
    if (auto figure = rt::need<rt::MovieClip>(*thisMc, "mc_body"))
        figure->gotoAndStop(2 - asInt(record, "wjxb"));
    setText("txt_wjmc", asText(record, "xm"));
    setText("txt_lv", asText(record, "jb"));
    drawStars();
}

void JiangLingZhuangBeiMediator::drawStars() {
    while (auto old = thisMc->getChildByName("stars"))
        thisMc->removeChild(old);
    const int32_t stars = asInt(*general_, "star");
    const std::string starClass = "GenStar" + asText(*general_, "color");
    if (stars < 1 || stars > 5 || !rt::Assets::instance().has(starClass)) return;
    auto row = std::make_shared<rt::Sprite>();
    row->setName("stars");
    row->moveTo(kStarsX, kStarsY);
    for (int32_t k = 0; k < stars; ++k) {
        auto star = createClip(starClass);
        if (!star) break;
        star->setX(kStarGap * k);
        row->addChild(star);
    }
    thisMc->addChild(row);
}

// The base texts stay: a change moves the record's value by exactly the piece's share.
void JiangLingZhuangBeiMediator::drawShares() {
    for (int32_t slot = 1; slot <= SLOTS; ++slot)
        drawShare(slot);
}

void JiangLingZhuangBeiMediator::drawShare(int32_t slot) {
    const Json& worn = general_ ? field(*general_, slotKey(slot)) : Json();
    setText("txt_" + attributeOf(slot) + "a", worn.is_object() ? "+" + rt::toText(shareOf(worn, slot)) : "");
}

// ---- choosing ----

// The strip hears of the slot before it is marked: its cleared selection comes back
// as "nothing chosen" and unmarks the slot selected before.
void JiangLingZhuangBeiMediator::selectSlot(int32_t slot) {
    if (auto previous = slotWidget(selected_)) previous->unSelect();
    sendNotification(Strip::SLOT_TAPPED, Json(slot));
    if (auto widget = slotWidget(slot)) widget->select();
    selected_ = slot;
    const Json& worn = general_ ? field(*general_, slotKey(slot)) : Json();
    if (worn.is_object()) {
        curItem_ = worn;
        showInfo(worn, false);
    } else {
        curItem_ = nullptr;
        hideInfo();
    }
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingZhuangBeiMediator::onToolInfo(const Json& item) {
    curItem_ = item.is_object() ? item : Json();
    if (auto previous = slotWidget(selected_)) previous->unSelect();
    selected_ = 0;
    if (curItem_.is_null())
        hideInfo();
    else
        showInfo(curItem_, true);
}

void JiangLingZhuangBeiMediator::showInfo(const Json& item, bool fromBag) {
    if (!info_) return;
    info_->setVisible(true);
    auto text = [this](const char* child) { return rt::need<rt::TextField>(*info_, child); };
    if (auto name = text("txt_djmc"))
        name->setHtmlText(
            Lang::getColorHtml({{field(item, "mc"), BackageProxy::nameColour(field(item, "xyd"))}}));
    const int32_t zy = asInt(item, "zy");
    const bool known = zy >= 0 && static_cast<size_t>(zy) < GameProxy::zy.size();
    if (auto kind = text("txt_djlx")) kind->setText(known ? GameProxy::zy[static_cast<size_t>(zy)] : "");
    if (auto level = text("txt_djxq")) level->setText("LV" + asText(item, "jb"));
    const int32_t slot = slotOf(item);
    if (auto attribute = text("txt_sxm"))
        attribute->setText(slot ? GameProxy::zbsx[static_cast<size_t>(slot)].sx : "");
    if (auto value = text("txt_sxz")) value->setText(slot ? asText(item, attributeOf(slot).c_str()) : "");
    if (auto button = rt::need(*info_, "btn_zb")) button->setVisible(fromBag);
    if (auto button = rt::need(*info_, "btn_xx")) button->setVisible(!fromBag);
}

void JiangLingZhuangBeiMediator::hideInfo() {
    if (!info_) return;
    info_->setVisible(false);
    if (auto button = rt::need(*info_, "btn_zb")) button->setVisible(false);
    if (auto button = rt::need(*info_, "btn_xx")) button->setVisible(false);
}

// ---- putting on and taking off ----

void JiangLingZhuangBeiMediator::putOn() {
    if (!general_ || !curItem_.is_object()) return;
    const Json item = curItem_;
    const Json& record = *general_;
    if (auto owner = ownerOf(asText(item, "mc")); owner && asText(record, "xm") != *owner) {
        stage::showAlert({.msg = sprintf(JiangLingZhuangBeiMediatorLang::zssy, *owner)});
        return;
    }
    // Troop types 6 (any) and 7 (exclusive) fit every general.
    const double zy = asNumber(item, "zy");
    if (zy != asNumber(record, "zy") && !(zy > 5)) {
        stage::showAlert({.msg = JiangLingZhuangBeiMediatorLang::zybf});
        return;
    }
    if (asNumber(item, "jb") > asNumber(record, "jb")) {
        stage::showAlert({.msg = JiangLingZhuangBeiMediatorLang::djbg});
        return;
    }
    if (const int32_t slot = slotOf(item)) wear(item, slot);
}

void JiangLingZhuangBeiMediator::noteChange(const Json& general, const Json& bag) {
    if (!needSave || savedGeneral.is_null()) {
        savedGeneral = general;
        savedBag = bag;
    }
    needSave = true;
}

bool JiangLingZhuangBeiMediator::wearPiece(Json& general, const Json& item, BackageProxy& bag) {
    const int32_t slot = slotOf(item);
    if (slot == 0 || !general.is_object()) return false;
    const std::string key = slotKey(slot);
    const Json generalBefore = general;
    const Json bagBefore = bag.list();
    const bool taken = bag.modifyAmountById(field(item, "wid"), -1);
    Json old = field(general, key);
    if (old.is_object()) {
        // A bag piece has no wearer.
        old.erase("gname");
        if (!bag.modifyAmountById(field(old, "wid"), 1, old)) {
            if (taken) bag.setList(bagBefore);
            return false;
        }
    }
    noteChange(generalBefore, bagBefore);
    if (old.is_object()) addTo(general, attributeOf(slot), -shareOf(old, slot));
    general[key] = item;
    addTo(general, attributeOf(slot), shareOf(item, slot));
    return true;
}

// A swap never loses a piece: with no room for the worn one it is refused.
void JiangLingZhuangBeiMediator::wear(const Json& item, int32_t slot) {
    if (!bag_ || !wearPiece(*general_, item, *bag_)) {
        stage::showAlert({.msg = JiangLingZhuangBeiMediatorLang::bbym});
        return;
    }
    if (auto widget = slotWidget(slot)) widget->setItem(item);
    sendNotification(Strip::PUT_ON, item);
    selectSlot(slot);
    drawShares();
}

void JiangLingZhuangBeiMediator::takeOff() {
    const int32_t slot = selected_;
    const Json worn = general_ && slot ? field(*general_, slotKey(slot)) : Json();
    if (!curItem_.is_object() || !worn.is_object()) {
        drawShares();
        return;
    }
    Json back = worn;
    back.erase("gname");
    const Json bagBefore = bag_ ? bag_->list() : Json();
    if (!bag_ || !bag_->modifyAmountById(field(back, "wid"), 1, back)) {
        stage::showAlert({.msg = JiangLingZhuangBeiMediatorLang::bbym});
        drawShares();
        return;
    }
    noteChange(*general_, bagBefore);
    Json& record = *general_;
    addTo(record, attributeOf(slot), -shareOf(worn, slot));
    record[slotKey(slot)] = 0;
    if (auto widget = slotWidget(slot)) widget->clean();
    sendNotification(Strip::TAKEN_OFF, back);
    drawShares();
}

// ---- leaving ----

void JiangLingZhuangBeiMediator::leave(Leaving target) {
    leaving_ = target;
    auto generals = GameFacade::getInstance().retrieve<JiangLingProxy>();
    if (!needSave || !general_ || !generals) {
        go();
        return;
    }
    const Json& record = *general_;
    Json args{{"gid", field(record, "gid")}};
    for (int32_t slot = 1; slot <= SLOTS; ++slot)
        args[slotKey(slot)] = field(record, slotKey(slot));
    generals->setZB(args);
}

void JiangLingZhuangBeiMediator::go() {
    if (leaving_ == Leaving::Shop) {
        if (auto store = ModelTable::ensure<StoreProxy>()) store->cType = 2;
        stage::switchTo("StoreMediator", stage::ShowLevel::Push);
        return;
    }
    stage::switchTo("", stage::ShowLevel::Back);
}

void JiangLingZhuangBeiMediator::onSaved() {
    needSave = false;
    savedGeneral = nullptr;
    savedBag = nullptr;
    go();
}

// A refusal leaves the general and the bag as they were before the first change (a
// bag list the server sent with it stands), so the player is never held here.
void JiangLingZhuangBeiMediator::onSaveRefused(const Json& reply) {
    stage::showAlert({.msg = asText(reply, "message")});
    if (general_ && sameId(field(savedGeneral, "gid"), field(*general_, "gid"))) *general_ = savedGeneral;
    if (bag_ && savedBag.is_array() && !field(reply, "list").is_array()) bag_->setList(savedBag);
    needSave = false;
    savedGeneral = nullptr;
    savedBag = nullptr;
    go();
}
