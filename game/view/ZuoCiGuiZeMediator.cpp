/*
 * Asks the model for the figures on show, builds the clip only when the reply comes, and writes
 * four of its fields into one message.
 */
#include "view/ZuoCiGuiZeMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ZuoCiGuiZeMediatorLang.h"
#include "model/ZuoCiProxy.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

ZuoCiGuiZeMediator::ZuoCiGuiZeMediator(View view) : PopUpMediator(Name, std::move(view)) {}

std::vector<std::string> ZuoCiGuiZeMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_ZUOCI_TIP};
}

void ZuoCiGuiZeMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_ZUOCI_TIP) onTips(n.json());
}

void ZuoCiGuiZeMediator::onShow() {
    if (auto model = ModelTable::ensure<ZuoCiProxy>()) model->getZuociTips();
}

void ZuoCiGuiZeMediator::onTips(const rt::Json& reply) {
    // A later reply finds the clip standing and only rewrites the message, so the tap is wired
    // once.
    if (!thisMc) {
        showClip({"zcGuize", "zcGuizeUI"});
        onTap("btnOk", &ZuoCiGuiZeMediator::close);
    }
    setChildText("msg", sprintf(ZuoCiGuiZeMediatorLang::lang1, asText(reply, "hdzg"), asText(reply, "hdsx"),
                                asText(reply, "sxzg"), asText(reply, "sxsx")));
}

// The guide hears the press once the rules are gone.
void ZuoCiGuiZeMediator::close() {
    // Held to the end of the call, so the mediator is still there to send the notification.
    auto self = closeSelf();
    sendNotification(GameFacade::ON_PRESS);
}
