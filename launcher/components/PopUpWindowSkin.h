#pragma once
// The skin of the launcher's pop-up windows: a filled background, the chrome that
// holds the content, and four states; the chrome fades between the open and the
// closed states.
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

    // "normal", "disabled", "closed" or "disabledAndClosed".
    void setCurrentState(const std::string& state);
    const std::string& currentState() const { return state_; }
    static bool inClosedGroup(const std::string& state);

    // Sizes the background to the window.
    void setSize(double width, double height);

  private:
    void fadeChrome(bool toOpen);
    std::string state_ = "normal";
    std::shared_ptr<rt::Tween> fade_;
};
