#pragma once
// Base of the full screens, the ones reached through the screen stack.
#include <memory>
#include <string>
#include <string_view>

#include "Lang.h"
#include "mvc/Mvc.h"
#include "rt/Display.h"

class FullScreenMediator : public mvc::Mediator {
  public:
    // Screens pass their NAME and the screens layer.
    FullScreenMediator(std::string name, std::shared_ptr<rt::DisplayObjectContainer> view = nullptr);

    std::shared_ptr<rt::DisplayObject> getViewComponent() const override { return view_; }
    const std::shared_ptr<rt::DisplayObjectContainer>& view() const { return view_; }

    // Screens replace it with their own.
    void onRemove() override {}

    // Fills the format's placeholders with the values handed on as one list: the
    // values one by one, so a single list value fills "$<1>" with its elements
    // joined by commas.
    template <class... A> static std::string sprintf(std::string_view format, A&&... values) {
        Json list = Json::array();
        (list.push_back(Json(std::forward<A>(values))), ...);
        return Lang::sprintf(format, std::move(list));
    }

    // The restorable state the screen stack saves and hands back; null: never set.
    Json status;
    // The screen's model, for the screens that keep one here.
    std::shared_ptr<mvc::Proxy> myProxy;
    // The screen's clip.
    std::shared_ptr<rt::MovieClip> thisMc;

  private:
    std::shared_ptr<rt::DisplayObjectContainer> view_;
};
