#pragma once
// A channel SDK for tests. Linked by tests only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rt/ChannelSdk.h"

namespace rt {

// Records calls, answers with configured results and lets the test send status
// events whenever it likes.
class FakeChannelSdk : public ChannelSdk {
  public:
    struct Call {
        std::string function;
        std::string argument;
    };

    explicit FakeChannelSdk(std::string extensionId = "fake") : ChannelSdk(std::move(extensionId)) {}

    int call(const std::string& function, const std::string& argument = "") override;

    // Result of a function (default 0).
    void setResult(const std::string& function, int result) { results_[function] = result; }
    // Runs on every call, after it is recorded (to answer with status events).
    std::function<void(const Call&)> onCall;
    // Dispatches a status event now.
    void emitStatus(const std::string& code, const std::string& level) { sendStatus(code, level); }

    const std::vector<Call>& calls() const { return calls_; }
    // How many calls of a function were made.
    size_t count(const std::string& function) const;

  private:
    std::vector<Call> calls_;
    std::map<std::string, int> results_;
};

} // namespace rt
