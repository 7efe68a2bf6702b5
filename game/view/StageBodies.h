#pragma once
// The bodies the stage reads, built one way: the alert body of RECEIVE_ERROR_TIP
// and the screen switch request of SWITCH_WINDOW, with the sends that carry them.
//
//   stage::showAlert({.msg = Lang::x});                                  // a notice
//   stage::showAlert({.msg = Lang::y, .kind = stage::AlertKind::Question,
//                     .tag = "ypbz", .top = true});                      // a question
//   stage::switchTo("StoreMediator", stage::ShowLevel::Push);
#include <optional>
#include <string>
#include <string_view>

#include "rt/Value.h"

namespace stage {

using rt::Json;

// 1: one button, answering ALERT_CANCEL; 2: an action button answering ALERT_OK
// and a close button answering ALERT_CANCEL. Both answers carry the tag.
enum class AlertKind { Notice = 1, Question = 2 };

struct Alert {
    std::optional<std::string> msg{}; // nothing: the body has no "msg"
    AlertKind kind = AlertKind::Notice;
    std::string tag{}; // "": no tag
    bool top = false;  // on the topmost layer
    Json links{};      // the announcement's links; null: none
};

// {type, msg, tag, top, links}, each of the last four only when given.
Json alertBody(const Alert& alert);

// 0 back to the entry below, 1 replace the top entry, 2 push.
enum class ShowLevel { Back = 0, Replace = 1, Push = 2 };

// {targetMediator, showLevel}.
Json switchWindow(const std::string& target, ShowLevel level);

// The tag of an alert (or of its answer) is this text.
bool tagIs(const Json& tag, std::string_view value);

// RECEIVE_ERROR_TIP with the alert's body.
void showAlert(const Alert& alert);
// A refused reply: its `message` as a notice; nothing when it carries none.
void showRefusal(const Json& reply);
// CAOZUO_OK: the text as the stage's toast.
void toast(const std::string& text);
// SWITCH_WINDOW with the request.
void switchTo(const std::string& target, ShowLevel level);
// The request an "again" alert offers to send was answered after all: that alert,
// shown or waiting, goes without an answer.
void withdrawAgain();

} // namespace stage
