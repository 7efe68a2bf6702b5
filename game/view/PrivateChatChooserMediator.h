#pragma once
// The players who bear the name a private message went to, opened when the server
// answers a send by name with several of them. Every page asks for the same name.
#include <string>
#include <vector>

#include "view/ChatChooserMediator.h"

class PrivateChatChooserMediator : public ChatChooserMediator {
  public:
    static inline const std::string NAME = "PrivateChatChooserMediator";
    // The name to look up, set by the chat before it opens the picker; it stays.
    static inline std::string mc;

    PrivateChatChooserMediator();

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void request(int32_t page) override;
};
