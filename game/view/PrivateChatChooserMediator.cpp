/*
 * Fills the shared picker with the players found for one name: `request` asks for a page, and the
 * CHAT_CHONGMING answer goes to freshView.
 */
#include "view/PrivateChatChooserMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/UserInfoProxy.h"

PrivateChatChooserMediator::PrivateChatChooserMediator()
    : ChatChooserMediator(NAME, "chatChooser", ReceiveServerEvent::CHAT_CHOOSED, false) {}

std::vector<std::string> PrivateChatChooserMediator::listNotificationInterests() const {
    return {GameFacade::CHAT_CHONGMING};
}

// A refused list still shows the picker, empty, to be closed.
void PrivateChatChooserMediator::handleNotification(const mvc::Notification& n) {
    auto keep = keepAlive();
    if (n.getName() == GameFacade::CHAT_CHONGMING) freshView(n.json());
}

void PrivateChatChooserMediator::request(int32_t page) {
    // `mc` is read afresh for each page, so changing it while the picker is open would mix two
    // names.
    if (user_) user_->GetChatChongMingList(mc, page);
}
