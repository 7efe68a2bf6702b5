// The game module's one exported entry.
#include "ModuleEntry.h"

#include "zantor_main.h"

extern "C" __attribute__((visibility("default"))) bool zantor_module_create(ZantorModule* out) {
    if (!out) return false;
    try {
        auto root = std::make_shared<zantor_main>();
        out->interfaceVersion = ZANTOR_MODULE_INTERFACE;
        out->root = std::move(root);
        out->width = 320;
        out->height = 480;
        return true;
    } catch (...) {
        // Nothing may cross the module boundary.
        return false;
    }
}
