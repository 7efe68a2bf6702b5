#pragma once
// The training's general chooser: the idle generals nine to a page. A general at
// its top level or eight levels above the player is refused; for another the
// offers are asked for, and their reply opens the offer chooser for the slot.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class WJXLProxy;
class UserInfoProxy;

class XunLian_ChooseHeroMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "XunLian_ChooseHeroMediator";
    static constexpr int32_t PER_PAGE = 9;
    // The level a general stops training at, and how far above the player's it may go.
    static constexpr int32_t LEVELS_ABOVE_PLAYER = 8;
    static int64_t topLevel(const Json& general);
    // At least one page, and a page for every nine generals.
    static int32_t pageCount(size_t generals);

    explicit XunLian_ChooseHeroMediator(int32_t tileId = 1, View view = popUpLayer());

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t tileId() const { return _tileId; }
    int32_t page() const { return page_; }

  private:
    void onShow() override;
    void redraw();
    void turn(int32_t by);
    void choose(int32_t i);
    void onOffers(const Json& reply);
    void close();

    int32_t _tileId;
    int32_t page_ = 0;
    std::shared_ptr<WJXLProxy> model_;
    std::shared_ptr<UserInfoProxy> user_;
};
