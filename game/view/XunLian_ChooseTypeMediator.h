#pragma once
// The training's offer chooser for one general and one slot: the general's
// experience and the way to the next level, its top level, the gold bonus that
// can be toggled, and the two offers (the second for VIP players only). Choosing
// an offer checks the copper and, with the bonus, the gold ingots, then starts
// the training and closes.
#include <cstdint>
#include <memory>
#include <string>

#include "view/PopUpMediator.h"

class WJXLProxy;
class UserInfoProxy;
class JiangLingProxy;

class XunLian_ChooseTypeMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "XunLian_ChooseTypeMediator";
    static constexpr int32_t OFFERS = 2;
    // The share of the way to the next level shown by the bar, 0 to 1; full when
    // no experience is needed.
    static double expFill(const Json& general);

    XunLian_ChooseTypeMediator(int32_t tileId, Json gid, View view = popUpLayer());

    bool useYb() const { return useYb_; }
    int32_t xlType() const { return xlType_; }

  private:
    void onShow() override;
    void drawGeneral();
    void drawOffers();
    void drawOffer(int32_t k, double factor);
    void toggleBonus();
    void choose(int32_t k);
    void close();
    const Json& offer(int32_t k) const;
    const Json& bonus() const;

    int32_t _tileId;
    Json _wjId;
    bool useYb_ = false;
    int32_t xlType_ = 0;
    std::shared_ptr<WJXLProxy> model_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<JiangLingProxy> generals_;
};
