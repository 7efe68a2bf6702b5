/*
 * Prepares the shared stage and assets for a test, reporting problems as non-fatal failures.
 */
#include "support/TestStage.h"

#include <gtest/gtest.h>

#include "rt/Assets.h"
#include "rt/Display.h"

TestStage::TestStage() {
    rt::Stage::instance().reset();
    auto& assets = rt::Assets::instance();
    // Captures nothing, so it can safely outlive this fixture.
    assets.setMissingHandler([](const std::string& where, const std::string& child) {
        ADD_FAILURE() << "missing \"" << child << "\" in " << where;
    });
    // Each returned string becomes its own failure; an empty result adds none.
    for (const auto& p : assets.loadDirectory(ZANTOR_SOURCE_DIR "/assets"))
        ADD_FAILURE() << p;
}
