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
//
// A clip that waits for its data is built later: the constructor names no clip
// and showClip(ClipOf) builds and places it once the data has come (dropClip()
// takes it off again). A clip built at once can wait to be placed (placeLater,
// then placeClip()). Parts come and go with addPart and dropPart. Only these
// make, place, replace or take off the mediator's clip (scripts/check-mediators).
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "Lang.h"
#include "mvc/Mvc.h"
#include "rt/Display.h"
#include "rt/Event.h"

// The catalogue class a mediator's clip is built from, and its instance name. No
// class: an empty clip (a holder the mediator fills itself).
struct ClipOf {
    std::string className;
    std::string instanceName;
};

// A clip the mediator's host already holds, by its instance name: the mediator
// drives it and leaves it in the host at removal.
struct PartOf {
    std::string instanceName;
};

// Builds the clip at construction but places it only when the mediator calls
// placeClip() (a pop-up drawn before it shows, or shown once a reply has come).
struct PlaceLater {};
inline constexpr PlaceLater placeLater{};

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

    // A new clip of the catalogue class, for the parts a mediator adds to its clip;
    // a missing class is reported (a test fails) and gives null.
    static std::shared_ptr<rt::MovieClip> createClip(std::string_view className);

    // The mediator's clip.
    std::shared_ptr<rt::MovieClip> thisMc;

  protected:
    // A mediator whose clip waits for its data (showClip), or that has none.
    ClipMediator(std::string name, View view);
    // A mediator of a clip of the class: built now, so the constructor can wire it,
    // and placed in the view at registration; a missing class is reported and
    // leaves an empty clip.
    ClipMediator(std::string name, View view, const ClipOf& clip);
    // The same, placed only by placeClip().
    ClipMediator(std::string name, View view, const ClipOf& clip, PlaceLater);
    // A mediator of a part of its host (a missing part is reported and leaves none).
    ClipMediator(std::string name, View host, const PartOf& part);

    // The deferred build: makes the clip of the class (as the constructor does) and
    // places it in the view, or in the holder given. A clip shown before goes
    // first, with its parts and every tap wired on it through onTap and onPress.
    void showClip(const ClipOf& clip);
    void showClip(const ClipOf& clip, const View& holder);
    // The same without placing it: the mediator fills it, then calls placeClip().
    void buildClip(const ClipOf& clip);
    // Puts the clip in the view, or in the holder given (out of where it was).
    void placeClip();
    void placeClip(const View& holder);
    // Takes the clip off, the mediator staying registered: its parts go, and every
    // listener (taps and listeners() alike); a later showClip builds anew.
    void dropClip();
    // A part that comes and goes (a menu over a cell): a new clip of the class (an
    // empty one when the class is missing), named and put above the clip's
    // children, or over the clip in the holder given (a tab over the view's clip).
    // Taps wired on the part or its controls go with it when it is dropped; every
    // part goes with the clip (dropClip, a new showClip or buildClip) and at
    // removal.
    std::shared_ptr<rt::MovieClip> addPart(const ClipOf& clip);
    std::shared_ptr<rt::MovieClip> addPart(const ClipOf& clip, const View& holder);
    void dropPart(const std::shared_ptr<rt::DisplayObject>& part);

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
    // Shows or hides the clip's child, sets the text of its text field (a missing
    // child is reported).
    void showChild(std::string_view child, bool visible);
    void setChildText(std::string_view child, const std::string& text);

  private:
    struct Part {
        std::shared_ptr<rt::DisplayObject> clip;
        rt::Listeners listeners;
    };
    static std::shared_ptr<rt::MovieClip> newClip(const ClipOf& clip);
    // The listeners of the part that holds the control, else the clip's taps.
    rt::Listeners& listenersFor(const rt::DisplayObject& control);
    // The clip and its parts off, with their taps; the clip is still thisMc.
    void discardClip();

    View view_;
    rt::Listeners listeners_;
    rt::Listeners taps_;
    std::list<Part> parts_;
    bool placeAtRegister_ = true;
    // A part of the host stays in it at removal.
    bool ownsClip_ = true;
};
