// One cold start, for the benchmark; exits 0 on success.
// "--first-frame DIR": the launcher as `zantor --storage DIR --screenshot` runs it
//   (real clock, 480x800 stage, the fonts it draws with), from process start until
//   the game's first screen is painted and written as a PNG into DIR;
// "--libraries": the floor: a process that loads the launcher's libraries (this
//   program's own, linked like the launcher's, the runtime's two plug-ins and the
//   game module), does nothing with them and ends.
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "ZantorMobile.h"
#include "rt/Display.h"
#include "rt/Loop.h"
#include "rt/Painter.h"
#include "rt/Plugins.h"
#include "utils/LauncherSettings.h"
#include "views/LoaderView.h"

namespace {

// The game's first screen: the module shown and a screen on its screen layer.
bool firstScreenBuilt(LoaderView& view) {
    rt::Module* module = view.module();
    if (!view.moduleShown() || !module) return false;
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(module->root());
    if (!root) return false;
    auto layers = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root->getChildByName("r"));
    return layers && layers->numChildren() > 0;
}

int firstFrame(const std::string& dir) {
    LauncherSettings::CommandLine line;
    line.set["storage"] = dir;
    if (!LauncherSettings::apply(line)) return 3;
    auto& loop = rt::Loop::instance();
    loop.useRealClock();
    rt::Stage::instance().setSize(480, 800);
    rt::Painter::useRealText();
    ZantorMobile app;
    app.start();
    const std::string shot = dir + "/first-frame.png";
    auto check = loop.setInterval(
        [&] {
            if (!firstScreenBuilt(app.view())) return;
            loop.quit(rt::Painter::renderPng(rt::Stage::instance(), shot) ? 0 : 6);
        },
        1);
    auto safety = loop.setTimeout([&] { loop.quit(4); }, 20000);
    return loop.run();
}

int libraries() {
    const auto install = LauncherSettings::installDirectory({});
    void* module = ::dlopen((install / LoaderView::MODULE_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return 5;
    ::dlclose(module);
    // The program's plug-ins (the window system and libcurl) are among its
    // libraries too: a windowed run loads them all, a headless one need not.
    for (const char* plugin : {rt::plugins::WINDOW, rt::plugins::HTTP}) {
        void* handle = ::dlopen((rt::plugins::directory() / plugin).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return 5;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--first-frame") == 0) return firstFrame(argv[2]);
    if (argc > 1 && std::strcmp(argv[1], "--libraries") == 0) return libraries();
    return 2;
}
