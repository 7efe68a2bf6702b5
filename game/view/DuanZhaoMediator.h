#pragma once
// The blacksmith's forge tab: a piece chosen in the equipment strip with the success
// rate, the two materials and the copper coins that forging it takes and the gold
// ingots that make success sure; forging raises the piece's level (up to 70), on
// the server's word. The piece must have been enhanced far enough first.
#include <cstdint>
#include <memory>
#include <string>

#include "view/FullScreenMediator.h"

class BackageProxy;
class BaseEquipItem;
class EquipListMediator;
class UserInfoProxy;

class DuanZhaoMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "DuanZhaoMediator";
    static constexpr double TOP_LEVEL = 70;
    // The guide flag this screen reports when it opens.
    static constexpr int GUIDE_FLAG = 27;

    explicit DuanZhaoMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The piece the screen shows (the one the forge command names), and the last
    // forge information.
    Json curItem;
    Json renderData;
    // The gold-ingot guarantee is chosen.
    bool yb = false;
    // What the resources allow: 0 enough, 2 first material short, 1 second material
    // short, 3 copper coins short.
    int32_t canDZ = 0;

  protected:
    void onShow() override;

  private:
    void onChoose(const Json& piece);
    void onInfo(const Json& reply);
    void onResult(const Json& reply);
    void drawPanel();
    void clearPanel();
    bool drawMaterial(int n);
    void tapForge();
    void tapGuarantee();
    void setGuarantee(bool on);
    void setInfo(const std::string& text);
    void showSuccess(const Json& piece);
    void bringUp(const std::shared_ptr<rt::MovieClip>& panel);

    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<EquipListMediator> strip_;
    std::shared_ptr<rt::MovieClip> ctr_, sfyb_, cgl_, ok_, fail_;
    std::shared_ptr<BaseEquipItem> piece_;
    // The piece whose forge information is asked for.
    Json asked_;
};
