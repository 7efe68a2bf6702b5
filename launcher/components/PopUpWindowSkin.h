#pragma once
// The skin of the launcher's pop-up windows: a filled background, the chrome that
// holds the content, and four states; the chrome fades between the open and the
// closed states.
#include <functional>
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/Tween.h"

class PopUpWindowSkin : public rt::Sprite {
  public:
    static constexpr double FADE_MS = 150;
    static constexpr uint32_t FILL_COLOR = 0x202830;

    PopUpWindowSkin();

    std::shared_ptr<rt::Shape> background;
    std::shared_ptr<rt::Sprite> chrome;
    std::shared_ptr<rt::Sprite> contentGroup;
    // The solid fill of the background.
    rt::Graphics::Fill bgFill{{}, FILL_COLOR, 1};

    // "normal", "disabled", "closed" or "disabledAndClosed". Between the open and
    // the closed group the chrome fades; `then` runs once the fade is over, at
    // once when there is none. An unknown state changes nothing and runs nothing.
    void setCurrentState(const std::string& state, std::function<void()> then = {});
    // The state at once, without a fade: a window that is built closed.
    void jumpToState(const std::string& state);
    const std::string& currentState() const { return state_; }
    static bool inClosedGroup(const std::string& state);

    // Sizes the background to the window.
    void setSize(double width, double height);

  private:
    static bool known(const std::string& state);
    void fadeChrome(bool toOpen, std::function<void()> then);
    std::string state_ = "normal";
    std::shared_ptr<rt::Tween> fade_;
};
