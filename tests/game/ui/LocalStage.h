#pragma once
// A small stage for widget and helper tests: virtual clock, an empty stage, the
// asset catalogue from the source tree, the widget classes bound, and a missing
// child or class failing the test.
#include <gtest/gtest.h>

#include <string>

#include "rt/Assets.h"
#include "rt/Display.h"
#include "rt/Loop.h"
#include "ui/UiClasses.h"
#include "utils/TimeFormater.h"

class LocalStage : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Loop::instance().useVirtualClock();
        rt::Stage::instance().reset();
        auto& assets = rt::Assets::instance();
        assets.setMissingHandler([](const std::string& where, const std::string& child) {
            ADD_FAILURE() << "missing \"" << child << "\" in " << where;
        });
        for (const auto& p : assets.loadDirectory(ZANTOR_SOURCE_DIR "/assets"))
            if (p.rfind("widgets.json", 0) == 0) ADD_FAILURE() << p;
        registerUiClasses();
    }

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
};
