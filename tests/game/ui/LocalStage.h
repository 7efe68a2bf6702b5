#pragma once
// A small stage for widget and helper tests: virtual clock, an empty stage, the
// asset catalogue from the source tree, the widget classes bound, and a missing
// child or class failing the test.
#include <gtest/gtest.h>

#include "support/TestStage.h"

#include <string>

#include "rt/Assets.h"
#include "rt/Display.h"
#include "rt/Loop.h"
#include "ui/UiClasses.h"
#include "utils/TimeFormater.h"

class LocalStage : public ::testing::Test {
  protected:
    void SetUp() override { registerUiClasses(); }

    void TearDown() override {
        TimeFormater::removeAll();
        rt::Stage::instance().reset();
    }

    // Adds catalogue classes for one test.
    static void addClasses(const rt::Json& classes) {
        auto problems = rt::Assets::instance().loadJson({{"classes", classes}}, "test");
        for (const auto& p : problems)
            ADD_FAILURE() << p;
    }

    // Runs n frame ticks.
    static void frames(int n) {
        auto& loop = rt::Loop::instance();
        const auto target = loop.frameCount() + static_cast<uint64_t>(n);
        while (loop.frameCount() < target)
            loop.advance(1);
    }

    static rt::Stage& stage() { return rt::Stage::instance(); }

  private:
    TestStage testStage_;
};
