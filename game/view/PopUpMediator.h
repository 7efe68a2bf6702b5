#pragma once
// Base of the pop-ups and of the widgets screens place in their own clips; they
// are registered directly, never through the screen stack. Their view is the
// clip or layer that holds them, or nothing for those that place their clip
// themselves.
#include <memory>
#include <string>

#include "view/ClipMediator.h"

class PopUpMediator : public ClipMediator {
  public:
    PopUpMediator(std::string name, View view = nullptr) : ClipMediator(std::move(name), std::move(view)) {}
    PopUpMediator(std::string name, View view, const ClipOf& clip)
        : ClipMediator(std::move(name), std::move(view), clip) {}

    // The pop-up layer ("p"), for the pop-ups that always go there.
    static View popUpLayer();
};
