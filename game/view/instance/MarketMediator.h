#pragma once
// The market: copper coins and army food turned into silver notes. One row per
// offer of the login's list, each with its button; the player's balances, drawn
// again when the exchange is answered.
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class UserInfoProxy;

class MarketMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "MarketMediator";

    // The clip goes on the pop-up layer, whatever view is given.
    explicit MarketMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The digit-count frame of an offer's button.
    static int digitFrame(const Json& yp);

  private:
    void onShow() override;
    void drawOffer(size_t i, const Json& offer);
    void drawBalances();
    void exchange(const Json& yp, const std::shared_ptr<rt::DisplayObject>& button);
    void close();

    std::shared_ptr<UserInfoProxy> user_;
    Json offers_ = Json::array();
};
