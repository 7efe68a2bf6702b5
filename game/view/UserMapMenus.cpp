// The home city's building menus, its feature bar and its more menu.
#include <cmath>

#include "GameFacade.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/FriendAndEnemyListProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/System.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/JiangLingJiuGuanMediator.h"
#include "view/LiuyanMediator.h"
#include "view/ResListMediator.h"
#include "view/RizhiMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/UserMapMediator.h"
#include "zantor_main.h"

using namespace replyfields;
using stage::AlertKind;

namespace {

constexpr double kScreenWidth = 320;
constexpr double kMenuLeast = 3;
constexpr double kDigitWidth = 7;
constexpr int kExchangeLevel = 7;
constexpr int kArenaLevel = 7;
constexpr int kCultivationLevel = 18;
constexpr int kSocialLevel = 6;
// The word for lock. The record puts it in jzdj, where an open building has its level.
const std::string kLocked = "锁";

std::shared_ptr<rt::MovieClip> childClip(const rt::DisplayObjectContainer& parent, const char* name) {
    return parent.child<rt::MovieClip>(name);
}

// Blanks the time until hookMenu decides whether there is a running mine to report, so it has to
// come before hookMenu.
void clearTime(rt::MovieClip& menu) {
    auto time = childClip(menu, "mcSJ");
    if (!time) return;
    if (auto text = rt::need<rt::TextField>(*time, "txtSJ")) text->setText("");
    time->setVisible(false);
}

// A count badge: the count when there is one, else hidden.
void showCount(const std::shared_ptr<rt::MovieClip>& badge, int64_t count) {
    if (!badge) return;
    badge->setVisible(count > 0);
    if (count > 0)
        TimeFormater::addNumberByMc(count, "ovra_09_bai", *badge, {.x = 10, .y = 5, .width = kDigitWidth}, 0,
                                    true);
}

// A label drawn over a button lets the taps through to it.
void passTaps(const std::shared_ptr<rt::MovieClip>& label) {
    if (!label) return;
    label->setMouseEnabled(false);
    label->setMouseChildren(false);
}

} // namespace

// ---- building menus ----

void UserMapMediator::tapMarket() {
    // The flag dates from the last freshBS. If no tax is ready, the market behaves like any other
    // building.
    if (!marketLevies_) {
        clickHandle(1);
        return;
    }
    press(buildingButton(1));
    // Closes whatever menu is open. It also works the flag out anew, but by now the choice to levy
    // has been made.
    bgH();
    // With occupyType 1 nothing is levied yet: the alert's tag comes back to onAlertOk, which
    // makes the same levyMyTax call.
    if (city_ && city_->occupyType == 1) {
        stage::showAlert({.msg = UserMapMediatorLang::tipTxt3, .kind = AlertKind::Question, .tag = "收税"});
        return;
    }
    if (city_) city_->levyMyTax();
    renderOk();
}

void UserMapMediator::clickHandle(int building) {
    press(buildingButton(building));
    if (menuMc_) {
        // A second tap on the same building leaves its menu open; a tap on another closes the old
        // menu first.
        if (menuBuilding_ == building) {
            renderOk();
            return;
        }
        bgH();
    }
    // Has to follow bgH, whose freshBS redraws the bubbles and could bring this one back.
    bubbles_.remove(building);
    const bool known =
        city_ && city_->binfo.is_array() && city_->binfo.size() > static_cast<size_t>(building);
    const Json& level = known ? field(city_->binfo[static_cast<size_t>(building)], "jzdj") : Json();
    // jzdj is a number or a string, and get_ref throws on the wrong type, so is_string is tested
    // first.
    if (level.is_string() && level.get_ref<const std::string&>() == kLocked) {
        const int needed = building == 3 ? 3 : building == 2 ? 5 : 0;
        notice(sprintf(UserMapMediatorLang::tipTxt20, needed));
        renderOk();
        return;
    }
    openBuildingMenu(building);
    renderOk();
}

void UserMapMediator::openBuildingMenu(int building) {
    auto button = buildingButton(building);
    auto menu = createClip(mapData[building].menu);
    if (!menu || !button) return;
    menu->setName(mapData[building].button + "m");
    // Width and height are scaled apart and rounded down: a clip 67 wide becomes 100, not 100.5.
    menu->setWidth(std::floor(menu->width() * kMenuScale));
    menu->setHeight(std::floor(menu->height() * kMenuScale));
    // Centres the menu on its button. For a button at x 10 and 60 wide, a menu of 100 would start
    // at -10.
    double x = std::trunc(button->x() + (button->width() - menu->width()) / 2);
    const double y = std::trunc(button->y() + (button->height() - menu->height()) / 2);
    // That -10 becomes 3. At the other side, a button at 280 and 40 wide puts the same menu at
    // 250, where it would end at 350, so it moves back to 220. The right edge is checked last and
    // wins over the left margin.
    x = std::max(x, kMenuLeast);
    if (x + menu->width() > kScreenWidth) x = kScreenWidth - menu->width();
    menu->moveTo(x, y);
    prepareMenu(*menu);

    // The order sets the depth: the mask goes on first, so the menu lies above it and its buttons
    // get their own taps.
    addMask();
    thisMc->addChild(menu);
    // The members are set before hookMenu, which reads menuBuilding_.
    menuMc_ = menu;
    menuBuilding_ = building;
    hookMenu(*menu);
}

// Under an open menu: a tap beside the menu closes it.
void UserMapMediator::addMask() {
    menuMask_ = createClip("menuMask");
    if (!menuMask_) return;
    menuMask_->setName("menuMask");
    thisMc->addChild(menuMask_);
    menuMask_->setButtonMode(true);
    menuListeners_ += menuMask_->listen(rt::ev::CLICK, [this](rt::Event&) {
        // holdSelf keeps the mediator alive until the handler is done; bgH clears the very
        // listeners this one belongs to.
        auto keep = holdSelf();
        bgH();
    });
}

void UserMapMediator::prepareMenu(rt::MovieClip& menu) {
    const auto market = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(buildingButton(1));
    const auto mine = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(buildingButton(0));
    // What to prepare is judged by the buttons the clip holds, not by the building number. While
    // the menu is open its own badge carries the count, so the one on the building is hidden; bgH
    // brings that one back.
    if (menu.getChildByName("btnQZ")) {
        if (market)
            if (auto badge = market->getChildByName("mcQz")) badge->setVisible(false);
        showCount(childClip(menu, "mcQzCs"), city_ && city_->qzcs > 0 && level() > 6 ? city_->qzcs : 0);
    }
    if (menu.getChildByName("btnKC")) clearTime(menu);
    if (menu.getChildByName("btnTB")) {
        if (mine)
            if (auto badge = mine->getChildByName("mcTb")) badge->setVisible(false);
        showCount(childClip(menu, "mcTbCs"), user_ && user_->tbycs > 0 ? user_->tbycs : 0);
    }
    if (menu.getChildByName("btnYK")) {
        clearTime(menu);
        if (auto hint = menu.getChildByName("mcTS")) hint->setVisible(city_ && city_->xjykjc != 0);
    }
}

void UserMapMediator::hookMenuButton(rt::MovieClip& menu, const char* name, std::function<void()> action) {
    auto button = menu.getChildByName(name);
    // A missing button is passed over, so callers may ask for names that only some menus have.
    if (!button) return;
    button->setButtonMode(true);
    // Collected in menuListeners_ so that removeMenu can drop the whole set at once. The action
    // may close the menu or push another screen, hence holdSelf.
    menuListeners_ += button->listen(rt::ev::CLICK, [this, action = std::move(action)](rt::Event&) {
        auto keep = holdSelf();
        action();
    });
}

void UserMapMediator::hookMenu(rt::MovieClip& menu) {
    // Copied into the upgrade action, because menuBuilding_ falls back to -1 once the menu closes.
    const int building = menuBuilding_;
    hookMenuButton(menu, "btnSJ", [this, building] { upgradeH(building); });
    hookMenuButton(menu, "btnKC", [this] { miningH(); });
    hookMenuButton(menu, "btnQZ", [this] { forcedLevyH(); });
    hookMenuButton(menu, "btnDH", [this] { marketPopUpH("btnDH", "MarketMediator"); });
    hookMenuButton(menu, "btnYK", [this] { marketPopUpH("btnYK", "YinkuMediator"); });
    for (const auto& [button, screen] : menuData)
        hookMenuButton(menu, button.c_str(), [this, button = button] { goH(button); });
    // Set as soon as a menu with btnZL opens, so the tab is already in place when goH pushes the
    // list.
    if (menu.getChildByName("btnZL")) ResListMediator::tab = 1;
    // State 2 brings back the line that prepareMenu blanked, now filled with ykccs and kczcs.
    if (menu.getChildByName("btnKC") && state(0) == "2" && city_) {
        if (auto time = childClip(menu, "mcSJ")) {
            time->setVisible(true);
            if (auto text = rt::need<rt::TextField>(*time, "txtSJ"))
                text->setText(sprintf(UserMapMediatorLang::tipTxt22, city_->ykccs, city_->kczcs));
        }
    }
}

void UserMapMediator::removeMenu() {
    menuListeners_.clear();
    if (menuMask_) menuMask_->removeFromParent();
    if (menuMc_) menuMc_->removeFromParent();
    menuMask_.reset();
    menuMc_.reset();
    // The more menu also has -1, so menuMc_ is what tells whether a menu is open.
    menuBuilding_ = -1;
}

// Closes the menu and hands the counts back to the building badges. Works with no menu open too,
// as tapMarket needs.
void UserMapMediator::bgH() {
    removeMenu();
    freshBS();
    if (auto market = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(buildingButton(1)))
        if (auto badge = market->getChildByName("mcQz"))
            badge->setVisible(level() > 6 && city_ && city_->qzcs > 0);
    if (auto mine = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(buildingButton(0)))
        if (auto badge = mine->getChildByName("mcTb")) badge->setVisible(user_ && user_->tbycs > 0);
}

void UserMapMediator::upgradeH(int building) {
    press(menuMc_ ? menuMc_->getChildByName("btnSJ") : nullptr);
    const bool known =
        city_ && city_->binfo.is_array() && city_->binfo.size() > static_cast<size_t>(building);
    const Json& record = known ? city_->binfo[static_cast<size_t>(building)] : Json();
    // A nonzero sfmj stops the upgrade with a notice.
    if (asNumber(record, "sfmj") != 0) {
        notice(UserMapMediatorLang::tipTxt4);
        return;
    }
    // The pop-up gets the building's index as buildId. The building menu is left open underneath,
    // unlike in marketPopUpH.
    if (auto popUp = ScreenRegistry::makePopUp("UpgradeMediator", {nullptr, Json{{"buildId", building}}}))
        GameFacade::getInstance().registerMediator(popUp);
}

// The exchange and the treasury: pop-ups over the city from level 7.
void UserMapMediator::marketPopUpH(const char* button, const std::string& popUpName) {
    if (level() < kExchangeLevel) {
        notice(sprintf(UserMapMediatorLang::tipTxt21, kExchangeLevel));
        return;
    }
    // The press must come before bgH, which lets go of the menu and its buttons. Below the level
    // the menu simply stays open.
    press(menuMc_ ? menuMc_->getChildByName(button) : nullptr);
    bgH();
    if (auto popUp = ScreenRegistry::makePopUp(popUpName, {game_ ? game_->rootMC : nullptr, Json()}))
        GameFacade::getInstance().registerMediator(popUp);
    renderOk();
}

void UserMapMediator::goH(const std::string& button) {
    press(menuMc_ ? menuMc_->getChildByName(button) : nullptr);
    // The only button in menuData with a level of its own; the rest push straight away.
    if (button == "btnPY" && level() < kCultivationLevel) {
        notice(sprintf(UserMapMediatorLang::tipTxt21, kCultivationLevel));
        return;
    }
    // The level travels in a static, so it must be written before the push below.
    if (button == "btnZM") JiangLingJiuGuanMediator::tulv = static_cast<int32_t>(level());
    for (const auto& [name, screen] : menuData)
        if (name == button) push(screen);
}

// ---- the feature bar ----

void UserMapMediator::btnsH(const std::shared_ptr<rt::DisplayObject>& button,
                            void (UserMapMediator::*operation)()) {
    // The press comes first because the operation may push another screen.
    press(button);
    (this->*operation)();
    renderOk();
}

void UserMapMediator::btnRWH() {
    push("RenwuListMediator");
}

void UserMapMediator::btnBeibaoH() {
    press(part("btnBeibao"));
    // Put back to 1 on each entry, whatever an earlier visit left there.
    if (auto bag = GameFacade::getInstance().retrieve<BackageProxy>()) bag->cp = 1;
    push("BackageMediator");
}

void UserMapMediator::btnJunqingH() {
    push("JunQingMediator");
}

void UserMapMediator::btnRizhiH() {
    // Both statics are set again each time, so values left by another way into the log do not
    // carry over.
    RizhiMediator::initPage = 1;
    RizhiMediator::initType = 4;
    push("RizhiMediator");
}

void UserMapMediator::btnLYH() {
    // Points the board at the player's own id, or at 0 without a user record.
    LiuyanMediator::tuid = user_ ? user_->playerId : 0;
    push("LiuyanMediator");
}

void UserMapMediator::btnShouH() {
    press(part("btnShou"));
    // Nothing changes yet: a yes comes back to onAlertOk under this tag and opens the picker.
    stage::showAlert({.msg = UserMapMediatorLang::tipTxt12, .kind = AlertKind::Question, .tag = "shou"});
}

void UserMapMediator::btnChatH() {
    push("ChatMediator");
}

void UserMapMediator::campaignH() {
    press(part("btnZhanzheng"));
    // Having no generals at work and having none to fight are told apart by their notices, and the
    // first is tested first. A missing proxy counts as no generals.
    if (!generals_ || generals_->workingGenerals.empty()) {
        notice(UserMapMediatorLang::tipTxt6);
        return;
    }
    if (generals_->fightGenerals.empty()) {
        notice(UserMapMediatorLang::tipTxt5);
        return;
    }
    push("ChuangGuanMediator");
}

void UserMapMediator::arenaH() {
    press(part("btnLT"));
    // allbtns already hides btnLT below level 7; this test applies the limit again at the tap, so
    // a change of level must be made in both places.
    if (level() < kArenaLevel) {
        notice(sprintf(UserMapMediatorLang::tipTxt20, kArenaLevel));
        renderOk();
        return;
    }
    push("LeitaiMainMediator");
}

// ---- the more menu ----

void UserMapMediator::btnMoreH() {
    press(part("btnMore"));
    // Both tests are needed, since menuBuilding_ is also -1 with no menu at all. A second tap
    // leaves the more menu open.
    if (menuMc_ && menuBuilding_ < 0) return renderOk();
    if (menuMc_) removeMenu();
    addMask();
    auto menu = createClip("ovra_cc_more");
    if (!menu) return renderOk();
    menu->setName("menuMc");
    menu->moveTo(0, 0);
    thisMc->addChild(menu);
    menuMc_ = menu;
    menuBuilding_ = -1;
    hookMoreMenu(*menu);
    renderOk();
}

void UserMapMediator::hookMoreMenu(rt::MovieClip& menu) {
    const bool centre = zantor_main::hascenter;
    for (const char* name : {"qvc_btn", "qvc_txt"})
        if (auto control = rt::need(menu, name)) control->setVisible(centre);
    // Hooked only when the centre exists; otherwise the button is hidden and has no action.
    if (centre) hookMenuButton(menu, "qvc_btn", [this] { sendNotification(GameFacade::GO_QV_CENTER); });
    auto feedbackLabel = rt::need<rt::MovieClip>(menu, "fankui_txt");
    auto quitLabel = rt::need<rt::MovieClip>(menu, "quittxt");
    passTaps(feedbackLabel);
    passTaps(quitLabel);
    // Channels 1 and 2 are the ones feedbackH sends straight to feedBack(), and the quit label
    // follows the flag that quitH tests. Label and handler must change together.
    if (feedbackLabel && (zantor_main::jcid == 1 || zantor_main::jcid == 2)) feedbackLabel->gotoAndStop(2);
    if (quitLabel && centre) quitLabel->gotoAndStop(2);

    hookMenuButton(menu, "btnVIP", [this] {
        // menuMc_ needs no null test here, because removeMenu drops these listeners before it
        // resets the pointer.
        press(menuMc_->getChildByName("btnVIP"));
        push("VipMediator");
    });
    hookMenuButton(menu, "btnCZ", [this] {
        if (game_) game_->topUp();
    });
    hookMenuButton(menu, "btnHelp", [this] {
        press(menuMc_->getChildByName("btnHelp"));
        stage::showAlert({.msg = UserMapMediatorLang::tipTxt28, .kind = AlertKind::Question, .tag = "help"});
        renderOk();
    });
    hookMenuButton(menu, "btnFK", [this] { feedbackH(); });
    hookMenuButton(menu, "btnQuit", [this] { quitH(); });
    hookMenuButton(menu, "btnShejiao", [this] { socialH(); });
    hookMenuButton(menu, "btnSC", [this] {
        press(menuMc_->getChildByName("btnSC"));
        push("StoreMediator");
    });
    hookMenuButton(menu, "btnFH", [this] { bgH(); });
}

void UserMapMediator::feedbackH() {
    // Three ways out by channel: 1 and 2 call feedBack() at once, 8 and 13 open a mail, and the
    // rest ask first. A yes to that question ends in the same feedBack().
    const uint32_t channel = zantor_main::jcid;
    if (channel == 1 || channel == 2) {
        if (game_) game_->feedBack();
        return;
    }
    if (channel == 8 || channel == 13) {
        rt::System::openURL("mailto:" + GameProxy::email);
        return;
    }
    press(menuMc_ ? menuMc_->getChildByName("btnFK") : nullptr);
    stage::showAlert({.msg = UserMapMediatorLang::tipTxt9, .kind = AlertKind::Question, .tag = "fankui"});
    renderOk();
}

void UserMapMediator::quitH() {
    // Both branches ask under the tag quit and so lead to the same answer; the text differs, and
    // only the second plays the press and reports with renderOk.
    if (zantor_main::hascenter) {
        stage::showAlert(
            {.msg = UserMapMediatorLang::tipTxt10, .kind = AlertKind::Question, .tag = "quit", .top = true});
        return;
    }
    press(menuMc_ ? menuMc_->getChildByName("btnQuit") : nullptr);
    stage::showAlert(
        {.msg = UserMapMediatorLang::tipTxt11, .kind = AlertKind::Question, .tag = "quit", .top = true});
    renderOk();
}

void UserMapMediator::socialH() {
    press(menuMc_ ? menuMc_->getChildByName("btnShejiao") : nullptr);
    // Checked before the lists are reset, so a refused tap leaves them as they were.
    if (level() < kSocialLevel) {
        notice(sprintf(UserMapMediatorLang::tipTxt21, kSocialLevel));
        return;
    }
    // The social screen starts afresh.
    if (auto social = GameFacade::getInstance().retrieve<FriendAndEnemyListProxy>()) social->resetLists();
    push("FriendsListMediator");
}

// ---- answers ----

void UserMapMediator::onAlertOk(const mvc::Notification& n) {
    // The alert's tag is all that links an answer to its question, so a tag must be spelt the same
    // where the alert is raised and here. A tag that matches none does nothing.
    const Json tag = n.json();
    if (stage::tagIs(tag, "help")) {
        if (game_) game_->gotoHelp();
    } else if (stage::tagIs(tag, "fankui")) {
        if (game_) game_->feedBack();
    } else if (stage::tagIs(tag, "quit")) {
        // When pfdz holds something, the first yes to quitting brings up a second question instead
        // of leaving. EXIT is not sent on that path; a yes to the second calls pingFen().
        if (GameProxy::pfdz && !GameProxy::pfdz->empty()) {
            stage::showAlert({.msg = sprintf(UserMapMediatorLang::pf, GameProxy::getPfjl()),
                              .kind = AlertKind::Question,
                              .tag = "pf"});
            return;
        }
        sendNotification(GameFacade::EXIT);
    } else if (stage::tagIs(tag, "pf")) {
        if (game_) game_->pingFen();
    } else if (stage::tagIs(tag, "收税")) {
        if (city_) city_->levyMyTax();
    } else if (stage::tagIs(tag, "qiangzheng")) {
        // The same call as the ordinary levy, with true marking the forced one.
        if (city_) city_->levyMyTax(true);
    } else if (stage::tagIs(tag, "shou")) {
        // The same picker mode that CHANGE_FANGHOU_WJ opens.
        openPicker(4);
    }
}
