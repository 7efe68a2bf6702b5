#pragma once
// Another player's city: that player's header, building levels and bubbles, the
// box of the general that guards or holds it, a row of actions chosen by where the
// visit came from and the relation to the owner, browsing through the list the
// visit came from, and the ways out. Nothing shows before the city's record comes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/Loop.h"
#include "view/UserMapBubbles.h"
#include "view/UserMapScreen.h"

class CityInfoProxy;
class FriendAndEnemyListProxy;
class GameProxy;
class GongGaoMediator;
class JiangLingProxy;
class UserInfoProxy;
class UserInfoTitleMediator;

class UserMapOtherMediator : public UserMapScreen {
  public:
    static inline const std::string NAME = "UserMapOtherMediator";
    static constexpr int kBuildings = 6;
    static constexpr double kRowX = 50;
    static constexpr double kRowStep = 62;

    // Set by the opener before the push.
    static inline uint32_t tuid = 0;
    static inline std::string tuname;
    static inline uint32_t type = 0;
    // A random defence strategy is due at the next load (after a won attack).
    static inline bool isCL = false;
    // Screens of cities registered on the way here, less the steps back.
    static inline int32_t depth = 0;

    explicit UserMapOtherMediator(View view = nullptr);
    ~UserMapOtherMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    void freshView();

    // What the player sees, for tests and the garrison pop-up.
    bool built() const { return thisMc != nullptr; }
    const std::shared_ptr<Json>& nowRole() const { return nowRole_; }
    const std::vector<std::string>& buildingStates() const { return jzzt_; }
    const std::shared_ptr<rt::MovieClip>& bubble(int building) const { return bubbles_.at(building); }
    const std::shared_ptr<rt::Bitmap>& background() const { return bg_; }
    // The action row, left to right.
    const std::vector<std::string>& row() const { return row_; }
    bool tavernOpen() const { return tavernOpen_; }
    int32_t nowIndex() const { return nowIndex_; }
    const std::shared_ptr<rt::MovieClip>& miningEffect() const { return miningEffect_; }

  private:
    void onShow() override;
    void onHide() override;

    // Loads and the view (UserMapOtherMediator.cpp).
    void onOccupyInfo(const mvc::Notification& n);
    void build();
    void draw();
    void drawBackground();
    void drawLevels();
    void hookControls();
    void freshHeader();
    void showBrowsing();
    void showRow();
    void decideHolding();
    void drawOccupation();
    void startReadyCountdown(int32_t seconds);
    void startBlink();
    void freshBS();
    void browse(int step);
    void onSecondTimer(const mvc::Notification& n);

    // Taps: ON_PRESS, the action, RENDER_OK.
    void rowTap(const char* name, std::function<void()> action);
    void territoryH();
    void generalsH();
    void tavernH();
    void boardH();
    void backH();
    void homeH();
    void portraitH();

    // Actions and their replies (UserMapOtherActions.cpp).
    void mineH();
    void marketH();
    void boxH();
    void giftH();
    void addFriendH();
    void deleteFriendH();
    void robH();
    void attackH();
    void rescueH();
    void withdrawH();
    void onAlertOk(const mvc::Notification& n);
    void onMined(const Json& reply);
    void onWithdrawn(const Json& reply);
    void onProfit(const Json& reply);
    void onStrategy(const Json& reply);
    void occupationUpdate(const Json& reply, bool withStrategy);
    void openPicker(const Json& target);

    // Shortcuts.
    std::shared_ptr<rt::DisplayObject> buildingButton(int building) const;
    std::shared_ptr<rt::MovieClip> occupationBox() const;
    const Json& role(const char* key) const;
    bool heldByPlayer() const;
    uint32_t playerId() const;
    void setState(size_t building, const std::string& code);

    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<FriendAndEnemyListProxy> social_;

    std::shared_ptr<Json> nowRole_;
    Json listArr_ = Json::array();
    int32_t nowIndex_ = 0;
    std::vector<std::string> jzzt_;
    std::vector<std::string> row_;
    bool attackCandidate_ = false;
    bool tavernOpen_ = false;
    bool iconsRegistered_ = false;

    std::shared_ptr<rt::Bitmap> bg_;
    UserMapBubbles bubbles_;
    std::shared_ptr<rt::MovieClip> miningEffect_;
    std::unique_ptr<rt::Timer> readyTimer_;
    int32_t readyLeft_ = 0;
    rt::TaskHandle blink_;

    std::shared_ptr<UserInfoTitleMediator> header_;
    std::shared_ptr<GongGaoMediator> ticker_;
};
