#pragma once
// The player's own armies marching to the contested site of the detail, three to
// a page: each general with the time left to arrival, a recall, a paid immediate
// recall and a paid speed-up, and a button that sends another general through the
// picker. The list lives in the site model while the screen is shown and goes with
// it, so every visit fetches it anew; the screen counts its times down and empties
// it when the site's hour ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/FullScreenMediator.h"

class GameProxy;
class ResProxy;
class UserInfoProxy;

class ZhuLuJglbMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "ZhuLuJglbMediator";
    static constexpr int32_t ROWS = 3;
    static constexpr int32_t FASTGO_PRICE = 10;

    // The paid recall's price for an army with that many seconds left.
    static int32_t fastBackPrice(double secondsLeft);

    explicit ZhuLuJglbMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    int32_t curpage() const { return curpage_; }
    int32_t totalpage() const { return totalpage_; }
    const Json& dataObj() const { return dataObj_; }

  private:
    void onShow() override;
    void onHide() override;
    void wire();
    void onList(const Json& reply);
    void show();

    Json& rows();
    bool siteOpen() const;
    void redraw();
    void drawRow(int32_t k, const Json& row);
    void step(double seconds);
    void closeOwnQuestion();

    void turn(int32_t by);
    void sendGeneral();
    void tapRow(int32_t k, int32_t button);
    void onAlertOk(const Json& tag);
    void onBack(const std::string& text);
    void onSpedUp(const Json& reply);
    // The list's row that dataObj is, or null.
    Json* rowOfDataObj();

    std::shared_ptr<ResProxy> res_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<UserInfoProxy> user_;
    int32_t curpage_ = 1;
    int32_t totalpage_ = 1;
    Json dataObj_;
    bool shown_ = false;
};
