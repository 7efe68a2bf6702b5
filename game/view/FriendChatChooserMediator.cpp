#include "view/FriendChatChooserMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

FriendChatChooserMediator::FriendChatChooserMediator()
    : ChatChooserMediator(NAME, "friendChooser", ReceiveServerEvent::CHATFRIEND_CHOOSED, true) {}

std::vector<std::string> FriendChatChooserMediator::listNotificationInterests() const {
    return {GameFacade::CHAT_FRIEND, GameFacade::ALERT_CANCEL};
}

void FriendChatChooserMediator::handleNotification(const mvc::Notification& n) {
    auto keep = keepAlive();
    if (n.getName() == GameFacade::CHAT_FRIEND) {
        onList(n.json());
    } else if (n.getName() == GameFacade::ALERT_CANCEL && stage::tagIs(n.json(), "fail")) {
        closeHandler();
    }
}

void FriendChatChooserMediator::request(int32_t page) {
    if (user_) user_->GetChatFriendList(page);
}

// Only a list with status 0 shows; a refused one takes the picker away with the
// server's message, so no picker is left registered without a clip.
void FriendChatChooserMediator::onList(const rt::Json& reply) {
    if (replyfields::status(reply) != 0) {
        stage::showRefusal(reply);
        closeHandler();
        return;
    }
    freshView(reply);
}
