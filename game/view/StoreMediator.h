#pragma once
// The shop: the catalogue's goods on two tabs (gold ingots, copper coins), 4 by 5 a
// page in the item grid; the chosen entry's name, description and price, with the
// VIP prices on the gold tab; the buy button opens the trade dialog.
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class StoreProxy;
class BackageProxy;
class UserInfoProxy;
class GridViewMediator;

class StoreMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "StoreMediator";
    static constexpr int32_t row = 4;
    static constexpr int32_t column = 5;

    explicit StoreMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t cp = 1;   // the page shown, from 1
    int32_t page = 0; // pages of the tab shown
    Json cEpData = Json::object();

  private:
    void onShow() override;
    void onHide() override;
    void build();
    void wire();
    int32_t tab() const;
    Json entries() const;
    static int32_t wholePages(size_t n);
    void decorate();
    void paging();
    void vipBadges();
    void showEntry(const Json& entry);
    void switchTab(int32_t type, const char* button);
    void turn(int32_t step, const char* button);
    void buy();
    void close();
    void toBag();
    void onBought();
    void frameOf(const char* child, int frame);
    void badgeText(const char* badge, const char* child, const std::string& text);

    std::shared_ptr<StoreProxy> store_;
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GridViewMediator> grid_;
    bool built_ = false;
    double vip1X_ = 0, vip1Y_ = 0;
};
