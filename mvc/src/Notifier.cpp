/*
 * Sends notifications through Facade::instance(), looked up on each call, moving the body along.
 */
#include "mvc/Mvc.h"

namespace mvc {

void Notifier::sendNotification(const std::string& name, std::any body, const std::string& type) {
    facade().sendNotification(name, std::move(body), type);
}

Facade& Notifier::facade() const {
    return Facade::instance();
}

} // namespace mvc
