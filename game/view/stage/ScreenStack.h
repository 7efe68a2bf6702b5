#pragma once
// The stage's changes of full screen. The screen stack of GameProxy holds class
// names and saved states; a switch makes the new top entry's screen by class name
// and registers it at once, and the screen that was left goes only when the new
// one is ready (UPDATE_CLIP).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mvc/Mvc.h"

class FullScreenMediator;
class GameProxy;

class ScreenStack : public mvc::Notifier {
  public:
    void attach(std::shared_ptr<GameProxy> game) { game_ = std::move(game); }

    // SWITCH_WINDOW {targetMediator, showLevel}: 0 back, 1 replace, 2 push. A switch
    // to a screen the registry lacks is reported and never strands the player: a
    // replace goes back to the screen below instead (the screen shown was done), a
    // push leaves the screen shown as it is.
    void switchWindow(const rt::Json& request);

    // Called with the name of a screen a switch asked for that the registry lacks.
    // The default writes a line to stderr; the game harness fails the test. Null
    // restores the default.
    using MissingScreen = std::function<void(const std::string& name)>;
    static void setMissingScreenHandler(MissingScreen handler);
    // SWITCH_TO_ROOT: the stack becomes the one screen of that class.
    void switchToRoot(const std::string& screen);
    // UPDATE_CLIP: every screen that was left goes.
    void screenReady();
    // The screen is one that was left and waits for removal: its being ready
    // clears the way for nothing.
    bool isLeaving(const mvc::Mediator* screen) const;

    // A pushed screen that has not drawn (its request failed, or is still out)
    // is left for the screen still in view below it, as a back switch would
    // leave it. False when the top screen is drawn or was not pushed.
    bool leaveUnbuiltPush();

    // The stack's class names, bottom first.
    std::vector<std::string> names() const;
    size_t leavingCount() const { return leaving_.size(); }

  private:
    void noteLeaving();
    std::shared_ptr<FullScreenMediator> showTop();

    std::shared_ptr<GameProxy> game_;
    // Screens left and not yet removed, by instance: a newer screen of the same
    // name must not be taken for them.
    std::vector<std::shared_ptr<mvc::Mediator>> leaving_;
    // The screen of the last push while the screen it left is still in view.
    std::shared_ptr<mvc::Mediator> unbuilt_;
};
