#pragma once
// The launcher's message window: a text and up to four buttons, shown centred as
// a pop-up. It opens closed and fades its skin in; each button fades it out and
// then closes it with its own flag as the close event's detail.
#include <memory>
#include <string>

#include "components/PopUpWindowSkin.h"
#include "rt/Shell.h"

class MessageWindow : public rt::shell::PopUpWindow {
  public:
    static constexpr unsigned OK = 1;
    static constexpr unsigned CANCEL = 2;
    static constexpr unsigned YES = 4;
    static constexpr unsigned NO = 8;
    static constexpr double MAX_WIDTH = 320;
    static constexpr double PADDING = 12;

    MessageWindow();

    // Opens a window over the owner (modal unless told otherwise), centred.
    static std::shared_ptr<MessageWindow> show(const rt::DisplayObject* owner, const std::string& message,
                                               unsigned buttonFlags = OK, bool modal = true);

    // Fades the window out, then closes it with the detail; once only.
    void dismiss(unsigned detail);

    std::string message;
    unsigned buttonFlags = OK;

    std::shared_ptr<PopUpWindowSkin> skin;
    std::shared_ptr<rt::shell::Label> text;
    std::shared_ptr<rt::Sprite> groupButton;
    std::shared_ptr<rt::shell::Button> buttonOK, buttonCancel, buttonYes, buttonNo;

  protected:
    void opened() override;

  private:
    std::shared_ptr<rt::shell::Button> makeButton(const std::string& name, const std::string& caption,
                                                  unsigned flag);
    void layout();
    rt::Listeners buttonListeners_;
    bool dismissing_ = false;
};
