#pragma once
// The inheritance tab: a source general passes its cultivated parts to an heir,
// each part of the heir keeping the larger of its own and the source's at the
// player's ratio, the source's parts going; it costs copper coins. Both generals
// come from the general picker and stay in the generals model across the picker
// and the cultivation tab. The ratio, its stars and bar, and the raises one step
// or to 100 paid in gold ingots; a preview before the inheritance is sent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/JiangLingProxy.h"
#include "rt/Display.h"
#include "view/FullScreenMediator.h"

class GameProxy;
class UserInfoProxy;

class JiangLingJiChengMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingJiChengMediator";
    static constexpr int32_t STARS = 5;
    static constexpr double FULL = 100;

    // What the heir's part gains from the source's at the ratio: nothing when its
    // own is larger.
    static int32_t gainOf(double heirPart, double sourcePart, double ratio);
    // Where the effect plays over the star a raise to that ratio has just lit;
    // nothing when the raise lit none.
    static std::optional<rt::Point> starEffectAt(double ratio);

    explicit JiangLingJiChengMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The panels while they are shown, else null.
    const std::shared_ptr<rt::MovieClip>& preview() const { return preview_; }
    const std::shared_ptr<rt::MovieClip>& raiseChoice() const { return raise_; }
    const std::shared_ptr<rt::MovieClip>& raiseToFull() const { return raiseAll_; }

  private:
    void onShow() override;
    void drawChoices();
    void drawChoice(const char* portrait, const char* prompt, const JiangLingProxy::General& general);
    void drawRatio();
    double ratio() const;

    void openPicker(int32_t pickerType);
    void inherit();
    void showPreview();
    void closePreview();
    void raise();
    void closeRaise();
    void offerFull();
    void closeFull();
    void back();
    void toCultivation();

    void onInherited();
    void onRaised();

    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<rt::MovieClip> preview_;
    std::shared_ptr<rt::MovieClip> raise_;
    std::shared_ptr<rt::MovieClip> raiseAll_;
};
