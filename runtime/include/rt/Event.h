#pragma once
// Events and dispatchers. Listeners are handles: destroying one removes it.
// Dispatch is synchronous and re-entrant; listeners run in registration order and
// a listener added during a dispatch does not hear that dispatch.
// A listener removed during a dispatch is not called from then on.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/Domain.h"

namespace rt {

class DisplayObject;
class EventDispatcher;

namespace ev {
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ADDED = "added";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* CLICK = "click"; // a tap
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* FRAME_LABEL = "frameLabel"; // a clip reached a labelled frame (DataEvent: label)
inline constexpr const char* LAST_FRAME = "lastFrame";   // a clip reached its last frame
inline constexpr const char* CHANGE = "change";          // text field after a change
inline constexpr const char* TEXT_INPUT = "textInput";   // text field before insertion
inline constexpr const char* FOCUS_IN = "focusIn";
inline constexpr const char* FOCUS_OUT = "focusOut";
inline constexpr const char* LINK = "link";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* STATUS = "status";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* CLOSE = "close";
inline constexpr const char* PAGE_UP = "PAGE_UP";
inline constexpr const char* PAGE_DOWN = "PAGE_DOWN";
} // namespace ev

class Event {
  public:
    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    // The object the event was dispatched on, and the one whose listener runs now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    DisplayObject* targetObject() const;        // target as a display object, or null
    DisplayObject* currentTargetObject() const; // current target as a display object, or null

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }
    // Cancels the default action (a text insertion).
    void preventDefault() { prevented_ = true; }
    bool defaultPrevented() const { return prevented_; }

    // Set by the dispatcher.
    void setTarget(EventDispatcher* t) { target_ = t; }
    void setCurrentTarget(EventDispatcher* t) { currentTarget_ = t; }

  private:
    std::string type_;
    bool bubbles_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
};

// An event carrying a payload of any kind (row events, page events, custom ones).
class DataEvent : public Event {
  public:
    DataEvent(std::string type, std::any data, bool bubbles = false)
        : Event(std::move(type), bubbles), data(std::move(data)) {}
    std::any data;
    template <class T> const T* get() const { return std::any_cast<T>(&data); }
};

// The status event exchanged between launcher, game and channel SDK.
class StatusEvent : public Event {
  public:
    StatusEvent(std::string code, std::string level)
        : Event(ev::STATUS), code(std::move(code)), level(std::move(level)) {}
    std::string code;
    std::string level;
};

// A text insertion about to happen (cancel with preventDefault).
class TextEvent : public Event {
  public:
    TextEvent(std::string type, std::string text, bool bubbles = true)
        : Event(std::move(type), bubbles), text(std::move(text)) {}
    std::string text;
};

// Pointer position in stage coordinates and in the current target's.
class MouseEvent : public Event {
  public:
    MouseEvent(std::string type, double stageX, double stageY)
        : Event(std::move(type), true), stageX(stageX), stageY(stageY) {}
    double stageX, stageY;
};

class KeyboardEvent : public Event {
  public:
    KeyboardEvent(std::string type, int keyCode) : Event(std::move(type), true), keyCode(keyCode) {}
    int keyCode;
};

using Handler = std::function<void(Event&)>;

// Owns one listener registration; destroying or resetting it removes the listener.
class Listener {
  public:
    Listener() = default;
    Listener(Listener&& o) noexcept;
    Listener& operator=(Listener&& o) noexcept;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener() { reset(); }
    void reset();
    bool active() const;

    struct Table;

  private:
    friend class EventDispatcher;
    Listener(std::weak_ptr<Table> table, uint64_t id) : table_(std::move(table)), id_(id) {}
    std::weak_ptr<Table> table_;
    uint64_t id_ = 0;
};

// A bag of listener handles, for owners that listen to many things at once.
class Listeners {
  public:
    void add(Listener l) { items_.push_back(std::move(l)); }
    Listeners& operator+=(Listener l) {
        add(std::move(l));
        return *this;
    }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

  private:
    std::vector<Listener> items_;
};

class EventDispatcher {
  public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The handler runs inside the code domain current at this call.
    [[nodiscard]] Listener listen(const std::string& type, Handler handler);
    bool hasListener(const std::string& type) const;

    // Dispatches on this object; display objects also bubble to their ancestors.
    // Returns false when the default action was prevented.
    virtual bool dispatch(Event& e);
    bool dispatch(Event&& e) { return dispatch(e); }

  protected:
    // Runs this object's own listeners for e (e's current target set here).
    void deliver(Event& e);
    // Called after a listener for type was added (display objects track ENTER_FRAME).
    virtual void listenerAdded(const std::string& /*type*/) {}

  private:
    std::shared_ptr<Listener::Table> table_;
};

} // namespace rt
