#pragma once
// The treasure hunt: a dig in five levels paid with miner's hoes. Two cards lie
// face up, the level's diamonds and the way on; a dig turns them face down and
// shuffles them, the player taps one and the server names the card found. Card 1
// ends the hunt with its diamonds, card 2 leads a level down; level 5 ends it
// either way. From level 2 the player may cash out instead.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "view/FullScreenMediator.h"

class BackageProxy;
class CityInfoProxy;
class SBoxItem;
class UserInfoProxy;

class TanbaoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "TanbaoMediator";
    static constexpr int LEVELS = 5;

    explicit TanbaoMediator(View view);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onHide() override;
    void drawBoard();
    void buildBoard();
    void drawCard(int n, int amount, bool digits) const;
    bool refusedBefore(const std::string& bagFullText);
    void dig();
    void gathered();
    void returned();
    void tapCard(int n);
    void onDug(const Json& reply);
    void showResult(int found);
    void dismissResult();
    void cashOut();
    void onCashedOut(const Json& reply);
    void toShop();
    void leave();
    int level() const;
    bool bagFull() const;
    std::shared_ptr<SBoxItem> card(int n) const;

    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<BackageProxy> bag_;
    std::array<rt::Point, 2> home_{};
    std::shared_ptr<rt::MovieClip> result_;
    int moving_ = 0;
    rt::TaskHandle shuffle_;
};
