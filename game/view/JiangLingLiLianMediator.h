#pragma once
// The seasoning screen of the seasoning model's general: its talent, rank and
// attributes with their seasoning values, the seasonings left, and the helps
// gathered against those needed. Enough helps open the free seasoning; short of
// them the player invites friends, looks at those invited, or pays silver notes
// for the missing helps. A seasoning's result goes back to the detail screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class JiangLingLiLianProxy;

class JiangLingLiLianMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingLiLianMediator";
    static inline const std::string PRICE_DIGITS = "szmc";

    explicit JiangLingLiLianMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t yyqhyrc() const { return yyqhyrc_; }
    bool canLl() const { return canLl_; }
    // The silver notes of the missing helps counted at the last fill.
    int64_t price() const;

  private:
    void onShow() override;
    void fill();
    void drawTalent();
    void drawHelps();
    void drawPrice(int64_t price);

    void invite();
    void lookAtInvited();
    void askPaid();
    void seasonFree();
    void back();
    void onFriendPage();
    void onSeasoned(const mvc::Notification& n);

    std::shared_ptr<JiangLingLiLianProxy> model_;
    int32_t yyqhyrc_ = 0;
    bool canLl_ = false;
};
