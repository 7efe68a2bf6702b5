#pragma once
// Virtual time for one test: while the scope lives the loop runs on the virtual
// clock (advance() fast-forwards, nothing sleeps); when it ends the loop is back on
// the real clock. A fixture holds one for the length of its test. Both switches
// drop whatever was scheduled.
#include <cstdint>

namespace rt {

class VirtualClockScope {
  public:
    explicit VirtualClockScope(int64_t epochMs = 1'700'000'000'000);
    ~VirtualClockScope();
    VirtualClockScope(const VirtualClockScope&) = delete;
    VirtualClockScope& operator=(const VirtualClockScope&) = delete;
};

} // namespace rt
