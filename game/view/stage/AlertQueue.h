#pragma once
// The stage's one alert at a time. The newest replaces the shown one, which
// answers nothing; an "again" alert (a request to send again) never replaces one
// but waits, and comes back once the alert in its place is answered.
#include <memory>

#include "mvc/Mvc.h"
#include "rt/Display.h"

class AlertWindowMediator;

class AlertQueue : public mvc::Notifier {
  public:
    // The alert window's view: the game root.
    explicit AlertQueue(std::shared_ptr<rt::DisplayObjectContainer> root) : root_(std::move(root)) {}

    // RECEIVE_ERROR_TIP with an alert body.
    void show(const rt::Json& body);
    // After ALERT_OK or ALERT_CANCEL: a waiting "again" alert comes back.
    void answered();
    // HIDE_LOADING of a request that was not silent: a reply came (or the transport
    // gave up and says so itself), so a waiting "again" alert has nothing left to
    // wait for. True when one waited.
    bool forgetWaiting();
    // The request of the "again" alert was answered: the alert goes, shown or
    // waiting, and answers nothing.
    void withdrawAgain();

    // The alert shown, or null.
    std::shared_ptr<AlertWindowMediator> current() const;
    // The "again" alert that waits; null when none.
    const rt::Json& waiting() const { return waiting_; }

  private:
    std::shared_ptr<rt::DisplayObjectContainer> root_;
    rt::Json waiting_;
};
