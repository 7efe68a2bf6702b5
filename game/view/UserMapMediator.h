#pragma once
// The home city, hub of the game: six buildings with their menus and bubbles, the
// feature bar, the more menu, the header badge with the garrison panel, the
// announcement ticker and the experience bar. Nothing is drawn before the city
// record answers; every return to the city builds a new screen from the record.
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
class GameProxy;
class GongGaoMediator;
class JiangLingProxy;
class RenwuProxy;
class StatusProxy;
class UserInfoProxy;
class UserInfoTitleMediator;

class UserMapMediator : public UserMapScreen {
  public:
    static inline const std::string NAME = "UserMapMediator";
    static constexpr int kBuildings = 6;
    static constexpr int kGroups = 7; // button groups, unlocked at levels 1 to 7
    static constexpr double kBubbleMs = 2000;
    static constexpr double kMenuScale = 1.5;
    static constexpr double kTickerY = 442;

    // A building: its button and the class of its menu.
    struct Building {
        std::string button;
        std::string menu;
    };
    static const std::array<Building, kBuildings> mapData;
    // Group g's buttons show from level g + 1.
    static const std::array<std::vector<std::string>, kGroups> allbtns;
    // Menu buttons that push a screen, and the screen.
    static const std::vector<std::pair<std::string, std::string>> menuData;

    // A random defence strategy is due at the next city load.
    static inline bool isCL = false;

    explicit UserMapMediator(View view = nullptr);
    ~UserMapMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // Redraws the screen from the records.
    void freshView();

    // What the player sees, for tests.
    bool built() const { return thisMc != nullptr; }
    // The open menu (a building's or the more menu), or null; its building, -1 for
    // the more menu.
    const std::shared_ptr<rt::MovieClip>& openMenu() const { return menuMc_; }
    int openMenuBuilding() const { return menuBuilding_; }
    const std::shared_ptr<rt::MovieClip>& bubble(int building) const { return bubbles_.at(building); }
    const std::shared_ptr<rt::Bitmap>& background() const { return bg_; }
    bool bubblesRunning() const { return bubbleTimer_ != nullptr && bubbleTimer_->running(); }
    const std::shared_ptr<UserInfoTitleMediator>& header() const { return header_; }
    int32_t mineCountdown() const { return cksj_; }
    const std::shared_ptr<rt::MovieClip>& miningEffect() const { return miningEffect_; }
    bool sloganBlinking() const { return blink_.pending(); }

    // Copper a garrison has earned after d more seconds at tqzzl a second: in
    // whole hundredths, rounded half up.
    static double earnings(double earned, double perSecond, int64_t seconds);

  private:
    void onShow() override;
    void onHide() override;

    // The first load and the clip.
    void onCityInfo(const mvc::Notification& n);
    void init();
    void addBackground();
    void refreshJY();
    void registerHeader();
    void registerTicker();
    void hookControls();
    void showBadges();
    void showLevyAndHuntBadges();
    void freshHeader();

    // Buildings, bubbles and the level gating.
    std::shared_ptr<rt::DisplayObject> buildingButton(int building) const;
    void drawLevels();
    void freshBS();
    void playBA();
    void showButtons(int group);
    // The last group the player's level opens.
    int shownGroup() const;
    void gateBubbles(int group);
    void setShown(const std::string& button, bool shown);
    bool inGroups(const std::string& button, int group) const;

    // Building menus.
    void tapMarket();
    void clickHandle(int building);
    void openBuildingMenu(int building);
    void addMask();
    void prepareMenu(rt::MovieClip& menu);
    void hookMenu(rt::MovieClip& menu);
    void hookMenuButton(rt::MovieClip& menu, const char* name, std::function<void()> action);
    void removeMenu();
    void bgH();
    void upgradeH(int building);
    void marketPopUpH(const char* button, const std::string& popUpName);
    void goH(const std::string& button);

    // The bar and the more menu.
    void btnsH(const std::shared_ptr<rt::DisplayObject>& button, void (UserMapMediator::*operation)());
    void btnRWH();
    void btnBeibaoH();
    void btnJunqingH();
    void btnRizhiH();
    void btnLYH();
    void btnMoreH();
    void btnShouH();
    void btnChatH();
    void campaignH();
    void arenaH();
    void hookMoreMenu(rt::MovieClip& menu);
    void feedbackH();
    void quitH();
    void socialH();
    void onAlertOk(const mvc::Notification& n);

    // Mining, levies, countdowns and the replies that draw effects.
    void miningH();
    void forcedLevyH();
    void onSecondTimer(const mvc::Notification& n);
    void countMine(int32_t seconds);
    void countLevy(int32_t seconds);
    void growTreasury();
    void onMined(const mvc::Notification& n);
    void onLevied(const mvc::Notification& n);
    void onUpgraded(const mvc::Notification& n);
    void onRoleUpgrade();
    void onHideLoading();
    void setState(size_t building, const std::string& code);
    void removeOpenMenuOf(int building);

    // The garrison panel and the defence.
    std::shared_ptr<rt::MovieClip> garrisonPanel() const;
    std::shared_ptr<rt::MovieClip> garrisonPortrait() const;
    void drawGarrisonPanel();
    void drawPortrait();
    void startXYAnimation();
    void wujiangH();
    void onProfit(const mvc::Notification& n);
    static const std::array<std::string, kBuildings>& buildingNames();
    void countGarrison(int32_t seconds);
    void applyPendingStrategy();
    void onStrategy(const mvc::Notification& n);
    void openPicker(int mode);

    // Shortcuts.
    uint32_t level() const;
    std::string state(size_t building) const;

    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<StatusProxy> guide_;
    std::shared_ptr<RenwuProxy> quests_;

    std::shared_ptr<rt::Bitmap> bg_;
    UserMapBubbles bubbles_;
    std::shared_ptr<rt::MovieClip> playingBubble_;
    std::unique_ptr<rt::Timer> bubbleTimer_;
    rt::TaskHandle blink_;
    bool marketLevies_ = false;

    std::shared_ptr<rt::MovieClip> menuMc_;
    std::shared_ptr<rt::MovieClip> menuMask_;
    int menuBuilding_ = -1;
    rt::Listeners menuListeners_;

    std::shared_ptr<rt::MovieClip> miningEffect_;

    std::shared_ptr<UserInfoTitleMediator> header_;
    std::shared_ptr<GongGaoMediator> ticker_;
    int32_t cksj_ = 0;
};
