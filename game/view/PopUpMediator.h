#pragma once
// Base of the pop-ups and of the widgets screens place in their own clips; they
// are registered directly, never through the screen stack.
#include <memory>
#include <string>
#include <string_view>

#include "Lang.h"
#include "mvc/Mvc.h"
#include "rt/Display.h"

class PopUpMediator : public mvc::Mediator {
  public:
    // Pop-ups pass their NAME and either nothing (they add their clip to a layer
    // themselves) or the clip that is to hold them.
    PopUpMediator(std::string name, std::shared_ptr<rt::DisplayObjectContainer> view = nullptr);

    std::shared_ptr<rt::DisplayObject> getViewComponent() const override { return view_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& view() const { return view_; }

    // As FullScreenMediator::sprintf: the values are handed on as one list.
    template <class... A> static std::string sprintf(std::string_view format, A&&... values) {
        Json list = Json::array();
        (list.push_back(Json(std::forward<A>(values))), ...);
        return Lang::sprintf(format, std::move(list));
    }

    // The pop-up's clip.
    std::shared_ptr<rt::MovieClip> thisMc;

  private:
    std::shared_ptr<rt::DisplayObjectContainer> view_;
};
