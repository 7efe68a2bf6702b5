/*
 * Turns alerts, screen switches and toasts into notifications sent through the facade. Optional
 * alert fields are left out of the body when unset, so a reader has to test for a key before using
 * it. withdrawAgain sends nothing: it calls the registered StageMediator directly, and does
 * nothing when there is none.
 */
#include "view/StageBodies.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "utils/ReplyFields.h"
#include "view/StageMediator.h"

namespace stage {

Json alertBody(const Alert& alert) {
    Json body{{"type", static_cast<int>(alert.kind)}};
    // An engaged but empty text still writes the key; just a disengaged optional leaves it out.
    if (alert.msg) body["msg"] = *alert.msg;
    if (!alert.tag.empty()) body["tag"] = alert.tag;
    if (alert.top) body["top"] = 1;
    if (!alert.links.is_null()) body["links"] = alert.links;
    return body;
}

Json switchWindow(const std::string& target, ShowLevel level) {
    return Json{{"targetMediator", target}, {"showLevel", static_cast<int>(level)}};
}

bool tagIs(const Json& tag, std::string_view value) {
    // The type test comes first, so a null or numeric tag compares as false.
    return tag.is_string() && tag.get_ref<const std::string&>() == value;
}

void showAlert(const Alert& alert) {
    mvc::Facade::instance().sendNotification(ReceiveServerEvent::RECEIVE_ERROR_TIP, alertBody(alert));
}

void showRefusal(const Json& reply) {
    if (replyfields::carries(reply, "message")) showAlert({.msg = replyfields::asText(reply, "message")});
}

void toast(const std::string& text) {
    mvc::Facade::instance().sendNotification(GameFacade::CAOZUO_OK, Json(text));
}

void switchTo(const std::string& target, ShowLevel level) {
    mvc::Facade::instance().sendNotification(GameFacade::SWITCH_WINDOW, switchWindow(target, level));
}

void withdrawAgain() {
    if (auto stage = mvc::Facade::instance().retrieveMediatorAs<StageMediator>(StageMediator::NAME))
        stage->withdrawAgain();
}

} // namespace stage
