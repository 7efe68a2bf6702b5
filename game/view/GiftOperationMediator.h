#pragma once
// The gift screen for one friend, pushed by the friend's city: a send tab and an
// ask tab, each open only while its permission flag of `role` allows it, five
// building materials to choose from and one action button. Only a gift or an ask
// the server took leaves the screen; a refusal keeps it as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class FriendAndEnemyListProxy;

class GiftOperationMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "GiftOperationMediator";
    static constexpr int32_t SLOTS = 5;
    static constexpr int32_t SEND = 0;
    static constexpr int32_t ASK = 1;
    // The icon class of each slot; slot n is gift kind n + 1.
    static inline const std::string slotIcons[SLOTS] = {"Ico013", "Ico009", "Ico012", "Ico011", "Ico010"};

    // The friend, set before the push: {tuid, is_sl, is_sy}, 1 allowing a gift or
    // an ask, 0 refusing it. Null once the screen goes.
    static inline rt::Json role;

    explicit GiftOperationMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t nowTab() const { return nowTab_; }
    int32_t nowChoosed() const { return nowChoosed_; }

  private:
    void onShow() override;
    void onHide() override;
    void showTab(int32_t tab);
    void choose(int32_t slot);
    void tapTab(int32_t tab);
    void act();
    void onGiven(const rt::Json& reply);
    void onAsked();
    void leave(const std::string& toast);

    static bool allows(const char* flag);

    std::shared_ptr<FriendAndEnemyListProxy> social_;
    int32_t nowTab_ = SEND;
    int32_t nowChoosed_ = 0;
};
