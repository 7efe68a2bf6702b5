// The launcher program: settings from the command line and the install
// directory, the application on the real loop, and the exit code of its end.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ZantorMobile.h"
#include "rt/Display.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "rt/Window.h"
#include "utils/LauncherSettings.h"

int main(int argc, char** argv) {
    auto line = LauncherSettings::parse(argc, argv);
    if (!line) {
        std::fprintf(stderr, "%s\n%s", line.error().c_str(), LauncherSettings::usage().c_str());
        return 2;
    }
    // The display options: a screenshot instead of a window, after a delay.
    std::string screenshot;
    double screenshotDelayMs = 3000;
    const auto& others = line->others;
    for (size_t i = 0; i < others.size(); ++i) {
        const auto& other = others[i];
        if (other == "--help" || other == "-h") {
            std::printf("%s", LauncherSettings::usage().c_str());
            std::printf(
                "  --screenshot FILE.png  draw the view into FILE.png instead of a window, then quit\n"
                "  --screenshot-delay MS  how long the program runs before the screenshot (3000)\n");
            return 0;
        }
        if ((other == "--screenshot" || other == "--screenshot-delay") && i + 1 < others.size()) {
            if (other == "--screenshot")
                screenshot = others[++i];
            else
                screenshotDelayMs = std::atof(others[++i].c_str());
            continue;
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

    // The window or the screenshot must be set up before the module builds its
    // screens, so that text is measured the way it is drawn.
    std::unique_ptr<rt::Window> window;
    const auto& stage = rt::Stage::instance();
    if (!screenshot.empty()) {
        rt::screenshotAfter(screenshot, screenshotDelayMs);
    } else {
        std::string error;
        window = rt::Window::open("zantor", static_cast<int>(stage.stageWidth()),
                                  static_cast<int>(stage.stageHeight()), &error);
        // Without a window the player could neither see nor end the program.
        if (!window) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return 1;
        }
    }

    ZantorMobile app;
    app.start();
    return rt::Loop::instance().run();
}
