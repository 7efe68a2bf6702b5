/*
 * Logs each call and returns the result set for that function, or 0.
 */
#include "rt/testing/FakeChannelSdk.h"

#include <algorithm>

namespace rt {

int FakeChannelSdk::call(const std::string& function, const std::string& argument) {
    calls_.push_back({function, argument});
    auto it = results_.find(function);
    int result = it == results_.end() ? 0 : it->second;
    if (onCall) {
        // A copy, since the callback may call again and growing calls_ would move its elements.
        Call made = calls_.back();
        onCall(made);
    }
    return result;
}

size_t FakeChannelSdk::count(const std::string& function) const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.function == function; }));
}

} // namespace rt
