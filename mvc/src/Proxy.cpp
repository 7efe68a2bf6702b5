#include "mvc/Mvc.h"

namespace mvc {

bool Proxy::callHandler(const std::string& name, const Json& reply) {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    // A handler may register handlers anew while it runs.
    ReplyHandler handler = it->second;
    handler(reply);
    return true;
}

} // namespace mvc
