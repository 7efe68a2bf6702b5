#pragma once
// The game's one modal message: a notice (type 1: one button answering
// ALERT_CANCEL), a question (type 2: an action button answering ALERT_OK and a close
// button answering ALERT_CANCEL) or an announcement with tappable links (tag "gg").
// Both answers carry the alert's tag and are sent after the window is removed, so an
// answer may raise the next alert at once. A few tags act here: "again" sends the
// failed request again, "sysError" returns to the login, and the recharge, shop and
// market tags open what they name. Only StageMediator registers it.
#include <memory>
#include <string>

#include "rt/Display.h"
#include "rt/Event.h"
#include "rt/TextField.h"
#include "view/PopUpMediator.h"

class AlertWindowMediator : public PopUpMediator, public std::enable_shared_from_this<AlertWindowMediator> {
  public:
    static inline const std::string NAME = "AlertWindowMediator";

    // view: the game root (the clip goes in the layer its body names); body: the alert body
    // {type, msg, tag, top, links}.
    AlertWindowMediator(std::shared_ptr<rt::DisplayObjectContainer> view, Json body);
    ~AlertWindowMediator() override;

    // What the alert is, for the stage, tests and the game harness.
    const Json& body() const { return body_; }
    int type() const;            // 2 a question, else 1 a notice
    Json tag() const;            // null when the body has none
    std::string msg() const;     // the body's message, "" when absent
    bool isAnnouncement() const; // tag "gg"
    bool isAgain() const { return isAgain(body_); }
    static bool isAgain(const Json& body);
    // Where the window sits: "a", "e", or "EveryDayGiftMediator" (inside that
    // pop-up's clip); "" before registration.
    const std::string& layer() const { return layer_; }
    // The message field (msg_txt, or txt of the announcement).
    std::shared_ptr<rt::TextField> messageField() const { return messageField_; }

  private:
    // Builds the window and places it by its body. Removed by its own buttons or
    // replaced by a newer alert, it answers nothing from then on.
    void onShow() override;
    void buildAnnouncement();
    void buildAlert();
    std::shared_ptr<rt::DisplayObjectContainer> chooseHolder();
    void showButtons();
    void hook(const std::shared_ptr<rt::DisplayObject>& button, bool action);
    void hookScroll(const char* name, int lines);
    void onAction(const std::shared_ptr<rt::DisplayObject>& button);
    void onClose(const std::shared_ptr<rt::DisplayObject>& button);
    void removeSelf();
    bool hasTag(const char* value) const;

    Json body_;
    std::string layer_;
    std::shared_ptr<rt::TextField> messageField_;
};
