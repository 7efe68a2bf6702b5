#pragma once
// The mobile view shell: an application with one view, pictures and tiled
// patterns, buttons, labels, a progress bar and modal pop-up windows. Everything
// is a display object, drawn by the painter like any other.
#include <memory>
#include <string>
#include <vector>

#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/TextField.h"

namespace rt::shell {

// The platform's codes of the hardware keys.
inline constexpr int KEY_BACK = 16777238;
inline constexpr int KEY_MENU = 16777234;

// A picture of the application's art, drawn as its box carrying the picture's name.
class Picture : public Sprite {
  public:
    Picture(std::string source, double width, double height);
    const std::string& source() const { return source_; }
    void setSize(double width, double height);

  private:
    std::string source_;
};

// A picture repeated over an area.
class Pattern : public Sprite {
  public:
    Pattern(std::string source, Rect area, double tile = 32);
    const std::string& source() const { return source_; }
    const Rect& area() const { return area_; }

  private:
    std::string source_;
    Rect area_;
};

// One line or a wrapped block of text.
class Label : public Sprite {
  public:
    explicit Label(std::string text = "", double width = 100, double height = 20);
    const std::string& text() const { return field_->text(); }
    void setText(std::string text);
    TextField& field() { return *field_; }

  private:
    std::shared_ptr<TextField> field_;
};

// A push button with a caption; a tap anywhere on it dispatches CLICK on it.
class Button : public SimpleButton {
  public:
    explicit Button(std::string label = "", double width = 80, double height = 30);
    void setCaption(std::string label);
    const std::string& caption() const { return label(); }
    TextField& field() { return *field_; }

  private:
    std::shared_ptr<TextField> field_;
};

// A horizontal bar filled by value / maximum.
class ProgressBar : public Sprite {
  public:
    explicit ProgressBar(double width = 200, double height = 12, double maximum = 100);
    double value() const { return value_; }
    void setValue(double value);
    double maximum() const { return maximum_; }
    // Width of the filled part.
    double filled() const;

  private:
    void redraw();
    double barWidth_, barHeight_, maximum_;
    double value_ = 0;
    std::shared_ptr<Shape> bar_;
};

// A screen of the application.
class View : public Sprite {
  public:
    explicit View(std::string title = "");
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    bool actionBarVisible() const { return actionBar_; }
    void setActionBarVisible(bool v) { actionBar_ = v; }
    bool tabBarVisible() const { return tabBar_; }
    void setTabBarVisible(bool v) { tabBar_ = v; }
    uint32_t backgroundColor() const { return background_; }
    void setBackgroundColor(uint32_t c);
    // The view's area: its box, filled with the background colour.
    void setSize(double width, double height);
    double viewWidth() const { return box().width; }
    double viewHeight() const { return box().height; }

  private:
    void redraw();
    std::string title_;
    bool actionBar_ = true;
    bool tabBar_ = true;
    uint32_t background_ = 0xFFFFFF;
};

// Dispatched on a pop-up window when it closes; detail tells how.
class CloseEvent : public Event {
  public:
    explicit CloseEvent(unsigned detail) : Event(ev::CLOSE), detail(detail) {}
    unsigned detail;
};

// A window shown above everything by PopUpManager.
class PopUpWindow : public Sprite {
  public:
    bool isOpen() const { return open_; }
    // The widest the window may be (0: no limit).
    double maxWidth() const { return maxWidth_; }
    void setMaxWidth(double w) { maxWidth_ = w; }
    // Removes the window and then dispatches CloseEvent(detail) on it.
    void close(unsigned detail = 0);

  protected:
    // Called once the window is on its layer, before it is centred.
    virtual void opened() {}

  private:
    friend class PopUpManager;
    bool open_ = false;
    double maxWidth_ = 0;
};

class PopUpManager {
  public:
    // Shows the window on the pop-up layer above the owner (a modal window gets a
    // shield behind it that takes every tap).
    static void addPopUp(const std::shared_ptr<PopUpWindow>& window, const DisplayObject* owner, bool modal);
    static void centrePopUp(PopUpWindow& window);
    static void removePopUp(PopUpWindow& window);
    // The layer on top of the stage that holds the pop-ups.
    static DisplayObjectContainer& layer();
    static double layerWidth();
    static double layerHeight();
    // Open windows, bottom first.
    static std::vector<std::shared_ptr<PopUpWindow>> popUps();
};

// The application: one view that fills the stage, and the hardware keys, which
// reach the application's listeners as KEY_DOWN keyboard events.
class Application : public EventDispatcher {
  public:
    Application();
    ~Application() override;

    int applicationDPI() const { return dpi_; }
    void setApplicationDPI(int dpi) { dpi_ = dpi; }
    uint32_t backgroundColor() const { return background_; }
    void setBackgroundColor(uint32_t c) { background_ = c; }
    // The shell's own reaction to the back key's release: back one view.
    bool backKeyNavigation() const { return backNavigation_; }
    void setBackKeyNavigation(bool on) { backNavigation_ = on; }

    void setFirstView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& activeView() const { return view_; }

    bool viewMenuOpen() const { return menuOpen_; }
    void setViewMenuOpen(bool open) { menuOpen_ = open; }
    // The application takes the input focus.
    void activate() { active_ = true; }
    bool active() const { return active_; }

    // A hardware key press (the window sends them to the stage, which forwards them
    // here). Returns false when a listener prevented the default.
    bool keyDown(int keyCode);

  private:
    int dpi_ = 160;
    uint32_t background_ = 0;
    bool backNavigation_ = true;
    bool menuOpen_ = false;
    bool active_ = false;
    std::shared_ptr<View> view_;
    Listener stageKeys_;
};

} // namespace rt::shell
