#pragma once
// Base of the full screens, the ones reached through the screen stack. The stack
// makes a screen by class name with the screens layer as its view, hands it its
// saved status and registers it; the screen sends ready() once its clip is filled,
// and the screen it replaces goes then.
#include <memory>
#include <string>

#include "view/ClipMediator.h"

class FullScreenMediator : public ClipMediator {
  public:
    FullScreenMediator(std::string name, View view = nullptr)
        : ClipMediator(std::move(name), std::move(view)) {}
    FullScreenMediator(std::string name, View view, const ClipOf& clip)
        : ClipMediator(std::move(name), std::move(view), clip) {}

    // The restorable state the screen stack saves and hands back; null: never set.
    Json status;
    // The screen's model, for the screens that keep one here.
    std::shared_ptr<mvc::Proxy> myProxy;

  protected:
    // The clip is filled (UPDATE_CLIP, with this screen as its body): the stage
    // removes the screen left for this one.
    void ready();
};
