#pragma once
// The training grounds: nine training slots with their generals, prices and
// countdowns. A finished slot is freed with a tap; a running one opens a small
// menu whose speed-up frees it early for silver notes; a locked one is bought for
// gold ingots from the VIP level its place asks; an open empty one opens the
// general chooser. The slots live in the training model; the screen counts their
// times down in place once this opening's slot list has come.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class WJXLProxy;
class UserInfoProxy;
class JiangLingProxy;

class XunLianWuJiangMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "XunLianWuJiangMediator";
    // The VIP level each slot asks before it can be bought (index 0 serves none).
    static constexpr std::array<int32_t, 10> tileVip{0, 0, 0, 1, 2, 3, 3, 4, 4, 4};
    // Slots from this one on can be bought.
    static constexpr int32_t FIRST_FOR_SALE = 3;
    // The speed-up opens at this player level.
    static constexpr uint32_t SPEED_UP_LEVEL = 5;
    // The slot menu's enlargement.
    static constexpr double MENU_SCALE = 1.5;

    explicit XunLianWuJiangMediator(View view = nullptr);
    ~XunLianWuJiangMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The redraw of every slot that has a record.
    void refresh();
    // The slot whose menu is open, or 0.
    int32_t cIndex() const { return cIndex_; }

  private:
    void onShow() override;
    void onHide() override;

    void drawSlot(int32_t bh, const Json& record);
    void countDown(double seconds);
    void tapSlot(int32_t bh);
    void openMenu(int32_t bh);
    void closeMenu();
    void passToCatcher();
    void speedUp();
    void buy(int32_t bh, const Json& record);
    void openChooser(int32_t bh);
    void openResult(const Json& reply);
    void onAlertOk(const Json& tag);
    void back();

    std::shared_ptr<rt::DisplayObjectContainer> item(int32_t bh) const;

    std::shared_ptr<WJXLProxy> model_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<rt::MovieClip> btnMenuContainer_;
    std::shared_ptr<rt::MovieClip> menuMc_;
    int32_t cIndex_ = 0;
    bool listed_ = false; // this opening's slot list has come
};
