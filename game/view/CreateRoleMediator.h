#pragma once
// Role creation: a name and a sex for the account's new role. A created role goes
// on into the first-game introduction.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Event.h"
#include "rt/TextField.h"
#include "view/FullScreenMediator.h"

class CreateRoleMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "CreateRoleMediator";
    // The widest name: twelve Chinese characters or 24 others.
    static constexpr int kMaxWidth = 24;

    explicit CreateRoleMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    uint32_t sex = 0;
    std::string initNickName; // the offered name, "" when none

    // The name rule of a channel, on a cleaned name: the table text of the refusal,
    // or "" when the name may be sent.
    static std::string refusal(const std::string& name, uint32_t channel);

  private:
    void onShow() override;
    void onHide() override;
    void drawSex();
    void onTextInput(rt::TextEvent& e);
    void onCreate();

    // A creation is on its way (until its reply); the role was created.
    bool sending_ = false;
    bool created_ = false;
    std::shared_ptr<rt::TextField> nameTxt_;
    std::shared_ptr<rt::MovieClip> icons_[2];
};
