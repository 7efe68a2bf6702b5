/*
 * Lists generals page by page and acts on the one tapped, in one of two ways set by the static
 * type. With type 1 to 4 the list is shown at once and a tap makes the choice directly: it equips
 * the general or stores it in the generals model. Any other type is a march: the generals' states
 * are requested first, a tap opens a small menu, and its act button sends the command that the
 * mode in target selects. marching_ remembers the general from that command until the matching
 * answer or strategy notification arrives. The screen then leaves, except when a forced plunder is
 * refused with an offer to visit the shop.
 */
#include "view/Occupy_ChooseWuJiangMediator.h"

#include <algorithm>
#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingZhuangBeiMediatorLang.h"
#include "lang/view/Occupy_ChooseWuJiangMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/ResProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/CelueMediator.h"
#include "view/JiangLingPeiYangMediator.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/PopUpMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;
using Lang_ = Occupy_ChooseWuJiangMediatorLang;
using Event = ReceiveServerEvent;

namespace {

// The panel is the screen itself. The menu and the catcher are added on top of it, for marches
// only.
const ClipOf kPanel{"vw_occupy_choose_WuJiang_panel", Occupy_ChooseWuJiangMediator::NAME};
const ClipOf kMenu{"Occupy_choose_wujiang", "menuMc"};
const ClipOf kCatcher{"Occupy_choose_wujiang_catcher", "btnMenuContainer"};
const std::string kGeneralInfo = "WuJiangInfo_messageBox_Mediator";
const std::string kShop = "StoreMediator";
// The tag of the force-plunder alert whose action opens the shop.
const std::string kGoShop = "goshop";
// The type of the ALERT_OK that announces the attack strategy.
const std::string kJinGong = "jingong";
constexpr double kMenuScale = 1.5;

std::string cellName(int32_t cell) {
    return "_soldierItem" + std::to_string(cell);
}

} // namespace

Occupy_ChooseWuJiangMediator::Occupy_ChooseWuJiangMediator(View view)
    : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> Occupy_ChooseWuJiangMediator::listNotificationInterests() const {
    return {GameFacade::ALERT_OK,           GameFacade::ALERT_CANCEL,        Event::RECEIVE_SET_OCCUPY,
            Event::RECEIVE_All_GEN_ZL_INFO, Event::RECEIVE_OCCUPY_ZYD,       Event::RECEIVE_PLUNDER_ZYD,
            Event::RECEIVE_OCCUPY_ZHULU,    Event::RECEIVE_FORCE_PLUNDER_ZYD};
}

void Occupy_ChooseWuJiangMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // Several branches end in a switch of screens, so the mediator is held until the handler has
    // returned.
    auto keep = keepAlive();
    if (name == Event::RECEIVE_All_GEN_ZL_INFO) {
        // Accepts one states reply per request. A reply that this screen did not ask for, or a
        // second one, would otherwise rebuild the list under the player.
        if (!waitingStates_) return;
        waitingStates_ = false;
        onStates(n.json());
    } else if (name == GameFacade::ALERT_OK) {
        // ALERT_OK arrives with two meanings here: the strategy that act announces, told by its
        // notification type, and the confirmed shop question, told by its tag and accepted in the
        // two forced plunder modes alone.
        if (n.getType() == kJinGong) {
            onStrategy(n);
        } else if (stage::tagIs(n.json(), kGoShop) && (mode() == 9 || mode() == 10)) {
            stage::switchTo(kShop, stage::ShowLevel::Replace);
        }
    } else if (name != GameFacade::ALERT_CANCEL) {
        // Once the cancel is ruled out, the remaining interests are all answers to march commands;
        // onMarched sorts them by mode.
        onMarched(name, n.json());
    }
}

int32_t Occupy_ChooseWuJiangMediator::mode() const {
    return asInt(target, "mode");
}

// ---- opening ----

void Occupy_ChooseWuJiangMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    generals_ = facade.retrieve<JiangLingProxy>();
    res_ = ModelTable::ensure<ResProxy>();
    bag_ = facade.retrieve<BackageProxy>();
    // These choices need no fresh states, so the panel is built and filled straight away. Without
    // the generals model the list is shown empty.
    if (type >= 1 && type <= 4) {
        build();
        ready();
        if (!generals_) return show({});
        if (type == 3) return show(generals_->getCcGens());
        if (type == 4) return show(generals_->getJcGens());
        return show(generals_->workingGenerals);
    }
    // A march lists the generals only once their states are fresh from the server.
    waitingStates_ = true;
    // The panel is not built here; onStates does that when the reply arrives.
    if (generals_) generals_->getAllGenZLStatus();
}

void Occupy_ChooseWuJiangMediator::onStates(const rt::Json& reply) {
    // Called before the status check, so that it happens on the failing path as well, ahead of the
    // alert and the return to the previous screen.
    ready();
    if (replyfields::status(reply) != 0 || !generals_) {
        stage::showAlert({.msg = Lang_::lang2});
        back();
        return;
    }
    build();
    // Modes 5 and up draw on a different list of generals from modes 1 to 4.
    show(mode() > 4 ? generals_->occupyZydList() : generals_->occupyList());
}

void Occupy_ChooseWuJiangMediator::build() {
    showClip(kPanel);
    for (int32_t cell = 0; cell < CELLS; ++cell)
        onPress(
            cellName(cell), [this, cell] { onCell(cell); }, false);
    onPress(
        "prevBtn", [this] { turn(-1); }, false);
    onPress(
        "nextBtn", [this] { turn(1); }, false);
    onPress(
        "closeBtn", [this] { close(); }, false);
    // Frames count from 1 while type counts from 0, so type 0 shows frame 1 and type 4 shows frame
    // 5.
    for (const char* label : {"mcTxt", "mcTitle"})
        if (auto clip = rt::need<rt::MovieClip>(*thisMc, label)) clip->gotoAndStop(type + 1);
    // The plain choices never open a menu, so they get no catcher. Code shared with them must
    // therefore test btnMenuContainer_ for null.
    if (type >= 1 && type <= 4) return;
    btnMenuContainer_ = addPart(kCatcher);
    // Fully transparent, and hidden until a menu opens. While visible it takes the taps outside
    // the menu and closes it.
    btnMenuContainer_->setAlpha(0);
    btnMenuContainer_->setVisible(false);
    onTap(btnMenuContainer_, [this] { closeMenu(); });
}

void Occupy_ChooseWuJiangMediator::show(JiangLingProxy::Generals list) {
    list_ = std::move(list);
    // A page number from an earlier list could lie beyond the end of the new one.
    nowPage_ = 0;
    drawPage();
}

void Occupy_ChooseWuJiangMediator::onHide() {
    // Puts the static back to the march setting, so a plain choice does not carry over to the next
    // opening.
    type = 0;
}

// ---- pages ----

int32_t Occupy_ChooseWuJiangMediator::pages() const {
    // Rounds up, and gives 0 for an empty list. drawPage therefore raises the count to 1 for its
    // label, which reads "1/1".
    return static_cast<int32_t>((list_.size() + CELLS - 1) / CELLS);
}

void Occupy_ChooseWuJiangMediator::drawPage() {
    setChildText("pageTxt", std::to_string(nowPage_ + 1) + "/" + std::to_string(std::max(1, pages())));
    showChild("prevBtn", nowPage_ > 0);
    // With an empty list pages() - 1 is -1, so the button stays hidden.
    showChild("nextBtn", nowPage_ < pages() - 1);
    for (int32_t cell = 0; cell < CELLS; ++cell)
        drawCell(cell, generalAt(cell));
    sendNotification(GameFacade::RENDER_OK);
}

void Occupy_ChooseWuJiangMediator::drawCell(int32_t cell, const General& general) {
    auto item = rt::need<rt::MovieClip>(*thisMc, cellName(cell));
    if (!item) return;
    auto portrait = rt::need<WujiangTouxiang>(*item, "soldierMc");
    auto job = rt::need<rt::MovieClip>(*item, "jobMc");
    if (!general) {
        // A cell without a general goes back to the default portrait, because cells are reused
        // from page to page and would otherwise keep the previous one.
        if (portrait) portrait->setDefault();
        if (job) {
            job->setVisible(false);
            job->stop();
        }
        return;
    }
    if (portrait) portrait->setStyle(static_cast<const rt::Json&>(*general));
    if (job) {
        job->setVisible(true);
        job->gotoAndStop(asInt(*general, "zy"));
    }
}

void Occupy_ChooseWuJiangMediator::turn(int32_t by) {
    const int32_t page = nowPage_ + by;
    // Checked here as well as by hiding the buttons, so nowPage_ stays valid whatever calls this.
    if (page < 0 || page > pages() - 1) return;
    nowPage_ = page;
    drawPage();
}

void Occupy_ChooseWuJiangMediator::close() {
    type = 0;
    back();
}

void Occupy_ChooseWuJiangMediator::back() {
    stage::switchTo("", stage::ShowLevel::Back);
}

Occupy_ChooseWuJiangMediator::General Occupy_ChooseWuJiangMediator::generalAt(int32_t cell) const {
    // Also covers choosed_ at -1, its value once the menu is closed: act and info then find no
    // general and do nothing.
    if (cell < 0 || cell >= CELLS) return nullptr;
    // Cell 0 of page 0 is entry 0, and cell 0 of page 1 is entry CELLS. Cells past the end of the
    // list give null.
    const size_t at = static_cast<size_t>(nowPage_) * CELLS + static_cast<size_t>(cell);
    return at < list_.size() ? list_[at] : nullptr;
}

// ---- taps on the generals ----

void Occupy_ChooseWuJiangMediator::onCell(int32_t cell) {
    const General general = generalAt(cell);
    if (!general) return;
    if (type >= 1 && type <= 4) return choose(general);
    openMenu(cell);
}

void Occupy_ChooseWuJiangMediator::openMenu(int32_t cell) {
    auto item = rt::need(*thisMc, cellName(cell));
    if (!item) return;
    choosed_ = cell;
    // An open menu is dropped first, so there is one at most, and it belongs to choosed_.
    if (menuMc_) dropPart(menuMc_);
    menuMc_ = addPart(kMenu);
    if (auto act = rt::need(*menuMc_, "btn0"))
        onPress(
            act, [this] { this->act(); }, false);
    if (auto info = rt::need(*menuMc_, "btn1"))
        onPress(
            info, [this] { this->info(); }, false);
    // Above the catcher, which takes every other tap on the page.
    if (btnMenuContainer_) btnMenuContainer_->setVisible(true);
    menuMc_->setScaleX(kMenuScale);
    menuMc_->setScaleY(kMenuScale);
    // Measured after scaling, so the enlarged menu is what gets centred. An item at x 100 with
    // width 80 and a menu 120 wide give 100 + (80 - 120) / 2 = 80. Truncation keeps the position
    // on whole pixels.
    const double width = std::trunc(menuMc_->width());
    const double height = std::trunc(menuMc_->height());
    menuMc_->moveTo(std::trunc(item->x() + (item->width() - width) / 2),
                    std::trunc(item->y() + (item->height() - height) / 2));
    sendNotification(GameFacade::RENDER_OK);
}

void Occupy_ChooseWuJiangMediator::closeMenu() {
    if (menuMc_) dropPart(menuMc_);
    menuMc_.reset();
    if (btnMenuContainer_) btnMenuContainer_->setVisible(false);
    // Forgets the cell, so that generalAt returns null until another menu opens.
    choosed_ = -1;
}

// ---- the menu ----

// The menu stays open while the answer is awaited.
void Occupy_ChooseWuJiangMediator::act() {
    const General general = generalAt(choosed_);
    if (!general) return;
    const rt::Json gid = field(*general, "gid");
    const rt::Json& zydid = field(target, "zydid");
    const rt::Json& tuid = field(target, "tuid");
    const int32_t m = mode();
    // Set before anything is sent. Notifications are delivered during the send, and onStrategy
    // ignores a strategy for which no general is marching.
    marching_ = general;
    if (m >= 1 && m <= 3) {
        // These modes send no request from here. The drawn strategy is announced as an ALERT_OK,
        // which this mediator also receives and passes to onStrategy.
        sendNotification(GameFacade::ALERT_OK, rt::Json(CelueMediator::strategyOf(draw())), kJinGong);
    } else if (m == 4) {
        if (generals_) generals_->setOccupy(gid);
    } else if (!res_) {
        // The resource model is needed from mode 6 on; modes 1 to 4 were handled above without it.
        return;
    } else if (m == 6) {
        res_->sendOccupyZyd(zydid, gid, tuid);
    } else if (m == 7) {
        res_->sendPlunderZyd(zydid, gid, tuid);
    } else if (m == 8) {
        res_->sendOccupyZhuLu(zydid, gid);
    } else if (m == 9) {
        res_->sendForcePlunderZyd(zydid, gid, tuid, ResProxy::FORCE_BY_TOKENS);
    } else if (m == 10) {
        res_->sendForcePlunderZyd(zydid, gid, tuid, ResProxy::FORCE_BY_INGOTS);
    }
}

void Occupy_ChooseWuJiangMediator::info() {
    const General general = generalAt(choosed_);
    if (!general) return;
    // The card is a pop-up above this screen, so the picker and its menu stay as they are
    // underneath.
    auto card = ScreenRegistry::makePopUp(
        kGeneralInfo, {PopUpMediator::popUpLayer(), rt::Json{{"gid", field(*general, "gid")}}});
    if (card) GameFacade::getInstance().registerMediator(card);
}

// The strategy drawn for a battle: the battle screen replaces the picker and sends
// its request itself.
void Occupy_ChooseWuJiangMediator::onStrategy(const mvc::Notification& n) {
    const int32_t m = mode();
    if (!marching_ || m < 1 || m > 3) return;
    const rt::Json strategy = n.json();
    // Taken as a value, because marching_ is released on the next line. The release also makes a
    // repeated announcement do nothing.
    const rt::Json gid = field(*marching_, "gid");
    marching_.reset();
    rt::Json attack{{"cl", strategy}, {"gid", gid}};
    // The request varies with the mode: 1 and 3 carry tuid, 2 does not, and "cr" goes along in
    // mode 1 when the target has a truthy one.
    if (m == 1 || m == 3) attack["tuid"] = field(target, "tuid");
    if (m == 1 && rt::truthy(field(target, "cr"))) attack["cr"] = field(target, "cr");
    // Modes 1, 2 and 3 become fight modes 4, 5 and 6. Both statics must be filled before the
    // switch, as the battle screen takes its request from them.
    ZhanDouMediator::fightMode = m == 1 ? 4 : m == 2 ? 5 : 6;
    ZhanDouMediator::attackTarget = std::move(attack);
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Replace);
}

// The answer to the command the act button sent; those of others' commands pass by.
void Occupy_ChooseWuJiangMediator::onMarched(const std::string& name, const rt::Json& reply) {
    const int32_t m = mode();
    // Each answer must match the mode whose command act sends: a plunder answer counts in mode 7
    // but is ignored in mode 6.
    const bool ours =
        (name == Event::RECEIVE_SET_OCCUPY && m == 4) || (name == Event::RECEIVE_OCCUPY_ZYD && m == 6) ||
        (name == Event::RECEIVE_PLUNDER_ZYD && m == 7) || (name == Event::RECEIVE_OCCUPY_ZHULU && m == 8) ||
        (name == Event::RECEIVE_FORCE_PLUNDER_ZYD && (m == 9 || m == 10));
    if (!marching_ || !ours) return;
    const std::string who = asText(*marching_, "xm");
    const double code = replyfields::status(reply);
    if (name == Event::RECEIVE_FORCE_PLUNDER_ZYD && code == 1003) {
        // Returns before marching_ is released and without leaving. The general and the open menu
        // remain, so after declining the shop the player can still act again.
        stage::showAlert({.msg = Lang_::lang21, .kind = stage::AlertKind::Question, .tag = kGoShop});
        return;
    }
    marching_.reset();
    if (name == Event::RECEIVE_OCCUPY_ZYD || name == Event::RECEIVE_OCCUPY_ZHULU) {
        stage::toast(sprintf(Lang_::lang3, who));
    } else if (name == Event::RECEIVE_PLUNDER_ZYD) {
        // Each code has its own message, and a code without one leaves the screen silently.
        if (code == 0) stage::toast(sprintf(Lang_::lang17, who));
        if (code == 1001) stage::showAlert({.msg = Lang_::lang19});
        if (code == 1002) stage::showAlert({.msg = Lang_::lang20});
    } else if (name == Event::RECEIVE_FORCE_PLUNDER_ZYD) {
        stage::toast(sprintf(Lang_::lang18, who));
    }
    back();
}

// ---- the plain choices ----

void Occupy_ChooseWuJiangMediator::choose(const General& general) {
    // Equipping leads to the equipment screen or stays here with an alert, so it must not reach
    // the return at the end, which the other choices share.
    if (type == 1) return equip(general);
    if (!generals_) return;
    if (type == 2) {
        // Training data kept for the previous general is emptied before the new one becomes
        // current.
        generals_->pydata = rt::Json::object();
        generals_->curPeiYangGen = general;
        JiangLingPeiYangMediator::st = 2;
    } else if (type == 3) {
        generals_->curCcGen = general;
    } else if (type == 4) {
        generals_->curJcGen = general;
    }
    back();
}

void Occupy_ChooseWuJiangMediator::equip(const General& general) {
    if (!bag_) return;
    const rt::Json item = bag_->getDataByGridId(bag_->cid);
    // The bag cell named by cid may hold no item record; the tap then has no effect.
    if (!item.is_object()) return;
    const rt::Json& g = *general;
    // Checked ahead of the other conditions: a piece bound to one general is refused for the rest
    // by name, and the alert says whose it is.
    if (auto owner = JiangLingZhuangBeiMediator::ownerOf(asText(item, "mc"));
        owner && asText(g, "xm") != *owner) {
        stage::showAlert({.msg = sprintf(Lang_::lang6, *owner)});
        return;
    }
    // Troop types 6 (any) and 7 (exclusive) fit every general.
    const double zy = asNumber(item, "zy");
    // A value above 5 skips the match. A piece with 3 is refused for a general with 2, while one
    // with 6 is accepted for both.
    if (zy != asNumber(g, "zy") && !(zy > 5)) {
        stage::showAlert({.msg = Lang_::lang16});
        return;
    }
    // Equal values pass: a piece at 20 fits a general at 20 and is refused at 19.
    if (asNumber(item, "jb") > asNumber(g, "jb")) {
        stage::showAlert({.msg = Lang_::lang15});
        return;
    }
    const int32_t slot = asInt(item, "st");
    // Slots count from 1. Anything outside the range is dropped before wearPiece is reached.
    if (slot < 1 || slot > JiangLingZhuangBeiMediator::SLOTS) return;
    wear(general, item, slot);
}

// Nothing goes to the server: the equipment screen saves the slots when it is left.
// The piece goes on as the equipment screen puts it on: a worn piece with no room in
// the bag refuses the swap, and the first change keeps what a refused save puts back.
void Occupy_ChooseWuJiangMediator::wear(const General& general, const rt::Json& item, int32_t slot) {
    if (!JiangLingZhuangBeiMediator::wearPiece(*general, item, *bag_)) {
        stage::showAlert({.msg = JiangLingZhuangBeiMediatorLang::bbym});
        return;
    }
    // Tells the equipment screen which slot to select, so it is set before the switch below.
    JiangLingZhuangBeiMediator::needSelect = slot;
    if (generals_) {
        const auto& all = generals_->workingGenerals;
        const auto at = std::find(all.begin(), all.end(), general);
        // Points the model at the same general by its position in workingGenerals, which is also
        // the list shown for this choice. If the general is not found, the index stays as it was.
        if (at != all.end()) generals_->curIndex = static_cast<int32_t>(at - all.begin());
    }
    stage::switchTo(JiangLingZhuangBeiMediator::NAME, stage::ShowLevel::Replace);
}
