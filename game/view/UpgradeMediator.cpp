/*
 * Shows what a building's next upgrade requires, compares it with what the player has and sends
 * the upgrade or offers ways to get the missing material. The figures come from the building's
 * record in the city list, reached through record(), and the material tables are indexed by the
 * same building id. onShow fetches the proxies, turns away a building that cannot be upgraded and
 * fills the panel; upgradeH then checks the requirements again. Commands leave the panel open, and
 * handleNotification closes it when their replies arrive.
 */
#include "view/UpgradeMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/UpgradeMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// The registry key under which askH has the friends' gift pop-up made.
const std::string kAskFriends = "AskforGiftMediator";
// The material's kind of item in the bag.
constexpr double kMaterialKind = 1;

// Ids start at 1, so entry 0 is not taken for a building. The other per-building tables are read
// after this same test, so they must be at least as long as itemTypeIdArr.
bool validBuilding(int32_t id) {
    return id >= 1 && id < static_cast<int32_t>(UpgradeMediator::itemTypeIdArr.size());
}

// Frame 2 marks a shortage and frame 1 enough; a missing icon is passed over.
void setFrame(const std::shared_ptr<rt::MovieClip>& clip, bool short_) {
    if (clip) clip->gotoAndStop(short_ ? 2 : 1);
}

} // namespace

// Only the tip is set here, as it needs nothing but the id. Placing the clip waits for onShow,
// which may turn the building away first.
UpgradeMediator::UpgradeMediator(int32_t buildId)
    : PopUpMediator(NAME, popUpLayer(), {"vw_upgrade_panel", NAME}, placeLater), buildId_(buildId) {
    if (auto tip = rt::need<rt::TextField>(*thisMc, "_tipTxt"))
        tip->setText(validBuilding(buildId_) ? UpgradeMediatorLang::tipStringArr[buildId_] : "");
}

std::vector<std::string> UpgradeMediator::listNotificationInterests() const {
    return {GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL, ReceiveServerEvent::RECEIVE_OBJ_UPGRADE,
            ReceiveServerEvent::BUQI_CAILIAO};
}

void UpgradeMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == GameFacade::ALERT_OK) {
        // Confirming the material question sends the purchase and keeps the panel up until the
        // reply. Confirming the copper or level notice also keeps it up, since neither tag is one
        // that closes it.
        if (stage::tagIs(n.json(), "clbuzu")) {
            if (bag_) bag_->sendBUQI_CAILIAO(buildId_);
            return;
        }
        if (!stage::tagIs(n.json(), "chongYuanBao")) return;
    }
    // Any dismissed notice, the purchase, the upgrade's reply or a recharge: done.
    close();
    sendNotification(GameFacade::RENDER_OK);
}

void UpgradeMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    user_ = facade.retrieve<UserInfoProxy>();
    game_ = facade.retrieve<GameProxy>();
    city_ = facade.retrieve<CityInfoProxy>();
    bag_ = facade.retrieve<BackageProxy>();
    onTap("funBtn", [this] { upgradeH("funBtn"); });
    onTap("funBtn_", [this] { upgradeH("funBtn_"); });
    onTap("askforBtn", &UpgradeMediator::askH);
    onTap("closeBtn", &UpgradeMediator::closeH);
    // Tested before placeClip, so the player sees only the notice and not a panel that vanishes at
    // once.
    if (asNumber(record(), "sfmj") != 0) {
        stage::showAlert({.msg = UpgradeMediatorLang::lang1});
        close();
        return;
    }
    placeClip();
    refreshView();
}

// Returns a reference, so the fallback is a static null record that outlives the call. A real
// record lies inside the city's list, and the reference must not be held across a change of that
// list.
const Json& UpgradeMediator::record() const {
    static const Json none;
    if (!city_ || !city_->binfo.is_array() || buildId_ < 0 ||
        city_->binfo.size() <= static_cast<size_t>(buildId_))
        return none;
    return city_->binfo[static_cast<size_t>(buildId_)];
}

double UpgradeMediator::need(const char* key) const {
    return asNumber(record(), key);
}

// Gives 0 without a bag or for an unknown building, so the whole requirement then counts as
// missing.
int32_t UpgradeMediator::materialHeld() const {
    if (!bag_ || !validBuilding(buildId_)) return 0;
    return bag_->getNumByType(kMaterialKind, itemTypeIdArr[buildId_]);
}

// The first row's rate for the building's material, its fraction dropped, times
// the items missing, rounded up.
int64_t UpgradeMediator::materialCost() const {
    if (!game_ || !validBuilding(buildId_)) return 0;
    const Json& rates = game_->sjclhl;
    // Both outcomes of the choice yield a temporary that this reference keeps alive: a copy of the
    // first row, or null when there are no rows.
    const Json& first = rates.is_array() && !rates.empty() ? rates[0] : Json();
    // The fraction goes before the multiplication, which changes the price: a rate of 2.7 with 3
    // items missing costs 2 x 3 = 6, not 8.1 rounded up to 9.
    const double rate = std::trunc(asNumber(first, priceIndexArr[buildId_].c_str()));
    const double missing = need("zysl") - materialHeld();
    const double cost = std::ceil(rate * missing);
    // Casting an infinite or undefined number to an integer has no defined result, so such a cost
    // becomes 0.
    return std::isfinite(cost) ? static_cast<int64_t>(cost) : 0;
}

// Redraws all figures from the proxies. Only the material decides which buttons show: when it is
// short, funBtn gives way to funBtn_ and askforBtn, while a lack of level or copper changes just
// its icon.
void UpgradeMediator::refreshView() {
    const Json& building = record();
    auto text = [this](const char* name) { return rt::need<rt::TextField>(*thisMc, name); };
    auto clip = [this](const char* name) { return rt::need<rt::MovieClip>(*thisMc, name); };
    if (auto level = text("_lvlTxt"))
        level->setHtmlText(sprintf(UpgradeMediatorLang::lang2, field(building, "jzdj")));
    if (auto label = text("_pLvTxt0")) label->setText(UpgradeMediatorLang::lang3);
    if (auto label = text("_tqTxt0")) label->setText(UpgradeMediatorLang::lang4);
    if (auto label = text("_matTxt0"))
        label->setText((validBuilding(buildId_) ? UpgradeMediatorLang::requiredMatNameArr[buildId_] : "") +
                       ":");
    const Json level = user_ ? Json(user_->level) : Json(0);
    const Json copper = user_ ? Json(user_->tq) : Json(0);
    // These start as true, so a requirement whose text field is absent is shown as met.
    bool levelOk = true, copperOk = true, materialOk = true;
    if (auto f = text("_pLvTxt1")) levelOk = TimeFormater::setCompareText(*f, level, field(building, "wjjb"));
    if (auto f = text("_tqTxt1"))
        copperOk = TimeFormater::setCompareText(*f, copper, field(building, "sjtq"));
    if (auto f = text("_matTxt1"))
        materialOk = TimeFormater::setCompareText(*f, materialHeld(), field(building, "zysl"));
    setFrame(clip("_plvStatuIcon"), !levelOk);
    setFrame(clip("_tqStatuIcon"), !copperOk);
    auto materialIcon = clip("_matStatuIcon");
    setFrame(materialIcon, !materialOk);
    if (materialIcon) materialIcon->setVisible(materialOk);
    for (const char* shortOnly : {"askforBtn", "funBtn_"})
        if (auto button = rt::need(*thisMc, shortOnly)) button->setVisible(!materialOk);
    if (auto button = rt::need(*thisMc, "funBtn")) button->setVisible(materialOk);
    sendNotification(GameFacade::RENDER_OK);
}

// The first shortage is reported; with none the upgrade goes out.
void UpgradeMediator::upgradeH(const char* button) {
    // Holds this mediator for the rest of the call, since a listener to the press may remove it
    // from the facade. The press is announced before anything is done about it.
    auto keep = GameFacade::getInstance().retrieveMediator(NAME);
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, button));
    if (materialHeld() < need("zysl")) {
        // The tag comes back with the player's answer, and handleNotification recognises the
        // purchase by it.
        stage::showAlert({.msg = sprintf(UpgradeMediatorLang::lang5, materialCost()),
                          .kind = stage::AlertKind::Question,
                          .tag = "clbuzu"});
    } else if ((user_ ? user_->tq : 0) < need("sjtq")) {
        stage::showAlert({.msg = UpgradeMediatorLang::lang6, .tag = "tqbuzu"});
    } else if ((user_ ? user_->level : 0) < need("wjjb")) {
        stage::showAlert({.msg = UpgradeMediatorLang::lang7, .tag = "djbuzu"});
    } else {
        // The panel stays open after sending; the upgrade's reply closes it.
        if (city_) city_->upgradeBuild(buildId_);
        sendNotification(GameFacade::RENDER_OK);
    }
}

// Opens the request for the building's material, passing 0 for an unknown building, and then
// closes this panel even if no pop-up could be made. The redraw notice comes last, when both
// changes are done.
void UpgradeMediator::askH() {
    auto keep = GameFacade::getInstance().retrieveMediator(NAME);
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "askforBtn"));
    const int material = validBuilding(buildId_) ? askMaterialArr[buildId_] : 0;
    if (auto ask = ScreenRegistry::makePopUp(kAskFriends,
                                             {game_ ? game_->popUpMc : nullptr, Json{{"clid", material}}}))
        GameFacade::getInstance().registerMediator(ask);
    close();
    sendNotification(GameFacade::RENDER_OK);
}

void UpgradeMediator::closeH() {
    auto keep = GameFacade::getInstance().retrieveMediator(NAME);
    sendNotification(GameFacade::ON_PRESS, rt::need(*thisMc, "closeBtn"));
    close();
    sendNotification(GameFacade::RENDER_OK);
}

// Removes the registration only while it is still this object's. A second call, or one made after
// another panel has registered under the same name, therefore does nothing.
void UpgradeMediator::close() {
    auto& facade = GameFacade::getInstance();
    if (facade.retrieveMediator(NAME).get() == this) facade.removeMediator(NAME);
}
