// One cold start, for the benchmark. "--full": the launcher as installed, from
// process start until the game module is shown and its start-up has built the
// game's layers; "--libraries": the same libraries loaded (the module too), then
// the process ends. Exits 0 on success.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ZantorMobile.h"
#include "rt/Files.h"
#include "rt/Loop.h"
#include "utils/LauncherSettings.h"
#include "views/LoaderView.h"

namespace {

bool gameScreenBuilt(LoaderView& view) {
    rt::Module* module = view.module();
    if (!view.moduleShown() || !module) return false;
    auto root = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(module->root());
    return root && root->getChildByName("r");
}

int full() {
    char storage[] = "/tmp/zantor-cold-XXXXXX";
    if (!::mkdtemp(storage)) return 3;
    LauncherSettings::CommandLine line;
    line.set["storage"] = storage;
    if (!LauncherSettings::apply(line)) return 3;
    auto& loop = rt::Loop::instance();
    loop.useRealClock();
    int code = 0;
    {
        ZantorMobile app;
        app.start();
        auto check = loop.setInterval(
            [&] {
                if (gameScreenBuilt(app.view())) loop.quit(0);
            },
            1);
        auto safety = loop.setTimeout([&] { loop.quit(4); }, 20000);
        code = loop.run();
    }
    std::filesystem::remove_all(storage);
    return code;
}

int libraries() {
    const auto install = LauncherSettings::installDirectory({});
    void* module = ::dlopen((install / LoaderView::MODULE_FILE).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return 5;
    ::dlclose(module);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--full") == 0) return full();
    if (argc > 1 && std::strcmp(argv[1], "--libraries") == 0) return libraries();
    return 2;
}
