#include "view/stage/AlertQueue.h"

#include "view/AlertWindowMediator.h"

std::shared_ptr<AlertWindowMediator> AlertQueue::current() const {
    return facade().retrieveMediatorAs<AlertWindowMediator>(AlertWindowMediator::NAME);
}

// An "again" alert that is replaced waits too, so that a failed request can still
// be sent again (and its overlay taken away) once the alert in its place is
// answered. Over an "again" alert a new one has nothing to wait for: closing the
// shown one already sends again.
void AlertQueue::show(const rt::Json& body) {
    if (auto shown = current()) {
        if (AlertWindowMediator::isAgain(body)) {
            if (!shown->isAgain()) waiting_ = body;
            return;
        }
        if (shown->isAgain()) waiting_ = shown->body();
        facade().removeMediator(std::static_pointer_cast<mvc::Mediator>(shown));
    } else if (AlertWindowMediator::isAgain(body)) {
        waiting_ = rt::Json();
    }
    facade().registerMediator(std::make_shared<AlertWindowMediator>(root_, body));
}

void AlertQueue::answered() {
    if (waiting_.is_null() || current()) return;
    rt::Json body = std::move(waiting_);
    waiting_ = rt::Json();
    show(body);
}

bool AlertQueue::forgetWaiting() {
    const bool waited = !waiting_.is_null();
    waiting_ = rt::Json();
    return waited;
}

void AlertQueue::withdrawAgain() {
    forgetWaiting();
    auto shown = current();
    if (shown && shown->isAgain()) facade().removeMediator(std::static_pointer_cast<mvc::Mediator>(shown));
}
