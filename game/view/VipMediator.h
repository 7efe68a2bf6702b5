#pragma once
// The VIP screen: the player's VIP level and its expiry, the gold ingots held, what
// the next level still needs and the privileges of the next level, filled from the
// VIP information the screen asks for.
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

namespace rt {
class TextField;
}

class VipMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "VipMediator";
    static constexpr int32_t TOP_LEVEL = 4;
    // Where the privileges picture goes.
    static constexpr double kIntroX = 16;
    static constexpr double kIntroY = 190;

    explicit VipMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void fill();
    void showIntro(int32_t level);
    void placeInLine();
    std::shared_ptr<rt::TextField> text(const char* child) const;

    std::shared_ptr<rt::MovieClip> intro_;
};
