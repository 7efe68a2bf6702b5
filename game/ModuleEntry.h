#pragma once
// What the game module hands its loader: the root to show and its design size.
// The loader finds the one exported entry by ZANTOR_MODULE_ENTRY and checks
// interfaceVersion against ZANTOR_MODULE_INTERFACE before using the rest.
#include <cstdint>
#include <memory>

#include "rt/Display.h"

inline constexpr uint32_t ZANTOR_MODULE_INTERFACE = 1;
inline constexpr const char* ZANTOR_MODULE_ENTRY = "zantor_module_create";

struct ZantorModule {
    uint32_t interfaceVersion = 0;
    // The game root (a zantor_main). Its code lives in the module: the loader must
    // drop every reference to it before unloading the module.
    std::shared_ptr<rt::DisplayObject> root;
    double width = 0;
    double height = 0;
};

// Fills *out; false when the root could not be made (nothing is filled then).
using ZantorModuleCreate = bool (*)(ZantorModule* out);
