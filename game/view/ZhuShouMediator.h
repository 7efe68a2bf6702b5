#pragma once
// The general that guards or holds a city: the own city (kind 0, from the city
// record) or the one on show (kind 1, the visited city's very record). It shows
// the general, the owner's or holder's name, the garrison time and copper where
// the player's general is concerned and the city's defence strategy, which can be
// changed where the player's general is in charge; its buttons hand the real
// actions to the screen below.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/PopUpMediator.h"

class CityInfoProxy;
class GameProxy;
class JiangLingProxy;
class UserInfoProxy;

class ZhuShouMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "ZhuShouMediator";
    // The x of the three strategy clips; a strategy shown alone stands at 130.
    static inline const std::array<double, 3> clearr{51, 130, 210};
    static constexpr double kAloneX = 130;

    ZhuShouMediator(int kind = 0, std::shared_ptr<rt::Json> record = nullptr, View layer = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // 1 to 5 by kind and holding, 0 when there is nothing to show.
    int shownView() const { return swth_; }
    // The strategy shown or last chosen.
    int32_t strategy() const { return tmpcelue_; }

  private:
    void onShow() override;
    int chooseView() const;
    void drawView();
    void hideAll();
    void showTimeAndCopper();
    void showCelue(int32_t n);
    bool choosable() const { return swth_ == 1 || swth_ == 4; }
    void chooseH(int strategy);
    void collectH();
    void visitH();
    void infoH();
    // ON_PRESS, close, the action, RENDER_OK.
    void closeThen(const char* button, const std::string& notification);
    void close();
    const rt::Json& visited(const char* key) const;
    void show(const char* name, bool shown = true);
    void setText(const char* name, const std::string& text);
    void setFrame(const char* name, int frame);
    void press(const char* name);

    int kind_;
    std::shared_ptr<rt::Json> record_;
    int swth_ = 0;
    int32_t tmpcelue_ = 0;
    std::shared_ptr<CityInfoProxy> city_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<JiangLingProxy> generals_;
};
