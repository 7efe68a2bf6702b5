#pragma once
// The game module's one exported entry (rt/ModuleLoader.h describes the contract):
// it takes the installation's settings, binds the widget classes, loads the asset
// catalogue packed with the module and makes the root, a zantor_main of 320 by 480.
#include <cstdint>

#include "rt/ModuleLoader.h"

extern "C" __attribute__((visibility("default"))) uint32_t zantor_module_create(const rt::ModuleHost* host,
                                                                                rt::ModuleExports* out);
