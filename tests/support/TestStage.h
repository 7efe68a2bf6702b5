#pragma once
// What every test of the display tree and the game starts from, held by the
// fixture for the length of its test: the virtual clock, an empty stage, the
// catalogue of the source tree, and a missing clip class or child failing the test.
#include "rt/testing/VirtualClock.h"

class TestStage {
  public:
    TestStage();
    TestStage(const TestStage&) = delete;
    TestStage& operator=(const TestStage&) = delete;

  private:
    rt::VirtualClockScope clock_;
};
