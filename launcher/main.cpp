// The launcher program: settings from the command line and the install
// directory, the application on the real loop, and the exit code of its end.
#include <cstdio>

#include "ZantorMobile.h"
#include "rt/Display.h"
#include "rt/Loop.h"
#include "utils/LauncherSettings.h"

int main(int argc, char** argv) {
    auto line = LauncherSettings::parse(argc, argv);
    if (!line) {
        std::fprintf(stderr, "%s\n%s", line.error().c_str(), LauncherSettings::usage().c_str());
        return 2;
    }
    for (const auto& other : line->others) {
        if (other == "--help" || other == "-h") {
            std::printf("%s", LauncherSettings::usage().c_str());
            return 0;
        }
        std::fprintf(stderr, "unknown option %s\n%s", other.c_str(), LauncherSettings::usage().c_str());
        return 2;
    }
    if (auto applied = LauncherSettings::apply(*line); !applied) {
        std::fprintf(stderr, "%s\n", applied.error().c_str());
        return 2;
    }

    rt::Loop::instance().useRealClock();
    if (line->width > 0)
        rt::Stage::instance().setSize(line->width, line->height);
    else
        rt::Stage::instance().setSize(480, 800);

    ZantorMobile app;
    app.start();
    return rt::Loop::instance().run();
}
