/*
 * Switches the loop to virtual time on construction and to real time on destruction.
 */
#include "rt/testing/VirtualClock.h"

#include "rt/Loop.h"

namespace rt {

VirtualClockScope::VirtualClockScope(int64_t epochMs) {
    Loop::instance().useVirtualClock(epochMs);
}

VirtualClockScope::~VirtualClockScope() {
    Loop::instance().useRealClock();
}

} // namespace rt
