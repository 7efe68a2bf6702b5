#pragma once
// A contested site's detail: its hour, level cap, place, description and rewards,
// who holds it and for how long, and a countdown to the end of its hour or to its
// next start. From it the player takes part, watches every army marching to the
// site, sees the holding general or opens the site's hero board. The screen is
// built from the record in `data` and counts the holding time on in it, so a
// return from the screens it opens goes on from there without a request.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "view/FullScreenMediator.h"

class GameProxy;
class UserInfoProxy;

class ZhuLuInfoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZhuLuInfoMediator";
    // The site's detail record, set before the push by the site list and the
    // intelligence screen. The screen adds the holding seconds to its `zssj` and
    // keeps in `srvsj` the server clock of its last count.
    static inline Json data;

    // The site clock of a server time in seconds: its hour and its seconds since
    // midnight, both in UTC+8. A site is open while the hour is its own.
    static int32_t hourOf(uint32_t serverSeconds);
    static int64_t secondsOfDay(uint32_t serverSeconds);
    // A device whose description needs wider line spacing, by its system's name.
    static bool spacedDevice(std::string_view osName);

    explicit ZhuLuInfoMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The last clock step found the site's hour.
    bool isOpen() const { return open_; }

  private:
    void onShow() override;
    void resume();
    void drawTexts();
    void drawBadge();
    void drawHolder();
    void wire();
    // Counts s seconds: the countdown, the all-armies button and the holding time.
    void tick(double seconds);
    int64_t siteHour() const;
    double heldSeconds() const;

    void takePart();
    void showGeneral();
    void openHeroes();
    void openArmies();

    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<UserInfoProxy> user_;
    bool open_ = false;
    bool held_ = false; // a player's general holds the site
};
