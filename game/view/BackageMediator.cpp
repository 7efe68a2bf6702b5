/*
 * Runs the bag screen on the model's item list and current page. Nothing is built until the bag is
 * there: onShow either builds at once or requests the list and lets RECEIVE_BKG_LIST do it, and
 * the other notifications are ignored before then. An item reported by the grid fills the detail
 * texts, decides which buttons show and is kept in item_ for the actions. Their replies come back
 * as notifications that show an alert and redraw the grid and the counters together.
 */
#include "view/BackageMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/BackageMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/ItemScreens.h"
#include "view/Occupy_ChooseWuJiangMediator.h"
#include "view/StageBodies.h"
#include "view/instance/GridViewMediator.h"
#include "view/instance/JiaoYiMediator.h"
#include "view/instance/KuoRongMediator.h"

using namespace replyfields;
using Lang_ = BackageMediatorLang;

namespace {

constexpr double BUTTON_Y = 166;
constexpr double BUTTON_RIGHT = 232;
constexpr int EQUIP_LEVEL = 4;

} // namespace

BackageMediator::BackageMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> BackageMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_BKG_LIST, GridViewMediator::UPDATE_TOOL_INFO,
            ReceiveServerEvent::RECEIVE_BKG_KR,   ReceiveServerEvent::RECEIVE_SOLD_TOOL,
            ReceiveServerEvent::COMBINE_TOOLS,    ReceiveServerEvent::USE_TOOLS};
}

void BackageMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::RECEIVE_BKG_LIST) {
        build();
        return;
    }
    if (!built_) return;
    if (name == GridViewMediator::UPDATE_TOOL_INFO) {
        showItem(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_SOLD_TOOL) {
        const Json reply = n.json();
        stage::showAlert(
            {.msg = sprintf(Lang_::mcts, field(reply, "mcdjsl"), field(reply, "mc"), field(reply, "mdtq"))});
        redraw(false);
    } else if (name == ReceiveServerEvent::COMBINE_TOOLS || name == ReceiveServerEvent::USE_TOOLS) {
        stage::showAlert({.msg = n.text()});
        redraw(name == ReceiveServerEvent::USE_TOOLS);
    } else if (name == ReceiveServerEvent::RECEIVE_BKG_KR) {
        refreshTexts();
        redraw(true);
        stage::showAlert({.msg = n.number() == 2 ? Lang_::bnkr : Lang_::ybkr});
    }
}

int32_t BackageMediator::pages() const {
    // Rounds up: a capacity of CELLS gives 1 page, CELLS + 1 gives 2. No bag or no capacity gives
    // 0 pages, which makes refreshTexts hide both arrows.
    const int64_t gs = bag_ ? bag_->gs : 0;
    return static_cast<int32_t>(gs <= 0 ? 0 : (gs + CELLS - 1) / CELLS);
}

// --- opening -----------------------------------------------------------------------

void BackageMediator::onShow() {
    bag_ = facade().retrieve<BackageProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    if (!bag_) {
        // With no bag proxy registered yet, one is created and asked for its list, and the build
        // waits for the reply. A proxy found above is drawn straight away, without a new request.
        bag_ = ModelTable::ensure<BackageProxy>();
        if (bag_) bag_->getBackageList();
        return;
    }
    build();
}

void BackageMediator::build() {
    // The list notification can come again while the screen is up; a second pass would register
    // another grid and hook the buttons twice.
    if (built_) return;
    built_ = true;
    ready();
    showClip({"backage", "package"});
    showChild("use_btn", false);
    showChild("sold_btn", false);
    // The grid draws in this screen's clip, so showClip has to come first. Four rows of five put
    // 20 cells on a page.
    grid_ = std::make_shared<GridViewMediator>(
        thisMc, GridViewMediator::Layout{.rows = 4, .columns = 5, .x = 20, .y = 210}, bag_->list(), bag_->gs);
    facade().registerMediator(grid_);
    grid_->flipPage(bag_->cp - 1);
    wire();
    // Without user data the level counts as 0, which hides both the shop and the equip button.
    uint32_t level = user_ ? user_->level : 0;
    if (level < 2) showChild("shop_btn", false);
    if (level < EQUIP_LEVEL) showChild("zb_btn", false);
    showChild("mcjlabel", false);
    showChild("tqicon", false);
    refreshTexts();
    sendNotification(GameFacade::RENDER_OK);
}

void BackageMediator::wire() {
    onTap("use_btn", [this] { act("use_btn", &BackageMediator::use); });
    onTap("useall_btn", [this] { act("useall_btn", &BackageMediator::useAll); });
    onTap("heCheng_btn", [this] { act("heCheng_btn", &BackageMediator::combine); });
    onTap("allhc_btn", [this] { act("allhc_btn", &BackageMediator::combineAll); });
    onTap("sold_btn", [this] { act("sold_btn", &BackageMediator::sell); });
    onTap("zb_btn", [this] { equip(); });
    onTap("kr_btn", [this] { act("kr_btn", &BackageMediator::expand); });
    onTap("shop_btn", [this] { act("shop_btn", &BackageMediator::shop); });
    onTap("close_btn", [this] { act("close_btn", &BackageMediator::close); });
    onTap("left_btn", [this] { turn(-1, "left_btn"); });
    onTap("right_btn", [this] { turn(1, "right_btn"); });
}

void BackageMediator::onHide() {
    itemscreens::leave(grid_);
    if (!thisMc) return;
    // refreshTexts adds these two number clips at run time, so they are taken out again by the
    // same names.
    for (const char* holder : {"usedNum", "capacityNum"})
        if (auto old = thisMc->getChildByName(holder)) thisMc->removeChild(old);
}

// --- texts ---------------------------------------------------------------------------

void BackageMediator::refreshTexts() {
    const int32_t n = pages();
    setChildText("_txt", std::to_string(bag_->cp) + "/" + std::to_string(n));
    auto used = TimeFormater::addNumberByMc(bag_->yygs(), "bai_number", *thisMc,
                                            {.x = 100, .y = 58, .width = 12}, 0, true, "usedNum");
    // The capacity is placed 10 past half the width of the used count: at x 100 and width 36 that
    // is 100 + 18 + 10 = 128. Without that clip it falls back to 110, the same sum for width 0.
    const double after = used ? used->x() + used->getBounds(used.get()).width / 2 + 10 : 110;
    TimeFormater::addNumberByMc("/" + std::to_string(bag_->gs), "cheng_number", *thisMc,
                                {.x = after, .y = 58, .width = 12}, 1, true, "capacityNum");
    showChild("left_btn", n > 1 && bag_->cp > 1);
    showChild("right_btn", n > 1 && bag_->cp < n);
    setChildText("yb_txt", std::to_string(user_ ? user_->yb : 0));
    setChildText("yp_txt", std::to_string(user_ ? user_->yl : 0));
    setChildText("tq_txt", std::to_string(user_ ? user_->tq : 0));
}

void BackageMediator::turn(int32_t step, const char* button) {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(button));
    const int32_t before = bag_->cp;
    if (step > 0 && bag_->cp < pages()) ++bag_->cp;
    if (step < 0 && bag_->cp > 1) --bag_->cp;
    // At the first or last page cp has not moved, and the grid is left alone.
    if (bag_->cp != before) {
        grid_->flipPage(bag_->cp - 1);
        refreshTexts();
    }
    sendNotification(GameFacade::RENDER_OK);
}

// --- the item tapped -------------------------------------------------------------------

void BackageMediator::showItem(const Json& item) {
    // Stored before the checks below, so the actions work on whatever the grid reported last.
    // Texts and item buttons are then cleared, so nothing of the former item stays when the new
    // one is empty or has no lx.
    item_ = item;
    setChildText("name_txt", "");
    setChildText("info", "");
    setChildText("jg_txt", "");
    showChild("tqicon", false);
    showChild("mcjlabel", false);
    for (const auto& b : ITEM_BUTTONS)
        showChild(b, false);
    if (!item.is_object() || !carries(item, "lx")) return;
    bag_->cid = field(item, "wid");

    std::string name = asText(item, "mc");
    // With qhcs 3 the name ends in +3; with 0 nothing is added.
    if (asNumber(item, "qhcs") > 0) name += " +" + asText(item, "qhcs");
    if (auto t = rt::need<rt::TextField>(*thisMc, "name_txt"))
        t->setHtmlText(Lang::getColorHtml({{name, BackageProxy::nameColour(field(item, "xyd"))}}));

    if (asNumber(item, "kysy") == 1) {
        showChild("use_btn", true);
        // Using all needs more than one of the item in the bag; item 20114 does not get the button
        // whatever the count.
        if (asNumber(item, "djid") != 20114 && bag_->getNumByDJID(field(item, "djid")) > 1)
            showChild("useall_btn", true);
    }
    if (present(item, "jg")) {
        setChildText("jg_txt", asText(item, "jg"));
        showChild("sold_btn", true);
        showChild("tqicon", true);
        showChild("mcjlabel", true);
    }
    const auto useAll = thisMc->getChildByName("useall_btn");
    // Read only after the use checks above have decided it: when using all is offered, combining
    // all is not.
    const bool useAllShown = useAll && useAll->visible();
    const double mode = asNumber(item, "hclx");
    const double spsl = asNumber(item, "spsl");
    // Mode 1 compares the pieces held with spsl: with spsl 5, holding 7 shows combine alone and
    // holding 10 allows combine all too. Mode 2 takes the number of sets from the model, one for
    // the first button and two for the second.
    if (mode == 1) {
        const double held = bag_->getNumByDJID(field(item, "djid"));
        if (held >= spsl) showChild("heCheng_btn", true);
        if (held >= 2 * spsl && !useAllShown) showChild("allhc_btn", true);
    } else if (mode == 2) {
        const int32_t sets = bag_->getCombineStatus(item);
        if (sets > 0) showChild("heCheng_btn", true);
        if (sets > 1 && !useAllShown) showChild("allhc_btn", true);
    }
    if (asNumber(item, "lx") == 4) showChild("zb_btn", true);
    setChildText("info", description(item));
    // Comes last because the positions depend on which buttons ended up visible.
    layOutButtons();
}

std::string BackageMediator::description(const Json& item) const {
    if (asNumber(item, "lx") == 4)
        return Lang_::jbsx + BackageProxy::getEquipmentProperty(item) + "\n" + Lang_::djxq +
               asText(item, "jb") + "\n" + Lang_::zy + Lang_::troop(rt::clampToInt(asNumber(item, "zy")));
    const std::string sm = asText(item, "sm");
    // The text splits at the double bar: A||B||C gives A and B on two lines, A||0 and A|| give
    // just A, and a text without it is returned whole.
    const size_t bar = sm.find("||");
    if (bar == std::string::npos) return sm;
    const std::string first = sm.substr(0, bar);
    std::string second = sm.substr(bar + 2);
    second = second.substr(0, second.find("||"));
    if (second.empty() || second == "0") return first;
    return first + "\n" + second;
}

void BackageMediator::layOutButtons() {
    // Buttons are packed from the right in the order of ITEM_BUTTONS: the first visible one sits
    // at 232, a second of width 50 at 232 - 50 - 3 = 179, a third of width 40 at 136. Hidden ones
    // get the height but take up no room.
    double right = BUTTON_RIGHT;
    bool first = true;
    for (const auto& name : ITEM_BUTTONS) {
        auto b = thisMc->getChildByName(name);
        if (!b) continue;
        b->setY(BUTTON_Y);
        if (!b->visible()) continue;
        right = first ? BUTTON_RIGHT : right - b->width() - 3;
        first = false;
        b->setX(right);
    }
}

// --- actions ---------------------------------------------------------------------------

void BackageMediator::act(const char* button, void (BackageMediator::*action)()) {
    // Actions such as close and shop switch the screen and may release this mediator, so it is
    // held until RENDER_OK has gone out.
    auto self = keepAlive();
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(button));
    (this->*action)();
    sendNotification(GameFacade::RENDER_OK);
}

void BackageMediator::use() {
    bag_->useTool(field(item_, "wid"));
}

void BackageMediator::useAll() {
    // The extra 1 is what sets this apart from use; combineAll differs from combine in the same
    // way.
    bag_->useTool(field(item_, "wid"), 1);
}

void BackageMediator::combine() {
    bag_->combineTools(field(item_, "wid"));
}

void BackageMediator::combineAll() {
    bag_->combineTools(field(item_, "wid"), 1);
}

void BackageMediator::sell() {
    facade().registerMediator(std::make_shared<JiaoYiMediator>(JiaoYiMediator::SELL, item_));
}

void BackageMediator::equip() {
    // build hides the button below level 4, but showItem shows it again for an item with lx 4, so
    // the level has to be checked at the tap. A missing user counts as too low.
    if (!user_ || user_->level < EQUIP_LEVEL) {
        stage::showAlert({.msg = sprintf(Lang_::wkf, EQUIP_LEVEL)});
        return;
    }
    act("zb_btn", &BackageMediator::pickGeneral);
}

void BackageMediator::pickGeneral() {
    // The chooser's type is static and set before the switch, so it is already in place when that
    // screen opens.
    Occupy_ChooseWuJiangMediator::type = 1;
    stage::switchTo(Occupy_ChooseWuJiangMediator::NAME, stage::ShowLevel::Push);
}

void BackageMediator::expand() {
    facade().registerMediator(std::make_shared<KuoRongMediator>());
}

void BackageMediator::shop() {
    stage::switchTo("StoreMediator", stage::ShowLevel::Replace);
}

void BackageMediator::close() {
    stage::switchTo("", stage::ShowLevel::Back);
}

void BackageMediator::redraw(bool withCapacity) {
    // Pages count from 1 in the model and from 0 in the grid, so page 3 goes out as 2. The real
    // capacity is passed after a use or an expansion, and 0 after a sale or a combine.
    grid_->refreshGridData(bag_->cp - 1, bag_->list(), withCapacity ? bag_->gs : 0);
    refreshTexts();
}
