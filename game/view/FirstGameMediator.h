#pragma once
// The first-game introduction, between role creation and the first entry into the
// city: the prologue scrolls up through its window, then story scenes 0, 1 and 2
// play with a scripted battle after each of the first two; at the end, or at the
// first skipped scene, the game enters the home city. The step is the class's, not
// an instance's, so it survives the battle screens that take the introduction's
// place on the stack: each return from a battle builds a new instance that plays
// the scene of the step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "rt/Tween.h"
#include "view/FullScreenMediator.h"

class FirstGameMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "FirstGameMediator";
    // The prologue's scroll, and the wait after it before the first scene.
    static constexpr double SCROLL_MS = 8000;
    static constexpr double END_WAIT_MS = 100;
    // The fight mode of the introduction's battles.
    static constexpr int32_t FIGHT_MODE = 7;

    // -1 the prologue; 0 to 2 the scene being played or, after a battle, the one
    // to play next; 3 ended. -1 whenever the game module is loaded.
    static inline int32_t step = -1;

    explicit FirstGameMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  private:
    void onShow() override;
    void onHide() override;

    void showPrologue();
    void txtMovieCompleteH();
    void startScene();
    void onSceneClose(int how);
    void enterCity();
    void stopScroll();

    std::shared_ptr<rt::Tween> scroll_;
    rt::TaskHandle wait_;
    // This instance started a scene whose close it waits for.
    bool playing_ = false;
};
