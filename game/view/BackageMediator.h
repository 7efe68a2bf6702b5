#pragma once
// The bag: pages of 4 by 5 cells in the item grid, the details of the item tapped
// and the actions it allows (use, use all, sell, combine, combine all, equip), the
// used and total cells, the player's money, the expansion and the way to the shop.
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class BackageProxy;
class UserInfoProxy;
class GridViewMediator;

class BackageMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "BackageMediator";
    static constexpr int CELLS = 20;
    // The item buttons, in the order they are packed from the right.
    static inline const std::vector<std::string> ITEM_BUTTONS{"sold_btn", "heCheng_btn", "use_btn",
                                                              "zb_btn",   "useall_btn",  "allhc_btn"};

    explicit BackageMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t pages() const;

  private:
    void onShow() override;
    void onHide() override;
    void build();
    void wire();
    void refreshTexts();
    void turn(int32_t step, const char* button);
    void showItem(const Json& item);
    std::string description(const Json& item) const;
    void layOutButtons();
    void act(const char* button, void (BackageMediator::*action)());
    void use();
    void useAll();
    void combine();
    void combineAll();
    void sell();
    void equip();
    void pickGeneral();
    void expand();
    void shop();
    void close();
    void redraw(bool withCapacity);

    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GridViewMediator> grid_;
    bool built_ = false;
    Json item_;
};
