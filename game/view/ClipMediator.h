#pragma once
// The common base of the full screens and the pop-ups: a mediator that owns a clip
// from the asset catalogue and the listeners on it. It builds the clip by class
// name and gives it its instance name; registration adds the clip to the view and
// then runs onShow(); removal drops every listener, runs onHide() and takes the
// clip off. A screen only wires its controls and handles its notifications:
//
//   MyScreen::MyScreen(View view) : FullScreenMediator(NAME, std::move(view), {"MyUi", "myUi"}) {
//       onTap("btn_ok", &MyScreen::onOk);
//   }
//   void MyScreen::onShow() { ready(); }
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "Lang.h"
#include "mvc/Mvc.h"
#include "rt/Display.h"
#include "rt/Event.h"

// The catalogue class a mediator's clip is built from, and its instance name.
struct ClipOf {
    std::string className;
    std::string instanceName;
};

class ClipMediator : public mvc::Mediator {
  public:
    using View = std::shared_ptr<rt::DisplayObjectContainer>;

    std::shared_ptr<rt::DisplayObject> getViewComponent() const override { return view_; }
    const View& view() const { return view_; }

    // The life cycle is the base's: subclasses hook in with onShow and onHide.
    void onRegister() final;
    void onRemove() final;

    // Fills the format's placeholders with the values handed on as one list: the
    // values one by one, so a single list value fills "$<1>" with its elements
    // joined by commas.
    template <class... A> static std::string sprintf(std::string_view format, A&&... values) {
        Json list = Json::array();
        (list.push_back(Json(std::forward<A>(values))), ...);
        return Lang::sprintf(format, std::move(list));
    }

    // A new clip of the catalogue class; a missing class is reported (a test fails)
    // and gives null.
    static std::shared_ptr<rt::MovieClip> createClip(std::string_view className);

    // The mediator's clip.
    std::shared_ptr<rt::MovieClip> thisMc;

  protected:
    // A mediator that builds its clip itself (in onShow, or one that places it
    // elsewhere than in the view).
    ClipMediator(std::string name, View view);
    // A mediator of a clip of the class: built now, so the constructor can wire it;
    // a missing class is reported and leaves an empty clip.
    ClipMediator(std::string name, View view, const ClipOf& clip);

    // After the clip went into the view at registration.
    virtual void onShow() {}
    // At removal, once the listeners are gone and before the clip is taken off.
    virtual void onHide() {}

    // Runs the action at every tap of the clip's child of that instance name (a
    // missing child is reported). Gives the control, or null.
    std::shared_ptr<rt::DisplayObject> onTap(std::string_view child, std::function<void()> action);
    template <class T> std::shared_ptr<rt::DisplayObject> onTap(std::string_view child, void (T::*action)()) {
        T* self = static_cast<T*>(this);
        return onTap(child, [self, action] { (self->*action)(); });
    }
    // The same for a control found or made otherwise.
    void onTap(const std::shared_ptr<rt::DisplayObject>& control, std::function<void()> action);
    // As onTap, for the controls the guide follows: ON_PRESS with the control before
    // the action and, unless asked not to, RENDER_OK after it.
    std::shared_ptr<rt::DisplayObject> onPress(std::string_view child, std::function<void()> action,
                                               bool renderAfter = true);
    // The same for a control found otherwise (one inside a panel of the clip).
    void onPress(const std::shared_ptr<rt::DisplayObject>& control, std::function<void()> action,
                 bool renderAfter = true);
    // Holds the mediator while a handler that may remove it (a switch, closing
    // itself) runs to its end: a removal would otherwise free it under the handler.
    std::shared_ptr<mvc::Mediator> keepAlive() const { return facade().retrieveMediator(getMediatorName()); }
    // The listeners that go at removal; add any other listener here.
    rt::Listeners& listeners() { return listeners_; }
    // For a mediator whose clip comes once its data has come, or comes and goes
    // while the mediator stays registered: makes its clip of the class (an empty
    // one when the class is missing), names it and puts it in the view.
    void showClip(const ClipOf& clip);
    // Drops every listener and takes the clip off, the mediator staying registered.
    void dropClip();
    // A part of the clip that comes and goes (a menu over a cell): a new clip of the
    // class (an empty one when the class is missing), named and put above the clip's
    // children. Taps wired on the part or its controls go with it when it is
    // dropped; every part goes at removal.
    std::shared_ptr<rt::MovieClip> addPart(const ClipOf& clip);
    void dropPart(const std::shared_ptr<rt::DisplayObject>& part);
    // Shows or hides the clip's child, sets the text of its text field (a missing
    // child is reported).
    void showChild(std::string_view child, bool visible);
    void setChildText(std::string_view child, const std::string& text);

  private:
    struct Part {
        std::shared_ptr<rt::DisplayObject> clip;
        rt::Listeners listeners;
    };
    // The listeners of the part that holds the control, else the clip's.
    rt::Listeners& listenersFor(const rt::DisplayObject& control);

    View view_;
    rt::Listeners listeners_;
    std::list<Part> parts_;
};
