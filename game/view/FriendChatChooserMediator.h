#pragma once
// The friends to pick a private chat's recipient from, opened by the private
// tab's friends button. A refused list, or the closing of the connection's failure
// alert, takes the picker away.
#include <string>
#include <vector>

#include "view/ChatChooserMediator.h"

class FriendChatChooserMediator : public ChatChooserMediator {
  public:
    static inline const std::string NAME = "FriendChatChooserMediator";

    FriendChatChooserMediator();

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void request(int32_t page) override;
    void onList(const rt::Json& reply);
};
