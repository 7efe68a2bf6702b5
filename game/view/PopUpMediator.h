#pragma once
// Base of the pop-ups and of the widgets screens place in their own clips; they
// are registered directly, never through the screen stack. Their view is the
// clip or layer that holds them (popUpLayer() for a pop-up of the pop-up layer);
// a widget that drives a part of its host's clip names it with PartOf.
#include <memory>
#include <string>

#include "view/ClipMediator.h"

class PopUpMediator : public ClipMediator {
  public:
    PopUpMediator(std::string name, View view = nullptr) : ClipMediator(std::move(name), std::move(view)) {}
    PopUpMediator(std::string name, View view, const ClipOf& clip)
        : ClipMediator(std::move(name), std::move(view), clip) {}
    PopUpMediator(std::string name, View view, const ClipOf& clip, PlaceLater later)
        : ClipMediator(std::move(name), std::move(view), clip, later) {}
    PopUpMediator(std::string name, View host, const PartOf& part)
        : ClipMediator(std::move(name), std::move(host), part) {}

    // The pop-up layer ("p"), for the pop-ups that always go there.
    static View popUpLayer();

  protected:
    // Takes the pop-up out of the registry while it is the one registered under its
    // name. A pop-up closing itself from a tap holds what this gives until the tap
    // is answered.
    std::shared_ptr<mvc::Mediator> closeSelf() {
        auto held = facade().retrieveMediator(getMediatorName());
        if (held.get() != this) return nullptr;
        facade().removeMediator(held);
        return held;
    }
};
