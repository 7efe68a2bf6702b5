/*
 * Keeps the slot screen in step with the training model's records and turns taps into requests.
 * Server notices lead to refresh, which draws from the model, and the timer notice makes countDown
 * lower the same records in place. tapSlot routes a tap by the slot's state to a request, the
 * menu, a purchase or the general chooser. Speeding up and buying first put a question whose tag
 * carries the slot number, and the request goes out only when ALERT_OK brings that tag back.
 * onShow has to fetch the model first, since taps, drawing and countdown do nothing without it.
 */
#include "view/XunLianWuJiangMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/XunLianWuJiangMediatorLang.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "model/WJXLProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/PopUpMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = XunLianWuJiangMediatorLang;
using RSE = ReceiveServerEvent;

namespace {

const char* const CHOOSER = "XunLian_ChooseHeroMediator";
const char* const RESULT = "XunLian_getExpMediator";
const ClipOf MENU{"Xunlian", "menuMc"};
const ClipOf CATCHER{"XunlianMenuCatcher", "btnMenuContainer"};
constexpr uint32_t RED = 0xCC3333;
constexpr uint32_t BLACK = 0x000000;

// How the screen tells a slot.
double timeLeft(const Json& record) {
    // Kept as a plain number for the tests against zero; what is shown or subtracted goes through
    // secondsLeft.
    return asNumber(record, "xlsysj");
}
// The time left as shown and counted down, held within 32 bits.
int32_t secondsLeft(const Json& record) {
    return rt::clampToInt(field(record, "xlsysj"));
}
// A gid of 0 or below marks an empty slot.
bool holdsGeneral(const Json& record) {
    return asNumber(record, "gid") > 0;
}
// A non-zero sfky locks the slot, a negative one included; a positive one doubles as the price
// that drawSlot shows and buy asks for.
bool locked(const Json& record) {
    return asNumber(record, "sfky") != 0;
}
// A price the server sent, as shown and asked for.
int32_t price(const Json& record, const char* key) {
    return rt::clampToInt(field(record, key));
}

// A question whose tag is a record {tag, tileId}, handed back with ALERT_OK.
void ask(const std::string& msg, const char* tag, int32_t bh) {
    Json body = stage::alertBody({.msg = msg, .kind = stage::AlertKind::Question});
    // The slot number travels inside the tag, so the answer finds its slot even though the menu
    // has closed by then and cIndex_ is back at 0.
    body["tag"] = Json{{"tag", tag}, {"tileId", bh}};
    mvc::Facade::instance().sendNotification(RSE::RECEIVE_ERROR_TIP, body);
}

void renderOk() {
    mvc::Facade::instance().sendNotification(GameFacade::RENDER_OK);
}

} // namespace

XunLianWuJiangMediator::XunLianWuJiangMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"vw_XunlianWuJiang_panel", "XunLianWuJiangMediator"}) {
    // An invisible catcher under the slot menu keeps the rest of the screen from
    // taking taps; a tap on it, the menu's own included, closes the menu.
    btnMenuContainer_ = addPart(CATCHER);
    btnMenuContainer_->setAlpha(0);
    // The visible flag is the switch that openMenu and closeMenu flip; the alpha stays at 0
    // throughout.
    btnMenuContainer_->setVisible(false);
    onPress(btnMenuContainer_, [this] { closeMenu(); });

    onPress(
        "_closeBtn", [this] { back(); }, false);
    // Slots count from 1, as in the clip names, the model's slot() and tileVip. Each handler keeps
    // its own copy of bh.
    for (int32_t bh = 1; bh <= WJXLProxy::SLOTS; ++bh)
        onPress(
            "_soldierItem" + std::to_string(bh), [this, bh] { tapSlot(bh); }, false);
}

XunLianWuJiangMediator::~XunLianWuJiangMediator() = default;

std::vector<std::string> XunLianWuJiangMediator::listNotificationInterests() const {
    // A notice handled below must also be named here, or it is not delivered.
    return {RSE::RECEIVE_GET_WJXLINFO, RSE::RECEIVE_KAIQI_XUNLIANWEI, RSE::RECEIVE_WJXL_COMPLETE,
            RSE::RECEIVE_WJXL,         GameFacade::SECOND_TIMER,      GameFacade::ALERT_OK};
}

void XunLianWuJiangMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == RSE::RECEIVE_GET_WJXLINFO) {
        // countDown does nothing before this flag is set, so ticks that arrive ahead of the list
        // leave the records' times alone.
        listed_ = true;
        refresh();
    } else if (name == RSE::RECEIVE_KAIQI_XUNLIANWEI || name == RSE::RECEIVE_WJXL_COMPLETE) {
        refresh();
    } else if (name == RSE::RECEIVE_WJXL) {
        openResult(n.json());
        refresh();
    } else if (name == GameFacade::SECOND_TIMER) {
        countDown(n.number());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    }
}

void XunLianWuJiangMediator::onShow() {
    model_ = ModelTable::ensure<WJXLProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    generals_ = facade().retrieve<JiangLingProxy>();
    ready();
    // No slot is drawn in this method itself; the drawing waits for a notice to reach refresh.
    if (model_) model_->sendWJXLInfo();
}

// The result lies on the screen layer: it goes with the grounds.
void XunLianWuJiangMediator::onHide() {
    // Clearing the index along with the menu leaves countDown no open menu to update, should a
    // tick still come.
    cIndex_ = 0;
    menuMc_.reset();
    if (facade().hasMediator(RESULT)) facade().removeMediator(RESULT);
}

std::shared_ptr<rt::DisplayObjectContainer> XunLianWuJiangMediator::item(int32_t bh) const {
    return rt::need<rt::DisplayObjectContainer>(*thisMc, "_soldierItem" + std::to_string(bh));
}

// --- drawing -------------------------------------------------------------------------

void XunLianWuJiangMediator::refresh() {
    // The model test sits in the loop condition: without a model nothing is drawn, yet RENDER_OK
    // still goes out. A slot without a record keeps its look.
    for (int32_t bh = 1; model_ && bh <= WJXLProxy::SLOTS; ++bh)
        if (const Json* record = model_->slot(bh)) drawSlot(bh, *record);
    renderOk();
}

void XunLianWuJiangMediator::drawSlot(int32_t bh, const Json& record) {
    auto holder = item(bh);
    if (!holder) return;
    auto portrait = rt::need<WujiangTouxiang>(*holder, "soldierMc");
    auto label = rt::need<rt::TextField>(*holder, "_txt");
    if (portrait) {
        // The condition groups as (holdsGeneral and generals_), so an empty slot, a missing roster
        // and a general not found there all end in the default portrait.
        auto general =
            holdsGeneral(record) && generals_ ? generals_->getGenById(field(record, "gid")) : nullptr;
        if (general)
            portrait->setStyle(static_cast<const Json&>(*general));
        else
            portrait->setDefault();
    }
    if (auto status = rt::need<rt::MovieClip>(*holder, "statusMc"))
        status->gotoAndStop(locked(record) ? 2 : 1);
    const double sfky = asNumber(record, "sfky");
    if (sfky > 0 && portrait)
        if (auto name = rt::need<rt::TextField>(*portrait, "nameTxt"))
            name->setText(ClipMediator::sprintf(L::lang2, price(record, "sfky")));
    if (!label) return;
    // The lookup is unchecked and the table has ten entries, so bh must not exceed 9.
    const int32_t vipNeeded = tileVip[static_cast<size_t>(bh)];
    // This hint lasts only on a locked slot, because the return below keeps it, while a slot with
    // sfky 0 has its label cleared and rewritten. Slot 4 asks VIP 2, so a VIP 1 player sees the
    // hint there as long as sfky is not 0.
    if (user_ && vipNeeded > user_->vipLevel())
        TimeFormater::showCombinText(*label, {{ClipMediator::sprintf(L::lang3, vipNeeded), RED}});
    if (sfky != 0) return;
    label->setText("");
    // Time left wins over everything else; without it a slot holding a general shows lang4, and an
    // open empty one stays blank.
    if (timeLeft(record) > 0)
        TimeFormater::showCombinText(
            *label,
            {{ClipMediator::sprintf(L::lang5, TimeFormater::SecondsToSFormate(secondsLeft(record))), BLACK}});
    else if (holdsGeneral(record))
        label->setText(L::lang4);
}

// --- countdown -----------------------------------------------------------------------

void XunLianWuJiangMediator::countDown(double seconds) {
    // Takes the elapsed seconds off the model's own records, so that tapSlot and onAlertOk judge a
    // slot by the same time its label shows. With 65 seconds left, a tick of 1 stores 64 and shows
    // that.
    if (!listed_ || !model_) return;
    const int32_t s = rt::clampToInt(seconds);
    for (int32_t bh = 1; bh <= WJXLProxy::SLOTS; ++bh) {
        Json* record = model_->slot(bh);
        // Finished slots are skipped, so their label is not rewritten at each tick. The negated
        // form also skips a time that is not a number.
        if (!record || !(timeLeft(*record) > 0)) continue;
        // A tick longer than the time left still ends the training: a result at or below zero
        // shows lang4 and counts as finished when the slot is tapped.
        const int32_t left = rt::subSat(secondsLeft(*record), s);
        (*record)["xlsysj"] = left;
        auto holder = item(bh);
        if (auto label = holder ? rt::need<rt::TextField>(*holder, "_txt") : nullptr)
            label->setText(left <= 0 ? L::lang4 : sprintf(L::lang5, TimeFormater::SecondsToSFormate(left)));
    }
    // Read after the loop, so the menu shows the time already lowered by this tick.
    const Json* open = cIndex_ ? model_->slot(cIndex_) : nullptr;
    if (!open || !menuMc_) return;
    if (auto time = rt::need<rt::TextField>(*menuMc_, "txt_time"))
        time->setText(TimeFormater::SecondsToSFormate(secondsLeft(*open)));
}

// --- taps ----------------------------------------------------------------------------

void XunLianWuJiangMediator::tapSlot(int32_t bh) {
    const Json* record = model_ ? model_->slot(bh) : nullptr;
    if (!record) return;
    // The order of the tests decides. A finished general is freed first, even if sfky is set; a
    // running time opens the menu; only then does the lock count. The 0 asks for the plain
    // release, where onAlertOk sends 1 for the paid one.
    if (holdsGeneral(*record) && timeLeft(*record) <= 0) return model_->sendXLWJcomplete(bh, 0);
    if (timeLeft(*record) > 0) return openMenu(bh);
    if (locked(*record)) return buy(bh, *record);
    // With a general in the slot, only a time that is not a number gets this far, as it fails both
    // comparisons above.
    if (holdsGeneral(*record)) return model_->sendXLWJcomplete(bh, 0);
    openChooser(bh);
}

// The menu lies over the catcher, raised above the clip's other children.
void XunLianWuJiangMediator::openMenu(int32_t bh) {
    auto holder = item(bh);
    if (!holder) return;
    // A menu still open is dropped first, so there is one at most.
    if (menuMc_) dropPart(menuMc_);
    btnMenuContainer_->setVisible(true);
    // The catcher is raised before the menu is added; raised afterwards, it would cover the menu
    // and take the taps meant for btn0.
    thisMc->setChildIndex(btnMenuContainer_.get(), thisMc->numChildren() - 1);
    menuMc_ = addPart(MENU);
    onPress(
        rt::need(*menuMc_, "btn0"), [this] { speedUp(); }, false);
    // Heard after btn0's own listener, as the tap goes up.
    onTap(menuMc_, [this] { passToCatcher(); });
    menuMc_->setScaleX(MENU_SCALE);
    menuMc_->setScaleY(MENU_SCALE);
    // The menu is scaled before it is measured, so the centring uses its enlarged size. A cell at
    // x 100 and 120 wide with a menu 150 wide gives 100 + (120 - 150) / 2 = 85; truncation keeps
    // the position whole.
    const rt::Rect cell = holder->getBounds(thisMc.get());
    menuMc_->moveTo(std::trunc(cell.x + (cell.width - menuMc_->width()) / 2),
                    std::trunc(cell.y + (cell.height - menuMc_->height()) / 2));
    renderOk();
    // Set before countDown(0), which takes no time off but writes the open slot's time into the
    // menu once the list has come.
    cIndex_ = bh;
    countDown(0);
}

void XunLianWuJiangMediator::closeMenu() {
    // Can run twice for one tap, through the catcher's own handler and through passToCatcher; the
    // null test and the resets let the second run change nothing.
    btnMenuContainer_->setVisible(false);
    if (menuMc_) dropPart(menuMc_);
    menuMc_.reset();
    cIndex_ = 0;
}

// Any tap on the menu, its speed-up included, goes on to the catcher under it,
// which closes the menu.
void XunLianWuJiangMediator::passToCatcher() {
    // speedUp has read cIndex_ by now. Closing the menu ahead of it would leave 0 there and lose
    // the slot.
    sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(btnMenuContainer_));
    closeMenu();
    renderOk();
}

void XunLianWuJiangMediator::speedUp() {
    const Json* record = model_ ? model_->slot(cIndex_) : nullptr;
    if (!record || !user_) return;
    if (user_->level < SPEED_UP_LEVEL) return stage::showAlert({.msg = L::lang6});
    const int32_t cost = price(*record, "mcdyp");
    // Compares the number as sent, not the clamped price: a price of 5000000000 is shown as
    // 2147483647, but a purse of that size still does not cover it.
    if (static_cast<double>(user_->yl) >= asNumber(*record, "mcdyp"))
        return ask(sprintf(L::lang7, cost), "fastXunlian", cIndex_);
    sendNotification(GameFacade::YP_BZ, Json(cost));
}

void XunLianWuJiangMediator::buy(int32_t bh, const Json& record) {
    const int32_t vipNeeded = tileVip[static_cast<size_t>(bh)];
    if (!user_) return;
    if (user_->vipLevel() < vipNeeded) return stage::showAlert({.msg = sprintf(L::lang8, vipNeeded)});
    // Slots below the first for sale end here without a message: slot 2 asks VIP 0, so it passes
    // the level test, but 2 is less than 3.
    if (bh < FIRST_FOR_SALE) return;
    const int32_t cost = price(record, "sfky");
    if (static_cast<double>(user_->yb) >= asNumber(record, "sfky"))
        return ask(sprintf(L::lang9, cost), "openXLW", bh);
    sendNotification(GameFacade::YB_BZ, Json(cost));
}

void XunLianWuJiangMediator::openChooser(int32_t bh) {
    // The slot number goes along as a parameter, and the chooser hands it on to the offers. If no
    // pop-up could be made, nothing is registered.
    if (auto chooser =
            ScreenRegistry::makePopUp(CHOOSER, {PopUpMediator::popUpLayer(), Json{{"tileId", bh}}}))
        facade().registerMediator(chooser);
    renderOk();
}

void XunLianWuJiangMediator::openResult(const Json& reply) {
    // Laid on this screen's own view, unlike the chooser, which goes on the pop-up layer; onHide
    // therefore removes it by name.
    if (auto result = ScreenRegistry::makePopUp(RESULT, {view(), reply})) facade().registerMediator(result);
}

// Only the screen's own record tags; the check on the silver notes runs again at
// the answer, and a training that ended meanwhile is freed without paying.
void XunLianWuJiangMediator::onAlertOk(const Json& tag) {
    if (!tag.is_object() || !model_ || !user_) return;
    const int32_t bh = rt::clampToInt(field(tag, "tileId"));
    if (stage::tagIs(field(tag, "tag"), "openXLW")) return model_->sendKaiQi_XunLianWei(bh);
    if (!stage::tagIs(field(tag, "tag"), "fastXunlian")) return;
    const Json* record = model_->slot(bh);
    if (!record) return;
    // The countdown runs on while the question stands, so the record is judged by its time now:
    // none left sends 0, time left with enough notes sends 1, and too few notes send YP_BZ with
    // the price.
    if (!(timeLeft(*record) > 0)) return model_->sendXLWJcomplete(bh, 0);
    if (static_cast<double>(user_->yl) >= asNumber(*record, "mcdyp")) return model_->sendXLWJcomplete(bh, 1);
    sendNotification(GameFacade::YP_BZ, Json(price(*record, "mcdyp")));
}

void XunLianWuJiangMediator::back() {
    stage::switchTo("", stage::ShowLevel::Back);
}
