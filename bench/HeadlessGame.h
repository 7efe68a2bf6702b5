#pragma once
// What the game's frame benchmarks share: the game started headless on the
// virtual clock, laid out and painted with the real fonts, its catalogue loaded,
// its root on the stage and its core registered; and a stopwatch.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "BenchTiming.h"
#include "GameFacade.h"
#include "rt/Assets.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "ui/UiClasses.h"
#include "zantor_main.h"

namespace bench {

inline std::shared_ptr<zantor_main> startHeadlessGame() {
    rt::Loop::instance().useVirtualClock();
    rt::Stage::instance().reset();
    rt::Stage::instance().setSize(320, 480);
    rt::Painter::useRealText();
    auto& assets = rt::Assets::instance();
    assets.clear();
    for (const auto& problem : assets.loadDirectory(rt::Assets::defaultDirectory()))
        std::fprintf(stderr, "assets: %s\n", problem.c_str());
    registerUiClasses();
    zantor_main::haslogin = false;
    auto root = std::make_shared<zantor_main>();
    rt::Stage::instance().addChild(root);
    GameFacade::getInstance().startup(root);
    return root;
}

} // namespace bench
