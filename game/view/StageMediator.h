#pragma once
// The root mediator of the game module: its table routes every notification the
// stage serves. It hands the changes of full screen to its ScreenStack, the alerts
// to its AlertQueue, the toasts to its Toast and the army food to ArmyFood, and
// serves the rest itself: loading overlays, shortage prompts, the hand-over from
// the login, the level-up and quest-completion pop-ups, the requests to the
// launcher and links in announcement texts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"
#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/TextField.h"
#include "view/stage/AlertQueue.h"
#include "view/stage/ArmyFood.h"
#include "view/stage/ScreenStack.h"
#include "view/stage/Toast.h"

using rt::Json;

class AlertWindowMediator;
class GameProxy;
class UserInfoProxy;

// Body of ADD_TXT_LINK: a text field and its link entries [target, first, last].
struct TextLinkBody {
    std::shared_ptr<rt::TextField> txt;
    Json links;
};

class StageMediator : public mvc::Mediator {
  public:
    static inline const std::string NAME = "StageMediator";
    // Sent after army food regenerated; no screen acts on it.
    static inline const std::string ADD_RESOURCE = "ADD_RESOURCE";

    // Seconds gathered toward the next unit of army food (ArmyFood::timeSpace).
    static inline uint32_t& timeSpace = ArmyFood::timeSpace;

    explicit StageMediator(std::shared_ptr<rt::MovieClip> root);
    ~StageMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;
    void onRegister() override;
    void onRemove() override;
    std::shared_ptr<rt::DisplayObject> getViewComponent() const override { return root_; }

    // The request of the "again" alert was answered after all: the alert goes.
    void withdrawAgain() { alerts_.withdrawAgain(); }
    // A pushed screen that will not draw leaves, as the back key leaves it.
    bool leaveUnbuiltPush() { return screens_.leaveUnbuiltPush(); }

    // What the player sees, for tests and the game harness.
    // The screen stack's class names, bottom first.
    std::vector<std::string> stackNames() const { return screens_.names(); }
    // The alert shown, or null.
    std::shared_ptr<AlertWindowMediator> currentAlert() const { return alerts_.current(); }
    // An "again" alert that could not be shown (another alert was up) and comes
    // back once that alert is answered; null when none waits.
    const Json& waitingAgain() const { return alerts_.waiting(); }
    // The toast's text, "" when no toast is up.
    std::string toastText() const { return toast_.text(); }
    const std::shared_ptr<rt::MovieClip>& toastClip() const { return toast_.clip(); }
    // The overlay's class ("loading", "zdLoading", "JiangLingLoad"), "" when none.
    std::string overlayClass() const;
    const std::shared_ptr<rt::MovieClip>& overlayClip() const { return overlay_; }
    bool splashShown() const { return splash_ != nullptr; }
    // Screens left by a switch that stay until the screen replacing them is ready.
    size_t leavingCount() const { return screens_.leavingCount(); }
    // The army-food period in seconds (0 until the login is handed over).
    uint32_t foodPeriod() const { return food_.period(); }

  private:
    using Handler = void (StageMediator::*)(const mvc::Notification&);
    static const std::vector<std::pair<std::string, Handler>>& handlers();

    // Screens.
    void onStartup(const mvc::Notification& n);
    void onSwitchWindow(const mvc::Notification& n);
    void onUpdateClip(const mvc::Notification& n);
    void onSwitchToRoot(const mvc::Notification& n);

    // Overlays, alerts, toasts.
    void onShowLoading(const mvc::Notification& n);
    void onHideLoading(const mvc::Notification& n);
    void onErrorTip(const mvc::Notification& n);
    void onAlertOk(const mvc::Notification& n);
    void onAlertCancel(const mvc::Notification& n);
    void onToast(const mvc::Notification& n);
    void onRemoveAllTween(const mvc::Notification& n);

    // Prompts and the player's record.
    void onYbBz(const mvc::Notification& n);
    void onYpBz(const mvc::Notification& n);
    void onTqBz(const mvc::Notification& n);
    void onSecondTimer(const mvc::Notification& n);
    void onUnitLogin(const mvc::Notification& n);
    void onRoleUpgrade(const mvc::Notification& n);
    void onRenwu(const mvc::Notification& n);
    void onExchange(const mvc::Notification& n);

    // The launcher and links.
    void onSdkPay(const mvc::Notification& n);
    void onQvCenter(const mvc::Notification& n);
    void onBackToLogin(const mvc::Notification& n);
    void onExit(const mvc::Notification& n);
    void onTextLink(const mvc::Notification& n);
    void tapLink(const TextLinkBody& body, rt::Event& e);
    void onBackKey();
    void onUpdateSucceeded();
    void onUpdateFailed();

    std::shared_ptr<rt::MovieClip> root_;
    std::shared_ptr<GameProxy> gameProxy_;
    std::shared_ptr<UserInfoProxy> userInfo_;

    ScreenStack screens_;
    AlertQueue alerts_;
    Toast toast_;
    ArmyFood food_;

    std::shared_ptr<rt::MovieClip> mask_;
    std::shared_ptr<rt::MovieClip> splash_;
    std::shared_ptr<rt::MovieClip> overlay_;
    int overlayKind_ = 0;

    rt::Listeners stageListeners_;
    std::vector<rt::Listener> linkListeners_;
};
