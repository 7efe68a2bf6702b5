#pragma once
// One resource point: its owner, level and kind, its products, who holds it and
// for how long with the holding general, and a march under way to it. Another
// player's or an unheld point can be occupied, plunder or force-plundered through
// the general picker; an own point is withdrawn from or harvested. The screen
// counts the held time and the march's time in `data` itself, so a detail built
// again goes on from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Value.h"
#include "view/FullScreenMediator.h"

class ResProxy;
class UserInfoProxy;
class GameProxy;
class BackageProxy;

class ZydInfoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZydInfoMediator";
    // Whose point.
    static constexpr int32_t OWN = 0, UNHELD = 1, OTHERS = 2;
    // From this many seconds held a point may be harvested; below the second it is
    // protected from plunder.
    static constexpr double HARVEST_SECONDS = 3600;
    static constexpr double PROTECTED_SECONDS = 28800;
    // The picker's modes from here.
    static constexpr int32_t OCCUPY = 6, PLUNDER = 7, FORCE_BY_TOKENS = 9, FORCE_BY_INGOTS = 10;
    // The bag's force-plunder tokens.
    static constexpr double TOKEN_TYPE = 2, TOKEN_SUBTYPE = 117;

    // Set by the opener before the switch. `data` is the point-detail reply, whose
    // times the screen counts in place; `tuid` the owner of the list to go back to
    // (0 the player's own), back to 0 at removal; `type` whose point, decided at
    // registration.
    static inline rt::Json data;
    static inline int32_t tuid = 0;
    static inline int32_t type = 0;

    // The force-plunder price for the number of force plunders made: tokens and
    // gold ingots.
    struct Price {
        int32_t tokens = 0;
        int32_t ingots = 0;
    };
    static Price priceFor(int32_t qlcs);

    explicit ZydInfoMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onHide() override;
    void resume();
    void wire();
    void drawButtons();
    void drawTitle();
    void drawProducts();
    void drawGenerals();
    void count(double seconds);

    void occupy();
    void plunder();
    void openChooser();
    void closeChooser();
    void forceByIngots();
    void forceByTokens();
    void withdraw();
    void harvest();
    void back();
    void visit(const char* idKey, const char* nameKey);
    void showGeneral(const char* gidKey, const char* ownerKey);
    void onAlertOk(const rt::Json& tag);
    void onAlertCancel(const rt::Json& tag);
    void onLeft(const rt::Json& reply);
    void onHarvested(const rt::Json& reply);

    // Back to the list's owner, then the switch.
    void leaveFor(const std::string& screen, int level);
    void toPicker(int32_t mode);
    Price price() const;
    double seconds(const char* key) const;
    void keep(const char* key, double value);
    uint32_t colourOf(const char* idKey) const;
    bool isPlayer(const rt::Json& id) const;

    std::shared_ptr<ResProxy> res_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<rt::MovieClip> chooser_;
    bool march_ = false;  // the detail reports a march
    bool left_ = false;   // a switch away was asked
    bool waiting_ = false; // a withdrawal or harvest is out
};
