#pragma once
// Clips named by the server (goal icons, portraits, item icons): a name from a
// reply is looked up only among the catalogue's clip classes, so a text, button
// or unknown name gives nothing rather than whatever the name happens to reach.
#include <memory>
#include <string_view>

#include "rt/Display.h"

// A new clip of that catalogue class, or null when the catalogue has no clip
// class of that name.
std::shared_ptr<rt::MovieClip> catalogueClip(std::string_view className);
