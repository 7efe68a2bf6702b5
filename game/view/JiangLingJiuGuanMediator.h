#pragma once
// The tavern, the player's own or another player's: up to three hirable generals
// with their attributes and fees, the prosperity bar held back by the owner's
// level, the free general places, the countdown to the list's own change and the
// protection time. The own tavern refreshes its list for silver notes, gold
// ingots or a general card; another player's tavern bounds hiring by both levels
// and the protection time and asks a head-hunting tax for blue and better. The
// list and both countdowns live in the generals model; the screen counts them
// down in place and draws once the first fetch has come.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/JiangLingProxy.h"
#include "view/FullScreenMediator.h"

class UserInfoProxy;
class CityInfoProxy;
class GameProxy;
class ZhaoJiangEffect;

class JiangLingJiuGuanMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingJiuGuanMediator";
    // Set by the opener before the push; back to 0 when the screen goes.
    static inline int32_t tuid = 0; // 0: the player's own tavern
    static inline int32_t tulv = 0; // the tavern owner's level
    static inline int32_t tugx = 0; // the relation, sent as gx
    static constexpr int32_t ROWS = 3;
    // The refresh needs at least these.
    static constexpr uint32_t REFRESH_NOTES = 5;
    static constexpr uint32_t REFRESH_INGOTS = 10;
    // After an automatic fetch that again brought no time, the next one waits this.
    static constexpr int32_t RETRY_SECONDS = 30;

    // The prosperity bar for a prosperity and an owner's level: the stage's frame,
    // its top, the fill 0 to 1 and the hint (null: none).
    struct Stage {
        int frame = 1;
        int32_t top = 200;
        double fill = 0;
        const std::string* hint = nullptr;
    };
    static Stage stageOf(int32_t prosperity, int32_t ownerLevel);
    // The head-hunting tax of a colour (3 blue, 4 purple, 5 orange) from the tax list.
    static int64_t taxOf(const std::vector<std::string>& taxes, int color);

    explicit JiangLingJiuGuanMediator(View view = nullptr);
    ~JiangLingJiuGuanMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    bool built() const { return built_; }
    bool isRequesting() const { return isRequesting_; }
    // The prosperity drawn.
    int32_t prosperity() const;
    const std::shared_ptr<ZhaoJiangEffect>& effect() const { return effect_; }

  private:
    void onShow() override;
    void onHide() override;
    void build();
    void wire();
    void fetch(bool automatic);
    void show();
    void redraw();
    void drawProsperity();
    void drawRow(int32_t i);

    void onFetched(const Json& reply);
    void onRefreshed(const Json& reply);
    void onHired(const Json& reply);
    void onSecond(double seconds);
    void onAlertOk(const Json& tag, const std::string& type);
    void takeProsperity(const Json& reply);

    void tapHire(int32_t i);
    void openRefresh();
    void openRules();
    void back();
    void checkOwnHire();
    void checkOtherHire();
    void checkFeeAndConfirm();
    void refusePlace();
    void confirmedOnce();
    void askTax(int color);
    void hire();
    void refreshBy(const std::string& kind);
    void showEffect(const JiangLingProxy::General& general);

    bool ownTavern() const { return tuid == 0; }
    bool freePlace() const;
    uint32_t playerLevel() const;

    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<GameProxy> game_;
    JiangLingProxy::General curGen_;
    bool isRequesting_ = false;
    bool automatic_ = false; // the fetch out was the countdown's own
    int32_t retryLeft_ = 0;  // seconds the next automatic fetch still waits
    bool built_ = false;
    std::optional<int32_t> frd_; // the prosperity of the latest reply that carried one
    std::vector<std::string> taxes_;
    std::shared_ptr<rt::Sprite> digits_;
    std::shared_ptr<ZhaoJiangEffect> effect_;
};
