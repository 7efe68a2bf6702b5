#pragma once
// Clips named by the server (item icons, portraits, skill icons): a name from a
// reply makes a clip only when it is one of the catalogue's clip classes, never a
// screen's text, button or shape and never a class the catalogue lacks.
#include <memory>
#include <string_view>

#include "rt/Display.h"

namespace serverclass {

bool isClip(std::string_view name);
// A new clip of that class, or null when the name is no clip class.
std::shared_ptr<rt::MovieClip> create(std::string_view name);

} // namespace serverclass
