#pragma once
// The arena's opponents: up to four rows with their cool-down state and the time to
// the automatic renewal. A row opens a small menu over it: a cooling opponent's
// offers the speed-up and the line-up, a ready one's the line-up and the challenge.
// The line-up panel shows the opponent's generals, each opening the general info
// box. The main screen beneath counts every clock down; this pop-up only shows them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class UserInfoProxy;
class JiangLingProxy;
class BaseEquipItem;

class LeitaiTiaoZhanMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "LeitaiTiaoZhanMediator";
    // Rows of the pop-up; opponents beyond them are not shown.
    static constexpr size_t ROWS = 4;
    // Generals a line-up shows.
    static constexpr size_t LINE_UP = 5;
    static constexpr double MENU_SCALE = 1.5;
    // Prices fixed here: a renewal in gold ingots, a speed-up or a line-up in silver notes.
    static constexpr int32_t RENEWAL_PRICE = 10;
    static constexpr int32_t LOOK_PRICE = 5;
    // Redraws a finished cool-down's menu stays open for, before the one that closes it.
    static constexpr int32_t MENU_HIDE_DELAY = 3;

    explicit LeitaiTiaoZhanMediator(View view = nullptr);
    ~LeitaiTiaoZhanMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The row whose menu is open, or -1.
    int cIndex() const { return menu_ ? cIndex_ : -1; }
    // The opponent of the last menu button tapped.
    const Json& curDs() const { return curDs_; }
    int32_t menuHideDelay() const { return menuHideDelay_; }

  private:
    void onShow() override;
    void onHide() override;

    const Json* opponent(size_t row) const;
    Json* opponentById(const Json& pid) const;
    void fillRows();
    void redraw();

    void tapRow(size_t row);
    void openMenu(size_t row, bool cooling);
    void closeMenu();
    // The menu's opponent becomes curDs; false when its row has none.
    bool takeMenuOpponent();
    void menuSpeedUp();
    void lineUp();
    void askLineUp();
    void challenge();
    void renewal();

    void showLineUp(const Json& reply);
    void panelSpeedUp();
    void hideLineUp();
    void openInfo(size_t slot);
    void drawInfo(const Json& general);
    void drawAttribute(const Json& general, const char* own, const char* share, const char* key, int slot);
    void onAlertOk(const Json& tag);
    void closePopUp();

    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<rt::MovieClip> btnMenuContainer_;
    std::shared_ptr<rt::MovieClip> menu_;
    bool menuCooling_ = false;
    size_t cIndex_ = 0;
    Json curDs_;
    // The row curDs was taken from; live while the list it came from stands.
    size_t curDsRow_ = 0;
    bool curDsLive_ = false;
    std::shared_ptr<rt::MovieClip> panel_;
    Json panelGenerals_ = Json::array();
    std::shared_ptr<rt::MovieClip> info_;
    std::array<std::shared_ptr<BaseEquipItem>, 4> itemSlots_{};
    int32_t menuHideDelay_ = MENU_HIDE_DELAY;
};
