/*
 * Shows one alert body in one of two clips and turns the button tapped into an answer
 * notification. onShow picks the announcement or the alert build; the alert build first chooses a
 * holder from the body, then places and hooks the buttons. A hooked button ends in onAction or
 * onClose, which remove the window, send the answer with the tag and only then do what the tag
 * itself calls for. The scroll taps move the message field that the build step stored.
 */
#include "view/AlertWindowMediator.h"

#include <utility>
#include <vector>

#include "GameFacade.h"
#include "model/GameProxy.h"
#include "model/ServerConnectProxy.h"
#include "rt/Assets.h"
#include "utils/ReplyFields.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/StageMediator.h"

using namespace replyfields;

namespace {

const std::string kGiftPopUp = "EveryDayGiftMediator";

// Tags with their own action button, and that button.
const std::vector<std::pair<std::string, std::string>>& actionButtons() {
    // showButtons first hides the buttons listed here, then shows the one whose tag the body
    // carries. A new tag with its own button needs an entry here, and a branch in onAction if
    // accepting it must also open something.
    static const std::vector<std::pair<std::string, std::string>> table{
        {"ypbz", "dh_btn"},     {"chongYuanBao", "cz_btn"}, {"sjvip", "sjvip_btn"},
        {"duihuan", "duihuan"}, {"qianglue", "btn_ql"},
    };
    return table;
}

bool debugOn() {
    auto hooks = std::dynamic_pointer_cast<LoginHooks>(mvc::Facade::instance().retrieveProxy("LoginProxy"));
    return hooks && hooks->isDebug();
}

} // namespace

AlertWindowMediator::AlertWindowMediator(std::shared_ptr<rt::DisplayObjectContainer> view, Json body)
    : PopUpMediator(NAME, std::move(view)), body_(std::move(body)) {}

AlertWindowMediator::~AlertWindowMediator() = default;

int AlertWindowMediator::type() const {
    // Callers see just 1 or 2: a 3 or a 0 in the body counts as a notice with one button.
    return asNumber(body_, "type") == 2 ? 2 : 1;
}

Json AlertWindowMediator::tag() const {
    return field(body_, "tag");
}

std::string AlertWindowMediator::msg() const {
    return asText(body_, "msg");
}

bool AlertWindowMediator::isAnnouncement() const {
    return hasTag("gg");
}

bool AlertWindowMediator::isAgain(const Json& body) {
    return stage::tagIs(field(body, "tag"), "again");
}

bool AlertWindowMediator::hasTag(const char* value) const {
    return stage::tagIs(tag(), value);
}

void AlertWindowMediator::onShow() {
    if (isAnnouncement()) {
        buildAnnouncement();
        return;
    }
    buildAlert();
    // The resend alert sends no RENDER_OK here, and onClose leaves it out for the same tag.
    if (!hasTag("again")) sendNotification(GameFacade::RENDER_OK);
}

// The announcement always sits on the alert layer, whatever `top` says.
void AlertWindowMediator::buildAnnouncement() {
    auto game = facade().retrieve<GameProxy>(GameProxy::NAME);
    if (!game) return;
    showClip({"ovra_ggb", "alert"}, game->alertMc);
    layer_ = "a";
    messageField_ = rt::need<rt::TextField>(*thisMc, "txt");
    if (messageField_) {
        sendNotification(GameFacade::ADD_TXT_LINK, TextLinkBody{messageField_, field(body_, "links")});
        if (carries(body_, "msg")) messageField_->setHtmlText(msg());
    }
    // Hooked as a close, so the announcement's button answers ALERT_CANCEL with the tag gg.
    hook(rt::need(*thisMc, "ok_btn"), false);
}

void AlertWindowMediator::buildAlert() {
    showClip({"alertWindow", "alert"}, chooseHolder());
    messageField_ = rt::need<rt::TextField>(*thisMc, "msg_txt");
    if (messageField_) {
        if (carries(body_, "msg")) messageField_->setText(msg());
        // With the server's debug switch on, the message can be selected and copied.
        messageField_->setType(debugOn() ? rt::TextType::Input : rt::TextType::Dynamic);
    }
    showButtons();
    hookScroll("title", -1);
    hookScroll("bg", 1);
}

// "top" puts it above everything; else inside the VIP daily gift while that is
// registered and shown; else on the alert layer.
std::shared_ptr<rt::DisplayObjectContainer> AlertWindowMediator::chooseHolder() {
    auto game = facade().retrieve<GameProxy>(GameProxy::NAME);
    if (!game) return nullptr;
    if (rt::truthy(field(body_, "top"))) {
        layer_ = "e";
        return game->errorAlertMc;
    }
    // A gift hidden after the login would swallow the alert and those queued behind.
    if (auto gift = facade().retrieveMediatorAs<PopUpMediator>(kGiftPopUp);
        gift && gift->thisMc && gift->thisMc->visible()) {
        // The layer takes the pop-up's name, so layer() tells this place from the two stage
        // layers.
        layer_ = kGiftPopUp;
        return gift->thisMc;
    }
    layer_ = "a";
    return game->alertMc;
}

void AlertWindowMediator::showButtons() {
    auto ok = rt::need(*thisMc, "ok_btn");
    auto close = rt::need(*thisMc, "close_btn");
    if (!ok || !close) return;
    for (const auto& [tagName, button] : actionButtons())
        if (auto b = rt::need(*thisMc, button)) b->setVisible(false);

    if (type() == 1) {
        close->setVisible(false);
        // With the close button hidden, OK moves 40 to the right, from x 60 to 100 for example.
        // Its action flag is false, so the tap runs onClose.
        ok->setX(ok->x() + 40);
        hook(ok, false);
        return;
    }
    // OK stays the action button unless a tag in the table replaces it; the replacement is moved
    // to OK's y and OK is hidden.
    std::shared_ptr<rt::DisplayObject> action = ok;
    for (const auto& [tagName, button] : actionButtons()) {
        if (!hasTag(tagName.c_str())) continue;
        action = rt::need(*thisMc, button);
        if (!action) return;
        action->setY(ok->y());
        action->setVisible(true);
        ok->setVisible(false);
        break;
    }
    if (hasTag("sjvip")) close->setX(close->x() + 20);
    hook(action, true);
    hook(close, false);
}

void AlertWindowMediator::hook(const std::shared_ptr<rt::DisplayObject>& button, bool action) {
    // A handler stored with its button must not own it: a shared pointer in the capture would form
    // a cycle and keep both alive.
    std::weak_ptr<rt::DisplayObject> pressed = button;
    onTap(button, [this, pressed, action] {
        auto b = pressed.lock();
        if (action)
            onAction(b);
        else
            onClose(b);
    });
}

void AlertWindowMediator::hookScroll(const char* name, int lines) {
    onTap(name, [this, lines] {
        // One line a tap: the title scrolls back, the background forward. The field is read at tap
        // time and is null when the clip has none.
        if (messageField_) messageField_->setScrollV(messageField_->scrollV() + lines);
    });
}

void AlertWindowMediator::onAction(const std::shared_ptr<rt::DisplayObject>& button) {
    // Removal may drop the last outside reference to this mediator, so self keeps it alive to the
    // end of the method. The tag is copied up front because the answer and the follow-up below
    // both need it after the removal.
    auto self = shared_from_this();
    const Json answer = tag();
    sendNotification(GameFacade::ON_PRESS, button);
    removeSelf();
    sendNotification(GameFacade::ALERT_OK, answer);
    sendNotification(GameFacade::RENDER_OK);

    auto game = facade().retrieve<GameProxy>(GameProxy::NAME);
    // Two tags share the recharge. A tag without a branch here, such as qianglue, has its own
    // button but leaves the work to whoever listens for ALERT_OK.
    if (stage::tagIs(answer, "chongYuanBao") || stage::tagIs(answer, "sjvip")) {
        if (game) game->topUp();
    } else if (stage::tagIs(answer, "ypbz")) {
        stage::switchTo("StoreMediator", stage::ShowLevel::Push);
    } else if (stage::tagIs(answer, "duihuan")) {
        auto market = ScreenRegistry::makePopUp("MarketMediator", {game ? game->alertMc : nullptr, Json()});
        if (market) facade().registerMediator(market);
    }
}

void AlertWindowMediator::onClose(const std::shared_ptr<rt::DisplayObject>& button) {
    auto self = shared_from_this();
    const Json answer = tag();
    // The guide does not follow the resend or the announcement.
    const bool quiet = stage::tagIs(answer, "again") || stage::tagIs(answer, "gg");
    if (!quiet) sendNotification(GameFacade::ON_PRESS, button);
    removeSelf();
    sendNotification(GameFacade::ALERT_CANCEL, answer);
    if (!quiet) sendNotification(GameFacade::RENDER_OK);

    if (stage::tagIs(answer, "sysError")) {
        if (auto game = facade().retrieve<GameProxy>(GameProxy::NAME)) game->openIndexURL();
    } else if (stage::tagIs(answer, "again")) {
        if (auto connection = facade().retrieve<ServerConnectProxy>(ServerConnectProxy::NAME))
            connection->resendFailed();
    }
}

void AlertWindowMediator::removeSelf() {
    facade().removeMediator(std::static_pointer_cast<mvc::Mediator>(shared_from_this()));
}
